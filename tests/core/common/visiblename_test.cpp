/*
 * Checks that VisibleName turns any byte string into text a terminal shows without obeying it. A
 * table fixes the exact output for chosen names, and an exhaustive sweep asks TerminalProblem to
 * find nothing wrong in the results.
 */
#include "core/common/visiblename.h"
#include "support/terminaltext.h"

#include <gtest/gtest.h>

#include <string>

using namespace core;

namespace {

TEST(VisibleName, ControlsShowAsThePcGlyphsOfTheirBytes) {
    struct Case {
        const char* Name;
        // A std::string can hold the zero byte of the last case. Valid printable UTF-8 passes
        // unchanged; other high bytes become one glyph each, so the lone lead in "ab\xC3" shows as
        // ├ and the overlong C0 AF as two glyphs.
        std::string Bytes, Shown;
    };
    const Case cases[] = {
        {"plain", "ISSUE1.QWI", "ISSUE1.QWI"},
        {"utf-8 kept", "caf\xC3\xA9/\xE2\x94\x80.QWI", "café/─.QWI"},
        {"escape and bell", "a\x1b[2J\x07.QWI", "a←[2J•.QWI"},
        {"newline and tab", "a\nb\tc", "a◙b○c"},
        {"delete", "a\x7f", "a⌂"},
        {"raw 8-bit csi",
         "a\x9b"
         "2J",
         "a¢2J"},
        {"latin-1 byte", "caf\xE9", "cafΘ"},
        {"c1 csi as utf-8",
         "a\xC2\x9B"
         "2J",
         "a┬¢2J"},
        {"both csi forms",
         "\xC2\x9B"
         "2J\x9B"
         "31mEVIL.QWI",
         "┬¢2J¢31mEVIL.QWI"},
        {"c1 edges as utf-8", "\xC2\x80\xC2\x9F\xC2\xA0", "┬Ç┬ƒ\u00A0"},
        {"truncated sequence", "ab\xC3", "ab├"},
        {"overlong", "\xC0\xAF", "└»"},
        {"nul", std::string("a\0b", 3), "a␀b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(VisibleName(c.Bytes), c.Shown);
    }
}

// Every byte alone, every byte after a UTF-8 lead of two and of three bytes, and a lead cut
// short: what comes out can go to any terminal as it is.
TEST(VisibleName, NoByteOrTwoByteSequenceReachesTheTerminalAsAControl) {
    for (int first = 0; first < 256; ++first)
        for (int second = 0; second < 256; ++second) {
            // Character lists keep zero bytes, which a C string would end at. With first at 0x9B,
            // the second entry contains the encoded control C2 9B.
            const std::string pairs[] = {
                {static_cast<char>(first), static_cast<char>(second)},
                {'\xC2', static_cast<char>(first), static_cast<char>(second)},
                {'\xE2', static_cast<char>(first), static_cast<char>(second)},
            };
            for (const std::string& bytes : pairs) {
                const std::string problem = TerminalProblem(VisibleName(bytes));
                // Stops at the first bad pair and prints it in hex, instead of reporting thousands
                // of failures.
                ASSERT_EQ(problem, "") << std::hex << first << " " << second;
            }
        }
}

} // namespace
