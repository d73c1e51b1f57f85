// A long article's window opens on its first lines and decodes the rest while the program is
// idle: what it shows, holds and does is what the window of a whole read shows, holds and
// does, from the first frame on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/body/bodyread.h"
#include "framework/base/keys.h"
#include "framework/memory/memorybackend.h"
#include "framework/views/desktop.h"
#include "framework/views/statusline.h"
#include "reader/articles/articlewindow.h"
#include "reader/articles/findcommands.h"
#include "reader/articles/lineposition.h"
#include "support/reader.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

constexpr int ViewerHeight = 21, ViewerWidth = 78;

// Every body is read lazily, in steps of a few chunks of one key length.
constexpr TLazyLoad Lazy{.Threshold = 0,
                         .First = ScrambleKeyLength,
                         .Step = 3 * ScrambleKeyLength,
                         .Chunk = ScrambleKeyLength};
constexpr TLazyLoad Eager{.Threshold = SIZE_MAX};

// Numbered CR LF lines of 1 to 120 characters, with runs for the packer, and a last line of
// `last` (its CR LF too).
std::string Lines(int count, const std::string& last = "the last line") {
    std::string text;
    for (int n = 1; n < count; ++n) {
        std::string line = "line " + std::to_string(n) + " ";
        line.resize(static_cast<size_t>(n * 13 % 120 + 1), n % 3 == 0 ? ' ' : '=');
        text += line + "\r\n";
    }
    return text + last + "\r\n";
}

std::vector<std::string> LinesOf(TArticleViewer& viewer) {
    std::vector<std::string> lines;
    const TLineCollection& all = viewer.Lines();
    for (int i = 0; i < all.GetCount(); ++i)
        lines.emplace_back(all.LineAt(i));
    return lines;
}

class LazyLoadTest : public TReaderFixture {
  protected:
    // Opens the article as Open does, with these sizes; `then` runs right after, in the same
    // turn of the program (no idle step between).
    TArticleWindow* OpenWith(const TArticle& article, const TLazyLoad& lazy,
                             std::function<void(TArticleWindow*)> then = nullptr) {
        Opened = nullptr;
        Do([&] {
            Opened = TArticleWindow::Open(*App, App->WindowSlots, Catalogue, article, lazy);
            if (then) then(Opened);
        });
        return Opened;
    }

