#include "common/filewriter.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Removes the temporary file unless the write got as far as the rename.
struct TTemporaryFile {
    std::string Path;
    int Handle = -1;
    bool Kept = false;
    ~TTemporaryFile() {
        if (Handle >= 0) ::close(Handle);
        if (!Kept && !Path.empty()) ::unlink(Path.c_str());
    }
};

[[noreturn]] void Fail(int err, const std::string& path) {
    throw std::system_error(err, std::generic_category(), path);
}

// The file a name stands for: a symbolic link is followed, so that the file it links to is
// replaced and the link stays (the new file is renamed over its target).
std::string ReplaceTarget(const std::string& path) {
    namespace fs = std::filesystem;
    constexpr int MaxLinkHops = 40;
    std::error_code ec;
    fs::path p(path);
    for (int hops = 0; hops < MaxLinkHops && fs::is_symlink(p, ec); ++hops) {
        const fs::path link = fs::read_symlink(p, ec);
        if (ec) break;
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return p.string();
}

} // namespace

void WriteFileAtomically(const std::string& name, const std::vector<uint8_t>& bytes) {
    static std::atomic<unsigned> serial{0};
    const std::string path = ReplaceTarget(name);
    // The rename would replace a read-only file without asking; refuse it as a write would.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) Fail(EACCES, name);
    TTemporaryFile temp;
    for (int attempt = 0; temp.Handle < 0; ++attempt) {
        std::string candidate =
            path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
        temp.Handle = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.Handle >= 0) {
            temp.Path = candidate;
        } else if (errno != EEXIST || attempt > 100) {
            Fail(errno, path);
        }
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(temp.Handle, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail(errno, path);
        }
        done += static_cast<size_t>(put);
    }
    // A replaced file keeps its permission bits (a private file stays private).
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        if (::fchmod(temp.Handle, old.st_mode & 07777) != 0) Fail(errno, path);
    if (::fsync(temp.Handle) != 0) Fail(errno, path);
    int handle = temp.Handle;
    temp.Handle = -1;
    if (::close(handle) != 0) Fail(errno, path);
    if (::rename(temp.Path.c_str(), path.c_str()) != 0) Fail(errno, path);
    temp.Kept = true;
}
