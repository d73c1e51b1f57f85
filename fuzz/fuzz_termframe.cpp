// Frames the program might draw, written by the real frame writer of four terminal types and
// played through libvterm, an emulator nobody here wrote: after every frame each cell it shows
// is the cell meant, in the colours and attributes meant, and the cursor is where it was asked
// for. In UTF-8 a cell must show its PC glyph; with the line-drawing set, what the emulator
// showed for its byte on a fresh screen the same writer drew whole.
//
// Byte 0 picks the terminal (modulo the number of them, see Terminals): xterm-256color,
// tmux-256color, linux or vt100, drawn in UTF-8 or with its line-drawing set, the 256-colour
// ones sending the PC's palette in the nearest of their table, in 24 bits or as their own
// sixteen. Then steps, an opcode byte (low 3 bits) and its operands:
//   0 cells: count - 1, then x, y, character, attribute for each
//   1 a rectangle of one cell: x, y, width - 1, height - 1, character, attribute
//   2 a band of rows scrolled: top, rows - 1, shift (bits 0-1: 1 to 3; bit 2: up), the first
//     character of the rows that come in, their attribute
//   3 the cursor: x + 2, y + 2, shown (bit 0)
//   4 the frame written and compared
//   5 the terminal resized: width - 1, height - 1 (what it shows is then unknown)
//   6 the frame resized: width - 1, height - 1 (it may be larger than the terminal)
//   7 the terminal given away: suspended and resumed (bit 0) or stopped and gone on; what
//     another program drew meanwhile: a character and an attribute
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <vterm.h>

#include "charset/pcchars.h"
#include "charset/utf8.h"
#include "framework/terminal/pcattr.h"
#include "framework/terminal/termframe.h"
#include "framework/terminfo/terminalguard.h"
#include "framework/terminfo/terminfobackend.h"
#include "fuzzcheck.h"
#include "support/shownstyle.h"

using namespace fw;

namespace {

constexpr int MaxWidth = 132, MaxHeight = 50;
constexpr int MaxFrames = 24; // frames written per input, to keep each run short

// A terminal as the reader may be started on it.
struct TTerminal {
    const char* Term;
    bool Utf8;
    const char* ColorTerm; // COLORTERM; nullptr: not set
    bool TerminalColours;  // --terminal-colors
};
// vt100 last: its padded capabilities are expanded under the terminal set up last.
constexpr TTerminal Terminals[] = {
    {"xterm-256color", true, nullptr, false},
    {"tmux-256color", true, nullptr, false},
    {"linux", true, nullptr, false},
    {"xterm-256color", true, "truecolor", false},
    {"tmux-256color", true, nullptr, true},
    {"xterm-256color", false, nullptr, false},
    {"tmux-256color", false, nullptr, false},
    {"linux", false, nullptr, false},
    {"xterm-256color", false, "truecolor", false},
    {"tmux-256color", false, nullptr, true},
    {"vt100", true, nullptr, false},
    {"vt100", false, nullptr, false},
};

// One terminal as the reader would find it.
struct TVariant {
    TFrameWriter Writer;  // as the backend made it, before its first frame
    std::string TakeOver; // what the backend writes before and with its first frame
    int Colors = 0;
    TColourMode Mode = TColourMode::Own;
    bool Utf8 = false;
    bool HidesCursor = false;
    std::array<uint32_t, 256> Glyph{};  // what the emulator shows for each byte drawn alone
    std::array<TShownCell, 256> Look{}; // how each attribute byte is shown (its Ch unused)
};

std::vector<TVariant>* Variants = nullptr;
// The backend set up last, never freed: every writer's capabilities that are expanded as they
// are used (a cursor move, a scroll region) are expanded under its terminal set-up.
TTerminfoBackend* LastBackend = nullptr;

// The bytes with each repeat (ESC [ n b) written out as the n characters it stands for.
// libvterm 0.1.4 wraps a line early when a repeat ends one cell before its end (x at column
// 75 of 80, ESC [ 4 b, then Y: Y lands on the next line), where xterm and the standard put Y
// in the last column; written out, the rest of the check stands.
std::string WithRepeatsWrittenOut(const std::string& bytes) {
    std::string out;
    std::string last; // the last character printed, as its bytes
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t end = i + 2;
            while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) < 0x40 ||
                                          static_cast<unsigned char>(bytes[end]) > 0x7E))
                ++end;
            if (end < bytes.size() && bytes[end] == 'b') {
                const int times = std::max(std::atoi(bytes.substr(i + 2, end - i - 2).c_str()), 1);
                for (int n = 0; n < times; ++n)
                    out += last;
            } else {
                out.append(bytes, i, end + 1 - i);
            }
            i = end + 1;
        } else if (c == 0x1B) {
            // ESC and one byte, or a character set chosen (ESC ( 0).
            const size_t length =
                i + 1 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')') ? 3 : 2;
            out.append(bytes, i, length);
            i += length;
        } else if (c < 0x20 || c == 0x7F) {
            out += bytes[i++];
        } else {
            size_t end = i + 1;
            while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
                ++end;
            last.assign(bytes, i, end - i);
            out.append(last);
            i = end;
        }
    }
    return out;
}

