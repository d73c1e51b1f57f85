// Turns the backend's raw input into framework events: double clicks judged by the
// double-click interval, auto-repeat while a button is held, and swapped buttons.
#pragma once

#include <cstdint>

#include "framework/base/event.h"
#include "framework/terminal/backend.h"

namespace fw {

class TEventQueue {
  public:
    explicit TEventQueue(TBackend* backend) : Backend(backend) {}

    // The next event within timeoutMs (-1: no limit); false when none came. While a button
    // is held the wait never exceeds the next auto-repeat moment.
    bool Fetch(TEvent& event, int timeoutMs);
    bool ButtonHeld() const { return Buttons != 0; }
    void Reset() { Buttons = 0; }

    // Double-click interval in ticks of 1/18.2 s.
    uint16_t DoubleDelay = 8;
    // Left and right swapped (both pressed stays both).
    bool MouseReverse = false;
    static constexpr int AutoFirstMs = 400;
    static constexpr int AutoRepeatMs = 50;

  private:
    void Translate(TEvent& event);

    TBackend* Backend;
    uint8_t Buttons = 0;
    TPoint Where;
    uint64_t NextAutoAt = 0;
    uint64_t DownAt = 0;
    TPoint DownWhere{-1, -1};
    uint8_t DownButtons = 0;
    bool DownWasDouble = false;
};

} // namespace fw
