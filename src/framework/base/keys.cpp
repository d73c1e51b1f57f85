/*
 * Converts between characters and PC key codes, with one scan code table serving both plain and
 * Alt keys. Letters take their Alt code from the table, while digits and the system menu character
 * have codes of their own. The reverse lookup runs the forward one over the alphabet, so the two
 * directions agree for letters.
 */
#include "framework/base/keys.h"

#include <array>
#include <cstddef>

namespace fw {

namespace {

// US-layout scan codes of the printable ASCII characters 0x20..0x7E.
constexpr std::array<uint8_t, 95> PrintableScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35, // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C, // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,       // xyz{|}~
};

// Valid for letters only: setting bit 0x20 folds upper case to lower, so 'A' and 'a' both read
// index 0x41, scan code 0x1E.
uint8_t ScanOfLetter(uint8_t ch) {
    return PrintableScan[static_cast<std::size_t>((ch | 0x20) - 0x20)];
}

bool IsLetter(uint8_t ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

} // namespace

uint16_t GetAltCode(uint8_t ch) {
    if (IsLetter(ch)) return static_cast<uint16_t>(ScanOfLetter(ch) << 8);
    if (ch == '0') return kbAlt0;
    if (ch == SystemMenuChar) return kbAltSpace;
    // Digit codes rise by one in the high byte: '3' gives 0x7800 + 0x0200 = 0x7A00, kbAlt3.
    if (ch >= '1' && ch <= '9') return static_cast<uint16_t>(kbAlt1 + ((ch - '1') << 8));
    return 0;
}

uint8_t GetAltChar(uint16_t keyCode) {
    // A non-zero low byte means the key carries a character, so it is no Alt code.
    if ((keyCode & 0xFF) != 0 || keyCode == 0) return 0;
    if (keyCode == kbAlt0) return '0';
    if (keyCode == kbAltSpace) return SystemMenuChar;
    if (keyCode >= kbAlt1 && keyCode <= kbAlt9)
        return static_cast<uint8_t>('1' + ((keyCode - kbAlt1) >> 8));
    // Scan codes follow the keyboard rows, not the alphabet, so each letter is tried in turn; a
    // function key such as 0x3B00 matches none.
    for (uint8_t ch = 'A'; ch <= 'Z'; ++ch)
        if (GetAltCode(ch) == keyCode) return ch;
    return 0;
}

uint16_t KeyCodeOfChar(uint8_t ch) {
    switch (ch) {
    case 0x08:
        return kbBack;
    case 0x09:
        return kbTab;
    case 0x0D:
        return kbEnter;
    case 0x1B:
        return kbEsc;
    case 0x7F:
        return 0x0E7F; // Ctrl-Backspace
    default:
        break;
    }
    if (ch >= 0x20 && ch <= 0x7E)
        return static_cast<uint16_t>((PrintableScan[ch - 0x20] << 8) | ch);
    // Backspace, Tab and Enter also fall in this range and must be caught by the switch above:
    // 0x08 would otherwise get the scan code of H. For 0x06, adding 0x40 gives 'F' and the result
    // 0x2106, kbCtrlF.
    if (ch >= 0x01 && ch <= 0x1A) // Ctrl-letter: the letter's key
        return static_cast<uint16_t>((ScanOfLetter(static_cast<uint8_t>(ch + 0x40)) << 8) | ch);
    switch (ch) {
    case 0x1C:
        return 0x2B1C; // Ctrl-Backslash
    case 0x1D:
        return 0x1B1D; // Ctrl-]
    case 0x1E:
        return 0x071E; // Ctrl-^
    case 0x1F:
        return 0x0C1F; // Ctrl-_
    default:
        return ch; // no key of its own (typed through the keypad)
    }
}

} // namespace fw
