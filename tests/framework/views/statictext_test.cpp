/*
 * Checks how a static text view lays out its text by drawing it in a dialog and comparing the
 * screen, padding included, with the rows expected. Each case builds its own dialog, so no state
 * passes from one to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/views/statictext.h"
#include "support/dialogrun.h"

using namespace fw;

namespace {

TEST(StaticText, WrapsBreaksAndCentres) {
    struct Case {
        const char* Name;
        std::string Text;
        int Width;
        std::vector<std::string> Rows;
    } cases[] = {
        {"words wrap", "Hello world again", 10, {"Hello     ", "world     ", "again     "}},
        {"centring mark", "\x03Hi", 10, {"    Hi    ", "          "}},
        {"CR breaks", "a\rb", 4, {"a   ", "b   "}},
        {"CR LF is one break", "a\r\nb", 4, {"a   ", "b   "}},
        {"empty lines then centred wrap",
         "\r\r\x03"
         "centred text here",
         12,
         {"            ", "            ", "centred text", "    here    "}},
        {"centring ends at CR",
         "\x03"
         "ab\rcd",
         6,
         {"  ab  ", "cd    "}},
        {"long word is cut", "abcdefghijklmno", 10, {"abcdefghij", "klmno     "}},
        {"text beyond the rows is dropped", "1\r2\r3\r4", 3, {"1  ", "2  "}},
        {"leading spaces of a wrapped line go", "aaaa    bbbb", 5, {"aaaa ", "bbbb "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int h = static_cast<int>(c.Rows.size());
        auto* d = new TDialog(TRect(0, 0, c.Width + 4, h + 4), "T");
        auto* t = new TStaticText(TRect(2, 2, 2 + c.Width, 2 + h), c.Text);
        d->Insert(t);
        TDialogRun run(d);
        run.Start();
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(run.Text(t, 0, y, c.Width), c.Rows[static_cast<size_t>(y)]) << "row " << y;
        // The rows are compared as characters only, so the colour needs its own check; one cell
        // stands for the view.
        EXPECT_EQ(run.Attr(t, 0, 0), StaticTextAttr);
    }
}

} // namespace
