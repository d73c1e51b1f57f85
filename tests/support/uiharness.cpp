/*
 * Runs a program or dialog on a UI thread of its own while the test plays the user, with the two
 * taking strict turns. The test queues input and calls RunUntilIdle, which hands over the turn;
 * the UI thread hands it back when the backend runs out of input or the body ends. Since one side
 * waits while the other works, the test can read the screen and views between turns. A body still
 * waiting at the end is either unwound by Abandon, through TScriptEnded, or left parked by the
 * destructor.
 */
#include "support/uiharness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "framework/base/keys.h"
#include "framework/terminal/inputdecoder.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"

using namespace fw;

namespace {
constexpr auto MaxTurn = std::chrono::seconds(30);
constexpr char StillWaiting[] = "the script ended while a modal loop still waits";
} // namespace

// State shared with the UI thread; it outlives the harness when a UI thread stays parked.
struct TUiHarness::TShared {
    std::mutex M;
    std::condition_variable CV;
    // True while the UI thread may run, false while the test may. Both sides wait for it on the
    // one condition variable.
    bool UiTurn = false;
    bool Started = false;
    bool Parked = false; // the UI thread waits for more input
    bool Done = false;
    bool Stopping = false;
    bool RanOut = false; // the body ended on TScriptEnded without being stopped
    // What the body threw, kept for RunUntilIdle to rethrow on the test's thread.
    std::exception_ptr Error;
    std::thread Thread;
};

TUiHarness::TUiHarness(TPoint size) : Backend(size), Shared(std::make_shared<TShared>()) {
    std::shared_ptr<TShared> shared = Shared;
    Backend.OnStarved = [shared] {
        // On the UI thread: hand the turn to the test until it queued more or stops us.
        // Once the test has stopped us, input it left queued ends the body too.
        std::shared_ptr<TShared> s = shared;
        std::unique_lock<std::mutex> lock(s->M);
        if (s->Stopping) throw TScriptEnded();
        s->Parked = true;
        s->UiTurn = false;
        s->CV.notify_all();
        // The predicate guards against spurious wakeups: only RunUntilIdle and Abandon set the
        // turn.
        s->CV.wait(lock, [&] { return s->UiTurn; });
        s->Parked = false;
        if (s->Stopping) throw TScriptEnded();
    };
}

TUiHarness::~TUiHarness() {
    if (Shared->Started && !Shared->Done) {
        ADD_FAILURE() << StillWaiting << " (at the end of the test)\n" << Screen();
        // Locals of the test may be gone: leave the UI thread parked for good.
        Shared->Thread.detach();
        // The parked call holds its own copy of the shared pointer, so its mutex and condition
        // variable survive the callback.
        Backend.OnStarved = nullptr;
        Program.release(); // the parked thread still runs inside it
    } else if (Shared->Thread.joinable()) {
        Shared->Thread.join();
    }
    // On the normal path the thread has been joined by now, so nothing runs inside the program any
    // more. After the release above this does nothing.
    Program.reset();
}

TProgram& TUiHarness::MakeBareProgram() {
    TProgInit init;
    init.CreateDeskTop = [](TRect r) { return new TDeskTop(r); };
    return MakeProgram<TProgram>(init);
}

