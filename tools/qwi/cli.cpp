/*
 * Does the command-line and terminal work that the subcommands share: spotting a request for help,
 * parting operands from switches, and writing to stdout and stderr. Usage errors and the command
 * form of Complain all end in the one-argument Complain, which writes the finished line. Print
 * keeps the reason of its first failure, and CannotWriteOutputText reads it later.
 */
#include "cli.h"

#include "cp437.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qwi {
using core::VisibleName;

bool WantsHelp(const TArguments& args) {
    for (const std::string& arg : args) {
        // After "--" a "--help" is an operand. Before it, the word counts even where an option's
        // value would stand, as in "-o --help".
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

namespace {
// Why the first write to stdout failed (its errno), 0 while none has: a write too large for
// the buffer fails at once, and by the final flush its reason would be gone. Kept beside
// stdout's own error flag, which is as process-wide.
int OutputFailure = 0;
} // namespace

void Print(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && OutputFailure == 0)
        OutputFailure = errno;
}

int PrintHelp(std::string_view text) {
    Print(text);
    return 0;
}

void Complain(std::string_view message) {
    // The newline is added after VisibleName, so it is not among the characters that function
    // rewrites.
    const std::string line = VisibleName(message) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Complain(std::string_view command, std::string_view message) {
    std::string line = "qwi ";
    line += command;
    line += ": ";
    line += message;
    Complain(line);
}

int UsageError(std::string_view command, std::string_view message) {
    std::string line(message);
    line += " (see qwi ";
    line += command;
    line += " --help)";
    Complain(command, line);
    return ExitUsage;
}

std::optional<TArguments> OperandsOnly(std::string_view command, const TArguments& args) {
    return OperandsAndFlags(command, args, {});
}

std::optional<TArguments> OperandsAndFlags(std::string_view command, const TArguments& args,
                                           std::initializer_list<TFlag> flags) {
    TArguments operands;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        const auto flag = std::find_if(flags.begin(), flags.end(),
                                       [&arg](const TFlag& f) { return f.Name == arg; });
        // "-" and the empty string are too short to be options. Once "--" has been seen,
        // everything is an operand, a second "--" included.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (flag != flags.end()) {
            *flag->Set = true;
        } else {
            // Switches met before the unknown option have already been set by now.
            UsageError(command, "unknown option '" + arg + "'");
            return std::nullopt;
        }
    }
    return operands;
}

int CheckDirectoryName(std::string_view command, const std::string& dir) {
    return dir.empty() ? UsageError(command, "the directory name is empty") : 0;
}

std::string CannotWriteOutputText() {
    // EIO stands in when neither source has a reason, as strerror(0) would describe a success.
    const int reason = OutputFailure != 0 ? OutputFailure : errno != 0 ? errno : EIO;
    return std::string("cannot write the output (") + std::strerror(reason) + ")";
}

} // namespace qwi
