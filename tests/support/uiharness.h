// Runs views or a whole application on the memory backend, driven by a script.
//
// The code under test runs on its own thread (the UI thread) so that a test can stop in
// the middle of a modal loop: queue input, RunUntilIdle() (the UI thread processes all
// queued input and parks when it would wait for more), look at the screen, queue more.
// A script that ends while the UI code still waits for input fails the test, unless the
// test says it is done with Abandon().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/memory/memorybackend.h"
#include "framework/views/program.h"

class TUiHarness {
  public:
    explicit TUiHarness(fw::TPoint size = {80, 25});
    ~TUiHarness();
    TUiHarness(const TUiHarness&) = delete;
    TUiHarness& operator=(const TUiHarness&) = delete;

    fw::TMemoryBackend Backend;

    // Builds the program the harness owns (destroyed after the UI thread has ended), on the
    // harness's backend: the arguments follow the backend.
    template <class T = fw::TProgram, class... Args> T& MakeProgram(Args&&... args) {
        auto p = std::make_unique<T>(&Backend, std::forward<Args>(args)...);
        T& ref = *p;
        Program = std::move(p);
        return ref;
    }
    // A bare program: a desktop, no menu bar, no status line.
    fw::TProgram& MakeBareProgram();
    std::unique_ptr<fw::TProgram> Program;

    // Starts body on the UI thread and runs it until it is idle or done.
    void Start(std::function<void()> body);
    // Starts the program's event loop.
    void StartProgram();
    // Lets the UI thread process everything queued; returns when it waits for more input or
    // its body has returned. With a mouse button held it also stops at the wait for the next
    // auto-repeat, and the scripted clock stands still until the test goes on: a pending
    // Wait(ms) before RunUntilIdle lets that much time pass with the button still held.
    void RunUntilIdle();
    bool Finished() const;
    // Runs until idle and expects the body to have returned: otherwise the test fails with
    // "the script ended while a modal loop still waits".
    void ExpectFinished();
    // Ends a body that still waits, without a failure (the test is done with it); input
    // still queued is handled first, and the body ends at its next wait.
    void Abandon();
    // For a fixture's TearDown: closes with Esc the dialogs a failed check left open, then
    // ends the program.
    void CloseDialogsAndQuit();

    // ---- input
    void Key(uint16_t keyCode, uint16_t shift = 0);
    void Text(std::string_view text);
    // Bytes as a terminal in a UTF-8 locale sends them, through the terminal input decoder.
    void Typed(std::string_view bytes);
    void Command(uint16_t command);
    void Press(fw::TPoint at, uint8_t buttons = fw::mbLeftButton);
    void Release(fw::TPoint at, uint8_t stillHeld = 0);
    void Move(fw::TPoint at, uint8_t buttons = fw::mbLeftButton);
    void Click(fw::TPoint at, uint8_t buttons = fw::mbLeftButton);
    void DoubleClick(fw::TPoint at, uint8_t buttons = fw::mbLeftButton);
    // Press at from, moves cell by cell to to, release there.
    void Drag(fw::TPoint from, fw::TPoint to, uint8_t buttons = fw::mbLeftButton);
    void Wheel(fw::TPoint at, int direction); // -1 up, +1 down
    // The next queued input comes ms later on the scripted clock.
    void Wait(uint64_t ms);
    void Resize(fw::TPoint size);

    // ---- the screen as last presented (bytes in the PC character set)
    std::string ScreenText(int row) const;
    std::string Row(int y) const { return ScreenText(y); }
    // The text inside the box of this title on the screen, its rows joined by single spaces
    // (up to its buttons); "no box titled ..." when there is none.
    std::string BoxText(const std::string& title) const;
    // Row y of a view across its whole width (a list's row, a pane's line).
    std::string ViewRow(const fw::TView& view, int y) const {
        return ViewText(view, 0, y, view.Size.X);
    }
    // Row y of a framed view (a box, a dialog) inside its frame.
    std::string InnerRow(const fw::TView& box, int y) const {
        return ViewText(box, 1, y, box.Size.X - 2);
    }
    std::string Screen() const; // all rows in readable ASCII, for failure messages
    fw::TCell CellAt(int x, int y) const { return Backend.CellAt(x, y); }
    uint8_t AttrAt(int x, int y) const { return Backend.CellAt(x, y).Attr; }
    uint8_t CharAt(int x, int y) const { return Backend.CellAt(x, y).Ch; }
    // The first cell where text starts, {-1, -1} when it is not on the screen.
    fw::TPoint Find(std::string_view text) const;
    bool Contains(std::string_view text) const { return Find(text).X >= 0; }
    // `width` cells of the screen from cell (x, y) of a view on.
    std::string ViewText(const fw::TView& view, int x, int y, int width) const;

  private:
    struct TShared;
    void Queue(const fw::TEvent& event);
    std::shared_ptr<TShared> Shared;
    uint64_t NextDelay = 0;
};

// text cut or filled with blanks to width cells, as a screen row shows it.
inline std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}
