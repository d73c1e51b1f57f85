// The one interface between the framework and the outside world: a cell screen and input.
#pragma once

#include <cstdint>

#include "framework/base/event.h"
#include "framework/base/geometry.h"

namespace fw {

// One screen cell: a byte of the PC character set and a PC attribute byte
// (high nibble background, low nibble foreground).
struct TCell {
    uint8_t Ch = ' ';
    uint8_t Attr = 0x07;
    friend bool operator==(const TCell&, const TCell&) = default;
};

class TBackend {
  public:
    virtual ~TBackend() = default;

    // Screen size in cells.
    virtual TPoint GetSize() = 0;

    // Shows a whole screen image (GetSize() cells, row by row); writes only what changed.
    virtual void Present(const TCell* cells, TPoint size, TPoint cursor, bool cursorVisible) = 0;

    // An audible signal that leaves the screen untouched.
    virtual void Beep() = 0;

    // Waits up to timeoutMs (-1: forever) for the next input: evKeyDown with a PC key code,
    // raw mouse reports (evMouseDown / evMouseUp / evMouseMove with the buttons now held,
    // evMouseWheel), or evScreenResized. Returns false on timeout.
    virtual bool WaitInput(TEvent& event, int timeoutMs) = 0;

    // Milliseconds on a steady clock (the memory backend's clock is scripted).
    virtual uint64_t NowMs() = 0;

    // Asks for a screen of the given number of rows (the 43/50-line modes); returns whether
    // the terminal took it. 0 asks for the terminal's own size again.
    virtual bool RequestRows(int rows) = 0;

    // Whether the terminal shows bright backgrounds (else the nearest normal one is used).
    virtual bool HasBrightBackgrounds() = 0;

    // Whether every screen drawn only in part is to be checked against the whole screen drawn
    // again (the test backend's choice: a view that does not draw all of its cells shows).
    virtual bool ChecksFrames() const { return false; }

    // Whether the terminal shows colours at all (else it is treated as a monochrome screen).
    virtual bool HasColors() { return true; }

    // Gives the terminal back (shell-out, run-time error report) and takes it over again.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

} // namespace fw
