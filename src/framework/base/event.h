// Events: PC key codes, mouse reports, commands and broadcasts.
#pragma once

#include <cstdint>

#include "framework/base/geometry.h"

namespace fw {

enum : uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evKeyDown = 0x0010,
    evMouseWheel = 0x0020,
    evScreenResized = 0x0040, // from the backend: the terminal changed size
    evCommand = 0x0100,
    evBroadcast = 0x0200,

    evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel,
    evKeyboard = evKeyDown,
    evMessage = 0xFF00,
};

// Mouse button bits.
enum : uint8_t { mbLeftButton = 0x01, mbRightButton = 0x02 };

// Shift-state bits of a key event.
enum : uint16_t { kbShift = 0x0003, kbCtrlShift = 0x0004, kbAltShift = 0x0008 };

struct TMouseEvent {
    TPoint Where;        // screen coordinates (views convert with MakeLocal)
    uint8_t Buttons = 0; // buttons held (for a release: those still held)
    bool DoubleClick = false;
    int8_t Wheel = 0; // evMouseWheel: -1 up, +1 down
};

struct TKeyDownEvent {
    uint16_t KeyCode = 0; // scan code in the high byte, character in the low byte
    uint16_t Shift = 0;   // kbShift / kbCtrlShift / kbAltShift
    // A typed character that a terminal sending Alt as 8-bit meta makes of Alt and a letter or
    // digit: that key's Alt code (0: none). Only the focus can tell which was meant, so the
    // event fetch picks one with ReadMetaKey before any view sees the key.
    uint16_t MetaKeyCode = 0;
    // A typed character the PC character set has no code for (KeyCode 0): a view that takes
    // text cannot hold it and says so with the bell.
    bool NoPcChar = false;
    uint8_t CharCode() const { return static_cast<uint8_t>(KeyCode & 0xFF); }
    uint8_t ScanCode() const { return static_cast<uint8_t>(KeyCode >> 8); }
};

// Settles a key with two readings: the character for a view that takes text, the Alt key for
// any other. KeyCode is 0 afterwards when the character has no PC code.
inline void ReadMetaKey(TKeyDownEvent& key, bool takesText) {
    if (key.MetaKeyCode == 0) return;
    if (!takesText) {
        key.KeyCode = key.MetaKeyCode;
        key.Shift |= kbAltShift;
        key.NoPcChar = false;
    }
    key.MetaKeyCode = 0;
}

struct TMessageEvent {
    uint16_t Command = 0;
    void* InfoPtr = nullptr;
    int32_t InfoLong = 0;
};

struct TEvent {
    uint16_t What = evNothing;
    TMouseEvent Mouse;
    TKeyDownEvent KeyDown;
    TMessageEvent Message;
};

} // namespace fw
