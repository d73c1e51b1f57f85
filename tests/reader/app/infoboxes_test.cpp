// The About box and the memory box: their texts, and every way of closing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "build_settings.h"
#include "framework/base/keys.h"
#include "reader/app/commands.h"
#include "reader/app/infoboxes.h"
#include "support/reader.h"

using namespace fw;
using namespace reader;

namespace {

// A 40 x 11 box centred on the 80 x 23 desktop, which starts on screen row 1.
constexpr TPoint BoxAt{20, 7};
// Its text area: 38 cells wide from BoxAt.X + 1, six rows from BoxAt.Y + 1.
constexpr int TextLeft = BoxAt.X + 1, TextWidth = 38, TextTop = BoxAt.Y + 1;

// Under AddressSanitizer or ThreadSanitizer the heap is the sanitizer's, and the allocator
// keeps no statistics.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool HeapStatistics = false;
#else
// Where this is false, the free heap may be shown as 0 and the test that counts freed blocks is
// skipped.
constexpr bool HeapStatistics = true;
#endif

using InfoBoxTest = TReaderFixture;

// Checks that text stands alone on text row `row`, centred (halves differ by at most one).
void ExpectCentredRow(const TUiHarness& H, int row, const std::string& text) {
    // The row is cut to the text area first, so the box's frame does not count as text. The
    // version line has 15 characters, which leaves 23 of the 38 cells: 11 on one side and 12 on
    // the other, the largest difference allowed.
    SCOPED_TRACE(text);
    const std::string line = H.Row(TextTop + row).substr(TextLeft, TextWidth);
    const size_t at = line.find(text);
    ASSERT_NE(at, std::string::npos) << H.Screen();
    const size_t right = TextWidth - at - text.size();
    // The sizes are unsigned, so the smaller is taken from the larger; the other way round would
    // wrap to a huge number.
    EXPECT_LE(at > right ? at - right : right - at, 1u) << "'" << line << "'";
    // The first and last non-blank cells must be the text's own, which rules out anything else on
    // the row.
    EXPECT_EQ(line.find_first_not_of(' '), at);
    EXPECT_EQ(line.find_last_not_of(' '), at + text.size() - 1);
}

void ExpectBlankRow(const TUiHarness& H, int row) {
    EXPECT_EQ(H.Row(TextTop + row).substr(TextLeft, TextWidth), std::string(TextWidth, ' '))
        << "text row " << row;
}

// One way to bring up a box and the texts that prove it is there. FirstText also proves that it
// has gone.
struct TBox {
    const char* Name;
    std::function<void(TUiHarness&)> Show;
    std::string Title;
    std::string FirstText; // a text only this box shows
};

std::vector<TBox> Boxes() {
    return {
        {"About by its command", [](TUiHarness& H) { H.Command(cmAbout); }, " Info ", VersionLine},
        {"memory box by Alt-F10", [](TUiHarness& H) { H.Key(kbAltF10); }, " HEap ",
         "Heap Space Available"},
    };
}

struct TWayOut {
    const char* Name;
    std::function<void(TUiHarness&)> Close;
};

// The mouse positions are counted from the box's corner: with BoxAt at 20, 7 the close icon is
// clicked at 23, 7 and the OK button at 39, 15. A box of another size or place needs new offsets
// here.
std::vector<TWayOut> WaysOut() {
    return {
        {"Enter", [](TUiHarness& H) { H.Key(kbEnter); }},
        {"Esc", [](TUiHarness& H) { H.Key(kbEsc); }},
        {"close icon",
         [](TUiHarness& H) {
             H.Click({BoxAt.X + 3, BoxAt.Y});
         }},
        {"OK button",
         [](TUiHarness& H) {
             H.Click({BoxAt.X + 19, BoxAt.Y + 8});
         }},
        {"OK by its hot key", [](TUiHarness& H) { H.Key(kbAltK); }},
    };
}

TEST_F(InfoBoxTest, TheAboutBoxShowsTheVersionAndCreditLines) {
    H.Command(cmAbout);
    H.RunUntilIdle();
    EXPECT_EQ(H.Find(" Info ").Y, BoxAt.Y) << H.Screen();
    ExpectBlankRow(H, 0);
    ExpectCentredRow(H, 1, VersionLine);
    ExpectBlankRow(H, 2);
    ExpectCentredRow(H, 3, CreditLine1);
    ExpectBlankRow(H, 4);
    ExpectCentredRow(H, 5, CreditLine2);
    // The label starts at the very cell that WaysOut clicks.
    EXPECT_EQ(H.Find("OK"), (TPoint{BoxAt.X + 19, BoxAt.Y + 8}));
    EXPECT_EQ(std::string(VersionLine), "MAGVIEW v. 1.20");
    H.Key(kbEnter);
    H.RunUntilIdle();
}

TEST_F(InfoBoxTest, TheMemoryBoxShowsTheFreeHeapInBytes) {
    H.Key(kbAltF10);
    H.RunUntilIdle();
    EXPECT_EQ(H.Find(" HEap ").Y, BoxAt.Y) << H.Screen();
    ExpectBlankRow(H, 0);
    ExpectCentredRow(H, 1, "Heap Space Available");
    ExpectBlankRow(H, 2);
    // The figure depends on the machine, so it is cut out of the row, from the first non-blank up
    // to " bytes", and checked for form: digits only, without sign or separators.
    const std::string line = H.Row(TextTop + 3).substr(TextLeft, TextWidth);
    const size_t first = line.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos);
    const size_t end = line.find(" bytes");
    ASSERT_NE(end, std::string::npos) << line;
    const std::string digits = line.substr(first, end - first);
    ASSERT_FALSE(digits.empty());
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
    if (HeapStatistics) {
        EXPECT_GT(std::stoll(digits), 0);
    }
    // Rebuilding the row from the digits found shows that nothing else stands on it and that it is
    // centred whatever the figure's length.
    ExpectCentredRow(H, 3, digits + " bytes");
    ExpectBlankRow(H, 4);
    H.Key(kbEsc);
    H.RunUntilIdle();
}

