// The search's progress box on a real terminal: a search draws without waiting for input, so
// a stop and a going-on in the middle of it are seen only where it draws.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>

#include "framework/terminfo/terminfobackend.h"
#include "framework/views/desktop.h"
#include "framework/views/program.h"
#include "reader/search/progressbox.h"
#include "support/ptychild.h"

using namespace fw;
using namespace reader;

namespace {

const std::string EnterAlternate = "\x1b[?1049h";
const std::string LeaveAlternate = "\x1b[?1049l";

// The child plays a job-control shell: the reader runs as a job of its own in the
// foreground, so that a stop stops it, and the test lets it go on as "fg" would. The job's
// search shows a new article every millisecond until the test closes the hold pipe.
TEST(SearchProgressOnATerminal, GoingOnAfterAStopDrawsTheWholeScreenBeforeTheSearchEnds) {
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    TPtyChild child([&hold](int report) {
        const auto job = [&] {
            close(hold[1]);
            TTerminfoBackend backend;
            TProgram app(&backend);
            TSearchProgressBox box;
            app.DeskTop->Insert(&box);
            unsigned article = 0;
            for (;;) {
                pollfd p{hold[0], POLLIN, 0};
                if (poll(&p, 1, 1) > 0) break; // a stop and a going-on interrupt the wait
                ++article;
                box.ShowArticle(static_cast<uint8_t>(1 + article / 64 % 25),
                                static_cast<uint8_t>(1 + article % 64),
                                static_cast<uint16_t>(article / 7));
            }
            ReportLine(report, "search ended");
            app.DeskTop->Remove(&box);
            _exit(0);
        };
        return RunForegroundJob(report, job, [&hold] {
            close(hold[0]);
            close(hold[1]);
        });
    });
    close(hold[0]);
    const pid_t job = ReportedJob(child);
    ASSERT_GT(job, 0);
    ASSERT_TRUE(child.WaitFor("Searching...")) << child.Output;
    ASSERT_TRUE(child.WaitFor(" Topic: "));
    const size_t shown = child.Output.size();
    kill(job, SIGTSTP);
    ASSERT_TRUE(child.WaitReported("stopped"));
    ASSERT_TRUE(child.WaitFor(LeaveAlternate, shown));

    const size_t stopped = child.Output.size();
    kill(job, SIGCONT);
    ASSERT_TRUE(child.WaitFor(EnterAlternate, stopped));
    // The whole screen comes back while the search still runs: the box with its title and
    // rows, the status line, the desktop's pattern, not just the counts that changed.
    for (const std::string text :
         {"Searching...", " Dept:", " Topic: ", " Found: ", "Alt-X", "Exit", "\u2591"})
        EXPECT_TRUE(child.WaitFor(text, stopped)) << text;
    // The pattern's rows, written out or as one cell the terminal repeats (a frame is one
    // write, so the row is all there once its first cell is).
    const std::string after = child.Output.substr(stopped);
    EXPECT_TRUE(after.find("\u2591\u2591\u2591\u2591") != std::string::npos ||
                std::regex_search(after, std::regex("\u2591\x1b\\[[0-9]+b")))
        << after;
    EXPECT_EQ(child.Reported.find("search ended"), std::string::npos);
    // Typed keys are not echoed by the terminal in the middle of the search.
    termios modes{};
    ASSERT_EQ(tcgetattr(child.Master, &modes), 0);
    EXPECT_FALSE(modes.c_lflag & ICANON);

    close(hold[1]);
    ASSERT_TRUE(child.WaitReported("search ended"));
    const int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
