/*
 * Runs a test's body in a forked process behind a pseudo terminal and collects two streams from
 * it: terminal output through Master and report lines through a pipe. Both waiting calls keep
 * draining the terminal, so a child that writes much does not block on a full terminal buffer.
 * Finish collects the exit status and sets Done, which tells the destructor that there is nothing
 * left to kill.
 */
#include "support/ptychild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

TPtyChild::TPtyChild(const std::function<int(int report)>& body, const std::string& term) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    Pid = forkpty(&Master, nullptr, nullptr, &ws);
    if (Pid == 0) {
        close(pipeFds[0]);
        setenv("TERM", term.c_str(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        int status = 1;
        try {
            // An exception must not unwind past this point, or the child would go on running its
            // copy of the test program; it becomes status 99.
            status = body(pipeFds[1]);
        } catch (...) {
            status = 99;
        }
        // _exit skips the exit handlers and the stdio buffers copied from the test process.
        _exit(status);
    }
    close(pipeFds[1]);
    Report = pipeFds[0];
    // TakeReports reads until nothing is left, which would block on an open but silent pipe
    // without this flag.
    fcntl(Report, F_SETFL, O_NONBLOCK);
}

TPtyChild::~TPtyChild() {
    // After Done the process id has been reaped and may belong to another process, so it is not
    // signalled.
    if (Pid > 0 && !Done) {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
    if (Master >= 0) close(Master);
    close(Report);
}

bool TPtyChild::WaitFor(const std::string& text, size_t from) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Output.find(text, from) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        // A quiet 50 ms is no reason to give up while the child may still run; after Finish no
        // more output is expected.
        if (!ReadSome(50) && Done) return Output.find(text, from) != std::string::npos;
    }
    return true;
}

void TPtyChild::Send(const std::string& bytes) {
    ASSERT_EQ(write(Master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

int TPtyChild::Finish() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Done && std::chrono::steady_clock::now() < until) {
        ReadSome(20);
        int status = 0;
        if (waitpid(Pid, &status, WNOHANG) == Pid) {
            Done = true;
            Status = status;
        }
    }
    // Output may still be buffered after the exit, so it is read until 20 ms bring nothing.
    while (ReadSome(20)) {
    }
    TakeReports();
    return Status;
}

bool TPtyChild::WaitReported(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Reported.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        ReadSome(10); // keeps the terminal output flowing meanwhile
        TakeReports();
    }
    return true;
}

void TPtyChild::TakeReports() {
    char buf[256];
    ssize_t n;
    while ((n = read(Report, buf, sizeof buf)) > 0)
        Reported.append(buf, static_cast<size_t>(n));
}

// One poll and one read of at most 4096 bytes; a timeout, end of file and a read error all give
// false.
bool TPtyChild::ReadSome(int timeoutMs) {
    pollfd p{Master, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(Master, buf, sizeof buf);
    if (n <= 0) return false;
    Output.append(buf, static_cast<size_t>(n));
    return true;
}

void ReportLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] ssize_t n = write(fd, text.data(), text.size());
}

int RunForegroundJob(int report, const std::function<void()>& job,
                     const std::function<void()>& parent) {
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // tcsetpgrp from a background group raises SIGTTOU, which would stop the job here; the
        // default action is back before job() runs.
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        ReportLine(report, "job " + std::to_string(getpid()));
        job();
        _exit(0);
    }
    if (parent) parent();
    // Parent and child both set the group, so it does not depend on which of them runs first.
    setpgid(pid, pid);
    int status = 0;
    if (waitpid(pid, &status, WUNTRACED) != pid) return 4;
    ReportLine(report, WIFSTOPPED(status) ? "stopped" : "ended");
    // Without WUNTRACED this waits for the end, so a stopped job must be continued or killed from
    // elsewhere.
    if (waitpid(pid, &status, 0) != pid) return 4;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 5;
}

pid_t ReportedJob(TPtyChild& child) {
    if (!child.WaitReported("job ")) return -1;
    // Only the first report counts: "job 1234" followed by a newline gives 1234, as atoi stops at
    // the newline.
    return std::atoi(child.Reported.c_str() + child.Reported.find("job ") + 4);
}
