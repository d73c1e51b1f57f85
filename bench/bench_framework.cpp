// Redraw cost of a busy desktop, and how often the event loop wakes up.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/base/keys.h"
#include "framework/memory/memorybackend.h"
#include "framework/views/desktop.h"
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
