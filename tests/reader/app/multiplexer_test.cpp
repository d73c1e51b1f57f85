// The real reader in the terminal multiplexers people run, tmux and GNU screen, told the TERM
// they are commonly told: every cell's character and colours, as the multiplexer keeps them,
// must be the memory backend's screen of the same session. The bytes the reader wrote in tmux
// are played through libvterm and @xterm/headless too, and must show the same.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <vterm.h>

#include "charset/pcchars.h"
#include "core/catalogue/loader.h"
#include "framework/terminal/pcattr.h"
#include "reader/app/readerapp.h"
#include "support/files.h"
#include "support/shownstyle.h"
#include "support/tempdir.h"
#include "support/uiharness.h"
#include "support/xtermscreen.h"

using namespace fw;

namespace {

constexpr int Width = 80, Height = 25;

// One step of the session: the bytes a user's keys send, and what the screen is then.
struct TStep {
    const char* Name;
    const char* Keys;
};
const TStep Steps[] = {
    {"start", ""},
    {"Browse Index open", "\x1br\r"},    // Alt-R, Enter: Read QW > Browse Index
    {"Browse Index closed", "\x1b"},     // Esc
    {"an article open", "\x1br\r\r"},    // Browse Index again, Enter: Read
    {"the article scrolled", "\x1b[6~"}, // PgDn
    {"scrolled a line more", "\x1b[B"},  // Down
    {"the window closed", "\x1b"},       // Esc
};

struct TCase {
    const char* Term;
    bool InScreen; // in GNU screen (shown in a tmux pane), else in tmux itself
    int Colors;
    TColourMode Mode;
};
const TCase Cases[] = {
    {"xterm-256color", false, 16, TColourMode::Table256},
    {"xterm", false, 8, TColourMode::Own},
    {"screen-256color", false, 16, TColourMode::Table256},
    {"tmux-256color", false, 16, TColourMode::Table256},
    {"xterm-256color", true, 16, TColourMode::Table256},
    {"xterm", true, 8, TColourMode::Own},
    {"screen-256color", true, 16, TColourMode::Table256},
    {"tmux-256color", true, 16, TColourMode::Table256},
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Output(const std::string& command) {
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

// The memory backend's screens of the session, the glyphs in Unicode.
std::vector<TShownScreen> ExpectedScreens(const TCase& c, const std::string& dir) {
    TCurrentDir in(dir);
    core::TCatalogue catalogue = core::LoadCatalogue(".");
    TUiHarness h({Width, Height});
    h.Backend.BrightBackgrounds = c.Colors >= 16;
    h.MakeProgram<reader::TReaderApp>(catalogue);
    h.StartProgram();
    std::vector<TShownScreen> screens;
    for (const TStep& step : Steps) {
        h.Typed(step.Keys);
        h.RunUntilIdle();
        TShownScreen screen;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const TCell cell = h.CellAt(x, y);
                screen.push_back(
                    WantedCell(charset::PcGlyph(cell.Ch), cell.Attr, c.Colors, c.Mode));
            }
        screens.push_back(std::move(screen));
    }
    h.Abandon();
    return screens;
}

// A tmux pane's cells from capture-pane -e: the text with its SGR sequences, the state
// going on from line to line.
TShownScreen ParseCapture(const std::string& text) {
    TShownScreen screen(static_cast<size_t>(Width * Height));
    TShownCell style;
    int x = 0, y = 0;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            x = 0;
            ++y;
            ++i;
            continue;
        }
        if (byte == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            const size_t end = text.find_first_of("ABCDEFGHJKSTfhlmnr", i + 2);
            if (end == std::string::npos) break;
            if (text[end] == 'm') {
                std::vector<int> p;
                std::string number;
                for (size_t k = i + 2; k <= end; ++k) {
                    const char ch = text[k];
                    if (ch >= '0' && ch <= '9') {
                        number += ch;
                    } else {
                        p.push_back(number.empty() ? 0 : std::stoi(number));
                        number.clear();
                    }
                }
                for (size_t k = 0; k < p.size(); ++k) {
                    const int v = p[k];
                    auto colour = [&](TShownColour& target) {
                        if (k + 2 < p.size() && p[k + 1] == 5) {
                            target = {TShownColour::Indexed, p[k + 2], {}};
                            k += 2;
                        } else if (k + 4 < p.size() && p[k + 1] == 2) {
                            target = {TShownColour::Direct,
                                      0,
                                      {static_cast<uint8_t>(p[k + 2]),
                                       static_cast<uint8_t>(p[k + 3]),
                                       static_cast<uint8_t>(p[k + 4])}};
                            k += 4;
                        }
                    };
                    if (v == 0) {
                        style = TShownCell{};
                    } else if (v == 1) {
                        style.Bold = true;
                    } else if (v == 7) {
                        style.Reverse = true;
                    } else if (v == 22) {
                        style.Bold = false;
                    } else if (v == 27) {
                        style.Reverse = false;
                    } else if (v >= 30 && v <= 37) {
                        style.Fg = {TShownColour::Indexed, v - 30, {}};
                    } else if (v == 38) {
                        colour(style.Fg);
                    } else if (v == 39) {
                        style.Fg = {};
                    } else if (v >= 40 && v <= 47) {
                        style.Bg = {TShownColour::Indexed, v - 40, {}};
                    } else if (v == 48) {
                        colour(style.Bg);
                    } else if (v == 49) {
                        style.Bg = {};
                    } else if (v >= 90 && v <= 97) {
                        style.Fg = {TShownColour::Indexed, v - 90 + 8, {}};
                    } else if (v >= 100 && v <= 107) {
                        style.Bg = {TShownColour::Indexed, v - 100 + 8, {}};
                    }
                }
            }
            i = end + 1;
            continue;
        }
        // One UTF-8 character.
        char32_t ch = byte;
        int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        if (more > 0) ch = byte & (0x3F >> more);
        ++i;
        for (; more > 0 && i < text.size(); --more, ++i)
            ch = (ch << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        if (x < Width && y < Height) {
            TShownCell& cell = screen[static_cast<size_t>(y * Width + x)];
            cell = style;
            cell.Ch = ch;
        }
        ++x;
    }
    return screen;
}

// The first few cells that differ, as a failure message; empty when none does.
std::string Differences(const TShownScreen& got, const TShownScreen& want) {
    std::string text;
    int reported = 0;
    for (size_t i = 0; i < want.size() && reported < 6; ++i) {
        const std::string m = i < got.size() ? CellMismatch(got[i], want[i]) : "missing";
        if (m.empty()) continue;
        text += "  cell " + std::to_string(i % Width) + "," + std::to_string(i / Width) + ": " + m +
                "\n";
        ++reported;
    }
    return text;
}

// One reader in its own tmux server (a private socket, no user configuration), directly or
// in GNU screen; in tmux itself its bytes are kept for the emulators.
class TSession {
  public:
    TSession(const TCase& c, const std::string& magview, const std::string& dir,
             const std::string& work, int number)
        : Case(c), Socket("magview-mux-" + std::to_string(getpid()) + "-" + std::to_string(number)),
          Bytes(work + "/bytes" + std::to_string(number)),
          Go(work + "/go" + std::to_string(number)) {
        // Inside screen the reader has the STY that screen sets in its windows.
        std::string reader = "cd " + Quoted(dir) + " && exec env -u COLORTERM" +
                             (c.InScreen ? "" : " -u STY") + " TERM=" + c.Term +
                             " LC_ALL=C.UTF-8 ESCDELAY=25 " + Quoted(magview);
        std::string command;
        if (c.InScreen) {
            // screen with no configuration but ours, drawing on the tmux pane as xterm-256color
            // (which erases in the colour set, as tmux does).
            const std::string rc = work + "/screenrc";
            // autodetach off: the session ends with its tmux pane, the reader with it.
            std::ofstream(rc) << "startup_message off\ndefutf8 on\nvbell off\nautodetach off\n";
            command = "env -u STY TERM=xterm-256color SYSSCREENRC=/dev/null HOME=" + Quoted(work) +
                      " SCREENDIR=" + Quoted(work + "/screens") + " screen -c " + Quoted(rc) +
                      " -T " + c.Term + " sh -c " + Quoted(reader);
        } else {
            command = reader;
        }
        // The reader waits for the pipe of its bytes to be in place.
        command = "while [ ! -e " + Quoted(Go) + " ]; do sleep 0.02; done; " + command;
        Tmux("new-session -d -x " + std::to_string(Width) + " -y " + std::to_string(Height) +
             " -s s " + Quoted(command));
        if (!c.InScreen) Tmux("pipe-pane -o -t s " + Quoted("cat > " + Quoted(Bytes)));
        std::ofstream(Go) << "";
    }
    ~TSession() { Tmux("kill-server"); }
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    void Send(const std::string& keys) {
        if (keys.empty()) return;
        std::string hex;
        char byte[4];
        for (char ch : keys) {
            std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(ch));
            hex += byte;
        }
        Tmux("send-keys -t s -H " + hex);
    }
    TShownScreen Capture() { return ParseCapture(Tmux("capture-pane -p -e -N -t s")); }
    // How many bytes the reader has written so far (in tmux itself).
    size_t Written() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(Bytes, error);
        return error ? 0 : static_cast<size_t>(size);
    }
    std::string WrittenBytes() const { return ReadFileBytes(Bytes); }

    const TCase& Case;
    std::vector<size_t> Offsets; // the bytes written at each step

  private:
    std::string Tmux(const std::string& arguments) {
        return Output("tmux -L " + Socket + " -f /dev/null " + arguments + " 2>/dev/null");
    }
    std::string Socket, Bytes, Go;
};

