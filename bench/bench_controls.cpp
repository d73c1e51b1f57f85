// A page down in a list box costs the same for 2,000 items as for 20: only the visible rows
// are drawn. Measured on the memory backend, with the screen repainted and presented.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/base/keys.h"
#include "framework/memory/memorybackend.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/listbox.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"

using namespace fw;

namespace {

struct TListBench {
    TMemoryBackend Backend;
    std::unique_ptr<TProgram> App;
    TCollection<std::string> Items;
    TListBox* List;

    explicit TListBench(int count) : Items(count, 16) {
        TProgInit init;
        init.CreateDeskTop = [](TRect r) { return new TDeskTop(r); };
        App = std::make_unique<TProgram>(&Backend, init);
        for (int i = 0; i < count; ++i)
            Items.Insert(new std::string("Department statistics row " + std::to_string(i)));
        auto* d = new TDialog(TRect(0, 0, 75, 11), "Statistics");
        auto* bar = new TScrollBar(TRect(70, 2, 71, 7));
        d->Insert(bar);
        List = new TListBox(TRect(3, 2, 70, 7), 1, bar);
        d->Insert(List);
        List->NewList(&Items);
        App->DeskTop->Insert(d);
        List->Select();
        App->RepaintScreen();
    }
    void Key(uint16_t code) {
        TEvent e;
        e.What = evKeyDown;
        e.KeyDown.KeyCode = code;
        List->HandleEvent(e);
    }
    // Page down, back to the top at the end, so both lists do the same steps.
    void PageDown() { Key(List->Focused == List->Range - 1 ? kbCtrlPgUp : kbPgDn); }
};

void BM_ListPageDownRepaint(benchmark::State& state) {
    TListBench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.PageDown();
        b.App->RepaintScreen();
        benchmark::DoNotOptimize(b.Backend.PresentCount);
    }
    state.counters["items"] = static_cast<double>(b.List->Range);
}
BENCHMARK(BM_ListPageDownRepaint)->Arg(20)->Arg(2000);

void BM_ListPageDownDrawList(benchmark::State& state) {
    TListBench b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.PageDown();
        b.List->Draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ListPageDownDrawList)->Arg(20)->Arg(2000);

} // namespace

BENCHMARK_MAIN();
