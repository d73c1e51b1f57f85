/*
 * Checks what the event queue adds to raw input: double clicks, auto-repeat while a button is
 * held, and swapped buttons. Events are scripted in a memory backend, each with a delay after the
 * one before, and Fetch takes them out through the queue. Time is the backend's own clock, which
 * moves on with the waits, so limits can be tested to the millisecond without sleeping. The
 * backend also logs the timeouts it was asked for and throws TScriptEnded when the script has run
 * out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/memory/memorybackend.h"
#include "framework/views/eventqueue.h"

using namespace fw;

namespace {

TEvent Mouse(uint16_t what, TPoint at, uint8_t buttons) {
    TEvent e;
    e.What = what;
    e.Mouse.Where = at;
    e.Mouse.Buttons = buttons;
    return e;
}

struct TQueueFixture : ::testing::Test {
    // Declared before Queue, which holds its address: members are destroyed in reverse order, so
    // the backend outlives the queue.
    TMemoryBackend Backend;
    TEventQueue Queue{&Backend};
};

TEST_F(TQueueFixture, DoubleClickIsJudgedByTheDoubleClickInterval) {
    // 8 ticks of 1/18.2 s are about 440 ms.
    struct Case {
        const char* Name;
        uint16_t Delay;
        // Time from press to press. With 8 ticks the limit is 8 / 18.2 s = 439.6 ms, so 439 still
        // counts and 440 does not; one tick is 54.9 ms, so 60 is too slow.
        uint64_t GapMs;
        TPoint Second;
        uint8_t SecondButtons;
        bool Double;
    } cases[] = {
        {"quick, same place", 8, 100, {5, 5}, mbLeftButton, true},
        {"just inside", 8, 439, {5, 5}, mbLeftButton, true},
        {"just too slow", 8, 440, {5, 5}, mbLeftButton, false},
        {"elsewhere", 8, 100, {6, 5}, mbLeftButton, false},
        {"other button", 8, 100, {5, 5}, mbRightButton, false},
        {"interval 1: 54 ms", 1, 60, {5, 5}, mbLeftButton, false},
        {"interval 20: 1.1 s", 20, 1000, {5, 5}, mbLeftButton, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new queue for each case, so that the last press of one case cannot pair with the first
        // of the next.
        TMemoryBackend backend;
        TEventQueue queue(&backend);
        queue.DoubleDelay = c.Delay;
        backend.Queue(Mouse(evMouseDown, {5, 5}, mbLeftButton), 1000);
        backend.Queue(Mouse(evMouseUp, {5, 5}, 0), 10);
        // The release has already used 10 ms of the gap. The difference is unsigned, so GapMs must
        // be at least 10.
        backend.Queue(Mouse(evMouseDown, c.Second, c.SecondButtons), c.GapMs - 10);
        TEvent e;
        ASSERT_TRUE(queue.Fetch(e, -1));
        EXPECT_FALSE(e.Mouse.DoubleClick);
        ASSERT_TRUE(queue.Fetch(e, -1));
        ASSERT_TRUE(queue.Fetch(e, -1));
        EXPECT_EQ(e.What, evMouseDown);
        EXPECT_EQ(e.Mouse.DoubleClick, c.Double);
    }
}

TEST_F(TQueueFixture, AThirdQuickClickIsNoSecondDoubleClick) {
    for (int i = 0; i < 3; ++i) {
        // Presses are 40 ms apart, well inside the interval. The second completes a double click
        // and the third starts a new count.
        Backend.Queue(Mouse(evMouseDown, {1, 1}, mbLeftButton), 30);
        Backend.Queue(Mouse(evMouseUp, {1, 1}, 0), 10);
    }
    std::vector<bool> doubles;
    TEvent e;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Queue.Fetch(e, -1));
        if (e.What == evMouseDown) doubles.push_back(e.Mouse.DoubleClick);
    }
    EXPECT_EQ(doubles, (std::vector<bool>{false, true, false}));
}

TEST_F(TQueueFixture, AutoRepeatOnlyWhileAButtonIsHeld) {
    Backend.Queue(Mouse(evMouseDown, {3, 4}, mbLeftButton));
    Backend.Queue(Mouse(evMouseMove, {7, 4}, mbLeftButton), 200);
    Backend.Queue(Mouse(evMouseUp, {7, 4}, 0), 500); // held for 700 ms
    TEvent e;
    int autos = 0;
    TPoint lastAuto;
    for (;;) {
        ASSERT_TRUE(Queue.Fetch(e, -1));
        if (e.What == evMouseAuto) {
            ++autos;
            lastAuto = e.Mouse.Where;
            EXPECT_EQ(e.Mouse.Buttons, mbLeftButton);
        }
        if (e.What == evMouseUp) break;
    }
    // The move at 200 ms changes the reported place but does not restart the delay: counted from
    // the move, repeats would come at 600 and 650 ms, 2 instead of 6. At 700 ms the release comes
    // and no further repeat.
    EXPECT_EQ(autos, (700 - 400) / 50); // at 400, 450, ... 650 ms
    EXPECT_EQ(lastAuto, (TPoint{7, 4}));
    // With the button up the wait is unbounded again: no more wake-ups.
    Backend.WaitTimeouts.clear();
    // The script is empty by now, so an unbounded wait can end just by the exception.
    EXPECT_THROW(Queue.Fetch(e, -1), TScriptEnded);
    EXPECT_EQ(Backend.WaitTimeouts, std::vector<int>{-1});
}

TEST_F(TQueueFixture, WaitsWhileHeldNeverExceedTheRepeatInterval) {
    Backend.Queue(Mouse(evMouseDown, {0, 0}, mbLeftButton));
    Backend.Queue(Mouse(evMouseUp, {0, 0}, 0), 1000);
    TEvent e;
    do
        ASSERT_TRUE(Queue.Fetch(e, -1));
    while (e.What != evMouseUp);
    ASSERT_FALSE(Backend.WaitTimeouts.empty());
    EXPECT_EQ(Backend.WaitTimeouts.front(), -1); // before the press
    for (size_t i = 1; i < Backend.WaitTimeouts.size(); ++i) {
        EXPECT_GE(Backend.WaitTimeouts[i], 0);
        // The first repeat takes the longest wait, so AutoFirstMs bounds the later, shorter ones
        // as well.
        EXPECT_LE(Backend.WaitTimeouts[i], TEventQueue::AutoFirstMs);
    }
}

TEST_F(TQueueFixture, ReverseButtonsSwapsLeftAndRightButNotBoth) {
    struct Case {
        bool Reverse;
        uint8_t Raw, Seen;
    } cases[] = {
        {false, mbLeftButton, mbLeftButton},
        {false, mbRightButton, mbRightButton},
        {true, mbLeftButton, mbRightButton},
        {true, mbRightButton, mbLeftButton},
        {true, mbLeftButton | mbRightButton, mbLeftButton | mbRightButton},
    };
    for (const Case& c : cases) {
        // Makes the trace number differ between the plain and the reversed case of the same
        // button.
        SCOPED_TRACE(static_cast<int>(c.Raw) + 10 * c.Reverse);
        Queue.MouseReverse = c.Reverse;
        Backend.Queue(Mouse(evMouseDown, {2, 2}, c.Raw));
        Backend.Queue(Mouse(evMouseUp, {2, 2}, 0));
        TEvent e;
        ASSERT_TRUE(Queue.Fetch(e, -1));
        EXPECT_EQ(e.Mouse.Buttons, c.Seen);
        ASSERT_TRUE(Queue.Fetch(e, -1));
        EXPECT_EQ(e.What, evMouseUp);
    }
}

TEST_F(TQueueFixture, KeysAndWheelPassUnchanged) {
    TEvent key;
    key.What = evKeyDown;
    key.KeyDown.KeyCode = 0x2D00;
    Backend.Queue(key);
    TEvent wheel = Mouse(evMouseWheel, {9, 9}, 0);
    wheel.Mouse.Wheel = -1;
    Backend.Queue(wheel);
    TEvent e;
    ASSERT_TRUE(Queue.Fetch(e, -1));
    EXPECT_EQ(e.KeyDown.KeyCode, 0x2D00);
    ASSERT_TRUE(Queue.Fetch(e, -1));
    EXPECT_EQ(e.What, evMouseWheel);
    EXPECT_EQ(e.Mouse.Wheel, -1);
    // A wheel event carries no pressed button and must not start the auto-repeat.
    EXPECT_FALSE(Queue.ButtonHeld());
}

TEST(MemoryBackend, EndlessTimedWaitsEndTheScript) {
    TMemoryBackend b;
    b.MaxEmptyTimedWaits = 5;
    TEvent e;
    // Each empty wait moves the clock by its full 10 ms. The sixth throws, so a loop that polls
    // with a timeout cannot hang a test.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(b.WaitInput(e, 10));
    EXPECT_EQ(b.NowMs(), 50u);
    EXPECT_THROW(b.WaitInput(e, 10), TScriptEnded);
    EXPECT_THROW(b.WaitInput(e, -1), TScriptEnded);
}

} // namespace
