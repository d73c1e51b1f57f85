/*
 * Checks the translation between characters and 16-bit key codes in both directions. A code
 * carries the scan code in its high byte and the character in its low byte; an Alt combination
 * keeps the scan code and has a zero low byte. The tables pin single values, and the last test
 * ties the functions together over the whole alphabet.
 */
#include "framework/base/keys.h"

#include <gtest/gtest.h>

using namespace fw;

namespace {

TEST(Keys, KeyCodeOfCharGivesUsLayoutScanCodes) {
    struct Case {
        uint8_t Ch;
        uint16_t Code;
    };
    // 'a' and 'A' share scan code 0x1E and differ only in the low byte, 0x61 against 0x41. Control
    // character 0x01 also takes 0x1E, the key of A. Bytes such as 0x82 have no key on this layout,
    // so their high byte stays 0.
    const Case cases[] = {
        {'a', 0x1E61},  {'A', 0x1E41},   {'z', 0x2C7A},  {'Q', 0x1051},  {'m', 0x326D},
        {'1', 0x0231},  {'0', 0x0B30},   {'!', 0x0221},  {')', 0x0B29},  {' ', 0x3920},
        {'-', 0x0C2D},  {'_', 0x0C5F},   {'=', 0x0D3D},  {'+', 0x0D2B},  {'[', 0x1A5B},
        {'}', 0x1B7D},  {';', 0x273B},   {'"', 0x2822},  {'`', 0x2960},  {'~', 0x297E},
        {'\\', 0x2B5C}, {'|', 0x2B7C},   {',', 0x332C},  {'>', 0x343E},  {'/', 0x352F},
        {'?', 0x353F},  {'\r', kbEnter}, {'\t', kbTab},  {'\b', kbBack}, {0x1B, kbEsc},
        {0x01, 0x1E01}, {0x1A, 0x2C1A},  {0x82, 0x0082}, {0xF0, 0x00F0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "char " << int(c.Ch));
        EXPECT_EQ(KeyCodeOfChar(c.Ch), c.Code);
    }
}

TEST(Keys, AltCodesOfLettersAndDigits) {
    struct Case {
        uint8_t Ch;
        uint16_t Code;
        uint8_t Back; // GetAltChar of the code
    };
    const Case cases[] = {
        {'a', kbAltA, 'A'}, {'A', kbAltA, 'A'}, {'x', kbAltX, 'X'}, {'R', kbAltR, 'R'},
        {'q', kbAltQ, 'Q'}, {'m', kbAltM, 'M'}, {'l', kbAltL, 'L'}, {'0', kbAlt0, '0'},
        {'1', kbAlt1, '1'}, {'5', kbAlt5, '5'}, {'9', kbAlt9, '9'}, {'-', 0, 0},
        {' ', 0, 0},        {0x82, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "char " << int(c.Ch));
        EXPECT_EQ(GetAltCode(c.Ch), c.Code);
        // Code 0 means the character has no Alt combination, so there is nothing to turn back.
        if (c.Code != 0) {
            EXPECT_EQ(GetAltChar(c.Code), c.Back);
        }
    }
}

TEST(Keys, GetAltCharRejectsCodesThatAreNoAltCombination) {
    // 0x1E61 has the scan code of A but a nonzero low byte, and 0x8200 has a zero low byte; both
    // must give 0.
    const uint16_t codes[] = {0, kbF1, kbEnter, 0x1E61, kbUp, kbAltF3, kbCtrlLeft, 0x8200};
    for (uint16_t code : codes) {
        SCOPED_TRACE(testing::Message() << std::hex << code);
        EXPECT_EQ(GetAltChar(code), 0);
    }
}

TEST(Keys, EveryAltLetterRoundTrips) {
    for (uint8_t ch = 'A'; ch <= 'Z'; ++ch) {
        SCOPED_TRACE(ch);
        const uint16_t code = GetAltCode(ch);
        EXPECT_EQ(code & 0xFF, 0);
        // For 'A' the plain code is 0x1E41, so the Alt code must be 0x1E00.
        EXPECT_EQ(code >> 8, KeyCodeOfChar(ch) >> 8);
        EXPECT_EQ(GetAltChar(code), ch);
    }
}

} // namespace
