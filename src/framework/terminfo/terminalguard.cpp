#include "framework/terminfo/terminalguard.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace fw {

namespace {

struct TText {
    char Bytes[512]{};
    size_t Length = 0;
    void Set(std::string_view text) {
        Length = text.size() < sizeof Bytes ? text.size() : sizeof Bytes - 1;
        // An empty view may have no bytes at all to point to.
        if (Length > 0) std::memcpy(Bytes, text.data(), Length);
    }
};

static_assert(std::atomic<TSignalCleanup>::is_always_lock_free,
              "a signal handler reads the cleanup");

// A signal handler can reach only namespace-scope data, so what the handlers read, and what
// puts the actions back, is this one object, set up before a handler can run. Keep it to
// that: everything else belongs to the objects that own it. It starts all zero, so it needs
// no code before main and lies in pages nothing touches until the signals are taken over;
// the small fields come first, the stack last.
struct TGuardState {
    volatile sig_atomic_t Armed = 0;
    volatile sig_atomic_t Stopped = 0;   // given back for a stop, to be taken again
    volatile sig_atomic_t Continued = 0; // went on after a stop; the screen is to be drawn anew
    int TtyFd = 0;                       // read only while Armed
    int WakeFd = 0;                      // written to only while Installed
    std::atomic<TSignalCleanup> Cleanup{nullptr};
    bool AtExitDone = false;
    bool Installed = false;
    bool OwnAltStack = false; // the thread had none, so this one was put in
    sigset_t HandlerMask{};   // what waits while a handler runs: every signal caught here
    termios SavedModes{};
    bool Caught[NSIG]{};
    struct sigaction Previous[NSIG] {};
    TText ResetText;
    TText RetakeText;
    // Room for the ending handlers when the stack is used up. Restoring the terminal needs
    // little; the sanitizers' interceptors on the way want more than the minimum.
    alignas(16) char AltStack[64 * 1024]{};
};
constinit TGuardState Guard;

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

void WakeUp() {
    if (Guard.Installed && Guard.WakeFd >= 0) {
        const char byte = 'w';
        [[maybe_unused]] ssize_t n = ::write(Guard.WakeFd, &byte, 1);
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
    if (const TSignalCleanup cleanup = Guard.Cleanup.load()) cleanup();
    RestoreTerminalNow();
}

void OnPlainEndSignal(int sig) {
    if (Guard.Armed || Guard.Stopped) EndProgramBySignal(sig);
    // Not drawing: end by the signal, as if we had never caught it.
    const int saved = errno;
    BeforeSignalEnd();
    RaiseWith(sig, Guard.Previous[sig]);
    errno = saved;
}

void OnCoreSignal(int sig) {
    const int saved = errno;
    BeforeSignalEnd();
    sigaction(sig, &Guard.Previous[sig], nullptr);
    errno = saved;
    raise(sig);
}

void OnStop(int) {
    const int saved = errno;
    termios program{};
    const bool held = Guard.Armed && tcgetattr(Guard.TtyFd, &program) == 0;
    if (held) {
        Guard.Stopped = 1;
        RestoreTerminalNow();
    }
    // Stop as the default action would, where a job-control shell can let us go on.
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    RaiseWith(SIGTSTP, stop);
    if (held) {
        tcsetattr(Guard.TtyFd, TCSANOW, &program);
        WriteAll(Guard.TtyFd, Guard.RetakeText.Bytes, Guard.RetakeText.Length);
        Guard.Armed = 1;
        Guard.Stopped = 0;
    }
    errno = saved;
}

void OnContinue(int) {
    const int saved = errno;
    if (Guard.Armed) {
        Guard.Continued = 1;
        WakeUp();
    }
    errno = saved;
}

void OnResize(int) {
    const int saved = errno;
    WakeUp();
    errno = saved;
}

// With the signals held: the handler stays only where the action was the default. One
// someone chose to ignore (nohup, a background job) stays ignored, unless ignoring it is the
// default anyway; a handler of the program's own stays its own. It goes in at once and a
// found action is put back after, so the usual case is one call.
void Catch(int sig, void (*handler)(int), int flags, bool ignoredIsDefault) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = Guard.HandlerMask;
    action.sa_flags = flags;
    struct sigaction& now = Guard.Previous[sig];
    if (sigaction(sig, &action, &now) != 0) return;
    const bool ours =
        !(now.sa_flags & SA_SIGINFO) &&
        (now.sa_handler == SIG_DFL || (ignoredIsDefault && now.sa_handler == SIG_IGN));
    if (ours)
        Guard.Caught[sig] = true;
    else
        sigaction(sig, &now, nullptr);
}

// The ending handlers' stack, unless the thread has one already (the program's, or a
// sanitizer's), which it keeps.
void TakeAltStack() {
    stack_t now{};
    if (sigaltstack(nullptr, &now) != 0 || !(now.ss_flags & SS_DISABLE)) return;
    stack_t ours{};
    ours.ss_sp = Guard.AltStack;
    ours.ss_size = sizeof Guard.AltStack;
    Guard.OwnAltStack = sigaltstack(&ours, nullptr) == 0;
}

void GiveAltStackBack() {
    if (!Guard.OwnAltStack) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    Guard.OwnAltStack = false;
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
    Guard.WakeFd = wakeFd;
    if (Guard.Installed) return;
    Guard.Installed = true;
    sigemptyset(&Guard.HandlerMask);
    ForEndSignals([](int sig, bool) { sigaddset(&Guard.HandlerMask, sig); });
    sigaddset(&Guard.HandlerMask, SIGTSTP);
    sigaddset(&Guard.HandlerMask, SIGCONT);
    sigaddset(&Guard.HandlerMask, SIGWINCH);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &Guard.HandlerMask, &before);
    TakeAltStack();
    ForEndSignals([](int sig, bool core) {
        if (core)
            Catch(sig, OnCoreSignal, SA_NODEFER | SA_ONSTACK, false);
        else
            Catch(sig, OnPlainEndSignal, SA_ONSTACK, false);
    });
    Catch(SIGTSTP, OnStop, SA_RESTART, false);
    Catch(SIGCONT, OnContinue, SA_RESTART, true);
    Catch(SIGWINCH, OnResize, SA_RESTART, true);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (!Guard.AtExitDone) {
        Guard.AtExitDone = true;
        std::atexit(RestoreAtExit);
    }
}

