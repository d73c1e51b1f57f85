// The terminfo backend's bytes played through libvterm, an emulator nobody here wrote: what
// it shows must be the frame the program meant, cell by cell.
#include "framework/terminfo/terminfobackend.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <vterm.h>

#include "charset/pcchars.h"
#include "framework/terminal/pcattr.h"
#include "support/shownstyle.h"
#include "support/xtermscreen.h"

using namespace fw;

namespace {

constexpr int Width = 80, Height = 25;

// The backend on one end of a pty, libvterm on the other.
class TVtermTerminal {
  public:
    TVtermTerminal(const char* term, const char* locale, bool terminalColours = false) {
        winsize ws{};
        ws.ws_row = Height;
        ws.ws_col = Width;
        if (openpty(&Master, &Slave, nullptr, nullptr, &ws) != 0) throw std::runtime_error("pty");
        Reader = std::thread([this] { ReadMaster(); });
        setenv("LC_ALL", locale, 1);
        TTerminfoOptions options;
        options.Fd = Slave;
        options.Term = term;
        options.TerminalColours = terminalColours;
        Backend = std::make_unique<TTerminfoBackend>(options);
        Vt = vterm_new(Height, Width);
        vterm_set_utf8(Vt, Backend->DrawsUnicode() ? 1 : 0);
        Screen = vterm_obtain_screen(Vt);
        Callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            if (prop == VTERM_PROP_CURSORVISIBLE)
                static_cast<TVtermTerminal*>(user)->CursorShown = value->boolean != 0;
            return 1;
        };
        vterm_screen_set_callbacks(Screen, &Callbacks, this);
        vterm_screen_enable_altscreen(Screen, 1);
        vterm_screen_reset(Screen, 1);
        Play();
    }
    ~TVtermTerminal() {
        Backend.reset();
        close(Slave);
        {
            std::lock_guard<std::mutex> lock(M);
            Closing = true;
        }
        Reader.join();
        close(Master);
        vterm_free(Vt);
        unsetenv("LC_ALL");
    }

    void Show(const std::vector<TCell>& frame, TPoint cursor, bool cursorVisible) {
        Backend->Present(frame.data(), {Width, Height}, cursor, cursorVisible);
        Play();
    }

    VTermScreenCell Cell(int x, int y) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(Screen, VTermPos{y, x}, &cell);
        return cell;
    }
    VTermPos CursorPos() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(Vt), &pos);
        return pos;
    }

    std::unique_ptr<TTerminfoBackend> Backend;
    bool CursorShown = true;
    std::string AllBytes; // everything the backend wrote, for a second emulator

  private:
    // Everything written so far into the emulator: the bell, which nothing else of a frame
    // holds, marks where the backend's writing ends.
    void Play() {
        Backend->Beep();
        std::unique_lock<std::mutex> lock(M);
        ASSERT_TRUE(Arrived.wait_for(lock, std::chrono::seconds(10), [&] {
            return !Bytes.empty() && Bytes.back() == '\a';
        })) << "the bell did not arrive";
        vterm_input_write(Vt, Bytes.data(), Bytes.size());
        AllBytes += Bytes;
        Bytes.clear();
    }
    void ReadMaster() {
        char buf[8192];
        for (;;) {
            pollfd p{Master, POLLIN, 0};
            const int ready = poll(&p, 1, 20);
            std::lock_guard<std::mutex> lock(M);
            if (ready > 0) {
                const ssize_t n = read(Master, buf, sizeof buf);
                if (n > 0) {
                    Bytes.append(buf, static_cast<size_t>(n));
                    Arrived.notify_all();
                    continue;
                }
            }
            if (Closing) return;
        }
    }

    int Master = -1, Slave = -1;
    VTerm* Vt = nullptr;
    VTermScreen* Screen = nullptr;
    VTermScreenCallbacks Callbacks{};
    std::thread Reader;
    std::mutex M;
    std::condition_variable Arrived;
    std::string Bytes;
    bool Closing = false;
};

TShownColour ShownBy(const VTermColor& c, bool isDefault) {
    if (isDefault) return {};
    if (VTERM_COLOR_IS_INDEXED(&c)) return {TShownColour::Indexed, c.indexed.idx, {}};
    return {TShownColour::Direct, 0, {c.rgb.red, c.rgb.green, c.rgb.blue}};
}