TEST_F(InfoBoxTest, EveryWayOutClosesEitherBox) {
    LoadIssue({Article("Under", "News", "A. Writer", CrLfLines({"the text under the box"}))});
    ASSERT_NE(Open(Catalogued("Under")), nullptr);
    // Compared by pointer and order after each closing, so a window that was replaced or moved
    // back would show.
    const std::vector<TView*> before = DeskTopViews();
    for (const TBox& box : Boxes()) {
        for (const TWayOut& way : WaysOut()) {
            SCOPED_TRACE(std::string(box.Name) + ", " + way.Name);
            box.Show(H);
            H.RunUntilIdle();
            // Without this check a box that never opened would pass as closed.
            ASSERT_TRUE(H.Contains(box.FirstText)) << H.Screen();
            EXPECT_TRUE(H.Contains(box.Title));
            way.Close(H);
            H.RunUntilIdle();
            EXPECT_FALSE(H.Contains(box.FirstText)) << H.Screen();
            // Enter and Esc must end the box only, not the program.
            EXPECT_FALSE(H.Finished());
            // The article window under it is still there, still in front.
            EXPECT_EQ(DeskTopViews(), before);
            EXPECT_EQ(ViewerRow(0).substr(0, 22), "the text under the box");
        }
    }
}

// "\r" ends a line and "\x03" centres the one it starts. The leading "\r" leaves text row 0 blank
// and each "\r\r" one blank row between texts, the layout that the screen tests above look for.
TEST(InfoBoxTextTest, TextsHaveTheirLinesCentred) {
    EXPECT_EQ(AboutText(), std::string("\r\x03") + VersionLine + "\r\r\x03" + CreditLine1 +
                               "\r\r\x03" + CreditLine2);
    // The figure is printed as it is, up to the largest int32_t and below zero, with no grouping
    // or clamping.
    struct Case {
        int32_t Bytes;
        const char* Figure;
    } cases[] = {
        {0, "0"}, {7, "7"}, {655360, "655360"}, {INT32_MAX, "2147483647"}, {-42, "-42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Figure);
        EXPECT_EQ(HeapText(c.Bytes),
                  std::string("\r\x03Heap Space Available\r\r\x03") + c.Figure + " bytes");
    }
}

TEST(InfoBoxTextTest, FreeHeapBytesCountsTheFreedBlocks) {
    if (!HeapStatistics) GTEST_SKIP() << "no allocator statistics under the sanitizer";
    // 2048 blocks of 512 bytes make 1 MiB, of which the test asks to see at least half, 524288
    // bytes, as newly free.
    constexpr size_t Blocks = 2048, BlockSize = 512;
    std::vector<void*> blocks;
    blocks.reserve(Blocks);
    for (size_t i = 0; i < Blocks; ++i) {
        blocks.push_back(std::malloc(BlockSize));
        ASSERT_NE(blocks.back(), nullptr);
        // Writing to the blocks puts them to real use before they are freed.
        std::memset(blocks.back(), static_cast<int>(i), BlockSize);
    }
    void* guard = std::malloc(BlockSize); // keeps the freed blocks off the heap's top
    ASSERT_NE(guard, nullptr);
    const int32_t before = FreeHeapBytes();
    for (void* block : blocks)
        std::free(block);
    // Read while guard is still allocated; freeing it first would undo its purpose.
    const int32_t after = FreeHeapBytes();
    std::free(guard);
    EXPECT_GE(before, 0);
    // Widened to 64 bits so that the difference of two int32_t figures cannot overflow.
    EXPECT_GE(static_cast<int64_t>(after) - before, static_cast<int64_t>(Blocks * BlockSize / 2));
}

} // namespace
