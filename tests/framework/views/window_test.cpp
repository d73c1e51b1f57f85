/*
 * Drives windows on a simulated screen as a user would, with keys, clicks and drags, and checks
 * both the window objects and the cells drawn. The fixture makes a program before each test and
 * quits it afterwards; the test inserts windows into its desktop and starts it. Input takes effect
 * when the harness runs until idle, so checks follow that call. Window bounds count from the
 * desktop, which begins on screen row 1, so a screen row is the desktop row plus one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/frame.h"
#include "framework/views/window.h"
#include "support/uiharness.h"

using namespace fw;

namespace {

// The default program: empty menu bar (row 0), desktop rows 1-23, status line row 24.
struct TWindowFixture : ::testing::Test {
    TUiHarness H;
    void SetUp() override { H.MakeProgram<TProgram>(); }
    // Quitting with Alt-X makes each test also prove that the program still takes keys and ends. A
    // program that has finished already is left alone.
    void TearDown() override {
        if (H.Finished() || !H.Program) return;
        H.Key(kbAltX);
        H.ExpectFinished();
    }
    // Windows opened later lie in front of earlier ones, so the order of calls sets which window
    // starts out active.
    TWindow* Open(TRect r, const char* title, int number) {
        auto* w = new TWindow(r, title, number);
        H.Program->DeskTop->Insert(w);
        return w;
    }
    // Compares addresses without reading through the pointer, so it can be asked about a window
    // after it has closed.
    bool OnDesktop(const TView* v) {
        for (TView* c : H.Program->DeskTop->Children())
            if (c == v) return true;
        return false;
    }
};

// Refuses to close until allowed.
class TStubbornWindow : public TWindow {
  public:
    using TWindow::TWindow;
    // Only cmClose is refused; other commands count as valid even while MayClose is false.
    bool Valid(uint16_t command) override { return command != cmClose || MayClose; }
    bool MayClose = false;
};

TEST_F(TWindowFixture, ClosesByKeyCommandAndCloseIcon) {
    struct Case {
        const char* Name;
        int How;
    } cases[] = {{"Alt-F3", 0}, {"cmClose", 1}, {"close icon", 2}};
    H.StartProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each way of closing needs a new window, since the one before is gone by the end of its
        // round.
        TWindow* w = Open(TRect(10, 2, 50, 12), "Doomed", 1);
        // This window is inserted into a running program, so the screen shows it only after the
        // program has had a turn.
        H.RunUntilIdle();
        EXPECT_TRUE(H.Contains("Doomed"));
        // The window starts at column 10 and desktop row 2, so frame column 3 is screen column 13
        // and its title bar is screen row 3.
        EXPECT_EQ(H.CharAt(13, 3), 0xFE) << H.Screen(); // [■] at frame columns 2-4
        if (c.How == 0) H.Key(kbAltF3);
        if (c.How == 1) H.Command(cmClose);
        if (c.How == 2) H.Click({13, 3});
        H.RunUntilIdle();
        EXPECT_FALSE(OnDesktop(w));
        EXPECT_FALSE(H.Contains("Doomed"));
    }
    // Alt-F3 on an empty desktop does nothing (the command is disabled).
    EXPECT_FALSE(H.Program->CommandEnabled(cmClose));
}

TEST_F(TWindowFixture, WindowThatIsNotValidStaysOpen) {
    auto* w = new TStubbornWindow(TRect(10, 2, 50, 12), "Stubborn", 1);
    H.Program->DeskTop->Insert(w);
    H.StartProgram();
    H.Key(kbAltF3);
    H.RunUntilIdle();
    EXPECT_TRUE(OnDesktop(w));
    // The same window gets the same key again, so only the flag can account for the different
    // outcome.
    w->MayClose = true;
    H.Key(kbAltF3);
    H.RunUntilIdle();
    EXPECT_FALSE(OnDesktop(w));
}

TEST_F(TWindowFixture, ZoomFillsTheDesktopAndRestores) {
    TWindow* w = Open(TRect(10, 2, 50, 12), "Zoomy", 1);
    H.StartProgram();
    const TRect small(10, 2, 50, 12);
    // The icon sits four columns in from the right edge: with a left edge of 10 and a width of 40
    // that is column 46.
    EXPECT_EQ(H.CharAt(10 + 40 - 4, 3), 0x18); // [↑] while not zoomed

    struct Case {
        const char* Name;
        int How;
    } cases[] = {{"F5", 0}, {"zoom icon", 1}, {"double click on the title bar", 2}};
    // The cases share one window, so each must zoom and restore it, leaving the starting bounds
    // for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto zoom = [&] {
            if (c.How == 0) H.Key(kbF5);
            // The position is worked out from the current size because the second call finds the
            // window zoomed: the icon is then at column 76 instead of 46.
            if (c.How == 1) H.Click(w->MakeGlobal({w->Size.X - 4, 0}));
            if (c.How == 2) H.DoubleClick(w->MakeGlobal({20, 0}));
            H.RunUntilIdle();
        };
        zoom();
        EXPECT_EQ(w->GetBounds(), TRect(0, 0, 80, 23));
        EXPECT_EQ(H.CharAt(80 - 4, 1), 0x12) << H.Screen(); // [↕] when zoomed
        zoom();
        EXPECT_EQ(w->GetBounds(), small);
    }
}

// The starting window is 30 by 10. In the shrinking case four presses bring the height from 10 to
// 6, the minimum, and the fifth changes nothing, so the bottom edge stays at 11. In the combined
// case Left moves the window to 9-39, then Shift-Left takes one column off the right, giving 9-38.
TEST_F(TWindowFixture, KeyboardMoveAndResize) {
    const TRect start(10, 5, 40, 15);
    struct Case {
        const char* Name;
        std::vector<std::pair<uint16_t, uint16_t>> Keys; // code, shift
        TRect Expected;
    } cases[] = {
        {"arrows move",
         {{kbRight, 0}, {kbRight, 0}, {kbDown, 0}, {kbEnter, 0}},
         TRect(12, 6, 42, 16)},
        {"left and up", {{kbLeft, 0}, {kbUp, 0}, {kbUp, 0}, {kbEnter, 0}}, TRect(9, 3, 39, 13)},
        {"shift-arrows resize",
         {{kbRight, kbShift}, {kbDown, kbShift}, {kbDown, kbShift}, {kbEnter, 0}},
         TRect(10, 5, 41, 17)},
        {"shrinking stops at the minimum size",
         {{kbUp, kbShift},
          {kbUp, kbShift},
          {kbUp, kbShift},
          {kbUp, kbShift},
          {kbUp, kbShift},
          {kbEnter, 0}},
         TRect(10, 5, 40, 11)},
        {"move and resize together",
         {{kbLeft, 0}, {kbLeft, kbShift}, {kbEnter, 0}},
         TRect(9, 5, 38, 15)},
        {"Esc undoes", {{kbRight, 0}, {kbDown, kbShift}, {kbEsc, 0}}, start},
        {"cannot leave the desktop at the top",
         {{kbPgUp, 0}, {kbUp, 0}, {kbEnter, 0}},
         TRect(10, 0, 40, 10)},
    };
    TWindow* w = Open(start, "Mover", 1);
    H.StartProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Puts the window back by hand, as the cases share it and most leave it moved or resized.
        w->Locate(start);
        // Ctrl-F5 starts the mode in which arrows move and Shift-arrows resize. Each key list ends
        // with Enter, which keeps the result, or Esc, which brings back the old bounds.
        H.Key(kbCtrlF5);
        for (auto [code, shift] : c.Keys)
            H.Key(code, shift);
        H.RunUntilIdle();
        EXPECT_EQ(w->GetBounds(), c.Expected);
        // Both endings must also leave the mode, or the next case would begin inside it.
        EXPECT_FALSE(w->GetState(sfDragging));
    }
    // Esc after the resize ended is the status line's close again.
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_TRUE(OnDesktop(w)); // the default status line has no Esc key
}

TEST_F(TWindowFixture, FrameLooksActiveOrPassive) {
    TWindow* back = Open(TRect(0, 0, 30, 10), "Back", 1);
    TWindow* front = Open(TRect(40, 0, 70, 10), "Front", 2);
    H.StartProgram();
    // Screen row 1 is the desktop's row 0.
    struct Case {
        // Screen column; each case looks at row 1, where both title bars lie.
        int X;
        uint8_t Ch, Attr;
    } cases[] = {
        {40, 0xC9, 0x1F}, // active: double line, frame-active colour
        {0, 0xDA, 0x17},  // passive: single line, frame-passive colour
        {43, 0xFE, 0x1A}, // close icon in the icon colour
        {69, 0xBB, 0x1F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        EXPECT_EQ(H.CharAt(c.X, 1), c.Ch);
        EXPECT_EQ(H.AttrAt(c.X, 1), c.Attr);
    }
    // The number stands seven columns in from the right edge: column 23 for the window ending at
    // 30, column 63 for the one ending at 70.
    EXPECT_EQ(H.CharAt(30 - 7, 1), '1'); // passive windows show the number, no icons
    // Column 3 is where an active window has its close icon; here the plain frame line runs
    // through.
    EXPECT_EQ(H.CharAt(3, 1), 0xC4);
    EXPECT_EQ(H.CharAt(70 - 7, 1), '2');
    EXPECT_TRUE(front->GetState(sfActive));
    EXPECT_FALSE(back->GetState(sfActive));
}

TEST_F(TWindowFixture, AltDigitSelectsTheWindowWithThatNumber) {
    TWindow* one = Open(TRect(0, 0, 30, 10), "One", 1);
    TWindow* two = Open(TRect(10, 5, 40, 15), "Two", 2);
    H.StartProgram();
    EXPECT_EQ(H.Program->DeskTop->Current, two);
    H.Key(kbAlt1);
    H.RunUntilIdle();
    EXPECT_EQ(H.Program->DeskTop->Current, one);
    EXPECT_EQ(H.Program->DeskTop->First(), one); // brought to the front
    H.Key(kbAlt9);                               // no such window
    H.RunUntilIdle();
    EXPECT_EQ(H.Program->DeskTop->Current, one);
    H.Key(kbAlt2);
    H.RunUntilIdle();
    EXPECT_EQ(H.Program->DeskTop->Current, two);
}

// Every number up to nine reaches its window, the highest among them.
TEST_F(TWindowFixture, AltDigitReachesEachOfNineWindows) {
    std::vector<TWindow*> windows;
    // Each window lies three columns right of and one row below the last, and window n is kept at
    // index n - 1.
    for (int n = 1; n <= 9; ++n)
        windows.push_back(Open(TRect(n * 3, n, n * 3 + 30, n + 10), "W", n));
    H.StartProgram();
    // Nine comes first, while its window is already in front, and again after others have covered
    // it.
    for (int n : {9, 1, 5, 8, 9, 2}) {
        SCOPED_TRACE(n);
        // Steps from Alt-1 to the other digits by adding to the high byte of the key code: for 9
        // that is 8 << 8, or 0x0800.
        H.Key(static_cast<uint16_t>(kbAlt1 + ((n - 1) << 8)));
        H.RunUntilIdle();
        EXPECT_EQ(H.Program->DeskTop->Current, windows[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(H.Program->DeskTop->First(), windows[static_cast<size_t>(n - 1)]);
    }
}

TEST_F(TWindowFixture, MouseDragsTheTitleBarAndTheCorner) {
    TWindow* w = Open(TRect(10, 5, 40, 15), "Dragged", 1);
    H.StartProgram();
    // Title bar at screen row 6 (desktop starts on row 1).
    H.Drag({20, 6}, {25, 9});
    H.RunUntilIdle();
    EXPECT_EQ(w->GetBounds(), TRect(15, 8, 45, 18));
    // The bottom-right corner resizes.
    H.Drag({44, 18}, {49, 20});
    H.RunUntilIdle();
    EXPECT_EQ(w->GetBounds(), TRect(15, 8, 50, 20));
    // Dragging the title above the desktop stops at its top.
    H.Drag({20, 9}, {20, 0});
    H.RunUntilIdle();
    EXPECT_EQ(w->Origin.Y, 0);
    // Shrinking by mouse stops at the minimum size.
    const TPoint corner = w->MakeGlobal({w->Size.X - 1, w->Size.Y - 1});
    // The target lies left of and above the window's smallest possible corner, so both width and
    // height run into their limits.
    H.Drag(corner, {0, 1});
    H.RunUntilIdle();
    EXPECT_EQ(w->Size, TWindow::MinWinSize);
}

TEST_F(TWindowFixture, ShadowDarkensTwoColumnsRightAndOneRowBelow) {
    Open(TRect(10, 5, 40, 15), "Shady", 1);
    H.StartProgram();
    // Screen coordinates: the window covers x 10-39, y 6-15.
    EXPECT_EQ(H.AttrAt(40, 7), 0x08);
    EXPECT_EQ(H.AttrAt(41, 7), 0x08);
    EXPECT_NE(H.AttrAt(42, 7), 0x08);
    EXPECT_NE(H.AttrAt(40, 6), 0x08); // not beside the top row
    EXPECT_EQ(H.AttrAt(12, 16), 0x08);
    EXPECT_NE(H.AttrAt(11, 16), 0x08);
    EXPECT_NE(H.AttrAt(12, 17), 0x08);
    EXPECT_EQ(H.CharAt(40, 7), 0xB0); // the backdrop shows through, darkened
}

// The window is as wide as the screen, and its 100-character title is cut to 80 when stored. The
// frame takes part of the row too, so a run of 64 is enough to show that the long title is drawn.
TEST_F(TWindowFixture, TitleIsKeptToEightyCharacters) {
    TWindow* w = Open(TRect(0, 0, 80, 10), std::string(100, 'T').c_str(), 0);
    EXPECT_EQ(w->Title().size(), 80u);
    EXPECT_EQ(w->GetTitle(20), std::string(20, 'T'));
    H.StartProgram();
    const std::string row = H.ScreenText(1);
    EXPECT_NE(row.find(std::string(64, 'T')), std::string::npos) << row;
}

} // namespace

namespace {

TEST_F(TWindowFixture, ClickOnABackWindowBringsItToTheFront) {
    TWindow* back = Open(TRect(0, 0, 30, 10), "Back", 1);
    TWindow* front = Open(TRect(20, 5, 50, 15), "Front", 2);
    H.StartProgram();
    EXPECT_EQ(H.Program->DeskTop->First(), front);
    // The windows overlap in columns 20-29; column 5 is clear of the front one.
    H.Click({5, 5}); // inside the back window only
    H.RunUntilIdle();
    EXPECT_EQ(H.Program->DeskTop->First(), back);
    EXPECT_TRUE(back->GetState(sfActive));
    EXPECT_FALSE(front->GetState(sfActive));
    EXPECT_EQ(H.CharAt(0, 1), 0xC9) << H.Screen(); // now drawn as the active one
}

TEST_F(TWindowFixture, SuspendAndResumeHandTheTerminalBack) {
    TProgram& p = *H.Program;
    p.Suspend();
    EXPECT_TRUE(H.Backend.Suspended);
    // Counted while suspended, so a higher count later can only come from presents made after the
    // terminal was handed over.
    const int presents = H.Backend.PresentCount;
    p.Resume();
    EXPECT_FALSE(H.Backend.Suspended);
    H.StartProgram();
    EXPECT_GT(H.Backend.PresentCount, presents); // the screen is drawn again
}

} // namespace
