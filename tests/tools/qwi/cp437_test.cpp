/*
 * Checks the conversion between code page 437 bytes and UTF-8 in both directions. Bytes become
 * glyphs, with control bytes shown as the PC's pictures, and the glyphs must lead back to the same
 * bytes. Going the other way can fail, and the error gives the place and tells malformed UTF-8
 * from a character the code page lacks. The encoder and decoder of single code points are tested
 * last.
 */
#include "cp437.h"

#include <gtest/gtest.h>

using namespace charset;
using namespace core;
using namespace qwi;

namespace {

TEST(Cp437, GlyphsOfChosenBytes) {
    struct Case {
        unsigned char Byte;
        const char* Utf8; // the glyph the PC shows
    };
    // Covers the control range, both ends of ASCII and the upper half. Bytes with no visible
    // picture still get a character of their own: 0x00 the symbol for null and 0xFF the no-break
    // space.
    const Case cases[] = {
        {0x00, "\u2400"}, {0x01, "☺"},      {0x02, "☻"}, {0x07, "•"}, {0x09, "○"}, {0x0A, "◙"},
        {0x0D, "♪"},      {0x1A, "→"},      {0x1B, "←"}, {0x1F, "▼"}, {0x20, " "}, {0x41, "A"},
        {0x7E, "~"},      {0x7F, "⌂"},      {0x80, "Ç"}, {0x81, "ü"}, {0x82, "é"}, {0x9E, "₧"},
        {0xA8, "¿"},      {0xB0, "░"},      {0xB3, "│"}, {0xC4, "─"}, {0xC5, "┼"}, {0xCD, "═"},
        {0xDA, "┌"},      {0xDB, "█"},      {0xE1, "ß"}, {0xE6, "µ"}, {0xF0, "≡"}, {0xFD, "²"},
        {0xFE, "■"},      {0xFF, "\u00A0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Byte));
        const std::string byte(1, static_cast<char>(c.Byte));
        EXPECT_EQ(Cp437ToUtf8(byte, TControlBytes::Glyphs), c.Utf8);
        std::string back;
        // An empty optional means success; the converted bytes are in the second argument.
        EXPECT_FALSE(Utf8ToCp437(c.Utf8, back).has_value());
        EXPECT_EQ(back, byte);
    }
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Converting all 256 bytes at once and back proves the glyphs distinct: two bytes sharing one
    // could not both return.
    const std::string utf8 = Cp437ToUtf8(all, TControlBytes::Glyphs);
    for (char c : utf8)
        EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a control character was left as is";
    std::string back;
    ASSERT_FALSE(Utf8ToCp437(utf8, back).has_value());
    EXPECT_EQ(back, all);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        // The single-character functions must agree with the string conversions above.
        EXPECT_EQ(Cp437Byte(Cp437Glyph(static_cast<unsigned char>(b))), b);
    }
}

TEST(Cp437, RunningTextKeepsOnlyTabs) {
    const std::string bytes = "a\tb\x01\x1b\x7f\x82";
    // The two modes differ in the tab alone: here it stays a tab, below it becomes a circle.
    EXPECT_EQ(Cp437ToUtf8(bytes, TControlBytes::GlyphsButTab), "a\tb☺←⌂"
                                                               "é");
    EXPECT_EQ(Cp437ToUtf8(bytes, TControlBytes::Glyphs), "a○b☺←⌂é");
}

TEST(Cp437, Utf8ToCp437Failures) {
    struct Case {
        const char* Name;
        std::string Utf8;
        bool Fails;
        // Counted from 0, at the start of the offending character: the truncated "ab" case gives
        // 2, where the incomplete sequence begins.
        size_t Offset;
        bool Invalid;
        char32_t CodePoint;
        std::string Bytes; // the result when it does not fail
    };
    // Greek beta and mu are accepted for 0xE1 and 0xE6, although those bytes convert to the sharp
    // s and the micro sign, so these two do not come back as they went in. Raw control characters
    // pass unchanged. The malformed rows include a slash encoded in two bytes, a surrogate, and a
    // value just above U+10FFFF.
    const Case cases[] = {
        {"ascii", "Hello", false, 0, false, 0, "Hello"},
        {"accents", "Müller café", false, 0, false, 0, "M\x81ller caf\x82"},
        {"box", "┌─┐", false, 0, false, 0, "\xDA\xC4\xBF"},
        {"ascii controls", "a\tb\r", false, 0, false, 0, "a\tb\r"},
        {"greek beta alias", "β", false, 0, false, 0, "\xE1"},
        {"greek mu alias", "μ", false, 0, false, 0, "\xE6"},
        {"em dash", "ab—c", true, 2, false, 0x2014, ""},
        {"curly quote", "’", true, 0, false, 0x2019, ""},
        {"euro", "x€", true, 1, false, 0x20AC, ""},
        {"emoji", "😀", true, 0, false, 0x1F600, ""},
        {"lone continuation", "a\x80", true, 1, true, 0, ""},
        {"truncated", "ab\xC3", true, 2, true, 0, ""},
        {"overlong slash", "\xC0\xAF", true, 0, true, 0, ""},
        {"surrogate", "\xED\xA0\x80", true, 0, true, 0, ""},
        {"beyond unicode", "\xF4\x90\x80\x80", true, 0, true, 0, ""},
        {"latin1 byte", "caf\xE9", true, 3, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string out;
        std::optional<TConversionError> error = Utf8ToCp437(c.Utf8, out);
        // Must stop on a mismatch, because the branch below reads the error.
        ASSERT_EQ(error.has_value(), c.Fails);
        if (c.Fails) {
            EXPECT_EQ(error->Offset, c.Offset);
            EXPECT_EQ(error->InvalidUtf8, c.Invalid);
            // Malformed bytes have no code point to compare.
            if (!c.Invalid) {
                EXPECT_EQ(error->CodePoint, c.CodePoint);
            }
        } else {
            EXPECT_EQ(out, c.Bytes);
        }
    }
}

TEST(Cp437, Utf8EncodingLengths) {
    struct Case {
        char32_t CodePoint;
        std::string Utf8;
    };
    // One code point for each encoded length, from one byte to four.
    const Case cases[] = {
        {U'A', "A"}, {0xE9, "\xC3\xA9"}, {0x2500, "\xE2\x94\x80"}, {0x1F600, "\xF0\x9F\x98\x80"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CodePointName(c.CodePoint));
        std::string out;
        AppendUtf8(out, c.CodePoint);
        EXPECT_EQ(out, c.Utf8);
        size_t pos = 0;
        EXPECT_EQ(DecodeUtf8(out, pos), c.CodePoint);
        // Decoding moves the position past the whole sequence, which lets a caller walk through a
        // string.
        EXPECT_EQ(pos, out.size());
    }
}

} // namespace
