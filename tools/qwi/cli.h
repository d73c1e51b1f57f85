// What every subcommand shares: help text, usage errors, messages on stderr.
#pragma once

#include "subcommands.h"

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

// One line on stderr.
void Complain(std::string_view message);

// Writes to stdout.
void Print(std::string_view text);

} // namespace qwi
