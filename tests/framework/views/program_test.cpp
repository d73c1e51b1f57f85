#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/menubar.h"
#include "framework/views/scrollbar.h"
#include "framework/views/scroller.h"
#include "framework/views/statusline.h"
#include "framework/views/window.h"
#include "support/uiharness.h"

using namespace fw;

namespace {

TEST(Program, ScreenModeChoosesPaletteShadowAndRows) {
    struct Case {
        uint16_t Mode;
        bool Honoured;
        uint16_t Palette;
        int Shadow, Rows;
    } cases[] = {
        {0x0003, true, apColor, 2, 25},      {0x0002, true, apBlackWhite, 2, 25},
        {0x0007, true, apMonochrome, 2, 25}, {0x0103, true, apColor, 1, 50},
        {0x0102, true, apBlackWhite, 1, 50}, {0x0103, false, apColor, 1, 25},
        {0x0107, true, apMonochrome, 1, 50}, {0x0001, true, apColor, 2, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        TUiHarness h;
        h.Backend.HonourRowRequests = c.Honoured;
        TProgram& p = h.MakeProgram<TProgram>();
        auto* w = new TWindow(TRect(10, 2, 40, 12), "Shadow", 1);
        h.Program->DeskTop->Insert(w);
        p.SetScreenMode(c.Mode);
        EXPECT_EQ(h.Program->ScreenMode, c.Mode);
        EXPECT_EQ(h.Program->AppPalette, c.Palette);
        EXPECT_EQ(h.Program->ShadowSize.X, c.Shadow);
        EXPECT_EQ(p.GetPalette()[1], StandardAppPalette(c.Palette)[1]);
        EXPECT_EQ(h.Backend.Extent().Y, c.Rows);
        // Menu bar on the top line, status line on the bottom one, desktop between.
        EXPECT_EQ(h.Program->ShadowSize.Y, 1);
        EXPECT_EQ(static_cast<TView*>(h.Program->MenuBar)->GetBounds(), TRect(0, 0, 80, 1));
        EXPECT_EQ(static_cast<TView*>(h.Program->StatusLine)->GetBounds(),
                  TRect(0, c.Rows - 1, 80, c.Rows));
        EXPECT_EQ(h.Program->DeskTop->GetBounds(), TRect(0, 1, 80, c.Rows - 1));
        h.StartProgram();
        EXPECT_EQ(h.ScreenText(c.Rows - 1).substr(0, 12), " Alt-X Exit ");
        // The shadow: c.Shadow columns right of the window, from its second row on.
        const TPoint right = w->MakeGlobal({w->Size.X, 1});
        EXPECT_EQ(h.AttrAt(right.X, right.Y), 0x08);
        EXPECT_EQ(h.AttrAt(right.X + c.Shadow - 1, right.Y), 0x08);
        EXPECT_NE(h.AttrAt(right.X + c.Shadow, right.Y), 0x08);
        h.Key(kbAltX);
        h.ExpectFinished();
    }
}

// 50 lines on a terminal that grants them, grants only what its display holds, or keeps its
// own size: whatever it granted, a suspension gives the rows it had before back and going on
// asks for the 50 again; back at 25 lines nothing is left to give back.
TEST(Program, TheRowsBeforeA50LineModeAreGivenBackAtASuspension) {
    struct Case {
        bool Honoured;
        int RowLimit;
        int Granted;
    };
    const Case cases[] = {{true, 0, 50}, {true, 39, 39}, {false, 0, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.RowLimit << (c.Honoured ? "" : " kept"));
        TUiHarness h;
        h.Backend.HonourRowRequests = c.Honoured;
        h.Backend.RowLimit = c.RowLimit;
        TProgram& p = h.MakeProgram<TProgram>();
        auto statusRow = [&] { return static_cast<TView*>(p.StatusLine)->GetBounds().A.Y; };
        p.SetScreenMode(smCO80 | smFont8x8);
        EXPECT_EQ(h.Backend.Extent(), (TPoint{80, c.Granted}));
        EXPECT_EQ(statusRow(), c.Granted - 1);
        p.Suspend();
        EXPECT_EQ(h.Backend.Extent(), (TPoint{80, 25}));
        p.Resume();
        EXPECT_EQ(h.Backend.Extent(), (TPoint{80, c.Granted}));
        EXPECT_EQ(statusRow(), c.Granted - 1);
        p.SetScreenMode(smCO80);
        EXPECT_EQ(h.Backend.Extent(), (TPoint{80, 25}));
        p.Suspend();
        p.Resume();
        EXPECT_EQ(h.Backend.Extent(), (TPoint{80, 25}));
        EXPECT_EQ(statusRow(), 24);
    }
}

TEST(Program, PalettesOfTheModesReachTheScreen) {
    // The backdrop uses application entry 1, the status line entry 2.
    struct Case {
        uint16_t Mode;
        uint8_t Backdrop, Status;
    } cases[] = {{0x0003, 0x71, 0x70}, {0x0002, 0x70, 0x70}, {0x0007, 0x70, 0x07}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        TUiHarness h;
        TProgram& p = h.MakeProgram<TProgram>();
        p.SetScreenMode(c.Mode);
        h.StartProgram();
        EXPECT_EQ(h.AttrAt(40, 10), c.Backdrop);
        EXPECT_EQ(h.AttrAt(20, 24), c.Status);
        h.Key(kbAltX);
        h.ExpectFinished();
    }
}

// A terminal without colours is the monochrome adapter: the program starts in mode 7.
TEST(Program, StartUpModeFollowsTheTerminalsColours) {
    struct Case {
        bool Colors;
        uint16_t Mode, Palette;
        uint8_t Backdrop, Status;
    } cases[] = {{true, smCO80, apColor, 0x71, 0x70}, {false, smMono, apMonochrome, 0x70, 0x07}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Colors);
        TUiHarness h;
        h.Backend.Colors = c.Colors;
        h.MakeProgram<TProgram>();
        EXPECT_EQ(h.Program->ScreenMode, c.Mode);
        EXPECT_EQ(h.Program->AppPalette, c.Palette);
        h.StartProgram();
        EXPECT_EQ(h.AttrAt(40, 10), c.Backdrop);
        EXPECT_EQ(h.AttrAt(20, 24), c.Status);
        h.Key(kbAltX);
        h.ExpectFinished();
    }
}

// The backend learns where the focused view's cursor is also while the view hides it, for a
// terminal that cannot hide the cursor to park it there; {-1, -1} when it is clipped away.
TEST(Program, TheFocusedViewsCursorIsPresentedShownOrNot) {
    struct Case {
        const char* Name;
        TPoint Cursor; // in the view
        bool Shown;
        TPoint Presented;
        bool PresentedShown;
    };
    const Case cases[] = {
        {"shown", {2, 1}, true, {12, 6}, true},
        {"hidden", {2, 1}, false, {12, 6}, false},
        {"hidden and clipped away", {30, 1}, false, {-1, -1}, false},
        {"shown but clipped away", {2, 9}, true, {-1, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TUiHarness h;
        h.MakeBareProgram();
        auto* v = new TView(TRect(10, 5, 20, 8)); // the bare desktop covers the screen
        v->Options |= ofSelectable;
        h.Program->DeskTop->Insert(v);
        v->SetCursor(c.Cursor.X, c.Cursor.Y);
        if (c.Shown) v->ShowCursor();
        h.StartProgram();
        h.RunUntilIdle();
        EXPECT_EQ(h.Backend.CursorPos(), c.Presented);
        EXPECT_EQ(h.Backend.CursorShown(), c.PresentedShown);
        h.Abandon();
    }
}

TEST(Program, TerminalResizeLaysTheApplicationOutAgain) {
    TUiHarness h;
    h.MakeProgram<TProgram>();
    auto* w = new TWindow(TRect(0, 0, 40, 10), "Resized", 1);
    h.Program->DeskTop->Insert(w);
    h.StartProgram();
    h.Resize({100, 40});
    h.RunUntilIdle();
    EXPECT_EQ(static_cast<TView*>(h.Program->StatusLine)->GetBounds(), TRect(0, 39, 100, 40));
    EXPECT_EQ(h.Program->DeskTop->GetBounds(), TRect(0, 1, 100, 39));
    EXPECT_EQ(h.ScreenText(39).substr(0, 11), " Alt-X Exit");
    EXPECT_EQ(h.CharAt(99, 20), 0xB0);
    // Windows keep their proportions on the new desktop.
    EXPECT_EQ(w->GetBounds(), TRect(0, 0, 50, 17));
    h.Resize({60, 20});
    h.RunUntilIdle();
    EXPECT_EQ(h.ScreenText(19).substr(0, 11), " Alt-X Exit");
    EXPECT_EQ(h.Program->DeskTop->GetBounds(), TRect(0, 1, 60, 19));
    h.Key(kbAltX);
    h.ExpectFinished();
}

// A dialog does not grow with the desktop, so a terminal that shrinks for a while must not
// squash it: it keeps its bounds (clipped meanwhile) and is whole again afterwards.
// Terminals can be made tiny for a moment: the views keep working and come back whole.
TEST(Program, TinyTerminalSizesAndBack) {
    TUiHarness h;
    h.MakeProgram<TProgram>();
    std::vector<TWindow*> windows;
    for (int i = 0; i < 3; ++i) {
        auto* w = new TWindow(TRect(i * 5, i * 2, 40 + i * 5, 12 + i * 2), "W", i + 1);
        TScrollBar* hb = w->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        TScrollBar* vb = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
        auto* s = new TScroller(TRect(1, 1, 39, 9), hb, vb);
        s->GrowMode = gfGrowHiX | gfGrowHiY;
        s->SetLimit(100, 100);
        w->Insert(s);
        h.Program->DeskTop->Insert(w);
        windows.push_back(w);
    }
    h.StartProgram();
    const TPoint sizes[] = {{1, 1}, {3, 2}, {10, 3}, {2, 30}, {200, 60}, {80, 25}};
    for (TPoint size : sizes) {
        SCOPED_TRACE(testing::Message() << size.X << " x " << size.Y);
        h.Resize(size);
        h.RunUntilIdle();
        h.Key(kbF5);
        h.Key(kbDown);
        h.Key(kbCtrlF5);
        h.Key(kbRight, kbShift);
        h.Key(kbEnter);
        h.Click({0, 0});
        h.Wheel({1, 1}, 1);
        h.RunUntilIdle();
        EXPECT_EQ(static_cast<TView*>(h.Program->StatusLine)->GetBounds(),
                  TRect(0, std::max(0, size.Y - 1), size.X, size.Y));
    }
    EXPECT_EQ(h.ScreenText(24).substr(0, 11), " Alt-X Exit");
    for (TWindow* w : windows)
        EXPECT_GE(w->Size.X, TWindow::MinWinSize.X);
    h.Key(kbAltX);
    h.ExpectFinished();
}

TEST(Program, ADialogKeepsItsBoundsThroughAShrinkingTerminal) {
    struct Case {
        TPoint Small;
    } cases[] = {{{70, 25}}, {{40, 10}}, {{5, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Small.X << "x" << c.Small.Y);
        TUiHarness h;
        h.MakeProgram<TProgram>();
        auto* d = new TDialog(TRect(3, 1, 77, 21), "Big");
        auto* done = new TButton(TRect(61, 17, 71, 19), "Done", cmCancel, bfNormal);
        d->Insert(done);
        h.Program->DeskTop->Insert(d);
        h.StartProgram();
        h.Resize(c.Small);
        h.RunUntilIdle();
        EXPECT_EQ(d->GetBounds(), TRect(3, 1, 77, 21));
        h.Resize({80, 25});
        h.RunUntilIdle();
        EXPECT_EQ(d->GetBounds(), TRect(3, 1, 77, 21));
        EXPECT_EQ(done->GetBounds(), TRect(61, 17, 71, 19));
        EXPECT_TRUE(h.Contains("Done")) << h.Screen();
        h.Key(kbAltX);
        h.ExpectFinished();
    }
}

// A dialog bigger than the desktop opens at the desktop's top left corner rather than above or
// left of it, so that its title and close icon stay on the screen.
TEST(Program, ACentredDialogNeverStartsOffTheDesktop) {
    struct Case {
        TPoint Screen, Origin;
    } cases[] = {{{80, 25}, {3, 1}}, {{60, 20}, {0, 0}}, {{100, 15}, {13, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Screen.X << "x" << c.Screen.Y);
        TUiHarness h(c.Screen);
        h.MakeProgram<TProgram>();
        auto* d = new TDialog(TRect(0, 0, 74, 20), "Big");
        h.Program->DeskTop->Insert(d);
        EXPECT_EQ(d->Origin, c.Origin);
        h.StartProgram();
        const TPoint title = h.Find(" Big ");
        EXPECT_EQ(title.Y, 1 + c.Origin.Y) << h.Screen();
        EXPECT_EQ(h.CharAt(c.Origin.X + 3, 1 + c.Origin.Y), 0xFE) << "the close icon";
        h.Key(kbAltX);
        h.ExpectFinished();
    }
}

// Records the commands that reach it while it runs modally.
class TModalProbe : public TWindow {
  public:
    TModalProbe() : TWindow(TRect(10, 5, 50, 15), "Modal", 0) {}
    void HandleEvent(TEvent& event) override {
        TWindow::HandleEvent(event);
        if (event.What == evCommand) {
            Commands.push_back(event.Message.Command);
            if (event.Message.Command == cmOK) EndModal(cmOK);
            ClearEvent(event);
        }
    }
    std::vector<uint16_t> Commands;
};

TStatusLine* ProbeStatus(TRect r) {
    r.A.Y = r.B.Y - 1;
    return new TStatusLine(r, {{0,
                                0xFFFF,
                                {{"", kbF9, 180},
                                 {"~F2~ Save", kbF2, 181},
                                 {"~Alt-X~ Exit", kbAltX, cmQuit},
                                 {"", kbEsc, cmClose}}}});
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') + 1 - first);
}

TEST(StatusLine, OnlyItemsWithTextAreDrawn) {
    TUiHarness h;
    h.MakeProgram<TProgram>(
        TProgInit{&ProbeStatus, &TProgram::InitMenuBar, &TProgram::InitDeskTop});
    h.StartProgram();
    EXPECT_EQ(h.ScreenText(24).substr(0, 24), " F2 Save  Alt-X Exit    ");
    EXPECT_EQ(h.AttrAt(1, 24), 0x74); // hot text in the shortcut colour
    EXPECT_EQ(h.AttrAt(4, 24), 0x70);
    h.Program->DisableCommand(181);
    h.RunUntilIdle();
    EXPECT_EQ(h.AttrAt(4, 24), 0x78); // dimmed
    h.Key(kbAltX);
    h.ExpectFinished();
}

TEST(StatusLine, TheIndicatorTakesTheRightEndWhereItFitsAndNoItemMoves) {
    TUiHarness h;
    h.MakeProgram<TProgram>(
        TProgInit{&ProbeStatus, &TProgram::InitMenuBar, &TProgram::InitDeskTop});
    h.Program->StatusLine->SetIndicator("Line 12/345 3%", "Line 12/345");
    h.StartProgram();
    const std::string items = " F2 Save  Alt-X Exit ";
    struct Case {
        const char* Name;
        int Width;
        std::string Right; // the row's end after the items
    } cases[] = {
        {"whole", 80, std::string(80 - 21 - 15, ' ') + "Line 12/345 3% "},
        {"whole, just", 21 + 1 + 14 + 1, " Line 12/345 3% "},
        {"brief", 21 + 1 + 13 + 1, "   Line 12/345 "},
        {"brief, just", 21 + 1 + 11 + 1, " Line 12/345 "},
        {"none", 21 + 1 + 10 + 1, std::string(12, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        h.Resize({c.Width, 25});
        h.RunUntilIdle();
        const std::string row = h.ScreenText(24);
        ASSERT_EQ(row.size(), static_cast<size_t>(c.Width));
        EXPECT_EQ(row.substr(0, items.size()), items);
        EXPECT_EQ(row.substr(items.size()), c.Right);
        EXPECT_EQ(h.Program->StatusLine->ShownIndicator(), Trimmed(c.Right));
        EXPECT_EQ(h.AttrAt(c.Width - 2, 24), 0x70);
    }
    // A click on the indicator chooses nothing; the items still act.
    h.Resize({80, 25});
    h.RunUntilIdle();
    h.Click({70, 24});
    h.Key(kbAltX);
    h.ExpectFinished();
}

TEST(StatusLine, KeysAndClicksActAlsoWhileAModalViewRuns) {
    TUiHarness h;
    h.MakeProgram<TProgram>(
        TProgInit{&ProbeStatus, &TProgram::InitMenuBar, &TProgram::InitDeskTop});
    auto modal = std::make_unique<TModalProbe>();
    uint16_t result = 0;
    h.Start([&] { result = h.Program->DeskTop->ExecView(modal.get()); });
    struct Case {
        const char* Name;
        int How;
        uint16_t Command;
    } cases[] = {
        {"undrawn key", 0, 180},
        {"drawn key", 1, 181},
        {"click on a drawn item", 2, 181},
        {"Esc closes: a modal window turns that into Cancel", 3, cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        modal->Commands.clear();
        if (c.How == 0) h.Key(kbF9);
        if (c.How == 1) h.Key(kbF2);
        if (c.How == 2) h.Click({3, 24});
        if (c.How == 3) h.Key(kbEsc);
        h.RunUntilIdle();
        EXPECT_EQ(modal->Commands, std::vector<uint16_t>{c.Command});
    }
    // Presses of the right button on an item choose nothing.
    modal->Commands.clear();
    h.Click({3, 24}, mbRightButton);
    h.RunUntilIdle();
    EXPECT_TRUE(modal->Commands.empty());
    h.Command(cmOK);
    h.ExpectFinished();
    EXPECT_EQ(result, cmOK);
}

TEST(Program, IdleProgramBlocksWithoutTimeout) {
    TUiHarness h;
    h.MakeProgram<TProgram>();
    h.StartProgram();
    h.Text("abc");
    h.Key(kbF10);
    h.Key(kbEsc);
    h.Click({40, 10});
    h.RunUntilIdle();
    for (int t : h.Backend.WaitTimeouts)
        EXPECT_LE(t, 0) << "a timed wake-up while idle";
    EXPECT_EQ(h.Backend.WaitTimeouts.back(), -1);
    h.Key(kbAltX);
    h.ExpectFinished();
}

TEST(Program, IdleBroadcastsCommandSetChangesOnce) {
    class TCounter : public TView {
      public:
        TCounter() : TView(TRect(0, 0, 1, 1)) { EventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override {
            if (e.What == evBroadcast && e.Message.Command == cmCommandSetChanged) ++Count;
        }
        int Count = 0;
    };
    TUiHarness h;
    h.MakeProgram<TProgram>();
    auto* counter = new TCounter;
    h.Program->DeskTop->Insert(counter);
    h.StartProgram();
    const int before = counter->Count;
    h.Program->DisableCommand(150);
    h.Program->DisableCommand(151);
    h.RunUntilIdle();
    EXPECT_EQ(counter->Count, before + 1);
    h.Program->DisableCommand(150); // no change
    h.RunUntilIdle();
    EXPECT_EQ(counter->Count, before + 1);
    h.Key(kbAltX);
    h.ExpectFinished();
}

TEST(Program, FlushScreenPresentsAtMostOncePerInterval) {
    TUiHarness h;
    TProgram& p = h.MakeProgram<TProgram>();
    p.RepaintScreen();
    const int start = h.Backend.PresentCount;
    for (int i = 0; i < 10; ++i) {
        h.Program->DeskTop->DrawView();
        p.FlushScreen();
        h.Backend.AdvanceClock(5);
    }
    EXPECT_EQ(h.Backend.PresentCount, start + 1); // at 30 ms
    h.Backend.AdvanceClock(40);
    h.Program->DeskTop->DrawView();
    p.FlushScreen();
    EXPECT_EQ(h.Backend.PresentCount, start + 2);
    p.FlushScreen(); // nothing changed: nothing to present
    h.Backend.AdvanceClock(40);
    p.FlushScreen();
    EXPECT_EQ(h.Backend.PresentCount, start + 2);
}

// Each program owns its desktop, command set, screen, settings and history: two of them side by
// side, both running, see nothing of each other.
TEST(Program, TwoProgramsSideBySideShareNothing) {
    TUiHarness one;
    TUiHarness two({100, 40});
    TProgram& a = one.MakeProgram<TProgram>();
    TProgram& b = two.MakeProgram<TProgram>();
    ASSERT_NE(a.DeskTop, b.DeskTop);
    auto* window = new TWindow(TRect(5, 3, 35, 12), "Only in one", 1);
    a.DeskTop->Insert(window);
    EXPECT_EQ(window->Program(), &a);
    for (TView* v : b.DeskTop->Children())
        EXPECT_EQ(dynamic_cast<TWindow*>(v), nullptr);

    a.DisableCommand(150);
    a.SetScreenMode(smBW80 | smFont8x8);
    a.Events().DoubleDelay = 3;
    a.History.HistoryAdd(0, "typed in one");
    EXPECT_FALSE(window->CommandEnabled(150));
    EXPECT_TRUE(b.CommandEnabled(150));
    EXPECT_TRUE(a.CommandSetChanged);
    EXPECT_FALSE(b.CommandSetChanged);
    EXPECT_EQ(a.AppPalette, apBlackWhite);
    EXPECT_EQ(b.AppPalette, apColor);
    EXPECT_EQ(a.ShadowSize.X, 1);
    EXPECT_EQ(b.ShadowSize.X, 2);
    EXPECT_EQ(b.ScreenMode, smCO80);
    EXPECT_EQ(b.Events().DoubleDelay, 8);
    EXPECT_EQ(b.History.HistoryCount(0), 0);
    EXPECT_EQ(a.Screen.Size, (TPoint{80, 50}));
    EXPECT_EQ(b.Screen.Size, (TPoint{100, 40}));

    one.StartProgram();
    two.StartProgram();
    EXPECT_TRUE(one.Contains("Only in one")) << one.Screen();
    EXPECT_FALSE(two.Contains("Only in one")) << two.Screen();
    // Closing the window in one leaves the other's screen as it was.
    const std::string before = two.Screen();
    one.Key(kbAltF3);
    one.RunUntilIdle();
    two.RunUntilIdle();
    EXPECT_FALSE(one.Contains("Only in one")) << one.Screen();
    EXPECT_EQ(two.Screen(), before);
    one.Key(kbAltX);
    one.ExpectFinished();
    EXPECT_FALSE(two.Finished()); // the other still runs
    two.Key(kbAltX);
    two.ExpectFinished();
}

TEST(Program, BeepReachesTheBackend) {
    TUiHarness h;
    TProgram& p = h.MakeProgram<TProgram>();
    p.Beep();
    p.Beep();
    EXPECT_EQ(h.Backend.BeepCount, 2);
}

TEST(Palette, ColoursMapThroughTheOwnerChain) {
    TUiHarness h;
    h.MakeProgram<TProgram>();
    auto* w = new TWindow(TRect(0, 0, 30, 10), "Colours", 0);
    auto* v = new TView(TRect(1, 1, 5, 2));
    w->Insert(v);
    h.Program->DeskTop->Insert(w);
    struct Case {
        uint8_t Window;
        uint8_t Palette;
        uint8_t Color, Expected;
    } cases[] = {
        {wpBlueWindow, apColor, 1, 0x17},      {wpBlueWindow, apColor, 6, 0x1E},
        {wpCyanWindow, apColor, 1, 0x37},      {wpGrayWindow, apColor, 2, 0x7F},
        {wpGrayWindow, apMonochrome, 2, 0x70}, {wpBlueWindow, apColor, 9, ErrorAttr},
        {wpBlueWindow, apColor, 0, ErrorAttr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Color);
        w->Palette = c.Window;
        h.Program->AppPalette = c.Palette;
        EXPECT_EQ(v->MapColor(c.Color), c.Expected);
    }
}

class TSuspendWitness : public TMemoryBackend {
  public:
    void Suspend() override {
        std::fputs("[terminal restored]\n", stderr);
        TMemoryBackend::Suspend();
    }
};

void DieWithLine() {
    TSuspendWitness backend;
    TProgram p(&backend);
    p.ExitWithLine("Runtime error 2: File not found (DOFIRST.QWI)", 2);
}

TEST(Program, ExitRestoresTheTerminalThenWritesTheLineAndEnds) {
    EXPECT_EXIT(DieWithLine(), ::testing::ExitedWithCode(2),
                "\\[terminal restored\\]\nRuntime error 2: File not found \\(DOFIRST.QWI\\)");
}

} // namespace

namespace {

// The status line of a reader: Esc closes windows, F10 opens the menu, Ctrl-F5 resizes.
TStatusLine* ReaderStatus(TRect r) {
    r.A.Y = r.B.Y - 1;
    return new TStatusLine(r, {{0,
                                0xFFFF,
                                {{"", kbF10, cmMenu},
                                 {"~Alt-X~ Exit", kbAltX, cmQuit},
                                 {"", kbCtrlF5, cmResize},
                                 {"", kbEsc, cmClose}}}});
}

TMenuBar* ReaderMenu(TRect r) {
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(r, {{"~W~indow", kbAltW, {{"~Z~oom", "F5", kbF5, cmZoom}}}});
}

TEST(StatusLine, EscBelongsToTheMenuOrTheMoveWhileTheyRun) {
    TUiHarness h;
    h.MakeProgram<TProgram>(TProgInit{&ReaderStatus, &ReaderMenu, &TProgram::InitDeskTop});
    auto* w = new TWindow(TRect(10, 2, 40, 12), "Reader", 1);
    h.Program->DeskTop->Insert(w);
    h.StartProgram();

    // Esc closes an open menu, not the window below it.
    h.Key(kbAltW);
    h.RunUntilIdle();
    ASSERT_TRUE(h.Contains("Zoom")) << h.Screen();
    h.Key(kbEsc); // the box and the bar with it
    h.RunUntilIdle();
    EXPECT_FALSE(h.Contains("Zoom"));
    EXPECT_EQ(w->Owner, h.Program->DeskTop);

    // Esc ends a keyboard move by undoing it, and leaves the window open.
    h.Key(kbCtrlF5);
    h.Key(kbRight);
    h.Key(kbDown, kbShift);
    h.Key(kbEsc);
    h.RunUntilIdle();
    EXPECT_EQ(w->GetBounds(), TRect(10, 2, 40, 12));
    EXPECT_EQ(w->Owner, h.Program->DeskTop);

    // Afterwards Esc is the close key again.
    h.Key(kbEsc);
    h.RunUntilIdle();
    EXPECT_TRUE(h.Program->DeskTop->Children().size() == 1); // the backdrop only
    h.Key(kbEsc);                                            // on the empty desktop: nothing
    h.Key(kbAltX);
    h.ExpectFinished();
}

TEST(View, DeletingAnInsertedViewRemovesItFromItsOwner) {
    TUiHarness h;
    h.MakeBareProgram();
    auto* w = new TWindow(TRect(0, 0, 30, 10), "Gone", 1);
    h.Program->DeskTop->Insert(w);
    ASSERT_EQ(h.Program->DeskTop->Current, w);
    delete w;
    EXPECT_EQ(h.Program->DeskTop->Children().size(), 1u);
    EXPECT_NE(h.Program->DeskTop->Current, w);
}

// A view with work to do: each idle step does one piece and records it, as does each key it
// sees; it clears the step while it has more.
class TWorker : public TView {
  public:
    TWorker(int steps, std::vector<std::string>& log)
        : TView(TRect(0, 0, 1, 1)), Left(steps), Log(log) {
        EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& e) override {
        TView::HandleEvent(e);
        if (e.What == evBroadcast && e.Message.Command == cmIdleStep && Left > 0) {
            Log.push_back("step " + std::to_string(Left--));
            if (OnStep) OnStep(Left);
            if (Left > 0) ClearEvent(e);
        } else if (e.What == evKeyDown) {
            Log.push_back("key " + std::string(1, static_cast<char>(e.KeyDown.CharCode())));
        }
    }
    int Left;
    std::vector<std::string>& Log;
    std::function<void(int left)> OnStep;
};

// The steps come without any input, after the screen is presented, each after a poll; the
// wait blocks (no timed wake-ups) once no view has any left, and an idle program without
// work waits as it did.
TEST(Program, ViewsGetIdleStepsUntilTheirWorkIsDone) {
    TUiHarness h;
    h.MakeBareProgram();
    std::vector<std::string> log;
    auto* one = new TWorker(3, log);
    auto* two = new TWorker(2, log);
    int presentedAtFirstStep = -1;
    one->OnStep = [&](int) {
        if (presentedAtFirstStep < 0) presentedAtFirstStep = h.Backend.PresentCount;
    };
    h.Program->DeskTop->Insert(one);
    h.Program->DeskTop->Insert(two);
    h.StartProgram();
    EXPECT_GT(presentedAtFirstStep, 0);
    std::vector<std::string> steps = log;
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<std::string>{"step 1", "step 1", "step 2", "step 2", "step 3"}));
    EXPECT_EQ(one->Left, 0);
    EXPECT_EQ(two->Left, 0);
    for (int t : h.Backend.WaitTimeouts)
        EXPECT_LE(t, 0);
    EXPECT_EQ(h.Backend.WaitTimeouts.back(), -1);
    // Nothing more to do: after the next input, one poll and the blocking wait, as without
    // any work.
    const size_t waits = h.Backend.WaitTimeouts.size();
    h.Text("a");
    h.RunUntilIdle();
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(std::vector<int>(h.Backend.WaitTimeouts.begin() + static_cast<long>(waits),
                               h.Backend.WaitTimeouts.end()),
              (std::vector<int>{0, -1}));
    h.Command(cmQuit);
    h.ExpectFinished();
}

// Input that comes while a view works is handled before its next step.
TEST(Program, InputBetweenIdleStepsComesFirst) {
    TUiHarness h;
    h.MakeBareProgram();
    std::vector<std::string> log;
    auto* worker = new TWorker(4, log);
    worker->Options |= ofSelectable;
    // A key arrives during the second step.
    worker->OnStep = [&](int left) {
        if (left != 2) return;
        TEvent key;
        key.What = evKeyDown;
        key.KeyDown.KeyCode = KeyCodeOfChar('x');
        h.Backend.Queue(key);
    };
    h.Program->DeskTop->Insert(worker);
    ASSERT_EQ(h.Program->DeskTop->Current, worker);
    h.StartProgram();
    EXPECT_EQ(log, (std::vector<std::string>{"step 4", "step 3", "key x", "step 2", "step 1"}));
    h.Command(cmQuit);
    h.ExpectFinished();
}

// A modal dialog's loop fetches through the program: the work goes on under it.
TEST(Program, IdleStepsGoOnUnderADialog) {
    TUiHarness h;
    h.MakeBareProgram();
    std::vector<std::string> log;
    auto* worker = new TWorker(3, log);
    h.Program->DeskTop->Insert(worker);
    uint16_t ended = 0;
    h.Start([&h, &ended] {
        auto* d = new TDialog(TRect(0, 0, 30, 8), "Modal");
        d->Insert(new TButton(TRect(2, 2, 12, 4), "~O~K", cmOK, bfDefault));
        ended = h.Program->DeskTop->ExecView(d);
        delete d;
    });
    EXPECT_FALSE(h.Finished());
    EXPECT_TRUE(h.Contains("Modal"));
    EXPECT_EQ(worker->Left, 0);
    EXPECT_EQ(log.size(), 3u);
    h.Key(kbEnter);
    h.ExpectFinished();
    EXPECT_EQ(ended, cmOK);
}

} // namespace
