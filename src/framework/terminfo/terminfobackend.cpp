#include "framework/terminfo/terminfobackend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "charset/utf8.h"
#include "framework/terminal/pcattr.h"
#include "framework/terminal/pcglyphs.h"
#include "framework/terminfo/terminalguard.h"

namespace fw {
using charset::AppendUtf8;
using charset::PcGlyph;

namespace {

// Button presses and releases, motion while a button is held, in the SGR form.
constexpr const char* MouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* MouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Alt sends ESC before the key (rather than setting the eighth bit), kept as it was at exit.
constexpr const char* MetaOn = "\x1b[?1036s\x1b[?1036h";
constexpr const char* MetaOff = "\x1b[?1036r";

// tputs hands its bytes to a plain function with no context of ours: this is where that
// function finds the string of the one Expanded call running on its thread.
thread_local std::string* Collected = nullptr;
int CollectByte(int c) {
    Collected->push_back(static_cast<char>(c));
    return c;
}

// A string capability of the terminal set up last, as the bytes to write (padding expanded);
// empty when it has none.
std::string Expanded(const char* value) {
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    std::string bytes;
    Collected = &bytes;
    tputs(value, 1, CollectByte);
    Collected = nullptr;
    return bytes;
}

std::string Capability(const char* name) {
    return Expanded(tigetstr(const_cast<char*>(name)));
}

// The decimal digits of value, written from `at` on; returns the end.
char* PutNumber(char* at, unsigned value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

// ESC [ a+1 ; b+1 final, as the ANSI cursor position and scroll region take their numbers.
// Formatted in place: every cursor move of a frame comes here.
std::string AnsiPair(int a, int b, char final) {
    char text[2 + 10 + 1 + 10 + 1] = {'\x1b', '['};
    char* at = PutNumber(text + 2, static_cast<unsigned>(a + 1));
    *at++ = ';';
    at = PutNumber(at, static_cast<unsigned>(b + 1));
    *at++ = final;
    return std::string(text, at);
}

// A colour of setaf or setab (background): the ANSI forms of the common terminal types written
// directly, any other through the capability. Expanding all 32 colours through it costs more
// than the rest of making the frame writer.
std::string ColourText(const std::string& capability, bool background, int colour) {
    constexpr std::string_view Ansi16[] = {
        "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
        "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"};
    constexpr std::string_view Ansi8[] = {"\x1b[3%p1%dm", "\x1b[4%p1%dm"};
    const size_t which = background ? 1 : 0;
    const char digit = static_cast<char>('0' + colour % 8);
    if (capability == Ansi16[which] && colour >= 0 && colour < 16) {
        if (colour < 8) return {'\x1b', '[', background ? '4' : '3', digit, 'm'};
        return std::string(background ? "\x1b[10" : "\x1b[9") + digit + 'm';
    }
    if (capability == Ansi8[which] && colour >= 0 && colour < 8)
        return {'\x1b', '[', background ? '4' : '3', digit, 'm'};
    return Expanded(tiparm(capability.c_str(), colour));
}

// The SGR sequence of a colour in 24 bits: ESC [ 38 ; 2 ; r ; g ; b m (48 the background).
std::string DirectColourText(bool background, TRgb rgb) {
    return std::string(background ? "\x1b[48;2;" : "\x1b[38;2;") + std::to_string(rgb.R) + ";" +
           std::to_string(rgb.G) + ";" + std::to_string(rgb.B) + "m";
}

// The window operation asking the terminal for height rows of width cells (ESC [ 8 ; h ; w t).
std::string SizeRequest(TPoint size) {
    return "\x1b[8;" + std::to_string(size.Y) + ";" + std::to_string(size.X) + "t";
}

// A terminal type as it may be shown in a message: printable, not overlong.
std::string ShownName(const char* term) {
    std::string name;
    for (const char* c = term; *c != '\0' && name.size() < 64; ++c)
        name += *c > ' ' && *c < 0x7F ? *c : '?';
    return name;
}

// Refuses, before anything is written, a terminal the reader cannot run on. A terminal it
// can run on stays set up: its capabilities are read this once.
void SetUpTerminalType(const char* term, int fd) {
    if (term == nullptr || *term == '\0') throw std::runtime_error("TERM is not set");
    int status = 0;
    if (setupterm(term, fd, &status) != OK)
        throw std::runtime_error("unknown terminal type '" + ShownName(term) + "'");
    if (Capability("cup").empty()) {
        del_curterm(cur_term);
        throw std::runtime_error("the terminal type '" + ShownName(term) +
                                 "' cannot position the cursor");
    }
}

TPoint WindowSizeOf(int fd) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {};
    return {ws.ws_col, ws.ws_row};
}

int PositiveNumber(const char* text) {
    if (text == nullptr) return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value < 10000 ? static_cast<int>(value) : 0;
}

int TerminfoNumber(const char* name) {
    return std::max(tigetnum(const_cast<char*>(name)), 0);
}

// The size at start: LINES and COLUMNS where the environment sets them, else the terminal's
// window, else what its type says.
TPoint StartSizeOf(int fd) {
    TPoint size = WindowSizeOf(fd);
    if (size.X <= 0) size = {TerminfoNumber("cols"), TerminfoNumber("lines")};
    if (const int x = PositiveNumber(std::getenv("COLUMNS"))) size.X = x;
    if (const int y = PositiveNumber(std::getenv("LINES"))) size.Y = y;
    if (size.X <= 0) size.X = 80;
    if (size.Y <= 0) size.Y = 24;
    return size;
}

// Whether characters go to the terminal as UTF-8: the locale the environment chooses for them.
// A name that says UTF-8 is taken at its word, which spares loading the locale's tables (a
// good part of start-up); any other is loaded and asked.
bool LocaleIsUtf8() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name == nullptr || *name == '\0') continue;
        if (NamesUtf8Codeset(name)) return true;
        break;
    }
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Whether the program runs in a window of GNU screen, which sets STY there.
bool InsideScreen() {
    const char* sty = std::getenv("STY");
    return sty != nullptr && *sty != '\0';
}

