/*
 * Checks the reader's command line at two levels: the parser is called directly with argument
 * lists, and the built program is run in child processes to see its exit status, output and effect
 * on the terminal. TStreams says where a child's standard streams go, and ExecMagview applies that
 * before it replaces the process. RunOnTerminal adds a process in between, which outlives the
 * reader and compares the terminal's modes before and after. Tests that need no terminal fork and
 * wait directly.
 */
#include "reader/app/commandline.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "build_settings.h"
#include "support/files.h"
#include "support/programargs.h"
#include "support/ptychild.h"
#include "support/tempdir.h"
#include "support/terminaltext.h"

using namespace reader;

namespace {

TEST(CommandLine, ArgumentsChooseWhatTheReaderDoes) {
    struct Case {
        std::vector<std::string> Args;
        TStartAction Action;
        // Filled only when exactly one directory is given; Dirs holds them all, in the order
        // given.
        std::string Dir;
        std::string Problem;
        bool TerminalColours = false;
        std::vector<std::string> Dirs = {};
    };
    // After "--" each argument is a directory, even one that looks like an option, and a lone "-"
    // is a directory as well. Control bytes in a rejected option come back as visible characters,
    // byte by byte: ESC becomes ←, and the pair C2 9B becomes ┬¢.
    const Case cases[] = {
        {{}, TStartAction::Run, "", ""},
        {{"--terminal-colors"}, TStartAction::Run, "", "", true},
        {{"mags", "--terminal-colors"}, TStartAction::Run, "mags", "", true, {"mags"}},
        {{"--", "--terminal-colors"},
         TStartAction::Run,
         "--terminal-colors",
         "",
         false,
         {"--terminal-colors"}},
        {{"--terminal-colours"},
         TStartAction::UsageError,
         "",
         "unknown option '--terminal-colours'"},
        {{"mags/issue 7"}, TStartAction::Run, "mags/issue 7", "", false, {"mags/issue 7"}},
        {{"--help"}, TStartAction::ShowHelp, "", ""},
        {{"--version"}, TStartAction::ShowVersion, "", ""},
        {{"mags", "--help"}, TStartAction::ShowHelp, "", ""},
        {{"--", "--help"}, TStartAction::Run, "--help", "", false, {"--help"}},
        {{"-"}, TStartAction::Run, "-", "", false, {"-"}},
        {{"-h"}, TStartAction::ShowHelp, "", ""},
        {{"-V"}, TStartAction::ShowVersion, "", ""},
        {{"--", "-V"}, TStartAction::Run, "-V", "", false, {"-V"}},
        {{"-x"}, TStartAction::UsageError, "", "unknown option '-x'"},
        {{"-v"}, TStartAction::UsageError, "", "unknown option '-v'"},
        {{"--frob\x1b[2J"}, TStartAction::UsageError, "", "unknown option '--frob←[2J'"},
        {{"-\xC2\x9B"
          "2J\x9B"
          "31m"},
         TStartAction::UsageError,
         "",
         "unknown option '-┬¢2J¢31m'"},
        // Several directories are an archive: no one of them is the directory to start in.
        {{"disk2", "disk10", "--", "-x"},
         TStartAction::Run,
         "",
         "",
         false,
         {"disk2", "disk10", "-x"}},
        {{""}, TStartAction::UsageError, "", "the directory name is empty"},
        {{"a", ""}, TStartAction::UsageError, "", "the directory name is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TCommandLine line = ParseCommandLine(c.Args);
        EXPECT_EQ(line.Action, c.Action);
        EXPECT_EQ(line.Dir, c.Dir);
        EXPECT_EQ(line.Problem, c.Problem);
        EXPECT_EQ(line.TerminalColours, c.TerminalColours);
        EXPECT_EQ(line.Dirs, c.Dirs);
    }
}

// The defaults leave the three streams as they were inherited, so a test names only what it
// changes.
struct TStreams {
    std::string In = "";     // a file for stdin ("" keeps the terminal)
    std::string Out, Err;    // files for stdout and stderr ("" keeps the terminal)
    bool NewSession = false; // leave the controlling terminal behind
    bool CloseOut = false;   // start with stdout closed (Out is then ignored)
};

// Runs the reader in this process's place; returns only when it cannot be started.
[[noreturn]] void ExecMagview(const std::vector<std::string>& args, const TStreams& streams) {
    // A new session has no controlling terminal, so the reader cannot reach one even by opening
    // /dev/tty. The call works because this runs in a forked child, which does not lead a process
    // group.
    if (streams.NewSession) setsid();
    const auto redirect = [](const std::string& path, int fd, int flags) {
        if (path.empty()) return;
        const int file = open(path.c_str(), flags, 0600);
        // Status 126 marks a failed redirection, apart from the 127 of a program that could not be
        // started. _exit keeps the child from running the exit handlers and flushing the buffers
        // it copied from the test.
        if (file < 0 || dup2(file, fd) < 0) _exit(126);
        close(file);
    };
    redirect(streams.In, STDIN_FILENO, O_RDONLY);
    if (streams.CloseOut)
        close(STDOUT_FILENO);
    else
        redirect(streams.Out, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    // This must come after stdout is dealt with. When stdout is closed, open gives the file the
    // lowest free descriptor, 1; it is copied to 2 and then closed, so the reader still starts
    // without a stdout.
    redirect(streams.Err, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    TProgramArgs(MAGVIEW_PATH, args).Exec();
    _exit(127);
}

// Compares field by field, since the whole structure may hold padding or fields that say nothing
// about the modes.
bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// On a fresh terminal: runs the reader, then reports whether the terminal's modes are
// those it had before. The child's exit status is the reader's.
int RunOnTerminal(int report, const std::vector<std::string>& args, const TStreams& streams) {
    termios before{}, after{};
    tcgetattr(STDIN_FILENO, &before);
    // The reader gets a process of its own because exec replaces the caller, and someone must be
    // left to look at the terminal afterwards.
    const pid_t reader = fork();
    if (reader == 0) ExecMagview(args, streams);
    int status = 0;
    // A wait that fails is repeated, as when a signal interrupts it.
    while (waitpid(reader, &status, 0) < 0) {
    }
    // Redirections are made only in the reader's process, so stdin here is still the terminal.
    tcgetattr(STDIN_FILENO, &after);
    ReportLine(report, SameModes(before, after) ? "modes kept" : "modes changed");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(MagviewProgram, RequestsThatEndAtOnceLeaveTheTerminalAlone) {
    const std::string usage = "usage: magview [--terminal-colors] [DIR...]\n";
    // The program's name and version as other command-line tools give them, then the licence.
    const std::string version = "magview 1.20\n" + std::string(LicenceLine) + "\n";
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Out; // the start of stdout
        std::string Err; // the start of stderr
    };
    TTempDir dir;
    const std::string file = dir.File("plain-file");
    std::ofstream(file) << "not a directory";
    // Names that would drive a terminal that honours C1 controls (0x9B is CSI there), raw
    // and UTF-8 encoded.
    const std::string hostile = "\xC2\x9B"
                                "2J\x9B"
                                "31mEVIL",
                      shown = "┬¢2J¢31mEVIL";
    // The directory and the catalogue in it both carry the hostile name, to see how it appears
    // when the reader fails on the file's contents.
    const std::string cut = dir.File(hostile);
    std::filesystem::create_directory(cut);
    std::ofstream(cut + "/" + hostile + ".QWI") << "x"; // ends inside its record count
    // A request the reader cannot follow ends with 2, and one that fails while reading the
    // catalogue with 100.
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"--version"}, 0, version, ""},
        {{"-h"}, 0, usage, ""},
        {{"-V"}, 0, version, ""},
        {{"--colour"}, 2, "", "magview: unknown option '--colour'\n" + usage},
        {{"one", ""}, 2, "", "magview: the directory name is empty\n" + usage},
        {{dir.File("missing")},
         2,
         "",
         "magview: cannot open " + dir.File("missing") + ": No such file or directory\n"},
        {{file}, 2, "", "magview: cannot open " + file + ": Not a directory\n"},
        {{dir.File(hostile + "-none")},
         2,
         "",
         "magview: cannot open " + dir.File(shown + "-none") + ": No such file or directory\n"},
        {{cut}, 100, "", "Runtime error 100: Read past end of file (" + shown + ".QWI)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        // Stdin stays on the terminal. The two files are reused by each case, which works because
        // they are truncated when opened.
        const TStreams streams{"", dir.File("out"), dir.File("err")};
        TPtyChild child([&](int report) { return RunOnTerminal(report, c.Args, streams); });
        const int status = child.Finish();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.Status);
        EXPECT_EQ(child.Reported, "modes kept\n");
        EXPECT_EQ(child.Output, "") << "written to the terminal";
        const std::string out = ReadFileBytes(dir.File("out")),
                          err = ReadFileBytes(dir.File("err"));
        EXPECT_EQ(out.rfind(c.Out, 0), 0u) << out;
        EXPECT_EQ(err.rfind(c.Err, 0), 0u) << err;
        EXPECT_EQ(TerminalProblem(err), "") << err;
        // An empty prefix matches any output, so a stream that should stay silent is checked
        // separately.
        if (c.Out.empty()) {
            EXPECT_EQ(out, "");
        }
        if (c.Err.empty()) {
            EXPECT_EQ(err, "");
        }
    }
}

TEST(MagviewProgram, AnAnswerThatCannotBeWrittenIsAFailureSaidOnStderr) {
    struct Case {
        std::vector<std::string> Args;
        bool Closed; // stdout closed; otherwise /dev/full
        std::string Err;
    };
    // Writing to /dev/full fails for lack of space, and writing to a closed descriptor fails as a
    // bad one, so the message shows which failure was met.
    const std::string full = "magview: cannot write the output (No space left on device)\n",
                      closed = "magview: cannot write the output (Bad file descriptor)\n";
    const Case cases[] = {
        {{"--help"}, false, full}, {{"-h"}, false, full},      {{"--version"}, false, full},
        {{"-V"}, false, full},     {{"--help"}, true, closed}, {{"--version"}, true, closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args) + (c.Closed ? " closed" : " full"));
        TTempDir dir;
        TStreams streams{"/dev/null", "/dev/full", dir.File("err"), true};
        streams.CloseOut = c.Closed;
        const pid_t reader = fork();
        ASSERT_GE(reader, 0);
        if (reader == 0) ExecMagview(c.Args, streams);
        int status = 0;
        while (waitpid(reader, &status, 0) < 0) {
        }
        ASSERT_TRUE(WIFEXITED(status));
        // The request itself was valid, so the status is 1 and not the 2 of a usage error.
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(ReadFileBytes(dir.File("err")), c.Err);
    }
}

