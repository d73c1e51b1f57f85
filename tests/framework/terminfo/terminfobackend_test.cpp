/*
 * Checks a terminal backend through pseudo-terminals: the bytes it writes, the events it returns
 * and the terminal modes it leaves behind. Tests of signals, exits and job control run the backend
 * in a child process, where it may be killed or stopped; the parent plays the terminal on the
 * master side. Such a child shows a frame of known glyphs, and the parent commonly waits for the
 * first of them before it types, resizes or signals. What the child reports is kept apart from
 * what it draws, so the two are compared separately. Tests of exact output use a fixture that
 * builds the backend in this process, presents frames and drains the master after each one.
 */
#include "framework/terminfo/terminfobackend.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/keys.h"
#include "support/ptychild.h"

using namespace fw;

namespace {

// DEC private modes, where a final h sets the mode and l resets it: 1049 is the alternate screen,
// 1000 the reports of mouse buttons.
const std::string EnterAlternate = "\x1b[?1049h";
const std::string LeaveAlternate = "\x1b[?1049l";
const std::string MouseOn = "\x1b[?1000h";
const std::string MouseOff = "\x1b[?1000l";

// An 80 x 25 frame of blanks with the given text at (x, y).
std::vector<TCell> Frame(const std::vector<uint8_t>& text = {}, int x = 0, int y = 0,
                         uint8_t attr = 0x1F) {
    // Cells lie row by row, so text at (10, 5) starts at index 5 * 80 + 10 = 410. Text longer than
    // its row runs on into the next one and has to end before cell 2000.
    std::vector<TCell> cells(80 * 25, TCell{' ', 0x07});
    for (size_t i = 0; i < text.size(); ++i)
        cells[static_cast<size_t>(y * 80 + x) + i] = TCell{text[i], attr};
    return cells;
}

// Everything the master side can read now, waiting quietMs for the writer to settle.
std::string Drain(int master, int quietMs = 60) {
    // The quiet time starts anew after each read, so the call returns quietMs after the last byte
    // and not quietMs after its start.
    std::string out;
    char buf[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, quietMs) <= 0) break;
        const ssize_t n = read(master, buf, sizeof buf);
        // On Linux the master reads an error once the slave side is closed everywhere; that ends
        // the output just as silence does.
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// Gives events a fixed text that tests can compare as a whole. A key press is matched by equality,
// while evMouse is a mask that takes in several kinds of mouse event; what is left, such as a
// resize, shows its bare number.
std::string Describe(const TEvent& ev) {
    char text[64];
    if (ev.What == evKeyDown)
        std::snprintf(text, sizeof text, "key %04X", ev.KeyDown.KeyCode);
    else if (ev.What & evMouse)
        std::snprintf(text, sizeof text, "mouse %04X %d,%d %u", ev.What, ev.Mouse.Where.X,
                      ev.Mouse.Where.Y, ev.Mouse.Buttons);
    else
        std::snprintf(text, sizeof text, "event %04X", ev.What);
    return text;
}

// ≡ ╔ ░ é ☺ and a plain letter, as the frame every child shows first.
const std::vector<uint8_t> GlyphText = {0xF0, 0xC9, 0xB0, 0x82, 0x01, 'Q'};
// What the first five codes of GlyphText must become, in the same order; the Q has no entry. The
// first glyph doubles as the sign that a child's frame has reached the terminal.
const std::string GlyphUtf8[] = {"\u2261", "\u2554", "\u2591", "\u00e9", "\u263a"};

// Returns 0 so that a child can end with this call as its exit status.
int ShowGlyphs(TTerminfoBackend& backend) {
    const auto frame = Frame(GlyphText, 10, 5);
    backend.Present(frame.data(), {80, 25}, {0, 0}, false);
    return 0;
}

TEST(TerminfoBackend, DrawsGlyphsOnTheAlternateScreenAndLeavesIt) {
    TPtyChild child([](int report) {
        TTerminfoBackend backend;
        ReportLine(report, backend.DrawsUnicode() ? "unicode" : "ascii");
        ShowGlyphs(backend);
        // Suspending before the return means the terminal is given back by this call, ahead of the
        // destructor; the test below covers the destructor by itself.
        backend.Suspend();
        return 0;
    });
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(child.Reported, "unicode\n");
    const std::string& out = child.Output;
    const size_t enter = out.find(EnterAlternate);
    ASSERT_NE(enter, std::string::npos);
    EXPECT_NE(out.find(MouseOn), std::string::npos);
    // The glyphs may arrive in whatever order the backend draws them. Keeping the furthest
    // position makes the two checks at the end demand that the mouse and the alternate screen go
    // off after the whole picture.
    size_t last = enter;
    for (const std::string& glyph : GlyphUtf8) {
        SCOPED_TRACE(glyph);
        const size_t at = out.find(glyph, enter);
        ASSERT_NE(at, std::string::npos);
        last = std::max(last, at);
    }
    EXPECT_NE(out.find(MouseOff, last), std::string::npos);
    EXPECT_NE(out.find(LeaveAlternate, last), std::string::npos);
}

TEST(TerminfoBackend, DestructionAloneLeavesTheAlternateScreen) {
    TPtyChild child([](int) {
        TTerminfoBackend backend;
        // The status is worked out first and the backend is destroyed on the way out of the
        // lambda, so whatever restores the terminal here comes from the destructor.
        return ShowGlyphs(backend);
    });
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    const size_t glyph = child.Output.find(GlyphUtf8[0]);
    ASSERT_NE(glyph, std::string::npos);
    EXPECT_NE(child.Output.find(LeaveAlternate, glyph), std::string::npos);
    // The terminal is back in its line mode.
    termios modes{};
    // On Linux the master answers with the modes of the slave side, which lets the parent look at
    // them after the child has ended.
    ASSERT_EQ(tcgetattr(child.Master, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
}

TEST(TerminfoBackend, ReadsKeysAndMouseFromTheTerminal) {
    TPtyChild child([](int report) {
        TTerminfoBackend backend;
        ShowGlyphs(backend);
        for (int i = 0; i < 6; ++i) {
            TEvent ev;
            // Status 3 marks a wait that timed out, so a lost event fails the test after five
            // seconds instead of hanging it.
            if (!backend.WaitInput(ev, 5000)) return 3;
            ReportLine(report, Describe(ev));
        }
        return 0;
    });
    // The modes are set when the backend is constructed, before the first frame goes out. Once a
    // glyph is seen, input can no longer fall into the line mode, where it would be echoed and
    // held until a line end.
    ASSERT_TRUE(child.WaitFor(GlyphUtf8[0]));
    child.Send("\x1b[A");
    child.Send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(150)); // a lone Esc, past the delay
    // Esc with x right behind it is one key, Alt-X, unlike the lone Esc before it.
    child.Send("\x1bx");
    child.Send("\xe2\x89\xa1");
    // An SGR mouse report ends in M for a press and m for a release, and its column and row count
    // from 1.
    child.Send("\x1b[<0;5;3M\x1b[<0;5;3m");
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A key code holds the scan code in its high byte and the character in its low byte: Up is 48
    // and 00, Esc 01 and 1B, Alt-X 2D and 00. The three UTF-8 bytes of the sign come back as the
    // single character F0 with no scan code. The mouse report 5;3 becomes 4,2, counted from 0, and
    // the button mask falls from 1 to 0 on release.
    EXPECT_EQ(child.Reported, "key 4800\nkey 011B\nkey 2D00\nkey 00F0\nmouse 0001 4,2 1\n"
                              "mouse 0002 4,2 0\n");
}

TEST(TerminfoBackend, ReportsATerminalResize) {
    TPtyChild child([](int report) {
        TTerminfoBackend backend;
        ShowGlyphs(backend);
        TEvent ev;
        if (!backend.WaitInput(ev, 5000)) return 3;
        // Read after the event, so the new size has to be in place by the time the resize is
        // delivered.
        const TPoint size = backend.GetSize();
        ReportLine(report,
                   Describe(ev) + " " + std::to_string(size.X) + "x" + std::to_string(size.Y));
        return 0;
    });
    ASSERT_TRUE(child.WaitFor(GlyphUtf8[0]));
    winsize ws{};
    ws.ws_row = 30;
    ws.ws_col = 100;
    // Setting the size on the master makes the kernel send SIGWINCH to the terminal's foreground
    // process group, as a resized terminal window would.
    ASSERT_EQ(ioctl(child.Master, TIOCSWINSZ, &ws), 0);
    // The status needs no check: a child that timed out has reported nothing, and the comparison
    // below fails.
    child.Finish();
    EXPECT_EQ(child.Reported, "event 0040 100x30\n");
}

TEST(TerminfoBackend, EverySignalThatEndsTheProgramRestoresTheTerminalFirst) {
    struct Case {
        int Signal;
        bool Core;                           // ends by the signal itself, else exits 128 + it
        const char* Term = "xterm-256color"; // linux: no alternate screen, so it is cleared
    };
    const Case cases[] = {
        {SIGTERM, false},          {SIGINT, false},          {SIGHUP, false},  {SIGPIPE, false},
        {SIGUSR1, false},          {SIGUSR2, false},         {SIGALRM, false}, {SIGVTALRM, false},
        {SIGPROF, false},          {SIGRTMIN + 1, false},    {SIGQUIT, true},  {SIGILL, true},
        {SIGTRAP, true},           {SIGSYS, true},           {SIGXCPU, true},  {SIGXFSZ, true},
        {SIGTERM, false, "linux"}, {SIGQUIT, true, "linux"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << strsignal(c.Signal) << " on " << c.Term);
        TPtyChild child([&c](int) {
            prctl(PR_SET_DUMPABLE, 0); // no core file
            // Has to come before the backend is constructed, which takes its terminal type from
            // the environment here.
            setenv("TERM", c.Term, 1);
            TTerminfoBackend backend;
            ShowGlyphs(backend);
            TEvent ev;
            // Waits without a limit, so the signal has to end the child. Were the wait to return,
            // the child would exit with 0, which neither branch below accepts.
            backend.WaitInput(ev, -1);
            return 0;
        });
        ASSERT_TRUE(child.WaitFor(GlyphUtf8[0]));
        // Searching from this length on leaves out what was drawn before the signal, so a match
        // must be part of the restoring.
        const size_t shown = child.Output.size();
        kill(child.Pid, c.Signal);
        const int status = child.Finish();
        // Signals that dump core by default must still be seen by the parent as the cause of
        // death. The others become an exit status: SIGTERM is 15 and gives 143.
        if (c.Core) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), c.Signal);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 128 + c.Signal);
        }
        const bool alternate = std::string(c.Term) != "linux";
        // Without an alternate screen to leave, the cursor goes home and the screen is cleared
        // from there.
        EXPECT_NE(child.Output.find(alternate ? LeaveAlternate : "\x1b[H\x1b[J", shown),
                  std::string::npos);
        EXPECT_NE(child.Output.find(MouseOff, shown), std::string::npos);
        termios modes{};
        ASSERT_EQ(tcgetattr(child.Master, &modes), 0);
        EXPECT_TRUE(modes.c_lflag & ICANON);
    }
}