// How a terminal with `colours` colours (terminfo's count) is best sent the sixteen. 24 bits
// where COLORTERM says the terminal takes them, or where its type is a direct-colour one;
// never inside GNU screen, which drops them (and keeps the COLORTERM of the terminal it runs
// in).
TColourMode ColourModeOf(int colours, bool terminalColours) {
    if (terminalColours || colours < 256) return TColourMode::Own;
    const char* colorterm = std::getenv("COLORTERM");
    const bool direct = colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 ||
                                                 std::strcmp(colorterm, "24bit") == 0);
    if ((direct || colours >= 0x1000000) && !InsideScreen()) return TColourMode::Direct;
    return colours >= 0x1000000 ? TColourMode::Own : TColourMode::Table256;
}

// Raw input, no echo, no translation of CR and NL, no flush on an interrupt key.
termios ProgramModesFrom(termios modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    modes.c_lflag |= NOFLSH;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

} // namespace

bool NamesUtf8Codeset(const char* locale) {
    const char* at = std::strchr(locale, '.');
    if (at == nullptr) return false;
    std::string codeset;
    for (++at; *at != '\0' && *at != '@' && codeset.size() < 8; ++at) {
        const char c = *at;
        if (c >= 'A' && c <= 'Z')
            codeset += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            codeset += c;
        else if (c != '-' && c != '_')
            return false;
    }
    return codeset == "utf8" && (*at == '\0' || *at == '@');
}

