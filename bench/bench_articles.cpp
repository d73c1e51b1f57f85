// Cost of opening an article window (read, decode, split, store the lines; a long one up to
// its first frame and to its whole text) and of scrolling a long article by pages, also with
// a phrase found and marked, and the status line's position on each page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexfile.h"
#include "core/catalogue/indexwriter.h"
#include "core/catalogue/loader.h"
#include "framework/base/keys.h"
#include "framework/memory/memorybackend.h"
#include "framework/views/desktop.h"
#include "framework/views/program.h"
#include "framework/views/statusline.h"
#include "reader/articles/articlewindow.h"
#include "reader/articles/lineposition.h"
#include "reader/articles/windowslots.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

// A magazine of one article of `lines` lines in a fresh temporary directory.
class TBenchMagazine {
  public:
    explicit TBenchMagazine(int lines) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "magview-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Dir = pattern;
        TArticleSource source;
        source.Title = "Long article";
        source.Department = "Bench";
        source.Author = "Bench";
        source.Date = "01/95";
        for (int i = 0; i < lines; ++i)
            source.Body += "Line " + std::to_string(i) +
                           " of a long article about disk magazines and their readers\r\n";
        const std::vector<uint8_t> file = BuildIndexFile({source});
        std::ofstream(Dir / "BENCH.QWI", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        Catalogue = LoadCatalogue(Dir.string());
        Article = Catalogue.Department(1).Article(1);
        Bytes = source.Body.size();
    }
    ~TBenchMagazine() {
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    std::filesystem::path Dir;
    TCatalogue Catalogue;
    TArticle Article;
    size_t Bytes = 0;
};

void BM_OpenArticleWindow(benchmark::State& state) {
    TBenchMagazine magazine(static_cast<int>(state.range(0)));
    TMemoryBackend backend({80, 25});
    TWindowSlots slots;
    {
        TProgram program(&backend);
        for (auto _ : state) {
            TArticleWindow* w =
                TArticleWindow::Open(program, slots, magazine.Catalogue, magazine.Article);
            benchmark::DoNotOptimize(w);
            program.DeskTop->Destroy(w);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(magazine.Bytes));
}
BENCHMARK(BM_OpenArticleWindow)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PageThroughArticle(benchmark::State& state) {
    TBenchMagazine magazine(100000);
    TMemoryBackend backend({80, 25});
    TWindowSlots slots;
    {
        TProgram program(&backend);
        TArticleWindow* w =
            TArticleWindow::Open(program, slots, magazine.Catalogue, magazine.Article);
        int top = 0;
        for (auto _ : state) {
            top = (top + 20) % 99000;
            w->Viewer->ScrollTo(0, top);
            program.RepaintScreen();
            benchmark::DoNotOptimize(backend.Cells().data());
        }
    }
}
BENCHMARK(BM_PageThroughArticle)->Unit(benchmark::kMicrosecond);

// The phrases a window opened from a search marks: one on every line, one on a single line.
const char* PhraseOf(int64_t kind) {
    return kind == 0 ? "magazines" : "Line 123456 ";
}

// 235,000 lines: an article of about 16 MB, just under the most a window shows.
constexpr int LongLines = 235000;

void BM_OpenArticleWindowAtMatch(benchmark::State& state) {
    TBenchMagazine magazine(LongLines);
    TMemoryBackend backend({80, 25});
    TWindowSlots slots;
    {
        TProgram program(&backend);
        for (auto _ : state) {
            TArticleWindow* w =
                TArticleWindow::Open(program, slots, magazine.Catalogue, magazine.Article);
            w->Viewer->SetPhrase(PhraseOf(state.range(0)));
            w->Viewer->MoveToFirstMatch();
            program.RepaintScreen();
            benchmark::DoNotOptimize(backend.Cells().data());
            program.DeskTop->Destroy(w);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(magazine.Bytes));
}
BENCHMARK(BM_OpenArticleWindowAtMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A window on the 16 MB article up to its first frame: read whole (0), read in two passes
// up to the first frame (1), and in two passes with every idle step after it (2).
void BM_OpenLongArticle(benchmark::State& state) {
    TBenchMagazine magazine(LongLines);
    TMemoryBackend backend({80, 25});
    TWindowSlots slots;
    const int64_t kind = state.range(0);
    const TLazyLoad lazy = kind == 0 ? TLazyLoad{.Threshold = SIZE_MAX} : TLazyLoad{};
    {
        TProgram program(&backend);
        for (auto _ : state) {
            TArticleWindow* w =
                TArticleWindow::Open(program, slots, magazine.Catalogue, magazine.Article, lazy);
            program.RepaintScreen();
            if (kind == 2) {
                while (program.IdleStep()) {
                }
            }
            benchmark::DoNotOptimize(backend.Cells().data());
            program.DeskTop->Destroy(w);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(magazine.Bytes));
}
BENCHMARK(BM_OpenLongArticle)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The scan alone, as the Find dialog runs it on an open window.
void BM_MarkPhrase(benchmark::State& state) {
    TBenchMagazine magazine(LongLines);
    TMemoryBackend backend({80, 25});
    TWindowSlots slots;
    {
        TProgram program(&backend);
        TArticleWindow* w =
            TArticleWindow::Open(program, slots, magazine.Catalogue, magazine.Article);
        for (auto _ : state) {
            w->Viewer->SetPhrase(PhraseOf(state.range(0)));
            benchmark::DoNotOptimize(w->Viewer->Find.MatchLines().data());
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(magazine.Bytes));
}
BENCHMARK(BM_MarkPhrase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Paging and n through the 16 MB article with a match on every line marked.
void BM_PageThroughMarkedArticle(benchmark::State& state) {
    TBenchMagazine magazine(LongLines);
    TMemoryBackend backend({80, 25});
    TWindowSlots slots;
    {
        TProgram program(&backend);
        TArticleWindow* w =
            TArticleWindow::Open(program, slots, magazine.Catalogue, magazine.Article);
        w->Viewer->SetPhrase(PhraseOf(0));
        int top = 0;
        for (auto _ : state) {
            top = (top + 20) % (LongLines - 1000);
            w->Viewer->ScrollTo(0, top);
            w->Viewer->FindNext();
            program.RepaintScreen();
            benchmark::DoNotOptimize(backend.Cells().data());
        }
    }
}
BENCHMARK(BM_PageThroughMarkedArticle)->Unit(benchmark::kMicrosecond);

// PgDn through the 16 MB article as the program takes the key, then the frame: without the
// status line's position (0), with it brought up to date as the reader's idle turn does (1).
void BM_PageDownFrame(benchmark::State& state) {
    TBenchMagazine magazine(LongLines);
    TMemoryBackend backend({80, 25});
    TWindowSlots slots;
    const bool position = state.range(0) == 1;
    {
        TProgram program(&backend);
        TArticleWindow* w =
            TArticleWindow::Open(program, slots, magazine.Catalogue, magazine.Article);
        w->Viewer->FinishLoad();
        program.RepaintScreen();
        for (auto _ : state) {
            TEvent key;
            key.What = evKeyDown;
            key.KeyDown.KeyCode = w->Viewer->Delta.Y + 2 * 21 < LongLines ? kbPgDn : kbCtrlPgUp;
            program.HandleEvent(key);
            if (position) ShowWindowPosition(*program.StatusLine, program.DeskTop->Current);
            program.RepaintScreen();
            benchmark::DoNotOptimize(backend.Cells().data());
        }
    }
}
BENCHMARK(BM_PageDownFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The status line's share of a PgDn alone: the position formatted and compared, and the line
// drawn again since it changed.
void BM_StatusLinePosition(benchmark::State& state) {
    TBenchMagazine magazine(LongLines);
    TMemoryBackend backend({80, 25});
    TWindowSlots slots;
    {
        TProgram program(&backend);
        TArticleWindow* w =
            TArticleWindow::Open(program, slots, magazine.Catalogue, magazine.Article);
        w->Viewer->FinishLoad();
        int top = 0;
        for (auto _ : state) {
            // The top line as a page down leaves it, without the scroll's own drawing.
            top = (top + 20) % (LongLines - 1000);
            w->Viewer->Delta.Y = top;
            ShowWindowPosition(*program.StatusLine, program.DeskTop->Current);
            program.StatusLine->Draw();
            benchmark::DoNotOptimize(program.Screen.Image.data());
        }
    }
}
BENCHMARK(BM_StatusLinePosition)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
