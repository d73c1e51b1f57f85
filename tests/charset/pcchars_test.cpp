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

TEST(PcChars, PcTextOfTakesTheUtf8CharactersTheSetHas) {
    struct Case {
        const char* Utf8;
        const char* Pc;
    } cases[] = {
        {"disk01", "disk01"},
        {"Zeitschrift_\xC3\xA4\xC3\xB6", "Zeitschrift_\x84\x94"}, // ä ö
        {"\xE2\x96\x91 \xC3\x89t\xC3\xA9", "\xB0 \x90t\x82"},     // ░ É é
        {"\xE2\x82\xACx", "\xE2\x82\xACx"}, // the euro sign has no PC byte: kept
        {"a\xC3", "a\xC3"},                 // cut short: kept
        {"\xC0\xAF", "\xC0\xAF"},           // overlong: kept
        {"\x1B[31m\x9B", "\x1B[31m\x9B"},   // control bytes stay bytes (shown as glyphs)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Utf8);
        EXPECT_EQ(PcTextOf(c.Utf8), c.Pc);
    }
}

} // namespace
