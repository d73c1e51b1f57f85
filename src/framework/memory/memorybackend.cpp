/*
 * Plays a terminal from memory: waits take events from a timed queue, and frames land in a grid
 * that can be read back. Time is a counter moved by waits and by the test, so no real time passes.
 * Row requests, resizes and suspensions can change Size; the grid is then made anew and blank,
 * until the next Present fills it.
 */
#include "framework/memory/memorybackend.h"

#include <algorithm>

namespace fw {

TMemoryBackend::TMemoryBackend(TPoint size)
    : Size(size), NaturalSize(size),
      Grid(static_cast<size_t>(size.X) * static_cast<size_t>(size.Y)) {}

void TMemoryBackend::Queue(const TEvent& event, uint64_t delayMs) {
    // Due times never run backwards, so the front of Script is the earliest: with the clock at 100
    // and the last event due at 130, a delay of 20 gives 150.
    const uint64_t at = std::max(LastQueuedAt, Clock) + delayMs;
    LastQueuedAt = at;
    Script.push_back({event, at});
}

TCell TMemoryBackend::CellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= Size.X || y >= Size.Y) return TCell{};
    return Grid[static_cast<size_t>(y) * static_cast<size_t>(Size.X) + static_cast<size_t>(x)];
}

void TMemoryBackend::Present(const TCell* cells, TPoint size, TPoint cursor, bool cursorVisible) {
    ++PresentCount;
    Grid.assign(static_cast<size_t>(Size.X) * static_cast<size_t>(Size.Y), TCell{});
    const int w = std::min(size.X, Size.X), h = std::min(size.Y, Size.Y);
    for (int y = 0; y < h; ++y)
        std::copy(cells + static_cast<ptrdiff_t>(y) * size.X,
                  cells + static_cast<ptrdiff_t>(y) * size.X + w,
                  Grid.begin() + static_cast<ptrdiff_t>(y) * Size.X);
    Cursor = cursor;
    CursorVisible = cursorVisible;
}

bool TMemoryBackend::WaitInput(TEvent& event, int timeoutMs) {
    WaitTimeouts.push_back(timeoutMs);
    if (Script.empty() && timeoutMs != 0 && OnStarved) OnStarved();
    // Tested again because OnStarved may have queued input.
    if (Script.empty()) {
        if (timeoutMs < 0) throw TScriptEnded();
        // Polls count too; they leave the clock where it is, so without this limit a loop polling
        // an empty queue could run forever.
        if (++EmptyTimedWaits > MaxEmptyTimedWaits) throw TScriptEnded();
        Clock += static_cast<uint64_t>(timeoutMs);
        return false;
    }
    const TScripted& next = Script.front();
    if (timeoutMs >= 0 && next.At > Clock + static_cast<uint64_t>(timeoutMs)) {
        Clock += static_cast<uint64_t>(timeoutMs);
        return false;
    }
    EmptyTimedWaits = 0;
    // The clock jumps to the event's due time, but stays put when that has already passed.
    Clock = std::max(Clock, next.At);
    event = next.Event;
    Script.pop_front();
    return true;
}

void TMemoryBackend::TakeSize(TPoint size) {
    if (size == Size) return;
    Size = size;
    Grid.assign(static_cast<size_t>(Size.X) * static_cast<size_t>(Size.Y), TCell{});
}

// What the terminal grants of a request for other rows.
TPoint TMemoryBackend::Granted(TPoint want) const {
    if (!HonourRowRequests) return Size;
    if (RowLimit > 0) want.Y = std::min(want.Y, RowLimit);
    return want;
}

bool TMemoryBackend::RequestRows(int rows) {
    TPoint want = Rows.Ask(rows, Size);
    if (rows > 0)
        want = Granted(want);
    else if (!Rows.Pending())
        want = NaturalSize;
    TakeSize(want);
    Rows.Took(Size);
    // A request cut down by RowLimit can still change the size, yet returns false; asking for the
    // natural size back returns true.
    return rows <= 0 || Size.Y == rows;
}

void TMemoryBackend::ResizeTerminal(TPoint size) {
    Size = NaturalSize = size;
    Grid.assign(static_cast<size_t>(Size.X) * static_cast<size_t>(Size.Y), TCell{});
    TEvent e;
    e.What = evScreenResized;
    Queue(e);
}

void TMemoryBackend::Suspend() {
    Suspended = true;
    ++SuspendCount;
    if (Rows.Pending()) TakeSize(Rows.Before());
}

void TMemoryBackend::Resume() {
    Suspended = false;
    if (Rows.Wanted().Y > 0) TakeSize(Granted(Rows.Wanted()));
}

} // namespace fw