// A cell of libvterm's screen as the tests compare cells.
TShownCell Shown(const VTermScreenCell& got) {
    TShownCell cell;
    cell.Ch = got.chars[0] == 0 ? U' ' : static_cast<char32_t>(got.chars[0]);
    cell.Fg = ShownBy(got.fg, VTERM_COLOR_IS_DEFAULT_FG(&got.fg));
    cell.Bg = ShownBy(got.bg, VTERM_COLOR_IS_DEFAULT_BG(&got.bg));
    cell.Bold = got.attrs.bold != 0;
    cell.Reverse = got.attrs.reverse != 0;
    return cell;
}

// The cell of the frame as the backend must show it.
TShownCell Wanted(const TTerminfoBackend& backend, TCell want) {
    return WantedCell(charset::PcGlyph(want.Ch), want.Attr, backend.ColorCount(),
                      backend.ColourMode());
}

// Compares the whole screen; reports the first few cells that differ.
void ExpectShows(const TVtermTerminal& t, const std::vector<TCell>& frame) {
    int reported = 0;
    for (int y = 0; y < Height && reported < 5; ++y)
        for (int x = 0; x < Width && reported < 5; ++x) {
            const TCell want = frame[static_cast<size_t>(y * Width + x)];
            const std::string m = CellMismatch(Shown(t.Cell(x, y)), Wanted(*t.Backend, want));
            if (m.empty()) continue;
            ADD_FAILURE() << "cell " << x << "," << y << ": " << m << "(PC " << int{want.Ch}
                          << ", attribute " << int{want.Attr} << ")";
            ++reported;
        }
}

// The same for the screen @xterm/headless shows after all the bytes the backend wrote.
void ExpectXtermShows(const TVtermTerminal& t, const std::vector<TCell>& frame) {
    const std::vector<TShownScreen> screens = XtermScreens(t.AllBytes, Width, Height);
    ASSERT_EQ(screens.size(), 1u);
    int reported = 0;
    for (size_t i = 0; i < frame.size() && reported < 5; ++i) {
        const std::string m = CellMismatch(screens[0][i], Wanted(*t.Backend, frame[i]));
        if (m.empty()) continue;
        ADD_FAILURE() << "xterm.js cell " << i % Width << "," << i / Width << ": " << m << "(PC "
                      << int{frame[i].Ch} << ", attribute " << int{frame[i].Attr} << ")";
        ++reported;
    }
}

struct TTermCase {
    const char* Term;
    bool HidesCursor; // has civis
};
const TTermCase Terms[] = {{"xterm-256color", true}, {"xterm", true}, {"screen", true},
                           {"tmux-256color", true},  {"linux", true}, {"vt100", false}};

TEST(LibvtermOracle, RandomFramesAndScrollsShowExactlyOnEveryTerminalType) {
    for (const TTermCase& c : Terms) {
        SCOPED_TRACE(c.Term);
        TVtermTerminal t(c.Term, "C.UTF-8");
        ASSERT_TRUE(t.Backend->DrawsUnicode());
        std::mt19937 random(1994);
        std::vector<TCell> frame(Width * Height, TCell{' ', 0x07});
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(round);
            switch (random() % 5) {
            case 0: // scattered cells
                for (int n = 0; n < 40; ++n)
                    frame[random() % frame.size()] = TCell{static_cast<uint8_t>(random() % 256),
                                                           static_cast<uint8_t>(random() % 256)};
                break;
            case 1:
            case 2: { // rows move up or down within a band, as a scrolled text does
                const int top = static_cast<int>(random() % 12);
                const int bottom = top + 4 + static_cast<int>(random() % 9);
                const int shift = static_cast<int>(random() % 3) + 1;
                const bool up = random() % 2 == 0;
                const std::vector<TCell> old = frame;
                const uint8_t attr = static_cast<uint8_t>(random() % 256);
                for (int y = top; y <= bottom; ++y) {
                    const int from = up ? y + shift : y - shift;
                    for (int x = 0; x < Width; ++x)
                        frame[static_cast<size_t>(y * Width + x)] =
                            from >= top && from <= bottom
                                ? old[static_cast<size_t>(from * Width + x)]
                                : TCell{static_cast<uint8_t>('a' + (x + y) % 26), attr};
                }
                break;
            }
            case 3: // a whole new screen
                for (TCell& cell : frame)
                    cell = TCell{static_cast<uint8_t>(random() % 256),
                                 static_cast<uint8_t>(random() % 256)};
                break;
            default:
                break;
            }
            const bool cursor = random() % 3 == 0;
            const TPoint at{static_cast<int>(random() % Width),
                            static_cast<int>(random() % Height)};
            t.Show(frame, at, cursor);
            ExpectShows(t, frame);
            // A cursor that cannot be hidden is parked at the place asked for.
            EXPECT_EQ(t.CursorShown, cursor || !c.HidesCursor);
            if (t.CursorShown) {
                const VTermPos pos = t.CursorPos();
                EXPECT_EQ(pos.col, at.X);
                EXPECT_EQ(pos.row, at.Y);
            }
            if (testing::Test::HasFailure()) return;
        }
        // The same bytes through the second emulator: the last frame.
        ExpectXtermShows(t, frame);
    }
}

