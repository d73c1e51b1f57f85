// A backend over a cell grid with scripted input and a scripted clock, for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "framework/terminal/backend.h"
#include "framework/terminal/rowrequest.h"

namespace fw {

// Thrown when the program waits for input that the script will never bring.
class TScriptEnded : public std::runtime_error {
  public:
    TScriptEnded() : std::runtime_error("the input script ended while the program still waits") {}
};

class TMemoryBackend : public TBackend {
  public:
    explicit TMemoryBackend(TPoint size = {80, 25});

    // ---- script
    // Queues an input event, delivered at least delayMs after the previous one.
    void Queue(const TEvent& event, uint64_t delayMs = 0);
    bool QueueEmpty() const { return Script.empty(); }
    size_t QueueSize() const { return Script.size(); }
    void AdvanceClock(uint64_t ms) { Clock += ms; }
    // Called when a wait finds the queue empty (a wait without timeout, or a timed one such
    // as a held button's auto-repeat; not a poll); it may queue more input. If a wait
    // without timeout still finds the queue empty afterwards, TScriptEnded is thrown.
    std::function<void()> OnStarved;
    // Consecutive empty timed waits after which the script counts as ended.
    int MaxEmptyTimedWaits = 10000;

    // ---- the screen as presented
    const std::vector<TCell>& Cells() const { return Grid; }
    TCell CellAt(int x, int y) const;
    TPoint CursorPos() const { return Cursor; }
    bool CursorShown() const { return CursorVisible; }
    int PresentCount = 0;
    int BeepCount = 0;
    // The timeouts WaitInput was called with, in order.
    std::vector<int> WaitTimeouts;

    // ---- terminal behaviour
    bool HonourRowRequests = true; // whether RequestRows(50) takes effect
    int RowLimit = 0;              // the most rows a request is granted (a small display); 0 any
    bool BrightBackgrounds = true;
    bool Colors = true;
    bool Suspended = false;
    int SuspendCount = 0;
    // Changes the size and queues evScreenResized, as a terminal resize does.
    void ResizeTerminal(TPoint size);

    // ---- TBackend
    TPoint GetSize() override { return Size; }
    TPoint Extent() const { return Size; }
    void Present(const TCell* cells, TPoint size, TPoint cursor, bool cursorVisible) override;
    void Beep() override { ++BeepCount; }
    bool WaitInput(TEvent& event, int timeoutMs) override;
    uint64_t NowMs() override { return Clock; }
    bool RequestRows(int rows) override;
    bool HasBrightBackgrounds() override { return BrightBackgrounds; }
    bool HasColors() override { return Colors; }
    bool ChecksFrames() const override { return true; }
    void Suspend() override;
    void Resume() override;

  private:
    struct TScripted {
        TEvent Event;
        uint64_t At; // clock time it becomes available
    };
    std::deque<TScripted> Script;
    uint64_t Clock = 0;
    uint64_t LastQueuedAt = 0;
    int EmptyTimedWaits = 0;
    TPoint Size;
    TPoint NaturalSize;
    // As a terminal backend does: the size before a request for other rows is given back
    // at a suspension, and the rows are asked for again after it.
    TRowRequest Rows;
    void TakeSize(TPoint size);
    TPoint Granted(TPoint want) const;
    std::vector<TCell> Grid;
    TPoint Cursor;
    bool CursorVisible = false;
};

} // namespace fw