// libvterm's screen after bytes, as the tests compare cells.
TShownScreen VtermScreen(VTermScreen* screen) {
    TShownScreen shown;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            VTermScreenCell got{};
            vterm_screen_get_cell(screen, VTermPos{y, x}, &got);
            TShownCell cell;
            cell.Ch = got.chars[0] == 0 ? U' ' : static_cast<char32_t>(got.chars[0]);
            auto colour = [](const VTermColor& c, bool isDefault) -> TShownColour {
                if (isDefault) return {};
                if (VTERM_COLOR_IS_INDEXED(&c)) return {TShownColour::Indexed, c.indexed.idx, {}};
                return {TShownColour::Direct, 0, {c.rgb.red, c.rgb.green, c.rgb.blue}};
            };
            cell.Fg = colour(got.fg, VTERM_COLOR_IS_DEFAULT_FG(&got.fg));
            cell.Bg = colour(got.bg, VTERM_COLOR_IS_DEFAULT_BG(&got.bg));
            cell.Bold = got.attrs.bold != 0;
            cell.Reverse = got.attrs.reverse != 0;
            shown.push_back(cell);
        }
    return shown;
}

std::string CaseName(const TCase& c) {
    return std::string(c.InScreen ? "GNU screen" : "tmux") + ", TERM=" + c.Term;
}

