/*
 * Turns the argument list into a TCommandLine and builds the texts for help, the version and a
 * directory that cannot be opened. Parsing runs left to right, gathering directories and the
 * colour flag, and stops at the first argument that settles the answer. Nothing here prints or
 * exits; that is left to the caller.
 */
#include "reader/app/commandline.h"

#include <cstring>

#include "build_settings.h"
#include "core/common/visiblename.h"

namespace reader {
using namespace core;

namespace {

// Starts from a fresh TCommandLine, so directories and flags gathered before it are not in the
// answer.
TCommandLine Answer(TStartAction action, std::string problem = {}) {
    TCommandLine line;
    line.Action = action;
    line.Problem = std::move(problem);
    return line;
}

} // namespace

// Each element is parsed, so args must not include the program's own name. The first deciding
// argument wins: "--help --bad" shows the help, "--bad --help" is a usage error.
TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLine line;
    bool operandsOnly = false;
    for (const std::string& arg : args) {
        if (!operandsOnly && arg == "--") {
            operandsOnly = true;
        } else if (!operandsOnly && (arg == "--help" || arg == "-h")) {
            return Answer(TStartAction::ShowHelp);
        } else if (!operandsOnly && (arg == "--version" || arg == "-V")) {
            return Answer(TStartAction::ShowVersion);
        } else if (!operandsOnly && arg == "--terminal-colors") {
            line.TerminalColours = true;
        } else if (!operandsOnly && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short to match and becomes a directory, as does "-x" after "--".
            return Answer(TStartAction::UsageError, "unknown option '" + VisibleName(arg) + "'");
        } else if (arg.empty()) {
            // Reached after "--" as well, so an empty name never gets into Dirs.
            return Answer(TStartAction::UsageError, "the directory name is empty");
        } else {
            line.Dirs.push_back(arg);
        }
    }
    // With no directory or several, Dir keeps its default and only Dirs tells them apart.
    if (line.Dirs.size() == 1) line.Dir = line.Dirs.front();
    return line;
}

std::string VersionText() {
    return std::string("magview ") + ProgramVersion + "\n" + LicenceLine + "\n";
}

std::string UsageText() {
    // The parser matches its own literals, so a new option has to be added both there and here.
    return "usage: magview [--terminal-colors] [DIR...]\n"
           "       magview -h | --help | -V | --version\n"
           "\n"
           "Opens the disk magazine whose index files (*.QWI) are in DIR, or in the current\n"
           "directory, for reading on the terminal. Several DIRs, or a DIR without index\n"
           "files whose subdirectories hold them, are an archive of disks: the Magazines\n"
           "list (Alt-M) opens any of them, and Search all searches every one.\n"
           "\n"
           "  -h, --help         show this text\n"
           "  -V, --version      show the version line\n"
           "  --terminal-colors  the terminal's own sixteen colours, not the PC's palette\n"
           "\n"
           "Keys: F10 menu bar (Alt-Space, Alt-R, Alt-S, Alt-W, Alt-O open one of its menus),\n"
           "      F6 next window, F5 zoom, Ctrl-F5 move or size, Esc or Alt-F3 close,\n"
           "      Alt-0 window list, Alt-1..Alt-9 window by number, Alt-F10 memory, Alt-X exit.\n"
           "      In an article window: / or Ctrl-F find, n or F3 next match, N or Shift-F3\n"
           "      previous match, Ctrl-G go to a line; arrows, PgUp/PgDn, Space/b a page,\n"
           "      Home/End sideways, Ctrl-PgUp or g the top, Ctrl-PgDn or G the end.\n"
           "Options saved from the Options menu are kept in MAGVIEW.CFG in DIR.\n";
}

// err is an errno value saved by the caller. Unlike the two texts above, the result has no line
// end.
std::string CannotOpenText(const std::string& dir, int err) {
    return "magview: cannot open " + VisibleName(dir) + ": " + std::strerror(err);
}

} // namespace reader
