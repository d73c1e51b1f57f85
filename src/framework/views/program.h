// TProgram: the application object. It owns the screen image, the event loop and the
// three standard views: the menu bar (top line), the desktop and the status line (bottom).
#pragma once

#include <functional>
#include <memory>

#include "framework/views/apppalette.h"
#include "framework/views/eventqueue.h"
#include "framework/views/group.h"

namespace core {
class TRunError;
} // namespace core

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
    // The backend must be set (SetBackend) before an application is built.
    explicit TProgram(const TProgInit& init = DefaultInit());
    ~TProgram() override;

    static void SetBackend(TBackend* backend);
    static TProgInit DefaultInit();
    // The framework's default standard views (Alt-X quits).
    static TStatusLine* InitStatusLine(TRect r);
    static TMenuBar* InitMenuBar(TRect r);
    static TDeskTop* InitDeskTop(TRect r);

    // Event fetch: the pending event, else the next input (Idle runs, and the screen is
    // presented, whenever nothing waits). Key presses go to the status line first.
    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Idle step: broadcasts cmCommandSetChanged after the command set changed.
    virtual void Idle();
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

    // The running phase's run-time error report: terminal restored, one line on stderr.
    void ReportRunError(const core::TRunError& error);
    // ReportRunError, then the process ends with the error code.
    [[noreturn]] void ShowRunError(const core::TRunError& error);

    TEventQueue& Events() { return Queue; }

    static TProgram* Application;
    static TDeskTop* DeskTop;
    static TMenuBar* MenuBar;
    static TStatusLine* StatusLine;
    static TBackend* Backend;
    static uint16_t AppPalette;
    static uint16_t ScreenMode;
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
    explicit TApplication(const TProgInit& init = DefaultInit()) : TProgram(init) {}
    void Tile();
    void Cascade();
};

} // namespace fw
