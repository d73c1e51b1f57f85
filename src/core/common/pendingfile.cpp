#include "core/common/pendingfile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace core {

namespace {

constexpr size_t MaxPendingPath = 4096;
char PendingPath[MaxPendingPath];
volatile std::sig_atomic_t Pending = 0;

// Signals sent to end the program, not the crash signals (those belong to the sanitizers and
// debuggers; a crash during a write is rare enough to leave its file).
constexpr int EndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGXFSZ,
                                 SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF};

// The action was reset to the default on entry: raised again, the signal takes it.
void OnEndingSignal(int sig) {
    RemovePendingFile();
    std::raise(sig);
}

} // namespace

void SetPendingFile(const char* path) {
    Pending = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const size_t length = std::strlen(path);
    if (length >= MaxPendingPath) return;
    std::memcpy(PendingPath, path, length + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    Pending = 1;
}

void ClearPendingFile() {
    Pending = 0;
}

void RemovePendingFile() {
    if (!Pending) return;
    Pending = 0;
    const int saved = errno;
    ::unlink(PendingPath);
    errno = saved;
}

void InstallPendingFileCleanup() {
    for (int sig : EndingSignals) {
        struct sigaction action {};
        if (::sigaction(sig, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
        ::sigaction(sig, &action, nullptr);
    }
}

} // namespace core