// The sixteen colours as each kind of terminal is sent them, seen by both emulators: a
// terminal of 256 colours shows the PC's palette in the nearest of them, one that says it takes
// 24 bits (COLORTERM) shows it exactly, and terminals of 8 or 16 colours, GNU screen's 24 bits
// and --terminal-colors keep the terminal's own.
TEST(PaletteColours, EachKindOfTerminalShowsThePcsColoursAsWellAsItCan) {
    struct Case {
        const char* Term;
        const char* ColorTerm; // nullptr: unset
        const char* Sty;       // GNU screen's window, nullptr: unset
        bool TerminalColours;
        int Colors;
        TColourMode Mode;
    };
    const Case cases[] = {
        {"xterm", nullptr, nullptr, false, 8, TColourMode::Own},
        {"xterm", "truecolor", nullptr, false, 8, TColourMode::Own},
        {"rxvt-unicode", nullptr, nullptr, false, 16, TColourMode::Own}, // 88 colours
        {"xterm-256color", nullptr, nullptr, false, 16, TColourMode::Table256},
        {"xterm-256color", "truecolor", nullptr, false, 16, TColourMode::Direct},
        {"xterm-256color", "24bit", nullptr, false, 16, TColourMode::Direct},
        {"xterm-256color", "yes", nullptr, false, 16, TColourMode::Table256},
        {"screen-256color", "truecolor", "1.pts-0.host", false, 16, TColourMode::Table256},
        {"xterm-256color", nullptr, nullptr, true, 16, TColourMode::Own},
        {"xterm-256color", "truecolor", nullptr, true, 16, TColourMode::Own},
    };
    std::vector<TCell> frame(Width * Height);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = TCell{static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 256)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Term << " COLORTERM=" << (c.ColorTerm ? c.ColorTerm : "") << " STY="
                     << (c.Sty ? c.Sty : "") << (c.TerminalColours ? " --terminal-colors" : ""));
        for (auto [name, value] : {std::pair{"COLORTERM", c.ColorTerm}, std::pair{"STY", c.Sty}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        TVtermTerminal t(c.Term, "C.UTF-8", c.TerminalColours);
        unsetenv("COLORTERM");
        unsetenv("STY");
        EXPECT_EQ(t.Backend->ColorCount(), c.Colors);
        EXPECT_EQ(t.Backend->ColourMode(), c.Mode);
        t.Show(frame, {0, 0}, false);
        ExpectShows(t, frame);
        ExpectXtermShows(t, frame);
    }
}

// Every attribute byte, white on black (the black-and-white palettes' most common) among them:
// on a terminal with colours each is drawn in colours of the palette, never the terminal's
// own, which may be dark on light; without colours the terminal's own are all there is.
TEST(PaletteColours, NoCellIsLeftInTheTerminalsOwnColoursWhereThereAreColours) {
    struct Case {
        const char* Term;
        bool OwnColours;
    };
    const Case cases[] = {{"xterm", false},
                          {"linux", false},
                          {"screen", false},
                          {"vt100", true},
                          {"xterm-256color", false}};
    std::vector<TCell> frame(Width * Height);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = TCell{static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 256)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Term);
        TVtermTerminal t(c.Term, "C.UTF-8");
        EXPECT_EQ(t.Backend->ColorCount() == 0, c.OwnColours);
        t.Show(frame, {0, 0}, false);
        ExpectShows(t, frame);
        int own = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const VTermScreenCell cell = t.Cell(x, y);
                if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))
                    ++own;
            }
        EXPECT_EQ(own, c.OwnColours ? Width * Height : 0);
    }
}