TEST(MagviewProgram, HelpNamesTheKeysAndTheOptionsFile) {
    // Takes the text straight from the function, without starting the program.
    const std::string help = UsageText();
    for (const char* text :
         {"-h", "--help", "-V", "--version", "F10", "Alt-X", "Esc", "MAGVIEW.CFG", "Ctrl-PgUp",
          "Ctrl-PgDn", "Ctrl-G", "Space", "g the top", "G the end"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

TEST(MagviewProgram, WithStdinAndStdoutRedirectedItDrawsOnTheControllingTerminal) {
    TTempDir dir;
    // Stderr is left on the terminal, but neither the keys nor the screen can use the standard
    // streams.
    const TStreams streams{"/dev/null", dir.File("out"), ""};
    TPtyChild child(
        [&](int report) { return RunOnTerminal(report, {DEMO_MAGAZINE_DIR}, streams); });
    // Waiting for text from the screen makes sure the reader is running before the key is sent.
    ASSERT_TRUE(child.WaitFor("Exit")) << child.Output;
    child.Send("\x1bx"); // Alt-X
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(child.Reported, "modes kept\n");
    // The drawing must go to the terminal alone, with none of it in the redirected file.
    EXPECT_EQ(ReadFileBytes(dir.File("out")), "");
}

TEST(MagviewProgram, WithoutATerminalItSaysSoInOneLine) {
    TTempDir dir;
    // All three streams are redirected and the new session drops the controlling terminal, so no
    // way to one is left.
    const TStreams streams{"/dev/null", dir.File("out"), dir.File("err"), true};
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) ExecMagview({DEMO_MAGAZINE_DIR}, streams);
    int status = 0;
    while (waitpid(reader, &status, 0) < 0) {
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFileBytes(dir.File("out")), "");
    const std::string err = ReadFileBytes(dir.File("err"));
    EXPECT_EQ(err.rfind("magview: ", 0), 0u) << err;
    // The first newline must be the last character, which allows exactly one line. The check above
    // has already ruled out empty output.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

} // namespace