void RemoveTerminalSignals() {
    if (!Guard.Installed) return;
    for (int sig = 1; sig < NSIG; ++sig)
        if (Guard.Caught[sig]) {
            sigaction(sig, &Guard.Previous[sig], nullptr);
            Guard.Caught[sig] = false;
        }
    GiveAltStackBack();
    Guard.Installed = false;
    Guard.WakeFd = -1;
}

void SetSignalCleanup(TSignalCleanup cleanup) {
    Guard.Cleanup.store(cleanup);
}

void ArmTerminalRestore(int fd, const termios& saved, std::string_view reset,
                        std::string_view retake) {
    Guard.Armed = 0;
    Guard.TtyFd = fd;
    Guard.SavedModes = saved;
    Guard.ResetText.Set(reset);
    Guard.RetakeText.Set(retake);
    Guard.Continued = 0;
    Guard.Armed = 1;
}

void DisarmTerminalRestore() {
    Guard.Armed = 0;
}

TTerminalSignalsHeld::TTerminalSignalsHeld() {
    sigprocmask(SIG_BLOCK, &Guard.HandlerMask, &Before);
}

TTerminalSignalsHeld::~TTerminalSignalsHeld() {
    sigprocmask(SIG_SETMASK, &Before, nullptr);
}

bool TakeTerminalContinued() {
    if (!Guard.Continued) return false;
    Guard.Continued = 0;
    return true;
}

void RestoreTerminalNow() {
    if (!Guard.Armed) return;
    Guard.Armed = 0;
    WriteAll(Guard.TtyFd, Guard.ResetText.Bytes, Guard.ResetText.Length);
    tcsetattr(Guard.TtyFd, TCSANOW, &Guard.SavedModes);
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
