/*
 * Drives scroll bars and scrollers with simulated keys, clicks, drags and wheel turns, then checks
 * values, broadcasts and screen cells. Input is queued through the harness, and RunUntilIdle lets
 * the program work it off before a result is read; calls such as SetParams and ScrollTo are
 * checked directly. The fixture shares one running program with a vertical and a horizontal bar.
 * The two scroller tests build their own windows, because there a view and its bars have to agree
 * on limits and position.
 */
#include <gtest/gtest.h>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/scrollbar.h"
#include "framework/views/scroller.h"
#include "framework/views/window.h"
#include "support/uiharness.h"

using namespace fw;

namespace {

// Counts the value-change broadcasts of its bars.
class TBarWindow : public TWindow {
  public:
    TBarWindow() : TWindow(TRect(0, 0, 40, 20), "Bars", 0) {}
    void HandleEvent(TEvent& event) override {
        // Counted before the base class gets the event, so the count does not depend on what the
        // base does with it.
        if (event.What == evBroadcast && event.Message.Command == cmScrollBarChanged) {
            ++Changes;
            LastBar = static_cast<TScrollBar*>(event.Message.InfoPtr);
        }
        TWindow::HandleEvent(event);
    }
    int Changes = 0;
    TScrollBar* LastBar = nullptr;
};

// SetUp leaves the program running and TearDown ends it, so a test body must not quit by itself.
// Both bars are made by the window, and the window goes to the desktop; nothing here deletes them.
struct TBarFixture : ::testing::Test {
    TUiHarness H;
    TBarWindow* W = nullptr;
    TScrollBar* V = nullptr;  // vertical, column 39, rows 1-18
    TScrollBar* Hz = nullptr; // horizontal, row 19, columns 2-37
    void SetUp() override {
        H.MakeBareProgram();
        W = new TBarWindow;
        V = W->StandardScrollBar(sbVertical | sbHandleKeyboard);
        Hz = W->StandardScrollBar(sbHorizontal);
        // This bar is made without sbHandleKeyboard, so it has to be selectable for a test to give
        // it the focus and send it keys.
        Hz->Options |= ofSelectable;
        H.Program->DeskTop->Insert(W);
        // The arguments are value, minimum, maximum, page step and arrow step. From 10, a page
        // down therefore gives 25 and an arrow gives 11.
        V->SetParams(10, 0, 100, 15, 1);
        // The page step of 20 is wider than the range 1 to 20, so one page from anywhere reaches
        // an end.
        Hz->SetParams(5, 1, 20, 20, 1);
        H.StartProgram();
    }
    void TearDown() override {
        H.Command(cmQuit);
        H.ExpectFinished();
    }
};

TEST_F(TBarFixture, KeysStepTheValueWithinTheRange) {
    struct Case {
        const char* Name;
        // A pointer to member, resolved against the running fixture in the loop, lets a row choose
        // its bar.
        TScrollBar* TBarFixture::*Bar;
        int Start;
        uint16_t Key;
        int Expected;
    } cases[] = {
        {"down arrow", &TBarFixture::V, 10, kbDown, 11},
        {"up arrow", &TBarFixture::V, 10, kbUp, 9},
        {"page down", &TBarFixture::V, 10, kbPgDn, 25},
        {"page up", &TBarFixture::V, 10, kbPgUp, 0},
        {"page down at the end", &TBarFixture::V, 95, kbPgDn, 100},
        {"ctrl-page up", &TBarFixture::V, 50, kbCtrlPgUp, 0},
        {"ctrl-page down", &TBarFixture::V, 50, kbCtrlPgDn, 100},
        {"up at the minimum", &TBarFixture::V, 0, kbUp, 0},
        {"right", &TBarFixture::Hz, 5, kbRight, 6},
        {"left", &TBarFixture::Hz, 5, kbLeft, 4},
        {"left at the minimum", &TBarFixture::Hz, 1, kbLeft, 1},
        {"page right", &TBarFixture::Hz, 5, kbPgDn, 20},
        {"page left", &TBarFixture::Hz, 5, kbPgUp, 1},
        {"home", &TBarFixture::Hz, 5, kbHome, 1},
        {"end", &TBarFixture::Hz, 5, kbEnd, 20},
    };
    // The start value is set anew for each row, but focus given to the horizontal bar is not taken
    // back. The vertical rows stand first, so they run before any focus change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TScrollBar* bar = this->*c.Bar;
        bar->SetValue(c.Start);
        if (bar == Hz) Hz->Select(); // the horizontal bar answers keys when focused
        // Cleared after SetValue and Select, so that only changes caused by the key are counted.
        W->Changes = 0;
        H.Key(c.Key);
        H.RunUntilIdle();
        EXPECT_EQ(bar->Value, c.Expected);
        // A step cut short by the range still broadcasts once: page up from 10 would be -5 and
        // lands on 0. A key that leaves the value alone, such as up at 0, must broadcast nothing.
        EXPECT_EQ(W->Changes, c.Expected != c.Start ? 1 : 0);
        if (W->Changes) {
            EXPECT_EQ(W->LastBar, bar);
        }
    }
}