void TUiHarness::Start(std::function<void()> body) {
    ASSERT_FALSE(Shared->Started) << "the harness runs one body";
    Shared->Started = true;
    std::shared_ptr<TShared> s = Shared;
    Shared->Thread = std::thread([s, body = std::move(body)] {
        {
            // The body does not begin until the first turn, which the RunUntilIdle at the end of
            // Start gives. Start therefore returns with the body waiting for input or ended.
            std::unique_lock<std::mutex> lock(s->M);
            s->CV.wait(lock, [&] { return s->UiTurn; });
        }
        try {
            body();
        } catch (const TScriptEnded&) {
            // Expected when the test stops a waiting body; otherwise the script ran out.
            if (!s->Stopping) s->RanOut = true;
        } catch (...) {
            // An exception leaving a thread's function would terminate the whole process.
            s->Error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(s->M);
        s->Done = true;
        s->UiTurn = false;
        s->CV.notify_all();
    });
    RunUntilIdle();
}

void TUiHarness::StartProgram() {
    ASSERT_NE(Program, nullptr) << "no program: call MakeProgram first";
    TProgram* p = Program.get();
    Start([p] { p->Run(); });
}

void TUiHarness::RunUntilIdle() {
    TShared& s = *Shared;
    {
        std::unique_lock<std::mutex> lock(s.M);
        // Without a running body nobody would give the turn back, so input queued before Start
        // simply stays queued.
        if (!s.Started || s.Done) return;
        // Nothing queued: an empty event still makes the loop redraw what the test changed
        // (after the pending Wait, so that a held button repeats meanwhile).
        if (Backend.QueueEmpty()) {
            Backend.Queue(TEvent{}, NextDelay);
            NextDelay = 0;
        }
        s.UiTurn = true;
        s.CV.notify_all();
        // The turn comes back in two ways: the UI thread parks in OnStarved, or the body ends and
        // sets Done.
        if (!s.CV.wait_for(lock, MaxTurn, [&] { return !s.UiTurn; })) {
            ADD_FAILURE() << "the UI thread did not come back to wait for input";
            std::abort(); // a test must never hang
        }
    }
    // Read without the lock, as the UI thread is now parked or past its last write. The flag is
    // cleared so that the failure is reported once.
    if (s.RanOut) {
        s.RanOut = false;
        ADD_FAILURE() << StillWaiting << "\n" << Screen();
    }
    if (s.Error) {
        std::exception_ptr e = s.Error;
        s.Error = nullptr;
        std::rethrow_exception(e);
    }
}

bool TUiHarness::Finished() const {
    return Shared->Done;
}

void TUiHarness::ExpectFinished() {
    RunUntilIdle();
    if (!Shared->Done) {
        ADD_FAILURE() << StillWaiting << "\n" << Screen();
        // Unwinds the body at once, so that the destructor does not report the same wait again.
        Abandon();
    } else if (Shared->Thread.joinable()) {
        Shared->Thread.join();
    }
}

void TUiHarness::CloseDialogsAndQuit() {
    // Esc goes only to a dialog in front, four times at most, so a dialog that refuses to close
    // cannot hold the loop. The quit command follows in any case unless the body has ended.
    for (int i = 0; i < 4 && !Finished(); ++i) {
        if (Program == nullptr || Program->DeskTop == nullptr ||
            dynamic_cast<TDialog*>(Program->DeskTop->Current) == nullptr)
            break;
        Key(kbEsc);
        RunUntilIdle();
    }
    if (!Finished()) {
        Command(cmQuit);
        ExpectFinished();
    }
}

std::string TUiHarness::BoxText(const std::string& title) const {
    const TPoint at = Find(" " + title + " ");
    if (at.X < 0) return "no box titled " + title;
    // Measured on the title's row, where the desktop pattern surrounds the box. With borders in
    // columns 20 and 59, left is 21 and right is 59, so substr takes the 38 cells between them.
    // The rows end at the lower left corner, looked for in column left - 1.
    const size_t left = static_cast<size_t>(Row(at.Y).find_first_not_of('\xB0') + 1);
    const size_t right = static_cast<size_t>(Row(at.Y).find_last_not_of('\xB0'));
    const int rows = Program != nullptr ? Program->Screen.Size.Y : 25;
    std::string text;
    for (int y = at.Y + 1; y < rows && Row(y)[left - 1] != '\xC8'; ++y) {
        std::string row = Row(y).substr(left, right - left);
        // The button row ends the text: found by the button's shadow, since a path in the
        // text (a temporary directory's random name) may well hold the letters "OK".
        if (row.find('\xDC') != std::string::npos) break;
        const size_t a = row.find_first_not_of(' '), b = row.find_last_not_of(' ');
        if (a == std::string::npos) continue;
        if (!text.empty()) text += ' ';
        text += row.substr(a, b - a + 1);
    }
    return text;
}

std::string TUiHarness::ViewText(const TView& view, int x, int y, int width) const {
    const TPoint p = view.MakeGlobal({x, y});
    // Cut from the screen, not from the view, so whatever covers the view is read instead.
    return Row(p.Y).substr(static_cast<size_t>(p.X), static_cast<size_t>(width));
}

void TUiHarness::Abandon() {
    TShared& s = *Shared;
    {
        std::unique_lock<std::mutex> lock(s.M);
        if (!s.Started || s.Done) return;
        // Stopping is set together with the turn: the parked OnStarved wakes, sees it and throws
        // TScriptEnded, which unwinds the body. If the body had already ended, the join is left to
        // ExpectFinished or the destructor.
        s.Stopping = true;
        s.UiTurn = true;
        s.CV.notify_all();
        s.CV.wait(lock, [&] { return s.Done; });
    }
    s.Thread.join();
}

// ---- input

void TUiHarness::Queue(const TEvent& event) {
    Backend.Queue(event, NextDelay);
    // The delay belongs to one event; those queued after it follow without a pause.
    NextDelay = 0;
}

void TUiHarness::Key(uint16_t keyCode, uint16_t shift) {
    TEvent e;
    e.What = evKeyDown;
    e.KeyDown.KeyCode = keyCode;
    e.KeyDown.Shift = shift;
    Queue(e);
}

void TUiHarness::Text(std::string_view text) {
    for (char ch : text)
        Key(KeyCodeOfChar(static_cast<uint8_t>(ch)));
}

void TUiHarness::Typed(std::string_view bytes) {
    TInputDecoder decoder;
    decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
    TEvent e;
    while (decoder.Next(e, 0))
        Queue(e);
    // Asks again with the clock moved on by the escape delay, for input the decoder held back in
    // case more bytes followed.
    while (decoder.Next(e, TInputDecoder::DefaultEscDelayMs))
        Queue(e);
}

void TUiHarness::Command(uint16_t command) {
    TEvent e;
    e.What = evCommand;
    e.Message.Command = command;
    Queue(e);
}

void TUiHarness::Press(TPoint at, uint8_t buttons) {
    TEvent e;
    e.What = evMouseDown;
    e.Mouse.Where = at;
    e.Mouse.Buttons = buttons;
    Queue(e);
}

void TUiHarness::Release(TPoint at, uint8_t stillHeld) {
    TEvent e;
    e.What = evMouseUp;
    e.Mouse.Where = at;
    e.Mouse.Buttons = stillHeld;
    Queue(e);
}

void TUiHarness::Move(TPoint at, uint8_t buttons) {
    TEvent e;
    e.What = evMouseMove;
    e.Mouse.Where = at;
    e.Mouse.Buttons = buttons;
    Queue(e);
}

void TUiHarness::Click(TPoint at, uint8_t buttons) {
    Press(at, buttons);
    Release(at);
}

void TUiHarness::DoubleClick(TPoint at, uint8_t buttons) {
    Click(at, buttons);
    // Delays just the press that follows; its release comes with no delay.
    Wait(50);
    Click(at, buttons);
}

void TUiHarness::Drag(TPoint from, TPoint to, uint8_t buttons) {
    Press(from, buttons);
    TPoint p = from;
    while (p != to) {
        // Each comparison pair gives -1, 0 or 1, so both axes move one cell at a time until they
        // arrive. From (2,2) to (5,3) the moves are (3,3), (4,3) and (5,3). With equal ends there
        // is no move at all.
        p.X += (to.X > p.X) - (to.X < p.X);
        p.Y += (to.Y > p.Y) - (to.Y < p.Y);
        Move(p, buttons);
    }
    Release(to);
}

void TUiHarness::Wheel(TPoint at, int direction) {
    TEvent e;
    e.What = evMouseWheel;
    e.Mouse.Where = at;
    e.Mouse.Wheel = static_cast<int8_t>(direction);
    Queue(e);
}

void TUiHarness::Wait(uint64_t ms) {
    // Adds up, so two waits of 50 delay the next event by 100.
    NextDelay += ms;
}

void TUiHarness::Resize(TPoint size) {
    Backend.ResizeTerminal(size);
}

// ---- screen

std::string TUiHarness::ScreenText(int row) const {
    std::string text;
    const TPoint size = Backend.Extent();
    // One byte per cell keeps string index and column equal, which Find relies on for its X.
    for (int x = 0; x < size.X; ++x)
        text.push_back(static_cast<char>(Backend.CellAt(x, row).Ch));
    return text;
}

std::string TUiHarness::Screen() const {
    std::string all;
    const TPoint size = Backend.Extent();
    for (int y = 0; y < size.Y; ++y)
        all += ScreenText(y) + "\n";
    return all;
}

TPoint TUiHarness::Find(std::string_view text) const {
    const TPoint size = Backend.Extent();
    for (int y = 0; y < size.Y; ++y) {
        // Rows are searched singly from the top, so text that wraps onto the next row is not
        // found.
        const size_t at = ScreenText(y).find(text);
        if (at != std::string::npos) return {static_cast<int>(at), y};
    }
    return {-1, -1};
}