    // The data file's bytes, changed by `change`, written back.
    void ChangeDataFile(const std::function<void(std::vector<uint8_t>&)>& change) {
        std::ifstream in(Dir / "ISSUE1.QWI", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        in.close();
        change(bytes);
        Dir.Write("ISSUE1.QWI", bytes);
    }
};

// The lines, the scroll limit and the outcome of a lazy load are the whole read's, for
// every stored form and step size: lines, CR LF pairs and packets cut at every step.
TEST_F(LazyLoadTest, GivesTheLinesAndLimitOfTheWholeRead) {
    struct Case {
        std::string Name;
        std::string Text;
        bool Scramble, Pack, Extended;
    } cases[] = {
        // First, where a 16-bit record can place it.
        {"a few lines in a 16-bit record", Lines(3), true, true, false},
        {"plain", Lines(900), false, false, true},
        {"scrambled", Lines(900), true, false, true},
        {"packed", Lines(900), false, true, true},
        {"packed, scrambled and tested", Lines(900), true, true, true},
        {"a long last line", Lines(700, std::string(300, 'w')), true, true, true},
        {"ending in the end mark", Lines(600) + "\x1A", true, true, true},
        {"ending without a CR", Lines(600) + "tail", true, true, true},
        {"LF inside lines", "a\nb\r\n\n\nc\n\r" + Lines(700), true, true, true},
        {"empty", "", true, true, true},
    };
    const TLazyLoad sizes[] = {
        Lazy,
        {.Threshold = 0, .First = 1, .Step = 1, .Chunk = ScrambleKeyLength},
        {.Threshold = 0, .First = 5000, .Step = 1000, .Chunk = 2 * ScrambleKeyLength},
    };
    std::vector<TArticleSource> sources;
    for (const Case& c : cases) {
        TArticleSource a = Article(c.Name, "News", "A. Writer", c.Text);
        a.Scramble = c.Scramble;
        a.Pack = c.Pack;
        a.Extended = c.Extended;
        sources.push_back(a);
    }
    LoadIssue(sources);
    for (const Case& c : cases) {
        for (const TLazyLoad& lazy : sizes) {
            SCOPED_TRACE(testing::Message() << c.Name << ", steps of " << lazy.Step);
            TArticleWindow* eager = OpenWith(Catalogued(c.Name), Eager);
            TArticleWindow* stepped = OpenWith(Catalogued(c.Name), lazy);
            ASSERT_NE(eager, nullptr);
            ASSERT_NE(stepped, nullptr);
            EXPECT_FALSE(stepped->Viewer->Loading()) << "the idle steps did not finish it";
            EXPECT_EQ(LinesOf(*stepped->Viewer), LinesOf(*eager->Viewer));
            EXPECT_EQ(stepped->Viewer->Limit, eager->Viewer->Limit);
            H.Key(kbAltF3);
            H.Key(kbAltF3);
            H.RunUntilIdle();
            EXPECT_TRUE(ArticleWindows().empty());
        }
    }
}

// The first frame of a window still loading is the frame of the whole read: the same rows
// and the same bars (the bars' thumbs stand where they stand at the top of any text).
TEST_F(LazyLoadTest, TheFirstFrameIsTheWholeReadsFrame) {
    LoadIssue({Article("Long", "News", "A. Writer", Lines(3000, std::string(200, 'w')))});
    const TArticle& article = Catalogued("Long");
    struct TSide {
        TMemoryBackend Backend;
        std::unique_ptr<TReaderApp> App;
        TArticleWindow* Window = nullptr;
    };
    TSide eager, lazy;
    for (TSide* side : {&eager, &lazy}) {
        side->App = std::make_unique<TReaderApp>(&side->Backend, Catalogue);
        side->Window = TArticleWindow::Open(*side->App, side->App->WindowSlots, Catalogue, article,
                                            side == &lazy ? Lazy : Eager);
        ASSERT_NE(side->Window, nullptr);
        side->App->RepaintScreen();
    }
    ASSERT_TRUE(lazy.Window->Viewer->Loading());
    EXPECT_FALSE(eager.Window->Viewer->Loading());
    EXPECT_LT(lazy.Window->Viewer->Limit.Y, eager.Window->Viewer->Limit.Y);
    EXPECT_TRUE(lazy.Backend.Cells() == eager.Backend.Cells());
    // And once it has loaded (nothing to draw anew on the way), the same again.
    while (lazy.App->IdleStep()) {
    }
    EXPECT_FALSE(lazy.Window->Viewer->Loading());
    EXPECT_EQ(lazy.Window->Viewer->Limit, eager.Window->Viewer->Limit);
    lazy.App->RepaintScreen();
    EXPECT_TRUE(lazy.Backend.Cells() == eager.Backend.Cells());
}

// Keys, clicks and finds that reach a window still loading act on the whole text: the text's
// true end and its longest line, matches on its last line.
TEST_F(LazyLoadTest, InputWhileLoadingFindsTheWholeText) {
    const std::string longest(300, 'w');
    LoadIssue({Article("Long", "News", "A. Writer", Lines(3000, "zebra " + longest))});
    const TArticle& article = Catalogued("Long");
    const int count = 3000;
    struct Case {
        std::string Name;
        std::function<void(TUiHarness&)> Input;
        TPoint Delta;
    } cases[] = {
        {"Ctrl-PgDn", [](TUiHarness& h) { h.Key(kbCtrlPgDn); }, {0, count - ViewerHeight}},
        {"End", [](TUiHarness& h) { h.Key(kbEnd); }, {306 - ViewerWidth, 0}},
        {"G", [](TUiHarness& h) { h.Key(KeyCodeOfChar('G')); }, {0, count - ViewerHeight}},
        {"Ctrl-G to the last line",
         [](TUiHarness& h) {
             h.Key(kbCtrlG);
             h.Text("3000");
             h.Key(kbEnter);
         },
         {0, count - ViewerHeight}},
        {"Window, Go to line...",
         [](TUiHarness& h) {
             h.Command(cmGoToLine);
             h.Text("2990");
             h.Key(kbEnter);
         },
         {0, count - ViewerHeight}},
        {"the bar's thumb dragged to its end",
         [](TUiHarness& h) {
             h.Drag({79, 3}, {79, 21});
         },
         {0, count - ViewerHeight}},
        {"the find dialog",
         [](TUiHarness& h) {
             h.Key(KeyCodeOfChar('/'));
             h.Text("zebra");
             h.Key(kbEnter);
         },
         {0, count - ViewerHeight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bool loading = false;
        // The input waits before the window opens, so it comes before any idle step.
        App->Action = [&] {
            Opened = TArticleWindow::Open(*App, App->WindowSlots, Catalogue, article, Lazy);
            loading = Opened->Viewer->Loading();
        };
        H.Command(TTestReaderApp::cmTestAction);
        c.Input(H);
        H.RunUntilIdle();
        ASSERT_NE(Opened, nullptr);
        EXPECT_TRUE(loading);
        EXPECT_EQ(Opened->Viewer->Delta, c.Delta);
        EXPECT_EQ(Opened->Viewer->Limit, (TPoint{306, count}));
        H.Key(kbAltF3);
        H.RunUntilIdle();
    }
    // The status line gives the top line alone until the count is known.
    Do([&] {
        Opened = TArticleWindow::Open(*App, App->WindowSlots, Catalogue, article, Lazy);
        ASSERT_TRUE(Opened->Viewer->Loading());
        ShowWindowPosition(*App->StatusLine, App->DeskTop->Current);
        EXPECT_EQ(App->StatusLine->ShownIndicator(), "Line 1");
    });
    EXPECT_FALSE(Opened->Viewer->Loading());
    EXPECT_NE(H.Row(24).find("Line 1/3000 0%"), std::string::npos) << H.Row(24);
    H.Key(kbAltF3);
    H.RunUntilIdle();
    // A find through the viewer itself, and the next match, while it loads.
    Do([&] {
        Opened = TArticleWindow::Open(*App, App->WindowSlots, Catalogue, article, Lazy);
        ASSERT_TRUE(Opened->Viewer->Loading());
        EXPECT_TRUE(Opened->Viewer->FindPhrase("ZEBRA"));
        EXPECT_FALSE(Opened->Viewer->Loading());
        EXPECT_EQ(Opened->Viewer->Find.MatchLines(), std::vector<int>{count - 1});
    });
    EXPECT_EQ(Opened->Viewer->Delta.Y, count - ViewerHeight);
    Do([&] {
        Opened = TArticleWindow::Open(*App, App->WindowSlots, Catalogue, article, Lazy);
        ASSERT_TRUE(Opened->Viewer->Loading());
        Opened->Viewer->SetPhrase("zebra");
        EXPECT_EQ(Opened->Viewer->Find.MatchLines(), std::vector<int>{count - 1});
    });
}

// A window closed while it loads goes with all it holds (the sanitizer builds see any leak),
// and the steps stop without it.
TEST_F(LazyLoadTest, ClosingWhileLoadingEndsTheLoad) {
    LoadIssue({Article("Long", "News", "A. Writer", Lines(3000))});
    const TArticle& article = Catalogued("Long");
    bool loading = false;
    App->Action = [&] {
        Opened = TArticleWindow::Open(*App, App->WindowSlots, Catalogue, article, Lazy);
        loading = Opened->Viewer->Loading();
    };
    H.Command(TTestReaderApp::cmTestAction);
    H.Key(kbAltF3);
    H.RunUntilIdle();
    EXPECT_TRUE(loading);
    EXPECT_TRUE(ArticleWindows().empty());
    EXPECT_FALSE(App->WindowSlots.WindowSlot(1).InUse);
    EXPECT_FALSE(App->IdleStep());
}

// The data file changed between the first pass and the end of the load: the window ends as
// a whole read of the file would then have it.
TEST_F(LazyLoadTest, AFileChangedWhileLoadingEndsAsAWholeReadOfItThen) {
    LoadIssue({Article("Long", "News", "A. Writer", Lines(3000))});
    const TArticle& article = Catalogued("Long");
    const size_t offset = article.Body.Offset, length = article.Body.Length;
    struct Case {
        std::string Name;
        std::function<void(std::vector<uint8_t>&)> Change;
        std::vector<std::string> Lines; // empty: the whole read's lines of the old text
    } cases[] = {
        {"a stored byte changed",
         [offset, length](std::vector<uint8_t>& b) { b[offset + length - 5] ^= 1; },
         {ChecksumErrorLine}},
        {"cut short", [offset](std::vector<uint8_t>& b) { b.resize(offset + 100); }, {}},
        {"the same bytes again", [](std::vector<uint8_t>&) {}, {}},
    };
    std::vector<std::string> whole;
    {
        TArticleWindow* w = OpenWith(article, Eager);
        whole = LinesOf(*w->Viewer);
        H.Key(kbAltF3);
        H.RunUntilIdle();
    }
    const std::vector<uint8_t> original = [&] {
        std::ifstream in(Dir / "ISSUE1.QWI", std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dir.Write("ISSUE1.QWI", original);
        bool loading = false;
        TArticleWindow* w = OpenWith(article, Lazy, [&](TArticleWindow* opened) {
            loading = opened->Viewer->Loading();
            ChangeDataFile(c.Change);
        });
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(loading);
        EXPECT_FALSE(w->Viewer->Loading());
        const bool cut = c.Name == "cut short";
        const std::vector<std::string> expected = cut               ? std::vector<std::string>{}
                                                  : c.Lines.empty() ? whole
                                                                    : c.Lines;
        EXPECT_EQ(LinesOf(*w->Viewer), expected);
        if (expected.size() <= 1) {
            EXPECT_EQ(w->Viewer->Limit, (TPoint{0, 0}));
            EXPECT_EQ(ViewerRow(0), Padded(expected.empty() ? "" : expected[0],
                                           static_cast<size_t>(ViewerWidth)));
        }
        H.Key(kbAltF3);
        H.RunUntilIdle();
    }
}

} // namespace