// A terminal that cannot hide its cursor (no civis) has it parked at the focused view's cursor
// position, or at the bottom-right cell when there is none, after every frame.
TEST(HiddenCursor, ACursorThatCannotBeHiddenIsParked) {
    struct Step {
        TPoint Cursor; // {-1, -1}: none
        TPoint Shown;  // where the terminal's cursor must be
    };
    struct Case {
        const char* Term;
        bool Hides;
        std::vector<Step> Steps;
    };
    const Case cases[] = {
        {"xterm-mono", false, {{{12, 7}, {12, 7}}, {{-1, -1}, {79, 24}}, {{3, 20}, {3, 20}}}},
        {"vt100", false, {{{-1, -1}, {79, 24}}, {{40, 2}, {40, 2}}}},
        {"xterm-256color", true, {{{12, 7}, {12, 7}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Term);
        TVtermTerminal t(c.Term, "C.UTF-8");
        std::vector<TCell> frame(Width * Height, TCell{0xB0, 0x17});
        for (size_t i = 0; i < c.Steps.size(); ++i) {
            SCOPED_TRACE(i);
            // A change in the middle of the screen each time: the writing ends there.
            frame[static_cast<size_t>(12 * Width + 30 + static_cast<int>(i))] = TCell{'#', 0x4F};
            t.Show(frame, c.Steps[i].Cursor, false);
            EXPECT_EQ(t.CursorShown, !c.Hides);
            if (c.Hides) continue;
            const VTermPos pos = t.CursorPos();
            EXPECT_EQ(pos.col, c.Steps[i].Shown.X);
            EXPECT_EQ(pos.row, c.Steps[i].Shown.Y);
        }
    }
}

// Without UTF-8 the single lines of frames and boxes go out in the terminal's line-drawing
// set; libvterm shows that set's lines only once it is the one the terminal shifts to.
TEST(LibvtermOracle, WithoutUtf8LinesAreLinesOnEveryTerminalType) {
    struct TLine {
        uint8_t Pc;
        char32_t Shown;
    };
    const TLine lines[] = {{0xC4, U'\u2500'}, {0xB3, U'\u2502'}, {0xDA, U'\u250C'},
                           {0xBF, U'\u2510'}, {0xC0, U'\u2514'}, {0xD9, U'\u2518'},
                           {0xC3, U'\u251C'}, {0xB4, U'\u2524'}, {0xC2, U'\u252C'},
                           {0xC1, U'\u2534'}, {0xC5, U'\u253C'}, {'q', U'q'},
                           {'x', U'x'},       {'A', U'A'}};
    for (const TTermCase& c : Terms) {
        SCOPED_TRACE(c.Term);
        TVtermTerminal t(c.Term, "C");
        ASSERT_FALSE(t.Backend->DrawsUnicode());
        std::mt19937 random(7);
        std::vector<size_t> picks(Width * Height);
        for (int round = 0; round < 20; ++round) {
            std::vector<TCell> frame(Width * Height);
            for (size_t i = 0; i < frame.size(); ++i) {
                picks[i] = random() % std::size(lines);
                frame[i] = TCell{lines[picks[i]].Pc, static_cast<uint8_t>(random() % 256)};
            }
            t.Show(frame, {0, 0}, false);
            int reported = 0;
            for (size_t i = 0; i < frame.size() && reported < 5; ++i) {
                const VTermScreenCell cell =
                    t.Cell(static_cast<int>(i % Width), static_cast<int>(i / Width));
                if (cell.chars[0] == lines[picks[i]].Shown) continue;
                ADD_FAILURE() << "cell " << i << ": U+" << std::hex << cell.chars[0] << " for PC "
                              << int{lines[picks[i]].Pc};
                ++reported;
            }
            if (testing::Test::HasFailure()) return;
        }
    }
}

} // namespace