TEST(Multiplexers, EveryCellIsTheMemoryBackendsInTmuxScreenAndBothEmulators) {
    for (const char* program : {"tmux", "screen"})
        ASSERT_EQ(Output(std::string("command -v ") + program + " >/dev/null && echo yes"), "yes\n")
            << program << " is not installed: `make deps` installs it";
    TTempDir work;
    std::filesystem::create_directory(work.Path / "screens");
    ::chmod((work.Path / "screens").c_str(), 0700);
    const std::string dir = work.File("magazine");
    std::filesystem::copy(DEMO_MAGAZINE_DIR, dir, std::filesystem::copy_options::recursive);

    std::vector<std::unique_ptr<TSession>> sessions;
    std::vector<std::vector<TShownScreen>> expected;
    for (const TCase& c : Cases) {
        expected.push_back(ExpectedScreens(c, dir));
        sessions.push_back(std::make_unique<TSession>(c, MAGVIEW_PATH, dir, work.Path.string(),
                                                      static_cast<int>(sessions.size())));
    }
    // All sessions step together; each step waits until every screen is what it must be.
    for (size_t s = 0; s < std::size(Steps); ++s) {
        SCOPED_TRACE(Steps[s].Name);
        for (auto& session : sessions)
            session->Send(Steps[s].Keys);
        for (size_t i = 0; i < sessions.size(); ++i) {
            TSession& session = *sessions[i];
            const TShownScreen& want = expected[i][s];
            // Generous: under a loaded machine (the whole suite at once) a screen can lag seconds.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            std::string differences;
            for (;;) {
                differences = Differences(session.Capture(), want);
                if (differences.empty() || std::chrono::steady_clock::now() > deadline) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            EXPECT_EQ(differences, "") << CaseName(session.Case) << " at " << Steps[s].Name;
            session.Offsets.push_back(session.Written());
        }
        if (testing::Test::HasFailure()) return;
    }

    // The bytes the reader wrote in tmux, played through the two emulators.
    for (size_t i = 0; i < sessions.size(); ++i) {
        TSession& session = *sessions[i];
        if (session.Case.InScreen) continue;
        const std::string bytes = session.WrittenBytes();
        const std::vector<TShownScreen> xterm = XtermScreens(bytes, Width, Height, session.Offsets);
        ASSERT_EQ(xterm.size(), std::size(Steps));
        VTerm* vt = vterm_new(Height, Width);
        vterm_set_utf8(vt, 1);
        VTermScreen* screen = vterm_obtain_screen(vt);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
        size_t from = 0;
        for (size_t s = 0; s < std::size(Steps); ++s) {
            const size_t to = std::min(session.Offsets[s], bytes.size());
            vterm_input_write(vt, bytes.data() + from, to - from);
            from = to;
            EXPECT_EQ(Differences(VtermScreen(screen), expected[i][s]), "")
                << "libvterm, " << CaseName(session.Case) << " at " << Steps[s].Name;
            EXPECT_EQ(Differences(xterm[s], expected[i][s]), "")
                << "@xterm/headless, " << CaseName(session.Case) << " at " << Steps[s].Name;
        }
        vterm_free(vt);
    }
}

} // namespace
