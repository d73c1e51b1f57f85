/*
 * Checks how a key or character from the terminal, together with its modifiers, becomes a PC key
 * code and shift state. The high byte of a code is the scan code and the low byte the character,
 * so 0x1E61 is the key 1E with 'a'. One test goes through named keys and compares both results,
 * the other goes through characters and compares the code alone.
 */
#include "framework/terminal/termkeys.h"

#include <gtest/gtest.h>

#include "framework/base/keys.h"

using namespace fw;

namespace {

TEST(TermKeys, NamedKeysWithModifiers) {
    struct Case {
        TTermKey Key;
        uint8_t Mods;
        uint16_t Code;
        uint16_t Shift;
    };
    // A modifier can change the code, the shift state or both: Shift with Up changes the state
    // alone. Meta counts as Alt, and when Alt and Ctrl come together the code is Alt's while the
    // state keeps both.
    const Case cases[] = {
        {tkUp, 0, kbUp, 0},
        {tkUp, tmShift, kbUp, kbShift},
        {tkLeft, tmCtrl, kbCtrlLeft, kbCtrlShift},
        {tkRight, tmCtrl, kbCtrlRight, kbCtrlShift},
        {tkPgUp, tmCtrl, kbCtrlPgUp, kbCtrlShift},
        {tkPgDn, tmCtrl, kbCtrlPgDn, kbCtrlShift},
        {tkHome, tmCtrl, kbCtrlHome, kbCtrlShift},
        {tkEnd, tmCtrl, kbCtrlEnd, kbCtrlShift},
        {tkF1, 0, kbF1, 0},
        {tkF10, 0, kbF10, 0},
        {tkF5, tmCtrl, kbCtrlF5, kbCtrlShift},
        {tkF3, tmAlt, kbAltF3, kbAltShift},
        {tkF10, tmAlt, kbAltF10, kbAltShift},
        {tkF3, tmMeta, kbAltF3, kbAltShift},
        {tkF3, tmAlt | tmCtrl, kbAltF3, kbAltShift | kbCtrlShift}, // Alt wins
        {tkF1, tmShift, 0x5400, kbShift},
        {tkF12, 0, 0x8600, 0},
        {tkTab, tmShift, kbShiftTab, kbShift},
        {tkEnter, 0, kbEnter, 0},
        {tkBack, tmAlt, 0x0E00, kbAltShift},
        {tkEsc, 0, kbEsc, 0},
        {tkDel, tmShift | tmCtrl, 0x9300, kbShift | kbCtrlShift},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.Key) << " mods " << int(c.Mods));
        const TKeyDownEvent k = TranslateTermKey(c.Key, c.Mods);
        EXPECT_EQ(k.KeyCode, c.Code);
        EXPECT_EQ(k.Shift, c.Shift);
    }
}

TEST(TermKeys, CharactersWithModifiers) {
    struct Case {
        char32_t Ch;
        uint8_t Mods;
        uint16_t Code;
    };
    // Ctrl turns 'a' into character 1 and Shift into 0x41, both with scan code 1E. A letter typed
    // without a known key, such as é, has scan code 0 and its PC byte 0x82. ☺ gives no key
    // although the glyph table has it at byte 1, and neither does a character outside the table.
    const Case cases[] = {
        {U'x', tmAlt, kbAltX},   {U'X', tmAlt, kbAltX},
        {U'7', tmAlt, kbAlt7},   {U'a', tmCtrl, 0x1E01},
        {U'a', tmShift, 0x1E41}, {U'a', 0, 0x1E61},
        {U'\r', 0, kbEnter},     {U'\t', tmShift, kbShiftTab},
        {U'\u00E9', 0, 0x0082},  {U'\u263A', 0, 0},
        {U'\u4E00', 0, 0},       {U'=', tmAlt, 0x8300},
        {U'/', tmAlt, 0x352F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "char " << uint32_t(c.Ch) << " mods " << int(c.Mods));
        EXPECT_EQ(TranslateTermChar(c.Ch, c.Mods).KeyCode, c.Code);
    }
}

} // namespace
