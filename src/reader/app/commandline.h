// The reader's command line: `magview [DIR...]`, `--help`, `--version`.
#pragma once

#include <string>
#include <vector>

namespace reader {

enum class TStartAction { Run, ShowHelp, ShowVersion, UsageError };

struct TCommandLine {
    TStartAction Action = TStartAction::Run;
    std::string Dir;              // the magazine's directory; "" for the current one
    std::string Problem;          // what is wrong with a command line that is a usage error
    bool TerminalColours = false; // the terminal's own sixteen colours, not the PC's palette
    // Every directory given; several are an archive, one disk each.
    std::vector<std::string> Dirs;
};

// Reads the arguments after the program name.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --version: "magview 1.20" and the licence line (the About box has its own).
std::string VersionText();

// The text of --help: usage, the keys, where the options are kept.
std::string UsageText();

// "magview: cannot open DIR: <reason>" for a directory that cannot be entered.
std::string CannotOpenText(const std::string& dir, int err);

} // namespace reader
