// Gives the terminal back however the program ends: normal exit, a fatal signal or a crash,
// and for the time it is stopped.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstddef>

#include <string_view>

namespace fw {

// Catches every signal whose default action ends the program, while its action is still the
// default: one the program ignores or handles itself (its SIGALRM, its SIGPROF) is left as it
// is. Those that end it plainly (SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGUSR1, SIGALRM, ...)
// restore, then exit with 128 + the signal; those that end it with a core (SIGQUIT, SIGSEGV,
// SIGABRT, SIGILL, SIGXCPU, ...) restore, then take the default action. Their handlers run on
// an alternate stack (this thread's own, if it has one), so that a stack overflow still gives
// the terminal back. SIGTSTP gives the terminal back before the program stops and takes it
// again when it goes on; SIGCONT and SIGWINCH (taken when ignored too, which changes nothing
// for them) write one byte to wakeFd. Must run before curses starts, so curses keeps its
// hands off them.
void InstallTerminalSignals(int wakeFd);
// Puts back the signal actions and the alternate stack that were in force before.
void RemoveTerminalSignals();

// What the program must undo when a signal ends it (a half-written file, say), run before the
// terminal is given back on every way out by a signal caught here; nullptr for nothing. It
// runs inside a signal handler, so it must be async-signal-safe. A new one replaces the last.
using TSignalCleanup = void (*)();
void SetSignalCleanup(TSignalCleanup cleanup);

// From now on a restore writes reset to fd and sets the terminal modes saved; after a stop,
// retake is written to take the terminal again. Each text is cut at 511 bytes.
void ArmTerminalRestore(int fd, const termios& saved, std::string_view reset,
                        std::string_view retake);
void DisarmTerminalRestore();

// While one exists the signals caught here wait, so that giving the terminal back or taking
// it again is not cut short by a restore or a stop.
class TTerminalSignalsHeld {
  public:
    TTerminalSignalsHeld();
    ~TTerminalSignalsHeld();
    TTerminalSignalsHeld(const TTerminalSignalsHeld&) = delete;
    TTerminalSignalsHeld& operator=(const TTerminalSignalsHeld&) = delete;

  private:
    sigset_t Before;
};

// Whether the program went on after a stop since the last call: the terminal may show
// anything now and its modes may have been changed.
bool TakeTerminalContinued();

// Writes all of text to fd, going on after interruptions; safe inside a signal handler.
void WriteAll(int fd, const char* text, size_t length);

// Writes the reset sequences and restores the modes if armed; safe inside a signal handler.
void RestoreTerminalNow();

// Ends the program as the signal would when caught while drawing: restores, then exits with
// 128 + sig. No other signal can change the ending once this has begun.
[[noreturn]] void EndProgramBySignal(int sig);

} // namespace fw