TEST_F(TBarFixture, ValueIsKeptWithinTheRange) {
    // The last row has its maximum below its minimum. The minimum wins: with 5 and 2 the value 3
    // becomes 5, and the maximum may not end up below the minimum.
    struct Case {
        int Value, Min, Max, Expected;
    } cases[] = {{40, 1, 20, 20}, {-5, 1, 20, 1}, {7, 1, 20, 7}, {3, 5, 2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        Hz->SetParams(c.Value, c.Min, c.Max, 20, 1);
        EXPECT_EQ(Hz->Value, c.Expected);
        EXPECT_GE(Hz->MaxVal, Hz->MinVal);
    }
}

TEST_F(TBarFixture, MouseOnArrowsAndPageAreas) {
    // Vertical bar on screen column 39, arrows at rows 1 and 18 (window at the desktop top).
    struct Case {
        const char* Name;
        TPoint At;
        // With value 10 of 100 the thumb sits near the top of the track, rows 2 to 17. Row 2 is
        // thus still above it and row 16 well below. A page is 15, so the click above would give
        // -5 and stops at 0.
        int Expected;
    } cases[] = {
        {"down arrow", {39, 18}, 11},
        {"up arrow", {39, 1}, 9},
        {"page area below the thumb", {39, 16}, 25},
        {"page area above the thumb", {39, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Puts the thumb back where the table expects it; after an earlier click the same row
        // could lie on its other side.
        V->SetValue(10);
        H.Click(c.At);
        H.RunUntilIdle();
        EXPECT_EQ(V->Value, c.Expected);
    }
}

TEST_F(TBarFixture, HeldArrowRepeatsOnlyWhileTheButtonIsDown) {
    V->SetValue(0);
    H.Press({39, 18});
    H.Wait(1000); // first repeat after 400 ms, then every 50 ms
    H.Release({39, 18});
    H.RunUntilIdle();
    const int afterRelease = V->Value;
    // The value starts at 0 with a step of 1, so it counts the steps: 1 for the press and 600 / 50
    // = 12 repeats, 13 in all.
    EXPECT_EQ(afterRelease, 1 + (1000 - 400) / 50); // the press, then 400, 450, ... 950 ms
    H.Wait(1000);
    H.Key(kbNoKey); // time passes with the button up
    H.RunUntilIdle();
    EXPECT_EQ(V->Value, afterRelease);
}

TEST_F(TBarFixture, DraggingTheThumbSetsTheValue) {
    V->SetValue(0);
    // The new value must be drawn before the thumb can be looked for on the screen.
    H.RunUntilIdle();
    // Thumb at row 2 for value 0; drag it to the bottom of the track (row 17).
    EXPECT_EQ(H.CharAt(39, 2), 0xFE);
    H.Drag({39, 2}, {39, 17});
    H.RunUntilIdle();
    EXPECT_EQ(V->Value, 100);
    // Starts at row 17, where the first drag left the thumb. A press anywhere else on the track
    // would page instead of drag.
    H.Drag({39, 17}, {39, 9}); // the middle of the track
    H.RunUntilIdle();
    // The thumb travels 15 rows, from 2 to 17. Row 9 is 7 rows down, and 7 * 100 / 15 is about 47.
    // One row is worth nearly 7 units, hence the tolerance.
    EXPECT_NEAR(V->Value, 47, 4);
}

TEST_F(TBarFixture, TheThumbFollowsThePointerWhileDragged) {
    V->SetValue(0);
    H.Press({39, 2});
    // Moves one row at a time with the button still down, so the thumb has to follow a series of
    // moves and not just the last position.
    for (int y = 3; y <= 12; ++y)
        H.Move({39, y});
    H.RunUntilIdle();
    EXPECT_EQ(H.CharAt(39, 12), 0xFE) << "the thumb shows where the pointer holds it";
    EXPECT_EQ(H.CharAt(39, 2), 0xB1);
    EXPECT_EQ(V->Value, 0) << "the value is set when the thumb is let go";
    H.Release({39, 12});
    H.RunUntilIdle();
    // Row 12 is 10 rows below the top of the track, so the value should be near 66.
    EXPECT_NEAR(V->Value, 10 * 100 / 15, 4);
    // After the release the thumb's place comes from the new value, and must come out at the row
    // where it was let go.
    EXPECT_EQ(H.CharAt(39, 12), 0xFE);
}

TEST_F(TBarFixture, WheelOverABarMovesIt) {
    V->SetValue(10);
    H.Wheel({39, 10}, +1);
    H.RunUntilIdle();
    EXPECT_EQ(V->Value, 10 + TScrollBar::WheelLines);
    H.Wheel({20, 19}, -1); // the horizontal bar
    H.RunUntilIdle();
    // The bar still has its starting value 5, so one notch back is a move of 1, away from the
    // minimum of 1.
    EXPECT_EQ(Hz->Value, 4);
}

// The program is never started here: limits and positions are set by direct calls, so there is no
// input to wait for and nothing to quit.
TEST(Scroller, DeltaStaysWithinLimitMinusSize) {
    TUiHarness h;
    h.MakeBareProgram();
    auto* w = new TWindow(TRect(0, 0, 42, 22), "Scroll", 0);
    TScrollBar* hb = w->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* vb = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
    auto* s = new TScroller(TRect(1, 1, 41, 21), hb, vb); // 40 x 20
    w->Insert(s);
    h.Program->DeskTop->Insert(w);
    // Without bars the scroller has to hold and limit its position by itself.
    auto* bare = new TScroller(TRect(0, 0, 10, 5), nullptr, nullptr);
    auto* w2 = new TWindow(TRect(50, 0, 70, 10), "Bare", 0);
    w2->Insert(bare);
    h.Program->DeskTop->Insert(w2);

    // The largest delta is limit minus size on each axis. For the 40 x 20 view and limit 100 x 50
    // that is 60 and 30; for the 10 x 5 view and limit 30 x 30 it is 20 and 25. Negative targets,
    // and limits smaller than the view, give 0.
    struct Case {
        TScroller* View;
        TPoint Limit, To, Expected;
    } cases[] = {
        {s, {100, 50}, {10, 5}, {10, 5}},
        {s, {100, 50}, {200, 200}, {60, 30}},
        {s, {100, 50}, {-3, -3}, {0, 0}},
        {s, {30, 10}, {5, 5}, {0, 0}}, // smaller than the view: no scrolling
        {bare, {30, 30}, {100, 100}, {20, 25}},
        {bare, {30, 30}, {-1, 4}, {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.To.X);
        c.View->SetLimit(c.Limit.X, c.Limit.Y);
        c.View->ScrollTo(c.To.X, c.To.Y);
        EXPECT_EQ(c.View->Delta, c.Expected);
    }
    // Shrinking the limit pulls the delta back.
    s->SetLimit(100, 50);
    s->ScrollTo(60, 30);
    // The new largest delta is 50 - 40 = 10 and 25 - 20 = 5, so the old position 60, 30 no longer
    // fits.
    s->SetLimit(50, 25);
    EXPECT_EQ(s->Delta, (TPoint{10, 5}));
    // The bar's range has to shrink along with the limit, or the bar could ask for a position the
    // view cannot take.
    EXPECT_EQ(vb->MaxVal, 5);
}

TEST(Scroller, KeysThroughTheBarsAndWheelUnderThePointer) {
    TUiHarness h;
    h.MakeBareProgram();
    auto* w = new TWindow(TRect(0, 0, 42, 22), "Scroll", 0);
    TScrollBar* hb = w->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* vb = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
    auto* s = new TScroller(TRect(1, 1, 41, 21), hb, vb);
    w->Insert(s);
    h.Program->DeskTop->Insert(w);
    s->SetLimit(100, 100);
    h.StartProgram();
    h.Key(kbDown);
    h.Key(kbPgDn);
    h.Key(kbRight);
    h.RunUntilIdle();
    // Down gives 1 and page down 19, one row less than the view's height of 20, so a row stays in
    // sight across a page.
    EXPECT_EQ(s->Delta, (TPoint{1, 1 + 19}));
    h.Wheel({10, 10}, +1); // over the scroller
    h.RunUntilIdle();
    EXPECT_EQ(s->Delta.Y, 20 + TScroller::WheelLines);
    h.Wheel({10, 10}, -1);
    // The first notch back returns to 20 and the second goes one wheel step below it.
    h.Wheel({10, 10}, -1);
    h.RunUntilIdle();
    EXPECT_EQ(s->Delta.Y, 20 - TScroller::WheelLines);
    // The bars of an inactive window are hidden and ignore the keyboard.
    auto* other = new TWindow(TRect(50, 0, 70, 10), "Other", 0);
    // Inserting a second window takes the active state away from the first, whose bars are checked
    // below.
    h.Program->DeskTop->Insert(other);
    h.Key(kbDown);
    h.RunUntilIdle();
    EXPECT_FALSE(vb->GetState(sfVisible));
    EXPECT_EQ(s->Delta.Y, 20 - TScroller::WheelLines);
    h.Command(cmQuit);
    h.ExpectFinished();
}

} // namespace
