// Bytes the terminfo backend writes to a terminal (a pty here) for typical screen changes.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/terminfo/terminfobackend.h"

using namespace fw;

namespace {

// The pty size, the cell vectors and each Present call all use these two values and must agree.
constexpr int Width = 80, Height = 25;

// Reads and discards what the backend wrote until the terminal has been silent for 20 ms, and
// returns the byte count. A call therefore normally takes at least 20 ms, which is why the
// benchmarks stop their timer around it. An error or end of input also ends the count.
size_t DrainBytes(int master) {
    size_t total = 0;
    char buf[8192];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) return total;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) return total;
        total += static_cast<size_t>(n);
    }
}

void Put(std::vector<TCell>& cells, int x, int y, const std::string& text, uint8_t attr) {
    // Text is cut at the right edge so that it cannot run on into the next row. Nothing checks x
    // and y themselves: they must lie on the screen.
    for (size_t i = 0; i < text.size() && x + static_cast<int>(i) < Width; ++i)
        cells[static_cast<size_t>(y * Width + x) + i] = TCell{static_cast<uint8_t>(text[i]), attr};
}

// A desktop with the menu bar, the status line and an open menu box whose item `selected`
// is highlighted (colours of the application's colour palette).
std::vector<TCell> MenuScreen(int selected) {
    std::vector<TCell> cells(Width * Height, TCell{0xB1, 0x71});
    Put(cells, 0, 0, std::string(Width, ' '), 0x70);
    Put(cells, 2, 0, " Read QW  Search  Stats  Window  Options ", 0x70);
    Put(cells, 0, Height - 1, std::string(Width, ' '), 0x70);
    Put(cells, 1, Height - 1, "Alt-X Exit  F10 Menu", 0x70);
    const char* items[] = {"Browse Index   F2",  "Phrase Search  F3", "Extract        F4", "About",
                           "Memory     Alt-F10", "Exit        Alt-X"};
    const int left = 2, top = 1, inner = 20;
    Put(cells, left, top, "\xDA" + std::string(inner, '\xC4') + "\xBF", 0x70);
    for (int i = 0; i < 6; ++i) {
        const uint8_t attr = i == selected ? 0x20 : 0x70;
        Put(cells, left, top + 1 + i, "\xB3", 0x70);
        Put(cells, left + 1, top + 1 + i, " " + std::string(items[i]) + std::string(inner, ' '),
            attr);
        // The item text starts one cell after the leading space, so its first letter is at left +
        // 2 and gets its own colour. This has to follow the Put above, which sets the attribute of
        // the whole strip.
        cells[static_cast<size_t>((top + 1 + i) * Width + left + 2)].Attr =
            i == selected ? 0x24 : 0x74;
        Put(cells, left + inner + 1, top + 1 + i, "\xB3", 0x70);
    }
    // Six items fill rows top + 1 to top + 6, so the bottom edge belongs at top + 7. Another item
    // would move it.
    Put(cells, left, top + 7, "\xC0" + std::string(inner, '\xC4') + "\xD9", 0x70);
    return cells;
}

// A backend writing to the slave end of a pty, with the master end kept here to count its output.
// Both ends are used from one thread, so output has to be drained between frames or it piles up in
// the pty.
struct TPtyBackend {
    int Master = -1, Slave = -1;
    std::unique_ptr<TTerminfoBackend> Backend;
    TPtyBackend() {
        winsize ws{};
        ws.ws_row = Height;
        ws.ws_col = Width;
        if (openpty(&Master, &Slave, nullptr, nullptr, &ws) != 0) std::abort();
        // The locale and the terminal type are fixed before the backend is built, so the byte
        // counts do not depend on the environment the benchmark is started from.
        setenv("LC_ALL", "C.UTF-8", 1);
        TTerminfoOptions options;
        options.Fd = Slave;
        options.Term = "xterm-256color";
        Backend = std::make_unique<TTerminfoBackend>(options);
        // Anything written during construction is dropped here, or it would be counted with the
        // first frame.
        DrainBytes(Master);
    }
    ~TPtyBackend() {
        // The backend goes first, while its descriptor is still open. Left to the member's own
        // destruction, it would end after both descriptors had been closed.
        Backend.reset();
        close(Master);
        close(Slave);
    }
    size_t Show(const std::vector<TCell>& cells) {
        Backend->Present(cells.data(), {Width, Height}, {0, 0}, false);
        return DrainBytes(Master);
    }
};

// Moving the menu highlight one item down: two strips of about 20 cells change colour.
void BM_MenuHighlightMove(benchmark::State& state) {
    TPtyBackend pty;
    const auto before = MenuScreen(1), after = MenuScreen(2);
    size_t bytes = 0, moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the old highlight back and drains its output, so the bytes counted below belong to
        // the move from item 1 to item 2 alone.
        pty.Show(before);
        state.ResumeTiming();
        pty.Backend->Present(after.data(), {Width, Height}, {0, 0}, false);
        state.PauseTiming();
        bytes += DrainBytes(pty.Master);
        ++moves;
        state.ResumeTiming();
    }
    state.counters["bytes_per_move"] = static_cast<double>(bytes) / static_cast<double>(moves);
}
// Each round waits out two silences of 20 ms outside the timer, about 0.8 s in 20 rounds. A fixed
// count keeps the library from adding rounds until the short timed part is long enough.
BENCHMARK(BM_MenuHighlightMove)->Iterations(20)->Unit(benchmark::kMicrosecond);

