// What every subcommand shares: help text, usage errors, messages on stderr.
#pragma once

#include "subcommands.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace qwi {

inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

bool WantsHelp(const TArguments& args);

// Prints text to stdout and returns 0.
int PrintHelp(std::string_view text);

// "qwi <command>: <message>" and a pointer to --help on stderr; returns ExitUsage.
int UsageError(std::string_view command, std::string_view message);

// One line on stderr. The line goes through VisibleName, so a file name or argument in it
// cannot drive the terminal.
void Complain(std::string_view message);

// "qwi <command>: <message>" on stderr, as Complain.
void Complain(std::string_view command, std::string_view message);

// Writes to stdout.
void Print(std::string_view text);

// The operands of a command without options of its own: "--" ends the options, and any other
// argument that starts with '-' (but "-" itself) is reported as an unknown option, in which
// case the result is empty.
std::optional<TArguments> OperandsOnly(std::string_view command, const TArguments& args);

// A switch a command takes ("--json"), and what it sets.
struct TFlag {
    std::string_view Name;
    bool* Set;
};

// OperandsOnly for a command whose options are switches: each of flags found sets its bool.
std::optional<TArguments> OperandsAndFlags(std::string_view command, const TArguments& args,
                                           std::initializer_list<TFlag> flags);

// A usage error unless dir names a directory at all ("" names none); returns 0 when it does.
int CheckDirectoryName(std::string_view command, const std::string& dir);

// "cannot write the output (reason)" after a write to stdout failed: the reason the first
// failed Print gave, else errno (of the final flush).
std::string CannotWriteOutputText();

} // namespace qwi
