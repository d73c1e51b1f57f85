/*
 * Waits for backend input and makes evMouseAuto events while a button is held. Fetch loops over
 * waits bounded by the caller's deadline and the next repeat moment. Translate adjusts the raw
 * mouse events and records Buttons, Where and NextAutoAt, from which later passes of Fetch decide
 * on repeats; other events go through unchanged.
 */
#include "framework/views/eventqueue.h"

#include <algorithm>

namespace fw {

namespace {
uint8_t Swapped(uint8_t buttons) {
    return static_cast<uint8_t>((buttons & ~(mbLeftButton | mbRightButton)) |
                                ((buttons & mbLeftButton) ? mbRightButton : 0) |
                                ((buttons & mbRightButton) ? mbLeftButton : 0));
}
} // namespace

bool TEventQueue::Fetch(TEvent& event, int timeoutMs) {
    const uint64_t start = Backend->NowMs();
    const uint64_t deadline = start + static_cast<uint64_t>(std::max(timeoutMs, 0));
    bool polled = false;
    for (;;) {
        const uint64_t now = Backend->NowMs();
        if (Buttons != 0 && now >= NextAutoAt) {
            event = TEvent{};
            event.What = evMouseAuto;
            event.Mouse.Where = Where;
            event.Mouse.Buttons = Buttons;
            NextAutoAt = now + AutoRepeatMs;
            return true;
        }
        int64_t wait = -1;
        if (timeoutMs >= 0) {
            // polled makes sure the backend is asked once before giving up, so a timeout of 0
            // still picks up waiting input.
            if (now >= deadline && polled) return false;
            wait = now >= deadline ? 0 : static_cast<int64_t>(deadline - now);
        }
        if (Buttons != 0) {
            // The repeat test above did not fire, so NextAutoAt lies after now and the unsigned
            // difference cannot wrap.
            const auto untilAuto = static_cast<int64_t>(NextAutoAt - now);
            wait = wait < 0 ? untilAuto : std::min(wait, untilAuto);
        }
        polled = true;
        TEvent raw;
        if (Backend->WaitInput(raw, static_cast<int>(wait))) {
            event = raw;
            Translate(event);
            return true;
        }
    }
}

void TEventQueue::Translate(TEvent& event) {
    if ((event.What & (evMouseDown | evMouseUp | evMouseMove | evMouseWheel)) == 0) return;
    // Swapping comes before anything is stored, so the double-click comparison and the repeats see
    // swapped buttons too.
    if (MouseReverse) event.Mouse.Buttons = Swapped(event.Mouse.Buttons);
    const uint64_t now = Backend->NowMs();
    switch (event.What) {
    case evMouseDown: {
        const uint64_t elapsed = now - DownAt;
        // fewer than DoubleDelay ticks of 1/18.2 s: elapsed * 18.2 / 1000 < DoubleDelay
        const bool quick = elapsed * 182 < static_cast<uint64_t>(DoubleDelay) * 10000;
        // A press right after a double click is never double itself, so a third quick press starts
        // a new pair. With DoubleDelay at 8, quick means at most 439 ms: 439 * 182 is 79898, below
        // 80000.
        event.Mouse.DoubleClick = !DownWasDouble && quick && event.Mouse.Buttons == DownButtons &&
                                  event.Mouse.Where == DownWhere;
        DownWasDouble = event.Mouse.DoubleClick;
        DownAt = now;
        DownWhere = event.Mouse.Where;
        DownButtons = event.Mouse.Buttons;
        Buttons = event.Mouse.Buttons;
        Where = event.Mouse.Where;
        NextAutoAt = now + AutoFirstMs;
        break;
    }
    case evMouseUp:
        // Takes the buttons still down, so releasing one of two keeps the repeat going.
        Buttons = event.Mouse.Buttons;
        Where = event.Mouse.Where;
        break;
    case evMouseMove:
        // A button seen first in a move (its press was lost) repeats after the usual delay.
        if (Buttons == 0 && event.Mouse.Buttons != 0) NextAutoAt = now + AutoFirstMs;
        Buttons = event.Mouse.Buttons;
        Where = event.Mouse.Where;
        break;
    default:
        break;
    }
}

} // namespace fw