TEST(TerminfoBackend, ASignalIgnoredBeforeStaysIgnored) {
    // One that ends the program, one that ends it with a core, and the stop signal.
    static constexpr int Kept[] = {SIGPIPE, SIGXFSZ, SIGTSTP};
    TPtyChild child([](int report) {
        // Must run before the backend is constructed, because it is the disposition found at that
        // moment that has to survive.
        for (int sig : Kept)
            signal(sig, SIG_IGN);
        TTerminfoBackend backend;
        ShowGlyphs(backend);
        for (int sig : Kept) {
            struct sigaction now {};
            sigaction(sig, nullptr, &now);
            // Silent when all is well: a report holding nothing but the key line proves that no
            // disposition was changed.
            if (now.sa_handler != SIG_IGN) ReportLine(report, "caught " + std::to_string(sig));
        }
        TEvent ev;
        if (!backend.WaitInput(ev, 5000)) return 3;
        ReportLine(report, Describe(ev));
        return 0;
    });
    ASSERT_TRUE(child.WaitFor(GlyphUtf8[0]));
    for (int sig : Kept)
        kill(child.Pid, sig);
    // Sent after the signals, so the key must be the first event to arrive. A signal that ended or
    // stopped the child, or woke the wait with an event of its own, would change the report.
    child.Send("z");
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(child.Reported, "key 2C7A\n");
}

