// Gives the terminal back however the program ends: normal exit, a fatal signal or a crash.
#pragma once

#include <termios.h>

#include <cstddef>

#include <string_view>

// Catches SIGINT, SIGTERM, SIGHUP (restore, then exit with 128 + the signal), the crash signals
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE (restore, then the signal's previous action) and SIGWINCH
// (one byte to wakeFd). Must run before curses starts, so curses keeps its hands off them.
void InstallTerminalSignals(int wakeFd);
// Puts back the signal actions that were in force before.
void RemoveTerminalSignals();

// From now on a restore writes reset to fd and sets the terminal modes saved.
// reset is cut at 511 bytes.
void ArmTerminalRestore(int fd, const termios& saved, std::string_view reset);
void DisarmTerminalRestore();

// Writes all of text to fd, going on after interruptions; safe inside a signal handler.
void WriteAll(int fd, const char* text, size_t length);

// Writes the reset sequences and restores the modes if armed; safe inside a signal handler.
void RestoreTerminalNow();
