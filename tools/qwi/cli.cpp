#include "cli.h"

#include <cstdio>

namespace qwi {

bool WantsHelp(const TArguments& args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

void Print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

int PrintHelp(std::string_view text) {
    Print(text);
    return 0;
}

void Complain(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
}

int UsageError(std::string_view command, std::string_view message) {
    std::string line = "qwi ";
    line += command;
    line += ": ";
    line += message;
    line += " (see qwi ";
    line += command;
    line += " --help)";
    Complain(line);
    return ExitUsage;
}

} // namespace qwi