// The child plays a job-control shell: the reader runs as a job of its own in the
// foreground, so that a stop stops it, and the test lets it go on as "fg" would.
TEST(TerminfoBackend, AStopGivesTheTerminalBackAndGoingOnTakesItAndRedraws) {
    TPtyChild child([](int report) {
        return RunForegroundJob(report, [report] {
            TTerminfoBackend backend;
            ShowGlyphs(backend);
            for (;;) {
                TEvent ev;
                if (!backend.WaitInput(ev, 5000)) _exit(3);
                ReportLine(report, Describe(ev));
                // Going on after a stop is announced as a resize. The program answers by
                // presenting the same frame again, and the backend must then write it in full
                // instead of finding nothing changed.
                if (ev.What == evScreenResized) ShowGlyphs(backend);
                // The low byte is the character, so 1071 gives 71, the letter q.
                if (ev.What == evKeyDown && (ev.KeyDown.KeyCode & 0xFF) == 'q') _exit(0);
            }
        });
    });
    // Signals go to the job and not to child.Pid, which is the shell that has to stay awake to
    // notice the stop.
    const pid_t job = ReportedJob(child);
    ASSERT_GT(job, 0);
    ASSERT_TRUE(child.WaitFor(GlyphUtf8[0]));
    const size_t shown = child.Output.size();
    kill(job, SIGTSTP);
    // Only once the shell has seen the stop is it settled that the job has finished handing the
    // terminal back, so the modes are read after this.
    ASSERT_TRUE(child.WaitReported("stopped"));
    ASSERT_TRUE(child.WaitFor(LeaveAlternate, shown));
    EXPECT_TRUE(child.WaitFor(MouseOff, shown));
    termios modes{};
    ASSERT_EQ(tcgetattr(child.Master, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON);

    // A new starting point: the first picture already holds the same sequences and glyphs, and
    // must not satisfy the checks that follow.
    const size_t stopped = child.Output.size();
    kill(job, SIGCONT);
    ASSERT_TRUE(child.WaitReported("event 0040"));
    EXPECT_TRUE(child.WaitFor(EnterAlternate, stopped));
    EXPECT_TRUE(child.WaitFor(MouseOn, stopped));
    // Every glyph is drawn again, though the picture did not change.
    for (const std::string& glyph : GlyphUtf8)
        EXPECT_TRUE(child.WaitFor(glyph, stopped)) << glyph;
    ASSERT_EQ(tcgetattr(child.Master, &modes), 0);
    // Raw modes are back as well, so the q below needs no line end.
    EXPECT_FALSE(modes.c_lflag & ICANON);
    child.Send("q");
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Searched for and not compared whole, since the report also holds the line about the stop.
    EXPECT_NE(child.Reported.find("event 0040\nkey 1071\n"), std::string::npos) << child.Reported;
}

TEST(TerminfoBackend, ACrashRestoresTheTerminalAndStillEndsByTheSignal) {
    TPtyChild child([](int) {
        TTerminfoBackend backend;
        ShowGlyphs(backend);
        // abort raises SIGABRT and unwinds nothing, so the backend's destructor does not run and
        // the restoring has to happen on the way through the signal.
        std::abort();
        return 0;
    });
    const int status = child.Finish();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const size_t glyph = child.Output.find(GlyphUtf8[0]);
    ASSERT_NE(glyph, std::string::npos);
    EXPECT_NE(child.Output.find(LeaveAlternate, glyph), std::string::npos);
    termios modes{};
    ASSERT_EQ(tcgetattr(child.Master, &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON);
}

TEST(TerminfoBackend, ExitWithoutDestroyingTheBackendRestoresTheTerminal) {
    TPtyChild child([](int) {
        auto* backend = new TTerminfoBackend; // left undestroyed on purpose
        ShowGlyphs(*backend);
        // std::exit runs exit handlers and the destructors of static objects, but frees nothing
        // from the heap. The terminal can be restored here only by something that is run at exit.
        std::exit(4);
        return 0;
    });
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    const size_t glyph = child.Output.find(GlyphUtf8[0]);
    ASSERT_NE(glyph, std::string::npos);
    EXPECT_NE(child.Output.find(LeaveAlternate, glyph), std::string::npos);
}

TEST(TerminfoBackend, SuspendAndResumeGiveTheTerminalAwayAndTakeItBack) {
    TPtyChild child([](int report) {
        TTerminfoBackend backend;
        ShowGlyphs(backend);
        backend.Suspend();
        ReportLine(report, "suspended");
        // Goes to the terminal between Suspend and Resume. Its place in the output divides what
        // was written before it from what came after.
        std::fputs("plain line\n", stdout);
        std::fflush(stdout);
        backend.Resume();
        TEvent ev;
        if (!backend.WaitInput(ev, 5000)) return 3;
        ReportLine(report, Describe(ev));
        return 0;
    });
    ASSERT_TRUE(child.WaitFor("plain line"));
    const size_t plain = child.Output.find("plain line");
    // rfind looks backwards from the plain line, so the alternate screen must have been left
    // before that text was printed.
    EXPECT_NE(child.Output.rfind(LeaveAlternate, plain), std::string::npos);
    ASSERT_TRUE(child.WaitFor(EnterAlternate, plain));
    // Back in raw mode: the key arrives at once, without a line end.
    child.Send("z");
    // The report and the rest of the output are checked after the child has ended, when nothing
    // more can be added to them.
    child.Finish();
    EXPECT_EQ(child.Reported, "suspended\nkey 2C7A\n");
    EXPECT_NE(child.Output.find(MouseOn, plain), std::string::npos);
    // The whole screen is drawn again on resume.
    EXPECT_NE(child.Output.find(GlyphUtf8[0], plain), std::string::npos);
}

// The parent plays a terminal that takes the resize request, as xterm does.
TEST(TerminfoBackend, RequestRowsAsksTheTerminalAndTakesTheNewSize) {
    TPtyChild child([](int report) {
        TTerminfoBackend backend;
        ShowGlyphs(backend);
        const bool took = backend.RequestRows(50);
        // Read straight after RequestRows, with no event fetched in between: the call itself has
        // to wait for the answer and take the new size.
        const TPoint size = backend.GetSize();
        ReportLine(report, std::string(took ? "took " : "kept ") + std::to_string(size.X) + "x" +
                               std::to_string(size.Y));
        return 0;
    });
    // The xterm request for a text area of the given size, rows before columns. A pty does not act
    // on it, so the parent changes the size itself below.
    ASSERT_TRUE(child.WaitFor("\x1b[8;50;80t"));
    winsize ws{};
    ws.ws_row = 50;
    ws.ws_col = 80;
    ASSERT_EQ(ioctl(child.Master, TIOCSWINSZ, &ws), 0);
    child.Finish();
    EXPECT_EQ(child.Reported, "took 80x50\n");
}

// A terminal on a small display grants 39 of the 50 rows asked for: the 25 it had are given
// back however the program leaves it, and asked for again when it goes on after a stop.
TEST(TerminfoBackend, TheSizeBeforeARowRequestIsGivenBackOnEveryWayOut) {
    enum TWay { Destroy, Exit, Suspend, Terminate, Quit, Stop };
    struct Case {
        TWay Way;
        const char* Name;
    };
    const Case cases[] = {{Destroy, "the backend destroyed"},
                          {Exit, "exit without destroying it"},
                          {Suspend, "a suspension"},
                          {Terminate, "SIGTERM"},
                          {Quit, "SIGQUIT"},
                          {Stop, "a stop"}};
    // Both keep the 80 columns and differ in the rows alone: the fifty asked for and the 25 the
    // terminal began with.
    const std::string AskFifty = "\x1b[8;50;80t", GiveBack = "\x1b[8;25;80t";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPtyChild child([&c](int report) {
            // A job of its own is needed for the stop, and the other cases run the same way so
            // that one body serves all six.
            return RunForegroundJob(report, [&c, report] {
                prctl(PR_SET_DUMPABLE, 0); // no core file
                {
                    // The inner block ends the backend's life before the _exit below it, which
                    // runs no destructors. That is the way out the Destroy case tests, and the one
                    // a stopped job takes after its key.
                    TTerminfoBackend backend;
                    ShowGlyphs(backend);
                    const bool took = backend.RequestRows(50);
                    ReportLine(report, std::string(took ? "took " : "granted ") +
                                           std::to_string(backend.GetSize().Y));
                    // Leaves from inside the block, so the backend is never destroyed and the rows
                    // must be given back by what runs at exit.
                    if (c.Way == Exit) std::exit(0);
                    if (c.Way == Suspend) {
                        backend.Suspend();
                        // Neither destructor nor exit handler runs from here, so giving the rows
                        // back falls to Suspend.
                        _exit(0);
                    }
                    TEvent ev;
                    // Resize events are passed over until a key comes. The two signal cases end
                    // inside this wait; only the stopped job is sent a key, and destruction
                    // follows.
                    while (c.Way != Destroy && !(ev.What == evKeyDown))
                        if (!backend.WaitInput(ev, 5000)) _exit(3);
                }
                _exit(0);
            });
        });
        const pid_t job = ReportedJob(child);
        ASSERT_GT(job, 0);
        ASSERT_TRUE(child.WaitFor(AskFifty));
        // The offset just past the first request, so that later searches cannot find that one
        // again.
        const size_t asked = child.Output.find(AskFifty) + AskFifty.size();
        winsize ws{};
        ws.ws_row = 39;
        ws.ws_col = 80;
        ASSERT_EQ(ioctl(child.Master, TIOCSWINSZ, &ws), 0);
        // 39 rows are fewer than 50, so the request returns false and the child prints "granted".
        // Waiting for this line makes sure that the signals below meet a backend which has
        // finished its request.
        ASSERT_TRUE(child.WaitReported("granted 39\n"));
        if (c.Way == Terminate || c.Way == Quit) kill(job, c.Way == Terminate ? SIGTERM : SIGQUIT);
        if (c.Way == Stop) {
            kill(job, SIGTSTP);
            ASSERT_TRUE(child.WaitReported("stopped"));
            EXPECT_TRUE(child.WaitFor(GiveBack, asked));
            const size_t stopped = child.Output.size();
            kill(job, SIGCONT);
            // Going on repeats the request for fifty rows and not for the 39 that were granted.
            EXPECT_TRUE(child.WaitFor(AskFifty, stopped));
            child.Send("q");
        }
        child.Finish();
        // Given back last of all (after a stop, again at the end).
        const size_t back = child.Output.rfind(GiveBack);
        // The last sequence that gives the rows back must come after the first request and have no
        // further request behind it; otherwise the terminal would be left with the wrong height.
        EXPECT_TRUE(back != std::string::npos && back > asked &&
                    child.Output.find(AskFifty, back) == std::string::npos)
            << child.Output.substr(asked);
    }
}

TEST(TerminfoBackend, ATerminalThatGoesAwayEndsTheProgramAsAHangUp) {
    TPtyChild child([](int) {
        TTerminfoBackend backend;
        ShowGlyphs(backend);
        TEvent ev;
        // There is no way out of this loop, so the program can end only from within the backend.
        for (;;)
            backend.WaitInput(ev, -1);
        return 0;
    });
    ASSERT_TRUE(child.WaitFor(GlyphUtf8[0]));
    // Closing the master hangs up the slave side, as happens when a terminal window is closed.
    close(child.Master);
    child.Master = -1;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Looks without blocking and gives up after five seconds, so a child that survives the hang-up
    // fails the test and does not hold it up.
    while (!child.Done && std::chrono::steady_clock::now() < until) {
        // Set once the child has been reaped, which also keeps waitpid from being called again for
        // the same process.
        child.Done = waitpid(child.Pid, &status, WNOHANG) == child.Pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(child.Done);
    ASSERT_TRUE(WIFEXITED(status));
    // 128 plus SIGHUP, which is 1.
    EXPECT_EQ(WEXITSTATUS(status), 129);
}

TEST(TerminfoBackend, AnIdleWaitUsesNoCpu) {
    TPtyChild child([](int) {
        TTerminfoBackend backend;
        ShowGlyphs(backend);
        TEvent ev;
        backend.WaitInput(ev, -1);
        return 0;
    });
    ASSERT_TRUE(child.WaitFor(GlyphUtf8[0]));
    auto cpuTicks = [&] {
        const std::string path = "/proc/" + std::to_string(child.Pid) + "/stat";
        FILE* f = std::fopen(path.c_str(), "r");
        // A negative count stands for a file that could not be opened and is caught by the check
        // on the first reading.
        if (!f) return -1L;
        char buf[1024] = {};
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        std::string stat(buf, n);
        // Fields after the command name: state is field 3, utime 14, stime 15.
        size_t pos = stat.rfind(')');
        long values[13] = {};
        // Skips eleven fields, 3 to 13, and stores the two that follow.
        std::sscanf(stat.c_str() + pos + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld",
                    &values[0], &values[1]);
        return values[0] + values[1];
    };
    // Lets the work of starting up and drawing finish, so that it is not counted as part of the
    // idle time.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long before = cpuTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long after = cpuTicks();
    ASSERT_GE(before, 0);
    EXPECT_LE(after - before, 1); // a busy loop would show about 50 ticks
    // Any key would do: it ends the endless wait, and the child exits.
    child.Send("q");
    child.Finish();
}

TEST(LocaleNames, OnlyTheUtf8CodesetCountsHoweverItIsSpelt) {
    struct Case {
        const char* Name;
        bool Utf8;
    };
    // What counts is the part between the dot and an optional @ modifier, whatever its case and
    // with or without a hyphen or underscore. It must match to its end, so UTF-80 and UTF-8.1
    // fail, and a name without a dot has no codeset even if it reads UTF-8.
    const Case cases[] = {
        {"C.UTF-8", true},
        {"en_US.utf8", true},
        {"de_DE.Utf-8@euro", true},
        {"sr_RS.UTF_8@latin", true},
        {"C", false},
        {"POSIX", false},
        {"en_US", false},
        {"en_US.ISO-8859-1", false},
        {"ja_JP.eucJP", false},
        {"xx.UTF-80", false},
        {"xx.UTF-8x", false},
        {"xx.UTF-8.1", false},
        {"UTF-8", false},
        {"", false},
        {"xx.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(NamesUtf8Codeset(c.Name), c.Utf8);
    }
}

// The backend in this process on a pty pair, to see every byte it writes.
class TerminfoOnPty : public testing::Test {
  protected:
    void Open(const char* term, const char* locale = "C.UTF-8", bool terminalColours = false) {
        winsize ws{};
        // The same 80 x 25 that Frame builds and Show presents; the three have to agree.
        ws.ws_row = 25;
        ws.ws_col = 80;
        ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, &ws), 0);
        // LC_ALL outranks LC_CTYPE and LANG, so the machine's own locale cannot change the result.
        // It must be set before the backend is constructed.
        setenv("LC_ALL", locale, 1);
        TTerminfoOptions options;
        options.Fd = Slave;
        options.Term = term;
        options.TerminalColours = terminalColours;
        Backend = std::make_unique<TTerminfoBackend>(options);
        // Takes these bytes off the master, so that the first Show returns its own output and
        // nothing older.
        Started = Drain(Master);
    }
    // What giving the terminal back writes.
    std::string Close() {
        // Destroys the backend while both ends are still open, so that its last bytes can be read.
        Backend.reset();
        return Drain(Master);
    }
    // Also between the cases of a test, each of which opens its own pty.
    void TearDown() override {
        // The backend goes first, because its destructor still writes to the slave and sets its
        // modes. Resetting it again after Close does nothing.
        Backend.reset();
        unsetenv("ESCDELAY");
        if (Master >= 0) close(Master);
        if (Slave >= 0) close(Slave);
        // Makes a second call harmless: the framework calls this once more after a test that has
        // called it for its last case.
        Master = Slave = -1;
        unsetenv("LC_ALL");
    }
    // Returns the bytes of this one frame, as long as earlier output was drained. Nothing reads
    // the master until Present is back, so meanwhile the output waits in the pty's buffer.
    std::string Show(const std::vector<TCell>& frame) {
        Backend->Present(frame.data(), {80, 25}, {0, 0}, false);
        return Drain(Master);
    }
    int Master = -1;
    int Slave = -1;
    std::unique_ptr<TTerminfoBackend> Backend;
    std::string Started; // what construction wrote
};

TEST_F(TerminfoOnPty, AnUnchangedFrameWritesNothing) {
    Open("xterm-256color");
    const auto frame = Frame(GlyphText, 10, 5);
    EXPECT_FALSE(Show(frame).empty());
    // The backend compares with the frame shown before, so an equal one produces no bytes at all,
    // not even a cursor move.
    EXPECT_EQ(Show(frame), "");
}

TEST_F(TerminfoOnPty, TakesRawModesAndTheSizeAndGivesBothBack) {
    struct Case {
        const char* Lines;
        const char* Columns;
        TPoint Size;
    };
    const Case cases[] = {
        {nullptr, nullptr, {80, 25}}, // the window's size
        {"30", "100", {100, 30}},     // the environment's, where it says
        {"0", "x", {80, 25}},         // nothing usable: the window's again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lines ? c.Lines : "unset");
        if (c.Lines) setenv("LINES", c.Lines, 1);
        if (c.Columns) setenv("COLUMNS", c.Columns, 1);
        Open("xterm-256color");
        // Removed as soon as the backend exists, so they cannot reach the next case. The size
        // checked below must therefore have been taken at construction.
        unsetenv("LINES");
        unsetenv("COLUMNS");
        EXPECT_EQ(Backend->GetSize(), c.Size);
        termios modes{};
        ASSERT_EQ(tcgetattr(Slave, &modes), 0);
        // With these off, keys arrive one by one and unechoed, and Ctrl-C is a byte to read
        // instead of a signal.
        EXPECT_FALSE(modes.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
        // Enter stays a carriage return, and Ctrl-S and Ctrl-Q are keys instead of holding and
        // releasing the output.
        EXPECT_FALSE(modes.c_iflag & (ICRNL | IXON));
        EXPECT_FALSE(modes.c_oflag & ONLCR);
        EXPECT_EQ(modes.c_cc[VMIN], 1);
        // Nothing goes out before the first frame, whose write takes the screen first.
        EXPECT_EQ(Started, "");
        const std::string first = Show(Frame());
        // rfind with position 0 can match only at the start, so this asks whether the output
        // begins with the sequence.
        EXPECT_EQ(first.rfind(EnterAlternate, 0), 0u) << first;
        Close();
        ASSERT_EQ(tcgetattr(Slave, &modes), 0);
        EXPECT_TRUE(modes.c_lflag & ICANON);
        EXPECT_TRUE(modes.c_lflag & ECHO);
        EXPECT_TRUE(modes.c_iflag & ICRNL);
        TearDown();
    }
}

TEST_F(TerminfoOnPty, OneChangedCellWritesLittleMoreThanItsGlyph) {
    Open("xterm-256color");
    auto frame = Frame(GlyphText, 10, 5);
    Show(frame);
    // Row 12 and column 40 counted from 0, which is cell 1000 and the terminal's position 13;41.
    frame[12 * 80 + 40] = TCell{0xF0, 0x07};
    const std::string out = Show(frame);
    EXPECT_NE(out.find("\u2261"), std::string::npos);
    EXPECT_NE(out.find("\x1b[13;41H"), std::string::npos) << out; // row and column from 1
    // Cursor position, colours, the three bytes of the glyph and the reset after the update.
    EXPECT_LT(out.size(), 40u) << out;
}

// Blank rows go out as a space and a repeat where the terminal type offers one, except in a
// window of GNU screen, which takes the type's name (xterm-256color) but repeats nothing; nor
// are mouse reports asked for there, with which screen holds back a lone Esc.
TEST_F(TerminfoOnPty, RunsAreRepeatedAndTheMouseAskedForExceptInsideGnuScreen) {
    struct Case {
        const char* Sty;
        bool Repeated;
    };
    // A variable that is set but empty counts as not being inside screen.
    const Case cases[] = {{nullptr, true}, {"", true}, {"4242.pts-3.host", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sty ? c.Sty : "no STY");
        if (c.Sty)
            setenv("STY", c.Sty, 1);
        else
            unsetenv("STY");
        Open("xterm-256color");
        unsetenv("STY");
        const std::string out = Show(std::vector<TCell>(80 * 25, TCell{' ', 0x17}));
        // 80 equal blanks are one space plus 79 repeats. The whole frame has one attribute, so
        // nothing breaks a row up.
        EXPECT_EQ(out.find(" \x1b[79b") != std::string::npos, c.Repeated) << out;
        EXPECT_EQ(out.find("\x1b[?1000h") != std::string::npos, c.Repeated) << out;
        TearDown();
    }
}

TEST_F(TerminfoOnPty, BeepWritesTheBellAndNothingElse) {
    Open("xterm-256color");
    // The first frame also takes over the screen; with that drained beforehand, the bell is all
    // that is left to read.
    Show(Frame(GlyphText, 10, 5));
    Backend->Beep();
    EXPECT_EQ(Drain(Master), "\a");
}

// Output with the attribute changes (ESC [ ... m) taken out.
std::string WithoutAttributes(const std::string& out) {
    std::string text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out.compare(i, 2, "\x1b[") == 0) {
            size_t end = i + 2;
            // Runs over the digits and semicolons to the letter that ends the sequence: for ESC
            // [0;7m it stops at the m.
            while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';'))
                ++end;
            if (end < out.size() && out[end] == 'm') {
                // Rests on the m, and the loop's own step moves past it.
                i = end;
                continue;
            }
        }
        // Other sequences are kept: the Esc is copied here and the characters behind it follow one
        // at a time.
        text += out[i];
    }
    return text;
}