std::unique_ptr<TFrameWriter> TTerminfoBackend::MakeFrameWriter() const {
    TTermCaps caps;
    caps.Reset = Capability("sgr0") + Capability("op");
    caps.Bold = Capability("bold");
    caps.Reverse = Capability("rev");
    caps.Dim = Capability("dim");
    caps.HideCursor = Capability("civis");
    caps.ShowCursor = Capability("cnorm");
    caps.EnterLineDrawing = Capability("smacs");
    caps.LeaveLineDrawing = Capability("rmacs");
    const std::string setaf = Capability("setaf");
    const std::string setab = Capability("setab");
    for (int c = 0; c < Colors; ++c) {
        const size_t at = static_cast<size_t>(c);
        const TRgb rgb = PcPaletteRgb(c);
        switch (Palette) {
        case TColourMode::Own:
            caps.Foreground[at] = ColourText(setaf, false, c);
            caps.Background[at] = ColourText(setab, true, c);
            break;
        case TColourMode::Table256:
            caps.Foreground[at] = ColourText(setaf, false, Nearest256(rgb));
            caps.Background[at] = ColourText(setab, true, Nearest256(rgb));
            break;
        case TColourMode::Direct:
            caps.Foreground[at] = DirectColourText(false, rgb);
            caps.Background[at] = DirectColourText(true, rgb);
            break;
        }
    }
    const std::string cup = Capability("cup");
    // The common ANSI forms are written directly: expanding a parameterised capability costs
    // more than the rest of a small frame.
    if (cup == "\x1b[%i%p1%d;%p2%dH")
        caps.Move = [](int row, int column) { return AnsiPair(row, column, 'H'); };
    else
        caps.Move = [cup](int row, int column) {
            return Expanded(tiparm(cup.c_str(), row, column));
        };
    const std::string csr = Capability("csr");
    caps.LineUp = Capability("ind");
    caps.LineDown = Capability("ri");
    if (!csr.empty() && !caps.LineUp.empty())
        caps.Region = [csr](int top, int bottom) {
            return Expanded(tiparm(csr.c_str(), top, bottom));
        };
    // Repeating the last character: the ANSI form directly, another through the capability
    // when it starts by writing the character it repeats. GNU screen (STY set in its windows)
    // repeats nothing, whatever TERM it is told to announce.
    const std::string rep = InsideScreen() ? std::string() : Capability("rep");
    if (rep == "%p1%c\x1b[%p2%{1}%-%db")
        caps.Repeat = [](int times) {
            char bytes[16] = "\x1b[";
            char* end = PutNumber(bytes + 2, static_cast<unsigned>(times));
            *end++ = 'b';
            return std::string(bytes, end);
        };
    else if (!rep.empty())
        caps.Repeat = [rep](int times) {
            std::string bytes = Expanded(tiparm(rep.c_str(), 'X', times + 1));
            return bytes.size() > 1 && bytes[0] == 'X' && bytes.find('X', 1) == std::string::npos
                       ? bytes.substr(1)
                       : std::string();
        };
    caps.SkipLastCell =
        tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;

    // The palette's colours on every terminal that has colours, white on black included: the
    // terminal's own may be dark on light. Without colours MapPcAttr leaves them its own.
    std::array<TTermStyle, 256> styles;
    for (size_t a = 0; a < styles.size(); ++a)
        styles[a] = MapPcAttr(static_cast<uint8_t>(a), Colors);
    TGlyphs glyphs;
    const TLineDrawingSet lineDrawing(Capability("acsc"));
    for (size_t ch = 0; ch < glyphs.Text.size(); ++ch) {
        const auto byte = static_cast<uint8_t>(ch);
        if (Unicode) {
            AppendUtf8(glyphs.Text[ch], PcGlyph(byte));
            continue;
        }
        const TNarrowGlyph narrow = PcNarrowGlyph(byte, lineDrawing);
        const char c = narrow.LineDrawing ? lineDrawing.Own(narrow.Ch) : narrow.Ch;
        // Never a control byte to the terminal.
        glyphs.Text[ch] = std::string(1, c >= 0x20 && c < 0x7F ? c : '?');
        glyphs.LineDrawing[ch] = narrow.LineDrawing;
    }
    return std::make_unique<TFrameWriter>(std::move(caps), styles, std::move(glyphs));
}

