// TProgram: the application object. It owns the screen image, the event loop and its
// settings, the command set, the input history, the palette and screen mode, and the three
// standard views: the menu bar (top line), the desktop and the status line (bottom). Views
// reach it through their owner chain (TView::Program); the backend is its caller's.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/views/apppalette.h"
#include "framework/views/eventqueue.h"
#include "framework/views/group.h"
#include "framework/views/history.h"
#include "framework/views/screen.h"

namespace fw {

class TBackend;
class TDeskTop;
class TMenuBar;
class TStatusLine;
class TWindow;

// The factories an application supplies for its standard views; each gets the application's
// full extent and may return null for none.
struct TProgInit {
    std::function<TStatusLine*(TRect)> CreateStatusLine;
    std::function<TMenuBar*(TRect)> CreateMenuBar;
    std::function<TDeskTop*(TRect)> CreateDeskTop;
};

class TProgram : public TGroup {
  public:
    // The backend outlives the program; null for a program that presents nothing.
    explicit TProgram(TBackend* backend, const TProgInit& init = DefaultInit());
    ~TProgram() override;

    static TProgInit DefaultInit();
    // The framework's default standard views (Alt-X quits).
    static TStatusLine* InitStatusLine(TRect r);
    static TMenuBar* InitMenuBar(TRect r);
    static TDeskTop* InitDeskTop(TRect r);

    // Event fetch: the pending event, else the next input (Idle runs, and the screen is
    // presented, whenever nothing waits; then the views get idle steps, one at a time while
    // no input comes, and the wait blocks once none has work). Key presses go to the status
    // line first.
    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    TProgram* AsProgram() const override { return const_cast<TProgram*>(this); }
    // Idle step: broadcasts cmCommandSetChanged after the command set changed.
    virtual void Idle();
    // Gives one step of their work to the views that have some (the broadcast cmIdleStep);
    // true while one has more to do.
    bool IdleStep();
    void Run();

    // Switches the palette, the shadow width and the number of rows, then lays out again.
    virtual void SetScreenMode(uint16_t mode);
    // Redraws and presents now (at most once per FlushIntervalMs; later calls wait for the
    // next idle moment).
    void FlushScreen();
    // Redraws the whole screen image and presents it.
    void RepaintScreen();
    void Suspend();
    void Resume();
    void Beep();
    // Inserts a window into the desktop if it is valid; otherwise deletes it and returns null.
    TWindow* InsertWindow(TWindow* window);

    // A failure that stops the program while it runs: leaves the screen (the terminal
    // restored), writes the line on stderr and ends the process with the status, without
    // destructors, since the views may be mid-operation.
    [[noreturn]] void ExitWithLine(const std::string& line, int status);

    TEventQueue& Events() { return Queue; }

    TDeskTop* DeskTop = nullptr;
    TMenuBar* MenuBar = nullptr;
    TStatusLine* StatusLine = nullptr;
    TBackend* const Backend;
    uint16_t AppPalette = apColor;
    uint16_t ScreenMode = smCO80;
    // Shadow width and height: 2x1, 1x1 in 8x8-font modes.
    TPoint ShadowSize{2, 1};
    TCommandSet CurCommandSet = InitialCommands();
    bool CommandSetChanged = false;
    TScreen Screen;
    THistory History;
    static constexpr int FlushIntervalMs = 30;

  protected:
    // Lays the application out on the backend's current size.
    void Relayout();

  private:
    bool DrawAskedViews();
    TEventQueue Queue;
    TEvent Pending;
    uint64_t LastPresentAt = 0;
    bool Presented = false;
};

// The usual base of an application: a program that can tile and cascade its windows.
class TApplication : public TProgram {
  public:
    explicit TApplication(TBackend* backend, const TProgInit& init = DefaultInit())
        : TProgram(backend, init) {}
    void Tile();
    void Cascade();
};

} // namespace fw
