#include "framework/terminal/termkeys.h"

#include <array>

#include "framework/base/keys.h"
#include "framework/terminal/pcglyphs.h"

using charset::PcCharOf;

namespace fw {

namespace {

// Codes a PC keyboard gives for each named key: plain, with Shift, Ctrl and Alt. Keys whose
// Shift form has no code of its own keep the plain one and report the Shift state.
struct TKeyRow {
    uint16_t Plain, Shifted, Ctrl, Alt;
};

constexpr std::array<TKeyRow, TermKeyCount> KeyTable = {{
    {kbUp, kbUp, 0x8D00, 0x9800},
    {kbDown, kbDown, 0x9100, 0xA000},
    {kbRight, kbRight, kbCtrlRight, 0x9D00},
    {kbLeft, kbLeft, kbCtrlLeft, 0x9B00},
    {kbHome, kbHome, kbCtrlHome, 0x9700},
    {kbEnd, kbEnd, kbCtrlEnd, 0x9F00},
    {kbPgUp, kbPgUp, kbCtrlPgUp, 0x9900},
    {kbPgDn, kbPgDn, kbCtrlPgDn, 0xA100},
    {kbIns, kbIns, 0x9200, 0xA200},
    {kbDel, kbDel, 0x9300, 0xA300},
    {kbF1, 0x5400, 0x5E00, 0x6800},
    {kbF2, 0x5500, 0x5F00, 0x6900},
    {kbF3, 0x5600, 0x6000, kbAltF3},
    {kbF4, 0x5700, 0x6100, 0x6B00},
    {kbF5, 0x5800, kbCtrlF5, 0x6C00},
    {kbF6, 0x5900, 0x6300, 0x6D00},
    {kbF7, 0x5A00, 0x6400, 0x6E00},
    {kbF8, 0x5B00, 0x6500, 0x6F00},
    {kbF9, 0x5C00, 0x6600, 0x7000},
    {kbF10, 0x5D00, 0x6700, kbAltF10},
    {0x8500, 0x8700, 0x8900, 0x8B00},
    {0x8600, 0x8800, 0x8A00, 0x8C00},
    {kbTab, kbShiftTab, 0x9400, 0xA500},
    {kbEnter, kbEnter, 0x1C0A, 0x1C00},
    {kbBack, kbBack, 0x0E7F, 0x0E00},
    {kbEsc, kbEsc, kbEsc, 0x0100},
}};

uint16_t ShiftStateOf(uint8_t mods) {
    uint16_t shift = 0;
    if (mods & tmShift) shift |= kbShift;
    if (mods & tmCtrl) shift |= kbCtrlShift;
    if (mods & (tmAlt | tmMeta)) shift |= kbAltShift;
    return shift;
}

// PC Alt codes of the other keys that have one: the two right of the digit row, the space bar.
uint16_t AltPunctuation(uint8_t ch) {
    if (ch == ' ') return kbAltSpace;
    if (ch == '-' || ch == '_') return 0x8200;
    if (ch == '=' || ch == '+') return 0x8300;
    return 0;
}

} // namespace

TKeyDownEvent TranslateTermKey(TTermKey key, uint8_t mods) {
    TKeyDownEvent out;
    if (key >= TermKeyCount) return out;
    const TKeyRow& row = KeyTable[key];
    // Alt wins over Ctrl over Shift, as on the PC keyboard.
    if (mods & (tmAlt | tmMeta))
        out.KeyCode = row.Alt;
    else if (mods & tmCtrl)
        out.KeyCode = row.Ctrl;
    else if (mods & tmShift)
        out.KeyCode = row.Shifted;
    else
        out.KeyCode = row.Plain;
    out.Shift = ShiftStateOf(mods);
    return out;
}

TKeyDownEvent TranslateTermChar(char32_t ch, uint8_t mods) {
    TKeyDownEvent out;
    out.Shift = ShiftStateOf(mods);
    switch (ch) {
    case 0x0D:
    case 0x0A:
        return TranslateTermKey(tkEnter, mods);
    case 0x09:
        return TranslateTermKey(tkTab, mods);
    case 0x08:
    case 0x7F:
        return TranslateTermKey(tkBack, mods);
    case 0x1B:
        return TranslateTermKey(tkEsc, mods);
    default:
        break;
    }
    if (ch < 0x20) { // a control character: Ctrl with its key
        out.KeyCode = ch == 0 ? uint16_t{0x0300} : KeyCodeOfChar(static_cast<uint8_t>(ch));
        out.Shift |= kbCtrlShift;
        return out;
    }
    if (ch < 0x7F) {
        auto c = static_cast<uint8_t>(ch);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (mods & (tmAlt | tmMeta)) {
            const uint16_t alt = GetAltCode(c) ? GetAltCode(c) : AltPunctuation(c);
            out.KeyCode = alt ? alt : KeyCodeOfChar(c);
            return out;
        }
        if ((mods & tmCtrl) && letter) {
            out.KeyCode = KeyCodeOfChar(static_cast<uint8_t>(c & 0x1F));
            return out;
        }
        if ((mods & tmShift) && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 0x20);
        out.KeyCode = KeyCodeOfChar(c);
        return out;
    }
    // Beyond ASCII: the PC character showing it, typed as a character with no key of its own.
    // Glyphs of control bytes are not typed characters.
    const int pc = PcCharOf(ch);
    out.KeyCode = pc >= 0x80 ? static_cast<uint16_t>(pc) : uint16_t{0};
    // The C1 controls below U+00A0 are not typed characters either, nor what is not Unicode.
    out.NoPcChar = out.KeyCode == 0 && ch >= 0xA0 && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
    return out;
}

} // namespace fw