// ╔═╗≡░▄▀: a frame, the menu's sign, the desktop pattern and a button's shadow.
const std::vector<uint8_t> NarrowText = {0xC9, 0xCD, 0xBB, 0xF0, 0xB0, 0xDC, 0xDF};

TEST_F(TerminfoOnPty, TheLocaleForCharactersChoosesUnicodeAsTheCLibraryWould) {
    struct Case {
        const char* All; // "" for set but empty, which counts as unset
        const char* Ctype;
        const char* Lang;
        bool Unicode;
    };
    // The first of LC_ALL, LC_CTYPE and LANG that is set and not empty decides alone. In the fifth
    // case POSIX wins, although LANG names UTF-8.
    const Case cases[] = {
        {"C.UTF-8", nullptr, nullptr, true}, {"C", nullptr, "C.UTF-8", false},
        {"", "C.UTF-8", "C", true},          {"", "", "C.utf8", true},
        {"", "POSIX", "C.UTF-8", false},     {"", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.All) + "/" + (c.Ctype ? c.Ctype : "-") + "/" +
                     (c.Lang ? c.Lang : "-"));
        const auto put = [](const char* name, const char* value) {
            if (value != nullptr)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        const char* lang = std::getenv("LANG");
        // Copied because a later setenv may invalidate what getenv returned; after this the
        // pointer is only compared with null.
        const std::string savedLang = lang != nullptr ? lang : "";
        put("LC_CTYPE", c.Ctype);
        put("LANG", c.Lang);
        Open("xterm-256color", c.All);
        EXPECT_EQ(Backend->DrawsUnicode(), c.Unicode);
        TearDown();
        unsetenv("LC_CTYPE");
        put("LANG", lang != nullptr ? savedLang.c_str() : nullptr);
    }
}

