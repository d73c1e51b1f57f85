// Redraw cost of a busy desktop, one key press in a full-screen text window, and how often
// the event loop wakes up.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/base/keys.h"
#include "framework/memory/memorybackend.h"
#include "framework/views/desktop.h"
#include "framework/views/menubar.h"
#include "framework/views/menuitem.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"
#include "framework/views/scroller.h"
#include "framework/views/window.h"

using namespace fw;

namespace {

// A scroller full of text, like an article window.
class TTextPane : public TScroller {
  public:
    using TScroller::TScroller;
    void Draw() override {
        const uint8_t color = MapColor(1);
        TDrawBuffer b;
        for (int y = 0; y < Size.Y; ++y) {
            const std::string line = "Line " + std::to_string(Delta.Y + y) +
                                     " of a long article about disk magazines and readers";
            b.MoveChar(0, ' ', color, Size.X);
            b.MoveStr(0, line.substr(std::min<size_t>(line.size(), static_cast<size_t>(Delta.X))),
                      color);
            WriteLine(0, y, Size.X, 1, b);
        }
    }
};

void OpenWindows(TProgram& program, int count) {
    for (int i = 0; i < count; ++i) {
        auto* w = new TWindow(TRect(i * 6, i * 2, i * 6 + 44, i * 2 + 14),
                              "Article " + std::to_string(i + 1), i + 1);
        TScrollBar* h = w->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        TScrollBar* v = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
        auto* pane = new TTextPane(TRect(1, 1, 43, 13), h, v);
        pane->SetLimit(80, 200);
        w->Insert(pane);
        w->Options |= ofTileable;
        program.DeskTop->Insert(w);
    }
}

void BM_RedrawDesktopWithFiveWindows(benchmark::State& state) {
    TMemoryBackend backend({80, 25});
    {
        TProgram program(&backend);
        OpenWindows(program, 5);
        for (auto _ : state) {
            program.DeskTop->DrawView();
            program.RepaintScreen();
            benchmark::DoNotOptimize(backend.Cells().data());
        }
        state.counters["presents"] = backend.PresentCount;
    }
}
BENCHMARK(BM_RedrawDesktopWithFiveWindows)->Unit(benchmark::kMicrosecond);

// The memory backend without the test-only check that the views which asked are drawn as
// a whole repaint would draw them (that check repaints everything each frame).
class TUncheckedBackend : public TMemoryBackend {
  public:
    using TMemoryBackend::TMemoryBackend;
    bool ChecksFrames() const override { return false; }
};

// One turn of the event loop for a key press with a menu bar of four menus and a zoomed
// text window: the fetch (the status line sees the key first), the handling (pre-process,
// the scroll bar, post-process with the menu bar's hot keys), the idle step and the
// repaint. The memory backend stands in for the terminal, so the frame writer is left out.
void BM_DownInFullScreenWindow(benchmark::State& state) {
    TUncheckedBackend backend({80, 25});
    {
        TProgInit init = TProgram::DefaultInit();
        init.CreateMenuBar = [](TRect r) {
            r.B.Y = r.A.Y + 1;
            std::vector<TMenuEntry> menus;
            for (int m = 0; m < 4; ++m) {
                std::vector<TMenuEntry> items;
                for (int i = 0; i < 8; ++i)
                    items.push_back({"~I~tem " + std::to_string(i), "", kbNoKey,
                                     static_cast<uint16_t>(200 + m * 10 + i)});
                menus.push_back({"~M~enu " + std::to_string(m), kbNoKey, items});
            }
            return new TMenuBar(r, NewMenu(menus));
        };
        TProgram program(&backend, init);
        auto* w = new TWindow(program.DeskTop->GetExtent(), "Article", 1);
        TScrollBar* h = w->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        TScrollBar* v = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
        auto* pane = new TTextPane(TRect(1, 1, 79, 22), h, v);
        pane->SetLimit(80, 1000000);
        w->Insert(pane);
        program.DeskTop->Insert(w);
        program.RepaintScreen();
        TEvent key;
        key.What = evKeyDown;
        int presses = 0;
        for (auto _ : state) {
            // Down to the end of a long stretch, then up again.
            key.KeyDown.KeyCode = (presses++ / 500) % 2 == 0 ? kbDown : kbUp;
            program.PutEvent(key);
            TEvent e;
            program.GetEvent(e);
            program.HandleEvent(e);
            program.Idle();
            program.RepaintScreen();
            program.IdleStep();
        }
        state.counters["presents"] = backend.PresentCount;
    }
}
BENCHMARK(BM_DownInFullScreenWindow)->Unit(benchmark::kMicrosecond);

// Runs the event loop over a script; counts the waits that could wake the program.
void BM_IdleWakeUps(benchmark::State& state) {
    const bool holdButton = state.range(0) != 0;
    uint64_t timedWaits = 0, waits = 0;
    for (auto _ : state) {
        TMemoryBackend backend({80, 25});
        {
            TProgram program(&backend);
            OpenWindows(program, 2);
            TEvent e;
            for (int i = 0; i < 20; ++i) {
                e.What = evKeyDown;
                e.KeyDown.KeyCode = i % 2 ? kbDown : kbUp;
                backend.Queue(e, 100); // a key every 100 ms
            }
            if (holdButton) {
                // One second with the button held on the vertical bar's down arrow.
                e = TEvent{};
                e.What = evMouseDown;
                e.Mouse.Where = {43, 13};
                e.Mouse.Buttons = mbLeftButton;
                backend.Queue(e, 100);
                e.What = evMouseUp;
                e.Mouse.Buttons = 0;
                backend.Queue(e, 1000);
            }
            try {
                program.Run();
            } catch (const TScriptEnded&) {
                // the script is over
            }
            for (int t : backend.WaitTimeouts) {
                ++waits;
                if (t > 0) ++timedWaits;
            }
        }
    }
    state.counters["waits"] =
        benchmark::Counter(static_cast<double>(waits), benchmark::Counter::kAvgIterations);
    state.counters["timed_waits"] =
        benchmark::Counter(static_cast<double>(timedWaits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleWakeUps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
