/*
 * Runs qwi through RunQwi and checks the exit status, stdout and stderr of each run. Two tests
 * cover the help texts and a command that is unknown or absent. The third prepares one temporary
 * directory and runs a table of argument lists in it, with stdout captured, full or closed. Status
 * 2 answers wrong usage or a directory that cannot be opened, and status 1 a failed write or a
 * file that cannot be read.
 */
#include "qwirun.h"

#include "build_settings.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(QwiHelp, EverySubcommandHasHelp) {
    const char* commands[] = {"catalogue", "cat",    "list",  "verify",
                              "pack",      "unpack", "stats", "search"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        TRunResult run = RunQwi({command, "--help"});
        EXPECT_EQ(run.Status, 0);
        // With a start position of 0, rfind can match only at index 0, so this tests a prefix. The
        // space after the command makes it match a whole word: "usage: qwi cat " does not accept
        // the help of catalogue.
        EXPECT_EQ(run.Out.rfind(std::string("usage: qwi ") + command + " ", 0), 0u) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
    TRunResult top = RunQwi({"--help"});
    EXPECT_EQ(top.Status, 0);
    for (const char* command : commands)
        EXPECT_NE(top.Out.find(std::string("  ") + command + " "), std::string::npos) << command;
}

TEST(QwiHelp, UnknownCommandIsAUsageError) {
    TRunResult run = RunQwi({"frobnicate"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("unknown command 'frobnicate'"), std::string::npos);
    // No arguments at all count as wrong usage too, unlike an explicit --help, which gives 0.
    EXPECT_EQ(RunQwi({}).Status, 2);
}

} // namespace