TEST_F(TerminfoOnPty, WithoutUtf8LinesAreDrawnWithTheTerminalsLineDrawingSet) {
    Open("xterm-256color", "C");
    EXPECT_FALSE(Backend->DrawsUnicode());
    // The seven codes become lqk in the line drawing set, a plain = for the menu's sign, then aso
    // in the set again. Attributes are taken out first, as a colour change could fall between
    // these characters and hide the match.
    const std::string out = Show(Frame(NarrowText, 0, 0));
    // xterm's line drawing is switched in by ESC ( 0 and out by ESC ( B.
    EXPECT_NE(WithoutAttributes(out).find("\x1b(0lqk\x1b(B=\x1b(0aso\x1b(B"), std::string::npos)
        << out;
    // The cast matters where char is signed: a byte such as E2 would be negative there and pass
    // the comparison.
    for (const char c : out)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST_F(TerminfoOnPty, WithoutUtf8NorLineDrawingTheAsciiStandInsAreDrawn) {
    Open("xterm-r5", "C");
    const std::string out = Show(Frame(NarrowText, 0, 0));
    EXPECT_NE(out.find("+=+=._~"), std::string::npos) << out;
    EXPECT_EQ(out.find("\x1b(0"), std::string::npos);
    for (const char c : out)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST_F(TerminfoOnPty, TerminalTypesGiveTheirColours) {
    struct Case {
        const char* Term;
        int Colors;
        bool Bright;
    };
    // The count is of the sixteen colours a cell's attribute can name, not of the terminal's whole
    // table, so a type with 256 colours gives 16. Bright backgrounds go with sixteen; eight
    // colours do not provide them.
    const Case cases[] = {
        {"xterm-256color", 16, true}, {"tmux-256color", 16, true}, {"screen-256color", 16, true},
        {"xterm", 8, false},          {"linux", 8, false},         {"vt100", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Term);
        Open(c.Term);
        EXPECT_EQ(Backend->ColorCount(), c.Colors);
        EXPECT_EQ(Backend->HasBrightBackgrounds(), c.Bright);
        EXPECT_EQ(Backend->HasColors(), c.Colors > 0);
        TearDown();
    }
}

TEST_F(TerminfoOnPty, WithoutColoursDarkOnLightIsReverseVideo) {
    Open("vt100");
    // Attribute 70 in hex is background 7 with foreground 0, dark text on a light ground.
    const std::string out = Show(Frame({'M', 'e', 'n', 'u'}, 2, 0, 0x70));
    const size_t text = out.find("Menu");
    ASSERT_NE(text, std::string::npos);
    // Plain "ESC [7m" or reverse within a combined "ESC [0;7m".
    const bool reverse = out.rfind("\x1b[7m", text) != std::string::npos ||
                         out.rfind(";7m", text) != std::string::npos;
    EXPECT_TRUE(reverse) << out;
}

// White on bright blue: the terminal's own bright colours when asked for, else the PC's
// palette in the 256-colour table.
TEST_F(TerminfoOnPty, BrightBackgroundsUseBrightColours) {
    struct Case {
        bool TerminalColours;
        const char* Background;
        const char* Foreground;
    };
    const Case cases[] = {{true, "\x1b[104m", "\x1b[97m"},
                          {false, "\x1b[48;5;63m", "\x1b[38;5;231m"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TerminalColours);
        Open("xterm-256color", "C.UTF-8", c.TerminalColours);
        // 9F in hex is background 9, bright blue, and foreground F, bright white. As the
        // terminal's own colours these are 100 + 4 and 90 + 7.
        const std::string out = Show(Frame({'H', 'i'}, 0, 0, 0x9F));
        const size_t text = out.find("Hi");
        ASSERT_NE(text, std::string::npos);
        EXPECT_NE(out.rfind(c.Background, text), std::string::npos) << out;
        EXPECT_NE(out.rfind(c.Foreground, text), std::string::npos) << out;
        TearDown();
    }
}

TEST_F(TerminfoOnPty, RowsAreKeptWhenTheTerminalIgnoresTheRequest) {
    Open("xterm-256color");
    // Nobody changes the size of the pty here, so the request has to give up by itself and keep
    // the old rows.
    EXPECT_FALSE(Backend->RequestRows(50));
    EXPECT_EQ(Backend->GetSize(), (TPoint{80, 25}));
    // The 25 rows are there already, so the request counts as met although the terminal did
    // nothing.
    EXPECT_TRUE(Backend->RequestRows(25));
    EXPECT_NE(Drain(Master).find("\x1b[8;50;80t"), std::string::npos);
}

TEST_F(TerminfoOnPty, TerminalsThatCannotRunTheReaderAreRefusedUntouched) {
    struct Case {
        const char* Term; // nullptr: TERM unset
        const char* Message;
    };
    // In the third name the Esc comes out as a question mark, so that printing the message cannot
    // send a control sequence to the terminal.
    const Case cases[] = {
        {"dumb", "the terminal type 'dumb' cannot position the cursor"},
        {"nosuchterm", "unknown terminal type 'nosuchterm'"},
        {"no\x1b]such", "unknown terminal type 'no?]such'"},
        {"", "TERM is not set"},
        {nullptr, "TERM is not set"},
    };
    const char* const term = std::getenv("TERM");
    const std::string savedTerm = term ? term : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Term ? c.Term : "unset");
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        // Opened by hand and not with Open, because the modes have to be read before the
        // constructor runs, and the constructor is expected to throw.
        ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, &ws), 0);
        termios before{};
        ASSERT_EQ(tcgetattr(Slave, &before), 0);
        // Leaves a null Term nothing to fall back on.
        unsetenv("TERM");
        TTerminfoOptions options;
        options.Fd = Slave;
        options.Term = c.Term;
        std::string message;
        try {
            // An object whose constructor throws gets no destructor call, so the constructor
            // itself has to leave the terminal as it found it.
            TTerminfoBackend backend(options);
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        if (term) setenv("TERM", savedTerm.c_str(), 1);
        EXPECT_EQ(message, c.Message);
        EXPECT_EQ(Drain(Master, 20), "");
        termios after{};
        ASSERT_EQ(tcgetattr(Slave, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        TearDown();
    }
}

TEST_F(TerminfoOnPty, WithoutAnAlternateScreenTheTerminalIsHandedBackBlank) {
    struct Case {
        const char* Term;
        const char* Clear; // nullptr: the alternate screen is left instead
    };
    const Case cases[] = {
        {"linux", "\x1b[H\x1b[J"},
        {"vt100", "\x1b[H\x1b[J"}, // its padding is not written as text
        {"xterm-256color", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Term);
        Open(c.Term);
        Show(Frame(GlyphText, 10, 5));
        const std::string out = Close();
        if (c.Clear) {
            // The sequence is six characters long and contains H and J itself, so the search for
            // stray text starts six further on.
            const size_t clear = out.rfind(c.Clear);
            ASSERT_NE(clear, std::string::npos) << out;
            // Nothing after it but the cursor and attributes made plain.
            EXPECT_EQ(out.find_first_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", clear + 6),
                      std::string::npos)
                << out;
        } else {
            EXPECT_NE(out.find(LeaveAlternate), std::string::npos);
        }
        // Terminfo writes delays as $<5> inside its strings; they have to be worked out and must
        // not reach the screen.
        EXPECT_EQ(out.find("$<"), std::string::npos) << out;
        TearDown();
    }
}

TEST_F(TerminfoOnPty, AltIsAskedToSendEscWheneverTheTerminalHasAMetaKey) {
    // In mode 1036 the Alt key sends Esc ahead of the character. The final r restores the value
    // saved earlier, where an l would switch the mode off for good.
    const std::string metaOn = "\x1b[?1036h", metaOff = "\x1b[?1036r";
    struct Case {
        const char* Term;
        bool Mouse;
        bool Meta;
    };
    // The sun and linux types each have one of the two features, so neither may be made to depend
    // on the other.
    const Case cases[] = {
        {"xterm-256color", true, true},
        {"sun", false, true}, // a meta key, no mouse
        {"linux", true, false},
        {"vt100", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Term);
        Open(c.Term);
        const std::string first = Show(Frame());
        const std::string end = Close();
        EXPECT_EQ(first.find(MouseOn) != std::string::npos, c.Mouse);
        EXPECT_EQ(end.find(MouseOff) != std::string::npos, c.Mouse);
        EXPECT_EQ(first.find(metaOn) != std::string::npos, c.Meta);
        EXPECT_EQ(end.find(metaOff) != std::string::npos, c.Meta);
        TearDown();
    }
}

TEST_F(TerminfoOnPty, EscDelayIsTheEnvironmentsOrAHundredMilliseconds) {
    Open("xterm-256color");
    EXPECT_EQ(Backend->EscDelayMs(), 100);
    // Closes the first pty before Open replaces the descriptors, and clears ESCDELAY, which
    // therefore has to be set after this call.
    TearDown();
    setenv("ESCDELAY", "400", 1);
    Open("xterm-256color");
    EXPECT_EQ(Backend->EscDelayMs(), 400);
}

} // namespace
