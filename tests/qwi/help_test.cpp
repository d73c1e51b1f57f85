/*
 * Runs the qwi program with help requests and bad command lines and checks its exit status and
 * what it prints.
 */
#include "qwirun.h"

#include <gtest/gtest.h>

namespace {

TEST(QwiHelp, EverySubcommandHasHelp) {
    const char* commands[] = {"catalogue", "cat",    "list",  "verify",
                              "pack",      "unpack", "stats", "search"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        TRunResult run = RunQwi({command, "--help"});
        EXPECT_EQ(run.Status, 0);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the output begins with this text.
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
    // Running it with no command at all gives the same status.
    EXPECT_EQ(RunQwi({}).Status, 2);
}

} // namespace