namespace {

TEST(QwiCommandLine, OptionsOperandsAndWhatCannotBeDone) {
    // Two of the file names look like options, so the table can tell an option from an operand.
    // All cases share this directory and run in order: what one writes, such as out/01-x.txt from
    // unpack, is there for the cases after it.
    TTempDir dir;
    WriteBytes(dir / "A.QWI", BuildIndexFile({SampleArticle("a")}));
    WriteBytes(dir / "-x.QWI", BuildIndexFile({SampleArticle("x")}));
    WriteBytes(dir / "--", BuildIndexFile({}));
    // These are the system's own texts for ENOSPC and EBADF, so the expected message must give the
    // real cause of the failed write.
    const std::string full = "cannot write the output (No space left on device)\n",
                      closed = "cannot write the output (Bad file descriptor)\n";
    // For example, usage("list", "needs at least one FILE") gives "qwi list: needs at least one
    // FILE (see qwi list --help)" and a newline.
    const auto usage = [](const std::string& command, const std::string& problem) {
        return "qwi " + command + ": " + problem + " (see qwi " + command + " --help)\n";
    };
    struct Case {
        std::vector<std::string> Args;
        TStdout Stdout;
        int Status;
        std::string Out; // the start of stdout
        std::string Err; // all of stderr
    };
    // The first "--" ends the options and is not an operand itself: "list --" has no file left and
    // fails, although a file of that name exists, while "verify -- -- -x.QWI" checks both files.
    // "catalogue --" has no directory left and shows the current one. After "--", stats takes "-x"
    // as a report name. A lone "-" is an ordinary file name, not standard input. An empty
    // directory name is refused as wrong usage and does not fall back to the current directory.
    const Case cases[] = {
        {{"--version"}, TStdout::Captured, 0, "qwi 1.20\n" + std::string(LicenceLine) + "\n", ""},
        {{"-V"}, TStdout::Captured, 0, "qwi 1.20\n", ""},
        {{"-h"}, TStdout::Captured, 0, "usage: qwi <command>", ""},
        {{"help"}, TStdout::Captured, 0, "usage: qwi <command>", ""},
        {{"help", "search"},
         TStdout::Captured,
         0,
         "usage: qwi search [OPTION...] DIR PHRASE\n",
         ""},
        {{"help", "stats"}, TStdout::Captured, 0, "usage: qwi stats [--all-records]", ""},
        {{"help", "frob"},
         TStdout::Captured,
         2,
         "",
         "qwi: unknown command 'frob' (see qwi --help)\n"},
        {{"help", "list", "cat"},
         TStdout::Captured,
         2,
         "",
         "qwi: help takes one command (see qwi --help)\n"},
        {{"--help"}, TStdout::Full, 1, "", "qwi: " + full},
        {{"--help"}, TStdout::Closed, 1, "", "qwi: " + closed},
        {{"-V"}, TStdout::Full, 1, "", "qwi: " + full},
        {{"list", "A.QWI"}, TStdout::Full, 1, "", "qwi list: " + full},
        {{"verify", "A.QWI"}, TStdout::Closed, 1, "", "qwi verify: " + closed},
        {{"list", "--bogus"}, TStdout::Captured, 2, "", usage("list", "unknown option '--bogus'")},
        {{"list", "A.QWI", "-x"}, TStdout::Captured, 2, "", usage("list", "unknown option '-x'")},
        {{"verify", "--bogus", "A.QWI"},
         TStdout::Captured,
         2,
         "",
         usage("verify", "unknown option '--bogus'")},
        {{"list", "--"}, TStdout::Captured, 2, "", usage("list", "needs at least one FILE")},
        {{"list", "--", "-x.QWI"}, TStdout::Captured, 0, "-x.QWI: 1 record, ", ""},
        {{"verify", "--", "--", "-x.QWI"}, TStdout::Captured, 0, "--: ok\n-x.QWI: ok\n", ""},
        {{"cat", "--", "-x.QWI", "1"}, TStdout::Captured, 0, "First line of x\n", ""},
        {{"catalogue", "--"}, TStdout::Captured, 0, "1\t1\tHardware\t", ""},
        {{"unpack", "-d", "out", "--", "-x.QWI"}, TStdout::Captured, 0, "out/01-x.txt\n", ""},
        {{"stats", "--", ".", "-x"},
         TStdout::Captured,
         2,
         "",
         usage("stats", "unknown report '-x' (departments, issues, authors or misc)")},
        {{"verify", "-"},
         TStdout::Captured,
         1,
         "-: 1 problem\n",
         "qwi verify: -: cannot read (File not found)\n"},
        {{"catalogue", "none"},
         TStdout::Captured,
         2,
         "",
         "qwi catalogue: cannot open none: No such file or directory\n"},
        {{"catalogue", "A.QWI"},
         TStdout::Captured,
         2,
         "",
         "qwi catalogue: cannot open A.QWI: Not a directory\n"},
        {{"stats", "none", "misc"},
         TStdout::Captured,
         2,
         "",
         "qwi stats: cannot open none: No such file or directory\n"},
        {{"catalogue", ""},
         TStdout::Captured,
         2,
         "",
         usage("catalogue", "the directory name is empty")},
        {{"stats", ""}, TStdout::Captured, 2, "", usage("stats", "the directory name is empty")},
        {{"stats", "", "misc"},
         TStdout::Captured,
         2,
         "",
         usage("stats", "the directory name is empty")},
        {{"search", "", "a"},
         TStdout::Captured,
         2,
         "",
         usage("search", "the directory name is empty")},
        {{"unpack", "A.QWI", "-d", ""},
         TStdout::Captured,
         2,
         "",
         usage("unpack", "the directory name is empty")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args) + " stdout " +
                     std::to_string(static_cast<int>(c.Stdout)));
        // The relative names in the table are looked up in dir.Path, so the expected messages can
        // hold bare names such as "A.QWI".
        const TRunResult run = RunQwi(c.Args, dir.Path, c.Stdout);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Out.rfind(c.Out, 0), 0u) << run.Out;
        // Every string starts with the empty string, so the prefix check above would pass whatever
        // was printed. An empty Out has to mean that stdout stayed empty.
        if (c.Out.empty()) {
            EXPECT_EQ(run.Out, "");
        }
        EXPECT_EQ(run.Err, c.Err);
    }
}

} // namespace