void TTerminfoBackend::WriteFrame(const std::string& bytes) {
    if (!TakeOverUnwritten.empty()) {
        TakeOverUnwritten += bytes;
        // From this write on there is a screen of ours for a restore to leave: a signal waits
        // until both the restore knows it and the write is done.
        const TTerminalSignalsHeld held;
        ArmTerminalRestore(Fd, SavedModes, ResetSequence(), TakeBackSequence());
        WriteAll(Fd, TakeOverUnwritten.data(), TakeOverUnwritten.size());
        TakeOverUnwritten.clear();
        return;
    }
    if (!bytes.empty()) WriteAll(Fd, bytes.data(), bytes.size());
}

// Before waiting for input without a frame shown: the mouse reports only once asked for.
void TTerminfoBackend::FlushTakeOver() {
    if (!TakeOverUnwritten.empty()) WriteFrame(std::string());
}

TTerminfoBackend::TTerminfoBackend(const TTerminfoOptions& options) {
    Fd = options.Fd;
    if (Fd < 0) {
        Fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        OwnFd = Fd >= 0;
        if (Fd < 0 && isatty(STDIN_FILENO)) Fd = STDIN_FILENO;
    }
    if (Fd < 0 || tcgetattr(Fd, &SavedModes) != 0) {
        if (OwnFd) ::close(Fd);
        throw std::runtime_error("no terminal to run on");
    }
    const char* term = options.Term != nullptr ? options.Term : std::getenv("TERM");
    try {
        SetUpTerminalType(term, Fd);
    } catch (...) {
        if (OwnFd) ::close(Fd);
        throw;
    }
    Unicode = LocaleIsUtf8();
    Decoder = TInputDecoder(Unicode, EscDelayFrom(std::getenv("ESCDELAY")));

    if (pipe2(WakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        del_curterm(cur_term);
        if (OwnFd) ::close(Fd);
        throw std::runtime_error("cannot set up the resize signal");
    }

    Size = StartSizeOf(Fd);
    // GNU screen, asked for mouse reports, holds a lone Esc until the next key comes: there the
    // Esc key, which closes every dialog and window, wins over the mouse.
    Mouse = !Capability("kmous").empty() && !InsideScreen();
    // A terminal with a meta key can be asked how to send it.
    Meta = tigetflag(const_cast<char*>("km")) > 0;
    Alternate = !Capability("smcup").empty() && !Capability("rmcup").empty();
    ClearText = Capability("clear");
    const bool canColour = (!Capability("setaf").empty() && !Capability("setab").empty()) ||
                           (!Capability("setf").empty() && !Capability("setb").empty()) ||
                           !Capability("scp").empty();
    const int colours = TerminfoNumber("colors"), pairs = TerminfoNumber("pairs");
    if (canColour && colours > 0 && pairs > 0) {
        Colors = colours >= 16 && pairs >= 256 ? 16 : colours >= 8 ? 8 : 0;
        if (Colors == 16) Palette = ColourModeOf(colours, options.TerminalColours);
    }
    ProgramModes = ProgramModesFrom(SavedModes);
    Writer = MakeFrameWriter();
    BellText = Capability("bel");
    if (BellText.empty()) BellText = Capability("flash");

    InstallTerminalSignals(WakePipe[1]);
    // Until the first frame is written a restore has only the modes to put back.
    ArmTerminalRestore(Fd, SavedModes, {}, TakeBackSequence());
    tcsetattr(Fd, TCSADRAIN, &ProgramModes);
    // No blank screen first: the first frame writes every cell.
    Active = true;
    TakeOverUnwritten = TakeOverText();
}

// The input modes the program asks for, mouse reports and Alt sent as ESC, on or off.
std::string TTerminfoBackend::InputModes(bool on) const {
    std::string text;
    if (Mouse) text += on ? MouseOn : MouseOff;
    if (Meta) text += on ? MetaOn : MetaOff;
    return text;
}

// What takes the screen over (or again after a suspension): the terminal's own screen for
// the program, the whole screen to scroll in, plain attributes, no insert mode, lines that
// wrap, and the modes the program asks for.
std::string TTerminfoBackend::TakeOverText() const {
    std::string text = Capability("smcup");
    const std::string csr = Capability("csr");
    if (!csr.empty()) text += Expanded(tiparm(csr.c_str(), 0, Size.Y - 1));
    text += Capability("sgr0") + Capability("rmir");
    if (tigetflag(const_cast<char*>("am")) > 0) text += Capability("smam");
    // Terminals that shift to their line-drawing set (screen, tmux, linux, vt100) draw
    // letters instead of lines until it is made the set shifted to.
    text += Capability("enacs");
    text += InputModes(true);
    return text;
}

// What puts the terminal back from any state we leave it in, for the restore on a signal.
std::string TTerminfoBackend::ResetSequence() const {
    std::string reset = "\x18"; // cancels a sequence cut short
    reset += InputModes(false) + Capability("sgr0") + Capability("cnorm");
    reset += Alternate ? Capability("rmcup") : ClearText;
    if (Rows.Pending()) reset += SizeRequest(Rows.Before());
    return reset;
}

// What takes the terminal again after a stop, before the screen is drawn anew.
std::string TTerminfoBackend::TakeBackSequence() const {
    std::string retake = Capability("smcup") + Capability("enacs") + InputModes(true);
    if (Rows.Wanted().Y > 0) retake += SizeRequest(Rows.Wanted());
    return retake;
}

// The restore on a signal learns what the terminal is now to be given back.
void TTerminfoBackend::ArmRestore() {
    if (!Active || !TakeOverUnwritten.empty()) return;
    const TTerminalSignalsHeld held;
    ArmTerminalRestore(Fd, SavedModes, ResetSequence(), TakeBackSequence());
}

TTerminfoBackend::~TTerminfoBackend() {
    Suspend();
    RemoveTerminalSignals();
    ::close(WakePipe[0]);
    ::close(WakePipe[1]);
    if (OwnFd) ::close(Fd);
    del_curterm(cur_term);
}

TPoint TTerminfoBackend::GetSize() {
    return Size;
}

void TTerminfoBackend::Present(const TCell* cells, TPoint size, TPoint cursor, bool cursorVisible) {
    if (!Active || cells == nullptr) return;
    // Gone on after a stop while a long operation draws without waiting for input (a search):
    // the terminal shows nothing of ours, so this frame is drawn whole, not as changes.
    if (TakeTerminalContinued()) {
        TakeBackAfterStop();
        TakeResize();
    }
    const TPoint screen = GetSize();
    const TPoint shown{std::min(size.X, screen.X), std::min(size.Y, screen.Y)};
    const bool showCursor =
        cursorVisible && cursor.X >= 0 && cursor.Y >= 0 && cursor.X < shown.X && cursor.Y < shown.Y;
    Bytes.clear();
    Writer->Write(cells, size.X, shown, cursor, showCursor, Bytes);
    WriteFrame(Bytes);
}

void TTerminfoBackend::Beep() {
    WriteRaw(Active && !BellText.empty() ? BellText : std::string("\a"));
}

uint64_t TTerminfoBackend::NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TTerminfoBackend::DrainWake() {
    char sink[64];
    while (::read(WakePipe[0], sink, sizeof sink) > 0) {
    }
}

// Takes the terminal's new size; true when it changed.
bool TTerminfoBackend::TakeResize() {
    const TPoint now = WindowSizeOf(Fd);
    if (now.X <= 0 || now == GetSize()) return false;
    Size = now;
    Writer->Forget();
    return true;
}

bool TTerminfoBackend::WaitInput(TEvent& event, int timeoutMs) {
    FlushTakeOver();
    const uint64_t start = NowMs();
    for (;;) {
        const uint64_t now = NowMs();
        if (Decoder.Next(event, now)) return true;
        if (ResizeEventDue) {
            ResizeEventDue = false;
            event = TEvent{};
            event.What = evScreenResized;
            return true;
        }
        if (timeoutMs >= 0 && now >= start + static_cast<uint64_t>(timeoutMs)) return false;
        int wait =
            timeoutMs < 0 ? -1 : static_cast<int>(start + static_cast<uint64_t>(timeoutMs) - now);
        const int partial = Decoder.WaitMs(now);
        if (partial >= 0 && (wait < 0 || partial < wait)) wait = partial;

        pollfd fds[2] = {{Fd, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, Active ? 2 : 1, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            HangUp();
        }
        if (Active && (fds[1].revents & POLLIN)) {
            DrainWake();
            if (TakeTerminalContinued()) TakeBackAfterStop();
            if (TakeResize()) ResizeEventDue = true;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            uint8_t bytes[512];
            const ssize_t n = ::read(Fd, bytes, sizeof bytes);
            if (n > 0)
                Decoder.Feed(bytes, static_cast<size_t>(n), NowMs());
            else if (n == 0 || (errno != EINTR && errno != EAGAIN))
                HangUp();
        }
    }
}

void TTerminfoBackend::HangUp() {
    // The terminal is gone: nothing more can be read or shown.
    EndProgramBySignal(SIGHUP);
}

bool TTerminfoBackend::RequestRows(int rows) {
    if (!Active) return false;
    const TPoint size = GetSize();
    const TPoint want = Rows.Ask(rows, size);
    if (want.Y <= 0 || size.Y == want.Y) {
        Rows.Took(size);
        ArmRestore();
        return true;
    }
    WriteRaw(SizeRequest(want));
    // Terminals that take the request answer with a resize soon; others stay silent or grant
    // what fits their display.
    const uint64_t deadline = NowMs() + 300;
    while (WindowSizeOf(Fd).Y != want.Y) {
        const uint64_t now = NowMs();
        if (now >= deadline) break;
        pollfd wake = {WakePipe[0], POLLIN, 0};
        ::poll(&wake, 1, static_cast<int>(std::min<uint64_t>(deadline - now, 50)));
        DrainWake();
    }
    TakeResize();
    Rows.Took(GetSize());
    ArmRestore();
    return GetSize().Y == want.Y;
}

// Padding is written as NUL bytes: the text goes by its length, not to its first NUL.
void TTerminfoBackend::WriteRaw(const std::string& text) {
    WriteFrame(text);
}

void TTerminfoBackend::Suspend() {
    if (!Active) return;
    const TTerminalSignalsHeld held;
    Active = false;
    Bytes.clear();
    Writer->Leave(Bytes);
    Bytes += InputModes(false);
    // The keypad as it was and the cursor on the last line, as a shell takes it up.
    Bytes += Capability("rmkx");
    Bytes += Expanded(tiparm(Capability("cup").c_str(), Size.Y - 1, 0));
    // Without a screen of its own to leave, the terminal is handed back blank.
    Bytes += Alternate ? Capability("rmcup") : ClearText;
    // At the size it had before the program asked for other rows.
    if (Rows.Pending()) Bytes += SizeRequest(Rows.Before());
    WriteFrame(Bytes);
    DisarmTerminalRestore();
    tcsetattr(Fd, TCSADRAIN, &SavedModes);
}

void TTerminfoBackend::Resume() {
    if (Active) return;
    const TTerminalSignalsHeld held;
    ArmTerminalRestore(Fd, SavedModes, ResetSequence(), TakeBackSequence());
    Active = true;
    Decoder.Reset();
    DrainWake();
    TakeTerminalContinued();
    const bool resized = TakeResize();
    if (resized) ResizeEventDue = true;
    tcsetattr(Fd, TCSADRAIN, &ProgramModes);
    // The screen as it was, unless a new size calls for a new layout first; the rows asked
    // for are asked for again (their resize comes as any other).
    Writer->Forget();
    Bytes = TakeOverText();
    if (Rows.Wanted().Y > 0) Bytes += SizeRequest(Rows.Wanted());
    if (!resized) Writer->Redraw(Bytes);
    WriteFrame(Bytes);
}

// After a stop: the modes as the program keeps them, and the whole screen drawn again.
void TTerminfoBackend::TakeBackAfterStop() {
    tcsetattr(Fd, TCSANOW, &ProgramModes);
    Writer->Forget();
    ResizeEventDue = true;
}

} // namespace fw
