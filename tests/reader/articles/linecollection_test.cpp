// The line collection keeps the text as one block and reads back the lines the body
// pipeline splits it into.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/body/lines.h"
#include "reader/articles/linecollection.h"

using namespace core;
using namespace reader;

namespace {

// The block gets exactly the text's bytes, with no terminator added. An empty text skips the copy
// because memcpy must not be given a null pointer, even for zero bytes.
TBodyText BlockOf(const std::string& text) {
    TBodyText block;
    block.Resize(text.size());
    if (!text.empty()) std::memcpy(block.Data(), text.data(), text.size());
    return block;
}

// Copies each line into its own string, so a whole collection compares with a plain vector in one
// check.
std::vector<std::string> LinesOf(const TLineCollection& lines) {
    std::vector<std::string> out;
    for (int i = 0; i < lines.GetCount(); ++i)
        out.emplace_back(lines.LineAt(i));
    return out;
}

} // namespace

TEST(LineCollection, HoldsTheLinesOfTheText) {
    struct Case {
        std::string Name, Text;
        int Longest;
    } cases[] = {
        {"CR LF lines", "one\r\nthree\r\n", 5},
        {"empty lines", "\r\n\r\nx\r\n\r\n", 1},
        {"LF inside lines", "a\nb\nc\r\n\nd\ne\r\nf", 3},
        {"LF CR", "ab\n\rcd\r", 2},
        {"no CR at all", std::string(1000, 'z'), 1000},
        {"end mark after the last CR", "x\r\n\x1A", 1},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLineCollection lines(BlockOf(c.Text));
        // The expected lines come from the splitter itself, so the two must agree on every text
        // here; only the longest length is written by hand. LF does not count towards it:
        // "a\nb\nc" gives 3, not 5.
        EXPECT_EQ(LinesOf(lines), SplitArticleLines(c.Text));
        EXPECT_EQ(lines.LongestLength(), c.Longest);
    }
}

TEST(LineCollection, AppendsAfterTheTextAndRefusesOtherIndexes) {
    // The text ends without a CR, so the first Append must start a new line and not extend
    // "second".
    TLineCollection lines(BlockOf("first\r\nsecond"));
    lines.Append("");
    lines.Append("a line longer than the others");
    EXPECT_EQ(LinesOf(lines),
              (std::vector<std::string>{"first", "second", "", "a line longer than the others"}));
    EXPECT_EQ(lines.LongestLength(), 29);
    // Four lines take indexes 0 to 3, so 4 is the first one refused.
    EXPECT_THROW((void)lines.LineAt(4), std::out_of_range);
    EXPECT_THROW((void)lines.LineAt(-1), std::out_of_range);

    TLineCollection message;
    EXPECT_EQ(message.GetCount(), 0);
    message.Append("Checksum error while reading article");
    ASSERT_EQ(message.GetCount(), 1);
    EXPECT_EQ(message.LineAt(0), "Checksum error while reading article");
}
