/*
 * Tests the user-interface harness itself, on which tests of views rely to feed input and read the
 * screen. It checks that a program can be abandoned with input waiting, that a held mouse button
 * neither hangs the run nor lets time pass unasked, and that a pressed button is drawn as such.
 * Steps that could hang go through ExpectReturns, which turns a hang into a failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/scrollbar.h"
#include "framework/views/window.h"
#include "support/uiharness.h"

using namespace fw;

namespace {

// Runs step on a thread of its own; a step that does not return in time ends the run (a
// hung harness cannot be recovered from).
void ExpectReturns(const char* what, const std::function<void()>& step) {
    // The packaged task catches an exception thrown by the step and keeps it for the future, where
    // otherwise it would end the process from the other thread.
    std::packaged_task<void()> task(step);
    // The future must be taken before the task is moved into the thread.
    std::future<void> done = task.get_future();
    std::thread t(std::move(task));
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not return";
        // Returning is no way out: joining would wait forever, and destroying a thread that is
        // still joinable ends the process anyway.
        std::abort();
    }
    t.join();
    // Rethrows in the test's own thread whatever the step threw.
    done.get();
}

TEST(UiHarness, AbandonEndsABodyWithInputStillQueued) {
    struct Case {
        const char* Name;
        bool HoldButton; // a button held while the input is abandoned
    } cases[] = {{"keys", false}, {"keys with a button held", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TUiHarness h;
        h.MakeBareProgram();
        h.Program->DeskTop->Insert(new TWindow(TRect(0, 0, 40, 10), "W", 1));
        h.StartProgram();
        if (c.HoldButton) h.Press({20, 5});
        // There is no RunUntilIdle between this input and Abandon, so the program may still have
        // keys waiting when it is told to stop.
        h.Text("abc");
        h.Key(kbF5);
        ExpectReturns("Abandon", [&] { h.Abandon(); });
        EXPECT_TRUE(h.Finished());
    }
}

// A bar in a window, counting the changes it broadcasts.
struct TBarRun {
    // The constructor starts the program and the destructor quits it, so a test needs only a local
    // object. Failed EXPECT checks do not skip the destructor.
    TUiHarness H;
    TScrollBar* Bar = nullptr;
    TBarRun() {
        H.MakeBareProgram();
        auto* w = new TWindow(TRect(0, 0, 40, 20), "Bars", 0);
        Bar = w->StandardScrollBar(sbVertical);
        // Starting at 0 with an arrow step of 1 makes the value equal to the number of steps
        // taken.
        Bar->SetParams(0, 0, 100, 10, 1);
        H.Program->DeskTop->Insert(w);
        H.StartProgram();
    }
    ~TBarRun() {
        H.Command(cmQuit);
        H.ExpectFinished();
    }
    // The arrow is the bar's last row, turned into screen coordinates for the mouse calls.
    TPoint DownArrow() const { return Bar->MakeGlobal({0, Bar->Size.Y - 1}); }
};

TEST(UiHarness, AHeldButtonPausesUntilTheTestGoesOn) {
    TBarRun run;
    run.H.Press(run.DownArrow());
    ExpectReturns("RunUntilIdle with a button held", [&] { run.H.RunUntilIdle(); });
    EXPECT_EQ(run.Bar->Value, 1) << "the press steps once; the clock stands while paused";
    // A second run without a Wait between must change nothing, since only Wait moves the clock on.
    run.H.RunUntilIdle();
    EXPECT_EQ(run.Bar->Value, 1);
    // Held for a second: the first repeat after 400 ms, then one every 50 ms.
    run.H.Wait(1000);
    run.H.RunUntilIdle();
    // The press gave 1. Repeats fall at 400, 450 and so on up to and including 1000 ms, as the
    // program runs at that moment with the button still down: 13 repeats, 14 in all.
    EXPECT_EQ(run.Bar->Value, 1 + 1 + (1000 - 400) / 50);
    const int held = run.Bar->Value;
    run.H.Release(run.DownArrow());
    run.H.Wait(1000);
    run.H.RunUntilIdle();
    EXPECT_EQ(run.Bar->Value, held) << "no repeats after the release";
}

TEST(UiHarness, AButtonHeldDownShowsItsPressedLook) {
    // The test keeps ownership and passes a plain pointer to ExecView. Declared before the
    // harness, the dialog is destroyed after it.
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 40, 8), "Press");
    auto* yes = new TButton(TRect(2, 4, 12, 6), "~Y~es", cmYes, bfNormal);
    dialog->Insert(yes);
    // The default button gives a different command, so a result of cmYes can only mean that the
    // clicked button fired.
    dialog->Insert(new TButton(TRect(14, 4, 24, 6), "O~K~", cmOK, bfDefault));
    TUiHarness h;
    h.MakeBareProgram();
    uint16_t result = 0;
    h.Start([&] { result = h.Program->DeskTop->ExecView(dialog.get()); });
    const TPoint face = yes->MakeGlobal({0, 0});
    // The button is 10 columns wide: column 9 of its top row belongs to the shadow, column 1 to
    // the face.
    const uint8_t shadow = h.AttrAt(face.X + 9, face.Y);
    const uint8_t normal = h.AttrAt(face.X + 1, face.Y);
    // The checks below tell up from down by these two attributes, so with equal ones they would
    // prove nothing.
    ASSERT_NE(shadow, normal);
    EXPECT_EQ(h.Row(face.Y).substr(static_cast<size_t>(face.X), 10), "   Yes   \xDC");

    h.Press({face.X + 4, face.Y});
    h.RunUntilIdle();
    // Pressed, the face moves one column to the right and covers the shadow's column. Column 1
    // then shows the shadow colour and column 2 the face.
    EXPECT_EQ(h.Row(face.Y).substr(static_cast<size_t>(face.X), 10), "    Yes   ") << h.Screen();
    EXPECT_EQ(h.AttrAt(face.X + 1, face.Y), shadow);
    EXPECT_EQ(h.AttrAt(face.X + 2, face.Y), normal);
    // Pressing alone must not end the dialog; the command comes with the release.
    EXPECT_FALSE(h.Finished());

    // Moved off the face the button comes up again; back on, down again.
    h.Move({face.X + 4, face.Y + 3});
    h.RunUntilIdle();
    EXPECT_EQ(h.Row(face.Y).substr(static_cast<size_t>(face.X), 10), "   Yes   \xDC");
    h.Move({face.X + 5, face.Y});
    h.RunUntilIdle();
    EXPECT_EQ(h.Row(face.Y).substr(static_cast<size_t>(face.X), 10), "    Yes   ");

    h.Release({face.X + 5, face.Y});
    h.ExpectFinished();
    // Read only after the body has finished, because result is written when ExecView returns.
    EXPECT_EQ(result, cmYes);
}

} // namespace
