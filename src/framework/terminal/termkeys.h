// Keys as terminals name them (with xterm's modifier bits) translated into PC key codes.
#pragma once

#include <cstdint>

#include "framework/base/event.h"

namespace fw {

enum TTermKey : uint8_t {
    tkUp,
    tkDown,
    tkRight,
    tkLeft,
    tkHome,
    tkEnd,
    tkPgUp,
    tkPgDn,
    tkIns,
    tkDel,
    tkF1,
    tkF2,
    tkF3,
    tkF4,
    tkF5,
    tkF6,
    tkF7,
    tkF8,
    tkF9,
    tkF10,
    tkF11,
    tkF12,
    tkTab,
    tkEnter,
    tkBack,
    tkEsc,
    TermKeyCount
};

// xterm modifier bits: the parameter of "CSI 1;m X" less one.
enum : uint8_t { tmShift = 0x01, tmAlt = 0x02, tmCtrl = 0x04, tmMeta = 0x08 };

// The PC key code of a named key with modifiers; Shift carries the modifiers held.
TKeyDownEvent TranslateTermKey(TTermKey key, uint8_t mods);

// The key of a typed Unicode character with modifiers (Alt-letter, Ctrl-letter, ...).
// KeyCode 0 when the PC has no key or character for it.
TKeyDownEvent TranslateTermChar(char32_t ch, uint8_t mods);

} // namespace fw