// libvterm on a screen of its own, the cursor's visibility followed.
class TEmulator {
  public:
    TEmulator(TPoint size) : Vt(vterm_new(size.Y, size.X)) {
        vterm_set_utf8(Vt, 1);
        Screen = vterm_obtain_screen(Vt);
        Callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            if (prop == VTERM_PROP_CURSORVISIBLE)
                static_cast<TEmulator*>(user)->CursorShown = value->boolean != 0;
            return 1;
        };
        vterm_screen_set_callbacks(Screen, &Callbacks, this);
        vterm_screen_enable_altscreen(Screen, 1);
        vterm_screen_reset(Screen, 1);
    }
    ~TEmulator() { vterm_free(Vt); }
    TEmulator(const TEmulator&) = delete;
    TEmulator& operator=(const TEmulator&) = delete;

    void SetUtf8(bool utf8) { vterm_set_utf8(Vt, utf8 ? 1 : 0); }
    void Play(const std::string& bytes) {
        const std::string played = WithRepeatsWrittenOut(bytes);
        vterm_input_write(Vt, played.data(), played.size());
    }
    void Resize(TPoint size) { vterm_set_size(Vt, size.Y, size.X); }
    VTermScreenCell Cell(int x, int y) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(Screen, VTermPos{y, x}, &cell);
        return cell;
    }
    uint32_t Char(int x, int y) const {
        const uint32_t ch = Cell(x, y).chars[0];
        return ch == 0 ? U' ' : ch;
    }
    TPoint Cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(Vt), &pos);
        return {pos.col, pos.row};
    }
    bool CursorShown = true;

  private:
    VTerm* Vt;
    VTermScreen* Screen = nullptr;
    VTermScreenCallbacks Callbacks{};
};

// The bytes the terminal's side of a pty holds now.
std::string Drain(int master) {
    std::string bytes;
    char buf[4096];
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;)
        bytes.append(buf, static_cast<size_t>(n));
    return bytes;
}

// The reader's backend set up for the terminal type on a pty of its own: its writer as made,
// and what it writes before its first frame.
TVariant MakeVariant(const TTerminal& terminal, bool last) {
    const bool utf8 = terminal.Utf8;
    setenv("LC_ALL", utf8 ? "C.UTF-8" : "C", 1);
    unsetenv("STY");
    if (terminal.ColorTerm != nullptr)
        setenv("COLORTERM", terminal.ColorTerm, 1);
    else
        unsetenv("COLORTERM");
    int master = -1, slave = -1;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) std::abort();
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    TTerminfoOptions options;
    options.Fd = slave;
    options.Term = terminal.Term;
    options.TerminalColours = terminal.TerminalColours;
    auto backend = std::make_unique<TTerminfoBackend>(options);
    TVariant variant{
        backend->FrameWriter(), {}, backend->ColorCount(), backend->ColourMode(), utf8, false, {}};
    Check(backend->DrawsUnicode() == utf8);
    const TCell blank;
    backend->Present(&blank, {1, 1}, {0, 0}, false);
    variant.TakeOver = Drain(master);
    if (last) {
        LastBackend = backend.release();
    } else {
        backend.reset();
        ::close(slave);
        ::close(master);
    }

    for (size_t attr = 0; attr < variant.Look.size(); ++attr)
        variant.Look[attr] =
            WantedCell(U' ', static_cast<uint8_t>(attr), variant.Colors, variant.Mode);

    // Each byte as the emulator shows it when the writer draws a fresh screen of them all.
    TEmulator emulator({16, 16});
    emulator.SetUtf8(utf8);
    emulator.Play(variant.TakeOver);
    variant.HidesCursor = !emulator.CursorShown;
    std::vector<TCell> all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = TCell{static_cast<uint8_t>(i), 0x07};
    TFrameWriter writer = variant.Writer;
    std::string bytes;
    writer.Write(all.data(), 16, {16, 16}, {0, 0}, false, bytes);
    emulator.Play(bytes);
    for (int i = 0; i < 256; ++i) {
        const uint32_t shown = emulator.Char(i % 16, i / 16);
        variant.Glyph[static_cast<size_t>(i)] = shown;
        // In UTF-8 that is the PC glyph itself.
        Check(!utf8 || shown == charset::PcGlyph(static_cast<uint8_t>(i)));
    }
    return variant;
}