// A zoomed article window scrolled to line `top` of a long text: the frame's sides, the
// text rows and the scroll bar with its thumb where that line puts it.
std::vector<TCell> ArticleScreen(int top) {
    std::vector<TCell> cells(Width * Height, TCell{' ', 0x1F});
    Put(cells, 0, 0, std::string(Width, ' '), 0x70);
    Put(cells, 2, 0, " Read QW  Statistics  Window  Options ", 0x70);
    Put(cells, 0, 1, "\xC9" + std::string(Width - 2, '\xCD') + "\xBB", 0x1F);
    const char* words[] = {"the",      "reader", "shows", "every",  "article", "of",
                           "magazine", "in",     "a",     "window", "disk",    "issue"};
    // Four rows are not text: the menu bar, the two frame edges and the status line. That leaves
    // 21.
    const int rows = Height - 4, lines = 2000;
    const int thumb = 1 + top * (rows - 3) / lines;
    for (int y = 0; y < rows; ++y) {
        // The content depends only on the line number, so row y of one screen equals row y - 1 of
        // the next. Without this there would be nothing for the terminal to scroll.
        const int n = top + y;
        std::string text;
        if (n % 17 == 0)
            text = std::string(60, '\xC4');
        else
            for (int w = 0; w < 11; ++w)
                text += std::string(words[(n * 7 + w * 3) % 12]) + " ";
        Put(cells, 0, 2 + y, "\xBA", 0x1F);
        Put(cells, 1, 2 + y, text, 0x1E);
        // The two end rows are tested before the thumb, so it can never replace them.
        const uint8_t bar = y == 0 ? 0x1E : y == rows - 1 ? 0x1F : y == thumb ? 0xFE : 0xB1;
        Put(cells, Width - 1, 2 + y, std::string(1, static_cast<char>(bar)), 0x31);
    }
    Put(cells, 0, Height - 2, "\xC8" + std::string(Width - 2, '\xCD') + "\xBC", 0x1F);
    Put(cells, 0, Height - 1, std::string(Width, ' '), 0x70);
    Put(cells, 1, Height - 1, "Alt-X Exit  F10 Menu", 0x70);
    return cells;
}

// Down in an article window: the rows move up by one (the terminal scrolls them), a row
// comes in, and the scroll bar column is repaired.
void BM_ArticleDownByALine(benchmark::State& state) {
    TPtyBackend pty;
    // All frames are built ahead, so the timed part is only their presentation.
    std::vector<std::vector<TCell>> frames;
    for (int top = 0; top < 400; ++top)
        frames.push_back(ArticleScreen(top));
    pty.Show(frames[0]);
    size_t bytes = 0, presses = 0, at = 0;
    for (auto _ : state) {
        at = (at + 1) % frames.size();
        // Going from frame 399 back to frame 0 is a jump, not a step of one line, so it is shown
        // untimed and left out of both bytes and presses.
        if (at == 0) {
            state.PauseTiming();
            pty.Show(frames[0]);
            state.ResumeTiming();
            continue;
        }
        pty.Backend->Present(frames[at].data(), {Width, Height}, {0, 0}, false);
        state.PauseTiming();
        bytes += DrainBytes(pty.Master);
        ++presses;
        state.ResumeTiming();
    }
    state.counters["bytes_per_press"] = static_cast<double>(bytes) / static_cast<double>(presses);
}
// 300 rounds stay below the 400 frames, so a run ends at frame 300 without wrapping.
BENCHMARK(BM_ArticleDownByALine)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Presenting the same frame again.
void BM_UnchangedFrame(benchmark::State& state) {
    TPtyBackend pty;
    const auto frame = MenuScreen(1);
    // The first showing is drained and not counted, so each measured Present gets a frame equal to
    // the one already on the terminal.
    pty.Show(frame);
    size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        pty.Backend->Present(frame.data(), {Width, Height}, {0, 0}, false);
        state.PauseTiming();
        bytes += DrainBytes(pty.Master);
        ++frames;
        state.ResumeTiming();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_UnchangedFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

// The first paint of a whole screen, for scale.
void BM_FullScreenPaint(benchmark::State& state) {
    size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new backend each round has no earlier frame to compare with. Its constructor drains
        // the startup output, so the count below starts at the paint itself.
        TPtyBackend pty;
        state.ResumeTiming();
        const auto frame = MenuScreen(1);
        pty.Backend->Present(frame.data(), {Width, Height}, {0, 0}, false);
        state.PauseTiming();
        bytes += DrainBytes(pty.Master);
        ++frames;
        state.ResumeTiming();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_FullScreenPaint)->Iterations(5)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
