#include "framework/terminfo/terminalguard.h"

#include "core/common/pendingfile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace fw {
using namespace core;

namespace {

// Everything a signal handler reads is set up front, in static storage.
volatile sig_atomic_t Armed = 0;
volatile sig_atomic_t Stopped = 0;   // given back for a stop, to be taken again
volatile sig_atomic_t Continued = 0; // went on after a stop; the screen is to be drawn anew
int TtyFd = -1;
termios SavedModes{};
struct TText {
    char Bytes[512];
    size_t Length = 0;
    void Set(std::string_view text) {
        Length = text.size() < sizeof Bytes ? text.size() : sizeof Bytes - 1;
        std::memcpy(Bytes, text.data(), Length);
    }
};
TText ResetText;
TText RetakeText;
int WakeFd = -1;
bool AtExitDone = false;

// Default action: the program ends.
constexpr int PlainEndSignals[] = {
    SIGHUP,    SIGINT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Default action: the program ends with a core.
constexpr int CoreSignals[] = {SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                               SIGFPE,  SIGSEGV, SIGSYS,  SIGXCPU, SIGXFSZ};

struct sigaction Previous[NSIG];
bool Caught[NSIG];
bool Installed = false;
sigset_t HandlerMask; // what waits while a handler runs: every signal caught here

void WakeUp() {
    if (WakeFd >= 0) {
        const char byte = 'w';
        [[maybe_unused]] ssize_t n = ::write(WakeFd, &byte, 1);
    }
}

// Inside the handler of sig: lets sig take `action` once, then puts the handler back, with
// sig waiting again until the handler returns.
void RaiseWith(int sig, const struct sigaction& action) {
    struct sigaction ours {};
    sigaction(sig, &action, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    sigprocmask(SIG_BLOCK, &only, nullptr);
    sigaction(sig, &ours, nullptr);
}

// Everything that must not outlive the program when a signal ends it. Safe inside a
// signal handler; the one place on the way out by a signal.
void BeforeSignalEnd() {
    RemovePendingFile(); // a file being written is half done: it never takes its place
    RestoreTerminalNow();
}

void OnPlainEndSignal(int sig) {
    if (Armed || Stopped) EndProgramBySignal(sig);
    // Not drawing: behave as if we had never caught it.
    const int saved = errno;
    if (Previous[sig].sa_handler == SIG_DFL) BeforeSignalEnd();
    RaiseWith(sig, Previous[sig]);
    errno = saved;
}

void OnCoreSignal(int sig) {
    const int saved = errno;
    BeforeSignalEnd();
    if (Caught[sig])
        sigaction(sig, &Previous[sig], nullptr);
    else
        signal(sig, SIG_DFL);
    errno = saved;
    raise(sig);
}

void OnStop(int) {
    const int saved = errno;
    termios program{};
    const bool held = Armed && tcgetattr(TtyFd, &program) == 0;
    if (held) {
        Stopped = 1;
        RestoreTerminalNow();
    }
    // Stop as the default action would, where a job-control shell can let us go on.
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    RaiseWith(SIGTSTP, stop);
    if (held) {
        tcsetattr(TtyFd, TCSANOW, &program);
        WriteAll(TtyFd, RetakeText.Bytes, RetakeText.Length);
        Armed = 1;
        Stopped = 0;
    }
    errno = saved;
}

void OnContinue(int) {
    const int saved = errno;
    if (Armed) {
        Continued = 1;
        WakeUp();
    }
    errno = saved;
}

void OnResize(int) {
    const int saved = errno;
    WakeUp();
    errno = saved;
}

// One call per signal: the handler goes in and the previous action comes back. A signal
// someone chose to ignore (nohup, a background job) is put back to ignored at once; the
// caller holds the signals meanwhile, and one that came is dropped with the ignoring.
void Catch(int sig, void (*handler)(int), int flags, bool keepIgnored) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = HandlerMask;
    action.sa_flags = flags;
    if (sigaction(sig, &action, &Previous[sig]) != 0) return;
    if (keepIgnored && Previous[sig].sa_handler == SIG_IGN)
        sigaction(sig, &Previous[sig], nullptr);
    else
        Caught[sig] = true;
}

template <typename F> void ForEndSignals(F&& f) {
    for (int sig : PlainEndSignals)
        f(sig, false);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < NSIG; ++sig)
        f(sig, false);
    for (int sig : CoreSignals)
        f(sig, true);
}

void RestoreAtExit() {
    RestoreTerminalNow();
}

} // namespace

void InstallTerminalSignals(int wakeFd) {
    WakeFd = wakeFd;
    if (Installed) return;
    Installed = true;
    sigemptyset(&HandlerMask);
    ForEndSignals([](int sig, bool) { sigaddset(&HandlerMask, sig); });
    sigaddset(&HandlerMask, SIGTSTP);
    sigaddset(&HandlerMask, SIGCONT);
    sigaddset(&HandlerMask, SIGWINCH);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &HandlerMask, &before);
    ForEndSignals([](int sig, bool core) {
        if (core)
            Catch(sig, OnCoreSignal, SA_NODEFER, true);
        else
            Catch(sig, OnPlainEndSignal, 0, true);
    });
    Catch(SIGTSTP, OnStop, SA_RESTART, true);
    Catch(SIGCONT, OnContinue, SA_RESTART, false);
    Catch(SIGWINCH, OnResize, SA_RESTART, false);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!AtExitDone) {
        AtExitDone = true;
        std::atexit(RestoreAtExit);
    }
}

void RemoveTerminalSignals() {
    if (!Installed) return;
    for (int sig = 1; sig < NSIG; ++sig)
        if (Caught[sig]) {
            sigaction(sig, &Previous[sig], nullptr);
            Caught[sig] = false;
        }
    Installed = false;
    WakeFd = -1;
}

void ArmTerminalRestore(int fd, const termios& saved, std::string_view reset,
                        std::string_view retake) {
    Armed = 0;
    TtyFd = fd;
    SavedModes = saved;
    ResetText.Set(reset);
    RetakeText.Set(retake);
    Continued = 0;
    Armed = 1;
}

void DisarmTerminalRestore() {
    Armed = 0;
}

TTerminalSignalsHeld::TTerminalSignalsHeld() {
    sigprocmask(SIG_BLOCK, &HandlerMask, &Before);
}

TTerminalSignalsHeld::~TTerminalSignalsHeld() {
    sigprocmask(SIG_SETMASK, &Before, nullptr);
}

bool TakeTerminalContinued() {
    if (!Continued) return false;
    Continued = 0;
    return true;
}

void RestoreTerminalNow() {
    if (!Armed) return;
    Armed = 0;
    WriteAll(TtyFd, ResetText.Bytes, ResetText.Length);
    tcsetattr(TtyFd, TCSANOW, &SavedModes);
}

void EndProgramBySignal(int sig) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
    BeforeSignalEnd();
    _exit(128 + sig);
}

void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += n;
        length -= static_cast<size_t>(n);
    }
}

} // namespace fw
