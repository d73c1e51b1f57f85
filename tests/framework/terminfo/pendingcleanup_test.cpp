// The reader's fatal-signal path takes a half-written file along, as qwi's does.
#include "core/common/pendingfile.h"
#include "framework/terminfo/terminalguard.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace core;
using namespace fw;

// Each case runs in a forked child, because the signal is meant to end the process that gets it.
// The parent then reads from the wait status how the child ended.
TEST(TerminalSignals, AFatalSignalRemovesThePendingFile) {
    TTempDir dir;
    struct Case {
        int Signal;
        bool Drawing; // the terminal restore is armed: the reader exits with 128 + the signal
    } cases[] = {{SIGTERM, true}, {SIGHUP, true}, {SIGINT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Signal << (c.Drawing ? " drawing" : ""));
        // Written anew for each case, so that no case depends on what the one before left behind.
        dir.Write(".mgvAbCdEf", {1});
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstallTerminalSignals(-1);
            int sink[2];
            // The write end of a pipe stands in for the terminal, so the restore has a descriptor
            // to write to.
            if (c.Drawing && ::pipe(sink) == 0) ArmTerminalRestore(sink[1], termios{}, "", "");
            // The name has to be set before the signal is raised. If the raise came back, the
            // child would leave with 0, which matches neither expectation below.
            SetPendingFile(dir.File(".mgvAbCdEf").c_str());
            ::raise(c.Signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // With the restore armed SIGTERM, number 15, shows as exit status 143; without it the
        // status names the signal itself.
        if (c.Drawing)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.Signal) << status;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << status;
        EXPECT_FALSE(std::filesystem::exists(dir.Path / ".mgvAbCdEf"));
    }
}
