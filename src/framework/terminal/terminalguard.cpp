/*
 * Restores the terminal's saved modes when the process exits or gets a fatal signal, and writes a
 * byte to a wake descriptor on a resize. ArmTerminalRestore stores what RestoreTerminalNow needs;
 * the exit hook and the handlers then share that one restore, which runs once per arming. Earlier
 * signal actions are kept so that handlers can pass a signal on and RemoveTerminalSignals can
 * reinstate them.
 */
#include "framework/terminal/terminalguard.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Everything a signal handler reads is set up front, in static storage.
volatile sig_atomic_t Armed = 0;
int TtyFd = -1;
termios SavedModes{};
char ResetText[512];
size_t ResetLength = 0;
int WakeFd = -1;
bool AtExitDone = false;

constexpr int ExitSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
// Three exit signals, four crash signals and SIGWINCH fill all eight; Catch leaves a ninth
// uncaught.
constexpr int SignalSlots = 8;
struct sigaction Previous[SignalSlots];
int PreviousSignal[SignalSlots];
int PreviousCount = 0;
bool Installed = false;

const struct sigaction* PreviousAction(int sig) {
    for (int i = 0; i < PreviousCount; ++i)
        if (PreviousSignal[i] == sig) return &Previous[i];
    return nullptr;
}

void OnExitSignal(int sig) {
    if (Armed) {
        RestoreTerminalNow();
        // Skips exit hooks and stdio flushing, unfit for a handler; SIGTERM (15) gives status 143.
        _exit(128 + sig);
    }
    // Not drawing: behave as if we had never caught it.
    const struct sigaction* previous = PreviousAction(sig);
    if (previous) sigaction(sig, previous, nullptr);
    // The signal stays blocked until this handler returns, and then reaches the previous action.
    raise(sig);
}

void OnCrashSignal(int sig) {
    const int saved = errno;
    RestoreTerminalNow();
    const struct sigaction* previous = PreviousAction(sig);
    if (previous)
        sigaction(sig, previous, nullptr);
    else
        signal(sig, SIG_DFL);
    errno = saved;
    // SA_NODEFER leaves the signal unblocked, so the previous action takes it right here.
    raise(sig);
}

void OnResize(int) {
    const int saved = errno;
    if (WakeFd >= 0) {
        const char byte = 'w';
        [[maybe_unused]] ssize_t n = ::write(WakeFd, &byte, 1);
    }
    errno = saved;
}

void Catch(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    if (PreviousCount < SignalSlots && sigaction(sig, &action, &Previous[PreviousCount]) == 0)
        PreviousSignal[PreviousCount++] = sig;
}

void RestoreAtExit() {
    RestoreTerminalNow();
}

} // namespace

void InstallTerminalSignals(int wakeFd) {
    WakeFd = wakeFd;
    if (Installed) return;
    Installed = true;
    PreviousCount = 0;
    for (int sig : ExitSignals)
        Catch(sig, OnExitSignal, 0);
    for (int sig : CrashSignals)
        Catch(sig, OnCrashSignal, SA_NODEFER);
    Catch(SIGWINCH, OnResize, SA_RESTART);
    // An exit hook cannot be unregistered, so installing again after a removal must not add
    // another.
    if (!AtExitDone) {
        AtExitDone = true;
        std::atexit(RestoreAtExit);
    }
}

void RemoveTerminalSignals() {
    if (!Installed) return;
    for (int i = 0; i < PreviousCount; ++i)
        sigaction(PreviousSignal[i], &Previous[i], nullptr);
    PreviousCount = 0;
    Installed = false;
    WakeFd = -1;
}

void ArmTerminalRestore(int fd, const termios& saved, std::string_view reset) {
    Armed = 0;
    TtyFd = fd;
    SavedModes = saved;
    // Longer text is cut: 600 bytes become 511.
    ResetLength = reset.size() < sizeof ResetText ? reset.size() : sizeof ResetText - 1;
    std::memcpy(ResetText, reset.data(), ResetLength);
    Armed = 1;
}

void DisarmTerminalRestore() {
    Armed = 0;
}

void RestoreTerminalNow() {
    if (!Armed) return;
    // Cleared first, so a signal during the write does not start a second restore.
    Armed = 0;
    WriteAll(TtyFd, ResetText, ResetLength);
    tcsetattr(TtyFd, TCSANOW, &SavedModes);
}

void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // After a partial write, say 60 of 100 bytes, the loop sends the other 40.
        text += n;
        length -= static_cast<size_t>(n);
    }
}
