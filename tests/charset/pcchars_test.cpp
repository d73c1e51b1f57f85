// The PC character set as Unicode: a table that reads back, one cell per glyph.
#include "charset/pcchars.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

using namespace charset;

namespace {

TEST(PcChars, PcCharOfReversesTheTable) {
    for (int ch = 1; ch < 256; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(PcCharOf(PcGlyph(static_cast<uint8_t>(ch))), ch);
    }
    struct Case {
        char32_t Glyph;
        int Ch;
    };
    const Case cases[] = {
        {U' ', 0x20},        {U'\u03B2', 0xE1}, // beta shown as sharp s
        {U'\u03BC', 0xE6},   {U'\u20AC', -1},   // euro sign: none
        {U'\U0001F600', -1}, {U'\u00E8', 0x8A}, {U'\0', -1}, {U'\u0007', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "glyph " << std::hex << uint32_t(c.Glyph));
        EXPECT_EQ(PcCharOf(c.Glyph), c.Ch);
    }
}

// Curses places a glyph by its width: every one must take exactly one cell.
TEST(PcChars, EveryGlyphIsOneCellWide) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no UTF-8 locale";
    for (int ch = 0; ch < 256; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(PcGlyph(static_cast<uint8_t>(ch)))), 1);
    }
    std::setlocale(LC_CTYPE, "C");
}

} // namespace