// The input's bytes one at a time; 0 once they run out.
class TInput {
  public:
    TInput(const uint8_t* data, size_t size) : Data(data), Size(size) {}
    bool More() const { return At < Size; }
    uint8_t Next() { return At < Size ? Data[At++] : 0; }

  private:
    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
};

bool Inside(TPoint p, TPoint size) {
    return p.X >= 0 && p.Y >= 0 && p.X < size.X && p.Y < size.Y;
}

// The picture the writer was last asked for: what a frame written or drawn again must show.
struct TPicture {
    std::vector<TCell> Cells; // Size.Y rows of Size.X
    TPoint Size;
    TPoint Cursor;
    bool CursorVisible = false;
};

class TRun {
  public:
    explicit TRun(const TVariant& variant)
        : V(variant), Writer(variant.Writer), Emulator(Term),
          Frame(static_cast<size_t>(Term.X * Term.Y)) {
        Emulator.SetUtf8(V.Utf8);
        Emulator.Play(V.TakeOver);
    }

    void Step(TInput& in) {
        switch (in.Next() & 7) {
        case 0: { // scattered cells
            const int count = in.Next() % 32 + 1;
            for (int i = 0; i < count; ++i) {
                const int x = in.Next() % FrameSize.X, y = in.Next() % FrameSize.Y;
                At(x, y) = TCell{in.Next(), in.Next()};
            }
            break;
        }
        case 1: { // a rectangle of one cell, as a window or a box is drawn
            const int x = in.Next() % FrameSize.X, y = in.Next() % FrameSize.Y;
            const int w = in.Next() % (FrameSize.X - x) + 1, h = in.Next() % (FrameSize.Y - y) + 1;
            const TCell cell{in.Next(), in.Next()};
            for (int row = y; row < y + h; ++row)
                for (int column = x; column < x + w; ++column)
                    At(column, row) = cell;
            break;
        }
        case 2: { // rows move up or down within a band, as a scrolled text does
            const int top = in.Next() % FrameSize.Y;
            const int bottom = top + in.Next() % (FrameSize.Y - top);
            const uint8_t how = in.Next(), base = in.Next(), attr = in.Next();
            const int shift = how % 3 + 1;
            const bool up = (how & 4) != 0;
            const std::vector<TCell> old = Frame;
            for (int y = top; y <= bottom; ++y) {
                const int from = up ? y + shift : y - shift;
                for (int x = 0; x < FrameSize.X; ++x)
                    At(x, y) = from >= top && from <= bottom
                                   ? old[static_cast<size_t>(from * FrameSize.X + x)]
                                   : TCell{static_cast<uint8_t>(base + (x + y) % 26), attr};
            }
            break;
        }
        case 3: // the cursor, on the screen or off it
            Cursor = {in.Next() % (MaxWidth + 4) - 2, in.Next() % (MaxHeight + 4) - 2};
            CursorVisible = (in.Next() & 1) != 0;
            break;
        case 4:
            Present();
            break;
        case 5: { // the terminal resized: what it shows is unknown
            Term = {in.Next() % MaxWidth + 1, in.Next() % MaxHeight + 1};
            Emulator.Resize(Term);
            Writer.Forget();
            Last.reset();
            break;
        }
        case 6: { // the program's frame resized, larger or smaller than the terminal
            const TPoint size{in.Next() % MaxWidth + 1, in.Next() % MaxHeight + 1};
            std::vector<TCell> frame(static_cast<size_t>(size.X * size.Y));
            for (int y = 0; y < std::min(size.Y, FrameSize.Y); ++y)
                for (int x = 0; x < std::min(size.X, FrameSize.X); ++x)
                    frame[static_cast<size_t>(y * size.X + x)] = At(x, y);
            Frame = std::move(frame);
            FrameSize = size;
            break;
        }
        default:
            GiveAway(in);
            break;
        }
    }

    int Frames = 0;

  private:
    TCell& At(int x, int y) { return Frame[static_cast<size_t>(y * FrameSize.X + x)]; }

    // What the backend's Present does: the frame as far as the terminal shows it.
    void Present() {
        const TPoint shown{std::min(FrameSize.X, Term.X), std::min(FrameSize.Y, Term.Y)};
        TPicture picture{{}, shown, Cursor, CursorVisible && Inside(Cursor, shown)};
        for (int y = 0; y < shown.Y; ++y)
            for (int x = 0; x < shown.X; ++x)
                picture.Cells.push_back(At(x, y));
        std::string bytes;
        Writer.Write(Frame.data(), FrameSize.X, shown, Cursor, picture.CursorVisible, bytes);
        Play(bytes);
        ExpectShows(picture);
        Last = std::move(picture);
        ++Frames;
    }

