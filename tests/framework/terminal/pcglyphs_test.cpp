/*
 * Checks how a PC character byte is turned into something a terminal can show. A byte has a
 * Unicode glyph, an ASCII fallback, and, on terminals limited to narrow characters, possibly a
 * character from the terminal's line-drawing set. That set is parsed from an acsc string and
 * handed to the narrow lookup, which uses it where it has a suitable entry and otherwise takes the
 * ASCII fallback.
 */
#include "framework/terminal/pcglyphs.h"

#include <gtest/gtest.h>

#include <set>

using charset::PcGlyph;
using namespace fw;

namespace {

// Both lookups are checked for the same byte, so a row shows the glyph next to the ASCII character
// that stands in for it. Byte 0x00 gives a space in both.
TEST(PcGlyphs, SpotChecks) {
    struct Case {
        uint8_t Ch;
        char32_t Glyph;
        char Ascii;
    };
    const Case cases[] = {
        {0xF0, U'\u2261', '='}, // ≡
        {0xC9, U'\u2554', '+'}, // ╔
        {0xCD, U'\u2550', '='}, // ═
        {0xBA, U'\u2551', '|'}, // ║
        {0xC4, U'\u2500', '-'}, // ─
        {0xB3, U'\u2502', '|'}, // │
        {0xDA, U'\u250C', '+'}, // ┌
        {0xB0, U'\u2591', '.'}, // ░
        {0xB1, U'\u2592', ':'}, // ▒
        {0xB2, U'\u2593', '#'}, // ▓
        {0xDB, U'\u2588', '#'}, // █
        {0xDC, U'\u2584', '_'}, // ▄ (the shadow's lower half, not a solid bar)
        {0xDF, U'\u2580', '~'}, // ▀ (its upper half)
        {0xFE, U'\u25A0', '#'}, // ■
        {0x82, U'\u00E9', 'e'}, // é
        {0x80, U'\u00C7', 'C'}, // Ç
        {0x9A, U'\u00DC', 'U'}, // Ü
        {0xE1, U'\u00DF', 'B'}, // ß
        {0x01, U'\u263A', 'o'}, // ☺
        {0x03, U'\u2665', '*'}, // ♥
        {0x10, U'\u25BA', '>'}, // ►
        {0x11, U'\u25C4', '<'}, // ◄
        {0x1E, U'\u25B2', '^'}, // ▲
        {0x1F, U'\u25BC', 'v'}, // ▼
        {0x18, U'\u2191', '^'}, // ↑
        {0x7F, U'\u2302', '^'}, // ⌂
        {0xFB, U'\u221A', 'v'}, // √
        {0xFF, U'\u00A0', ' '}, // no-break space
        {0x00, U' ', ' '},      {'A', U'A', 'A'}, {'~', U'~', '~'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << std::hex << int(c.Ch));
        EXPECT_EQ(PcGlyph(c.Ch), c.Glyph);
        EXPECT_EQ(PcAsciiFallback(c.Ch), c.Ascii);
    }
}

TEST(PcGlyphs, EveryByteHasItsOwnGlyphAndAPrintableFallback) {
    std::set<char32_t> seen;
    // Byte 0 is left out because its glyph is a space, the same as that of byte 0x20, and would
    // break the uniqueness check.
    for (int ch = 1; ch < 256; ++ch) {
        SCOPED_TRACE(ch);
        const char32_t glyph = PcGlyph(static_cast<uint8_t>(ch));
        // The insert reports false when an earlier byte already gave this glyph.
        EXPECT_TRUE(seen.insert(glyph).second) << "glyph shared";
        EXPECT_GE(glyph, U' ');
        const char ascii = PcAsciiFallback(static_cast<uint8_t>(ch));
        // Space to tilde is the printable ASCII range, so no fallback can be a control character
        // that would move the cursor or upset the terminal.
        EXPECT_GE(ascii, ' ');
        EXPECT_LE(ascii, '~');
    }
}

// The line-drawing sets of xterm and of the Linux console, as their acsc capabilities give them.
const char* const XtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
// Each pair is a line-drawing name followed by the character the terminal wants for it. This set
// has the names + , - . 0 _ and h beyond those of xterm, which is why the two terminals differ in
// the cases below.
const char* const LinuxAcsc = "++,,--..00__``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

TEST(PcGlyphs, NarrowTerminalsDrawLinesWithTheirOwnSetElseAscii) {
    struct Case {
        uint8_t Ch;
        // The flag is true when the character belongs to the line-drawing set and false when it is
        // plain ASCII.
        TNarrowGlyph Xterm, Linux, None;
    };
    // The light shade 0xB0 shows the order of choice: Linux has 'h' and uses it, xterm lacks 'h'
    // and takes 'a', and an empty set leaves the ASCII '.'. Double and single lines share one
    // name, as 0xC9 does with the single corner 'l'.
    const Case cases[] = {
        {0xC9, {'l', true}, {'l', true}, {'+', false}},   // ╔ frame corners
        {0xBC, {'j', true}, {'j', true}, {'+', false}},   // ╝
        {0xCD, {'q', true}, {'q', true}, {'=', false}},   // ═ frame sides
        {0xB3, {'x', true}, {'x', true}, {'|', false}},   // │
        {0xC3, {'t', true}, {'t', true}, {'+', false}},   // ├ tees
        {0xC1, {'v', true}, {'v', true}, {'+', false}},   // ┴
        {0xD8, {'n', true}, {'n', true}, {'+', false}},   // ╪ crossing
        {0xB0, {'a', true}, {'h', true}, {'.', false}},   // ░ the desktop pattern
        {0xB1, {'a', true}, {'a', true}, {':', false}},   // ▒ the scroll bar's track
        {0xFE, {'`', true}, {'`', true}, {'#', false}},   // ■ its thumb
        {0x1E, {'^', false}, {'-', true}, {'^', false}},  // ▲ its arrows
        {0x10, {'>', false}, {'+', true}, {'>', false}},  // ►
        {0xDC, {'s', true}, {'s', true}, {'_', false}},   // ▄ button shadows
        {0xDF, {'o', true}, {'o', true}, {'~', false}},   // ▀
        {0xDB, {'#', false}, {'0', true}, {'#', false}},  // █
        {0xF0, {'=', false}, {'=', false}, {'=', false}}, // ≡ has no line drawing
        {'A', {'A', false}, {'A', false}, {'A', false}},
    };
    // The default-constructed set is empty, so it stands for a terminal without line drawing.
    const TLineDrawingSet xterm(XtermAcsc), linux(LinuxAcsc), none;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << std::hex << int(c.Ch));
        EXPECT_EQ(PcNarrowGlyph(c.Ch, xterm), c.Xterm);
        EXPECT_EQ(PcNarrowGlyph(c.Ch, linux), c.Linux);
        EXPECT_EQ(PcNarrowGlyph(c.Ch, none), c.None);
    }
}

TEST(PcGlyphs, ALineDrawingSetTakesOnlyWhatItsPairsName) {
    // The literal is split because a hex escape takes every hex digit after it, and \xb3a would be
    // read as one character. The five bytes are the pairs qq and x\xb3, then a lone 'a' that must
    // be ignored.
    const TLineDrawingSet set(std::string_view("qqx\xb3"
                                               "a",
                                               5)); // a pair cut short at the end
    EXPECT_TRUE(set.Has('q'));
    EXPECT_TRUE(set.Has('x'));
    EXPECT_FALSE(set.Has('a'));
    EXPECT_FALSE(set.Has('l'));
    // The pair is complete, yet a name of 0xFF is not accepted.
    EXPECT_FALSE(TLineDrawingSet("\xff\xff").Has('\xff'));
    // The terminal's own character is the one its first pair names.
    EXPECT_EQ(set.Own('x'), '\xb3');
    // Both pairs name q, and the later q2 must not replace the '1'.
    EXPECT_EQ(TLineDrawingSet("q1q2").Own('q'), '1');
}

} // namespace
