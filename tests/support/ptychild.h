// A child process on a fresh 80 x 25 pseudo terminal, steered by the test: what it writes
// to the terminal is collected, keys are sent to it, its exit status is waited for.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

class TPtyChild {
  public:
    // body runs in the child (the session leader of the terminal, TERM and a UTF-8 locale
    // set) with the write end of a report pipe; its result is the exit status.
    explicit TPtyChild(const std::function<int(int report)>& body,
                       const std::string& term = "xterm-256color");
    ~TPtyChild();
    TPtyChild(const TPtyChild&) = delete;
    TPtyChild& operator=(const TPtyChild&) = delete;

    // Reads the terminal output until it holds text (from the offset on); false after 5 s.
    bool WaitFor(const std::string& text, size_t from = 0);
    // Reads the report pipe until it holds text, the terminal output meanwhile; false after 5 s.
    bool WaitReported(const std::string& text);
    void Send(const std::string& bytes);
    // Waits for the child to end (at most 5 s), reading what it writes meanwhile; the
    // raw wait status, -1 when it did not end.
    int Finish();

    pid_t Pid = -1;
    int Master = -1;
    int Report = -1;
    bool Done = false;
    int Status = -1;
    std::string Output;   // everything written to the terminal
    std::string Reported; // what the report pipe brought (by Finish or WaitReported)

  private:
    bool ReadSome(int timeoutMs);
    void TakeReports();
};

// Writes one line to a report pipe.
void ReportLine(int fd, const std::string& line);

// In a TPtyChild's body, plays a job-control shell: `job` runs in a process of its own, the
// terminal's foreground job (so that a stop stops it), after reporting "job PID"; it must end
// with _exit. `parent` runs in the shell once the job is forked. Reports "stopped" or "ended"
// at the job's first stop or end, and returns the job's exit status (4 or 5: no proper end).
int RunForegroundJob(int report, const std::function<void()>& job,
                     const std::function<void()>& parent = {});
// The job's process id, once RunForegroundJob has reported it; -1 when it did not within 5 s.
pid_t ReportedJob(TPtyChild& child);