    // Another program draws while the reader is stopped or suspended: with the writer's own
    // sequences (those the terminal is handed back with), over what the reader showed.
    // A few rows do: what matters is the state it leaves (attributes, line set, cursor).
    void Scribble(TInput& in) {
        TFrameWriter other = V.Writer;
        const uint8_t ch = in.Next(), attr = in.Next();
        const TPoint size{Term.X, std::min(Term.Y, ch % 3 + 1)};
        std::vector<TCell> cells(static_cast<size_t>(size.X * size.Y));
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = TCell{static_cast<uint8_t>(ch + i % 7), static_cast<uint8_t>(attr + i % 3)};
        std::string bytes;
        other.Write(cells.data(), size.X, size, {size.X - 1, 0}, (attr & 1) != 0, bytes);
        Emulator.Play(bytes);
    }

    void GiveAway(TInput& in) {
        const bool suspended = (in.Next() & 1) != 0;
        if (!suspended) {
            // Stopped and gone on: the next frame is drawn whole (TakeBackAfterStop).
            Scribble(in);
            Writer.Forget();
            return;
        }
        // Suspended and resumed: the terminal left in its own colours with the cursor shown,
        // then taken over again and the last frame drawn anew (Suspend, Resume).
        std::string bytes;
        Writer.Leave(bytes);
        Play(bytes);
        Check(Emulator.CursorShown);
        Scribble(in);
        Emulator.Play(V.TakeOver);
        if (!Last) return;
        bytes.clear();
        Writer.Redraw(bytes);
        Play(bytes);
        ExpectShows(*Last);
    }

    // Nothing reaches the terminal that is not text of its encoding or a sequence: in UTF-8
    // well-formed characters and no C1 control, otherwise seven bits.
    void Play(const std::string& bytes) {
        if (V.Utf8) {
            size_t pos = 0;
            while (pos < bytes.size()) {
                const std::optional<char32_t> cp = charset::DecodeUtf8(bytes, pos);
                Check(cp.has_value() && (*cp < 0x80 || *cp > 0x9F));
            }
        } else {
            for (char c : bytes)
                Check(static_cast<unsigned char>(c) < 0x80);
        }
        Emulator.Play(bytes);
    }

    void ExpectShows(const TPicture& picture) {
        for (int y = 0; y < picture.Size.Y; ++y)
            for (int x = 0; x < picture.Size.X; ++x)
                ExpectCell(Emulator.Cell(x, y),
                           picture.Cells[static_cast<size_t>(y * picture.Size.X + x)]);
        const TPoint cursor = Emulator.Cursor();
        if (picture.CursorVisible) {
            Check(Emulator.CursorShown && cursor == picture.Cursor);
        } else if (V.HidesCursor) {
            Check(!Emulator.CursorShown);
        } else {
            // A cursor that cannot be hidden is parked at the place asked for, or else at
            // the bottom-right cell.
            const TPoint park = Inside(picture.Cursor, picture.Size)
                                    ? picture.Cursor
                                    : TPoint{picture.Size.X - 1, picture.Size.Y - 1};
            Check(cursor == park);
        }
    }

    static TShownColour ShownBy(const VTermColor& c, bool isDefault) {
        if (isDefault) return {};
        if (VTERM_COLOR_IS_INDEXED(&c)) return {TShownColour::Indexed, c.indexed.idx, {}};
        return {TShownColour::Direct, 0, {c.rgb.red, c.rgb.green, c.rgb.blue}};
    }

    void ExpectCell(const VTermScreenCell& got, TCell cell) {
        const TShownCell& want = V.Look[cell.Attr];
        Check((got.chars[0] == 0 ? U' ' : got.chars[0]) == V.Glyph[cell.Ch]);
        Check(ShownBy(got.fg, VTERM_COLOR_IS_DEFAULT_FG(&got.fg)) == want.Fg);
        Check(ShownBy(got.bg, VTERM_COLOR_IS_DEFAULT_BG(&got.bg)) == want.Bg);
        Check((got.attrs.bold != 0) == want.Bold && (got.attrs.reverse != 0) == want.Reverse);
    }

    const TVariant& V;
    TFrameWriter Writer;
    TPoint Term{80, 25};
    TEmulator Emulator;
    TPoint FrameSize{80, 25};
    std::vector<TCell> Frame;
    TPoint Cursor{0, 0};
    bool CursorVisible = false;
    std::optional<TPicture> Last; // the last frame written, while the terminal keeps its size
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Variants = new std::vector<TVariant>;
    for (const TTerminal& terminal : Terminals)
        Variants->push_back(MakeVariant(terminal, &terminal == std::end(Terminals) - 1));
    // The last backend stays, but the fuzzer's own signal handling and exit are left alone.
    DisarmTerminalRestore();
    RemoveTerminalSignals();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    TInput in(data, size);
    const uint8_t pick = in.Next();
    TRun run((*Variants)[pick % Variants->size()]);
    while (in.More() && run.Frames < MaxFrames)
        run.Step(in);
    return 0;
}
