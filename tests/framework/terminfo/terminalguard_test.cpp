// The terminal layer's signal handling as a program that embeds it sees it: the cleanup it
// registers runs on the way out, its own handlers stay its own, and a stack overflow still
// gives the terminal back.
#include "core/common/pendingfile.h"
#include "framework/terminfo/terminalguard.h"
#include "framework/terminfo/terminfobackend.h"

#include <gtest/gtest.h>

#include "support/ptychild.h"
#include "support/tempdir.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

using namespace core;
using namespace fw;

namespace {

const std::string LeaveAlternate = "\x1b[?1049l";
const std::string MouseOff = "\x1b[?1000l";
const std::string Glyph = "\u2261"; // the ≡ every child shows first

void ShowGlyph(TTerminfoBackend& backend) {
    std::vector<TCell> cells(80 * 25, TCell{' ', 0x07});
    cells[5 * 80 + 10] = TCell{0xF0, 0x1F};
    backend.Present(cells.data(), {80, 25}, {0, 0}, false);
}

bool ProgramModes(int master) {
    termios modes{};
    return tcgetattr(master, &modes) == 0 && !(modes.c_lflag & ICANON);
}

} // namespace

TEST(TerminalSignals, AFatalSignalRunsTheCleanupTheProgramRegistered) {
    TTempDir dir;
    struct Case {
        int Signal;
        bool Drawing;    // the terminal restore is armed: the program exits with 128 + the signal
        bool Registered; // the reader's cleanup, the removal of the pending file
    } cases[] = {
        {SIGTERM, true, true},  {SIGHUP, true, true},  {SIGINT, false, true},
        {SIGQUIT, false, true}, {SIGQUIT, true, true}, {SIGRTMIN, true, true},
        {SIGTERM, true, false}, // nothing registered: the layer itself knows no files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << strsignal(c.Signal) << (c.Drawing ? " drawing" : "")
                                          << (c.Registered ? "" : " no cleanup"));
        dir.Write(".mgvAbCdEf", {1});
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prctl(PR_SET_DUMPABLE, 0); // no core file
            if (c.Registered) SetSignalCleanup(RemovePendingFile);
            InstallTerminalSignals(-1);
            int sink[2];
            if (c.Drawing && ::pipe(sink) == 0) ArmTerminalRestore(sink[1], termios{}, "", "");
            SetPendingFile(dir.File(".mgvAbCdEf").c_str());
            ::raise(c.Signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool core = c.Signal == SIGQUIT;
        if (c.Drawing && !core)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.Signal) << status;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << status;
        EXPECT_EQ(std::filesystem::exists(dir.Path / ".mgvAbCdEf"), !c.Registered);
    }
}

namespace {

volatile sig_atomic_t OwnHandlerRan = 0;
void OwnHandler(int sig) {
    OwnHandlerRan = OwnHandlerRan | (sig == SIGALRM ? 1 : 2);
}

// What the program's own signals are set to: "own" for its handler, "default", "other".
std::string ActionOf(int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    if (now.sa_handler == OwnHandler) return "own";
    return now.sa_handler == SIG_DFL ? "default" : "other";
}

} // namespace

TEST(TerminalSignals, AHandlerInstalledBeforeStaysTheProgramsOwn) {
    TPtyChild child([](int report) {
        struct sigaction own {};
        own.sa_handler = OwnHandler;
        sigemptyset(&own.sa_mask);
        sigaction(SIGALRM, &own, nullptr);
        sigaction(SIGPROF, &own, nullptr);
        {
            TTerminfoBackend backend;
            ShowGlyph(backend);
            ReportLine(report, "drawing: " + ActionOf(SIGALRM) + " " + ActionOf(SIGPROF) + " " +
                                   ActionOf(SIGUSR1));
            raise(SIGALRM);
            raise(SIGPROF);
            ReportLine(report, "ran " + std::to_string(OwnHandlerRan));
            TEvent ev;
            if (!backend.WaitInput(ev, 5000) || ev.What != evKeyDown) return 3;
        }
        ReportLine(report, "after: " + ActionOf(SIGALRM) + " " + ActionOf(SIGPROF) + " " +
                               ActionOf(SIGUSR1));
        return 0;
    });
    ASSERT_TRUE(child.WaitReported("ran "));
    // The program's handlers ran and the program goes on drawing.
    EXPECT_TRUE(ProgramModes(child.Master));
    EXPECT_EQ(child.Output.find(LeaveAlternate), std::string::npos);
    child.Send("z");
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // SIGUSR1 was at its default: the terminal layer had it, and gave it back.
    EXPECT_EQ(child.Reported, "drawing: own own other\nran 3\nafter: own own default\n");
}

namespace {

// Goes deeper until the stack runs out: the frame is read after the call, so no loop can
// stand in for it, and the test of the caller's byte can never end it.
[[gnu::noinline]] int Deeper(const volatile char* caller) {
    volatile char frame[4096];
    frame[0] = caller[0];
    frame[sizeof frame - 1] = 1;
    if (frame[0] == 'x') return 0;
    return Deeper(frame) + frame[sizeof frame - 1];
}

} // namespace

TEST(TerminalSignals, AStackOverflowRestoresTheTerminalAndEndsBySigsegv) {
    TPtyChild child([](int) {
        prctl(PR_SET_DUMPABLE, 0); // no core file
        // The sanitizers take SIGSEGV for their own reports; a plain program has the default.
        signal(SIGSEGV, SIG_DFL);
        // An unlimited stack would grow into the whole memory first.
        rlimit stack{};
        getrlimit(RLIMIT_STACK, &stack);
        if (stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur > (8u << 20)) {
            stack.rlim_cur = 8u << 20;
            setrlimit(RLIMIT_STACK, &stack);
        }
        TTerminfoBackend backend;
        ShowGlyph(backend);
        const volatile char start = 's';
        return Deeper(&start);
    });
    const int status = child.Finish();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const size_t glyph = child.Output.find(Glyph);
    ASSERT_NE(glyph, std::string::npos);
    EXPECT_NE(child.Output.find(LeaveAlternate, glyph), std::string::npos);
    EXPECT_NE(child.Output.find(MouseOff, glyph), std::string::npos);
    EXPECT_FALSE(ProgramModes(child.Master));
}
