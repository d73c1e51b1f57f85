#include "core/common/filewriter.h"

#include "core/common/pendingfile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

class TWriteRefusalCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "file writer"; }
    std::string message(int code) const override {
        switch (static_cast<TWriteRefusal>(code)) {
        case TWriteRefusal::ReadOnly:
            return "it is read-only";
        case TWriteRefusal::NotRegularFile:
            return "it is not a regular file";
        case TWriteRefusal::SymbolicLink:
            return "it is a symbolic link";
        }
        return "refused";
    }
};

// Removes the temporary file unless the write got as far as the rename.
struct TTemporaryFile {
    std::string Path;
    int Handle = -1;
    bool Kept = false;
    ~TTemporaryFile() {
        if (Handle >= 0) ::close(Handle);
        if (!Kept && !Path.empty()) ::unlink(Path.c_str());
        if (!Path.empty()) ClearPendingFile();
    }
};

[[noreturn]] void Fail(int err, const std::string& path) {
    throw std::system_error(err, std::generic_category(), path);
}

[[noreturn]] void Refuse(TWriteRefusal why, const std::string& path) {
    throw std::system_error(static_cast<int>(why), WriteRefusalCategory(), path);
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

// A temporary name in the target's directory: a dot, a short prefix and six random characters,
// so that it is never much longer than the directory's part of the target's name.
std::string TemporaryName(const std::string& target, uint64_t seed) {
    static constexpr char Alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    name += ".mgv";
    // splitmix64: the seed's bits spread over every character.
    uint64_t z = seed + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    for (int i = 0; i < 6; ++i, z /= sizeof Alphabet - 1)
        name += Alphabet[z % (sizeof Alphabet - 1)];
    return name;
}

} // namespace

const std::error_category& WriteRefusalCategory() {
    static const TWriteRefusalCategory category;
    return category;
}

void WriteFileAtomically(const std::string& name, const std::vector<uint8_t>& bytes, TLinks links) {
    static std::atomic<uint64_t> serial{0};
    if (links == TLinks::Refuse) {
        struct stat link {};
        if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            Refuse(TWriteRefusal::SymbolicLink, name);
    }
    const std::string path = ReplaceTarget(name);

    // The rename would put the new file in place of whatever the name holds, without asking.
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing) {
        if (!S_ISREG(old.st_mode)) Refuse(TWriteRefusal::NotRegularFile, name);
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            Refuse(TWriteRefusal::ReadOnly, name);
        // Not this user's to write, or on a read-only file system: said as a write would say it.
        if (::access(path.c_str(), W_OK) != 0) Fail(errno, name);
    }

    TTemporaryFile temp;
    const auto clock =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; temp.Handle < 0; ++attempt) {
        const uint64_t seed =
            clock ^ (static_cast<uint64_t>(::getpid()) << 40) ^ (serial.fetch_add(1) << 20);
        const std::string candidate = TemporaryName(path, seed);
        temp.Handle = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.Handle >= 0) {
            // Only once it is ours: a name that was taken must never be removed.
            temp.Path = candidate;
            SetPendingFile(candidate.c_str());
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
    if (replacing) {
        // A replaced file keeps its owner and group (the superuser's write would make them its
        // own) and then its permission bits (a private file stays private); the change of
        // owner comes first, as it clears the set-user-ID bits.
        struct stat made {};
        if (::fstat(temp.Handle, &made) != 0) Fail(errno, path);
        const bool otherOwner = made.st_uid != old.st_uid || made.st_gid != old.st_gid;
        if (otherOwner && ::geteuid() == 0 && ::fchown(temp.Handle, old.st_uid, old.st_gid) != 0)
            Fail(errno, path);
        if (::fchmod(temp.Handle, old.st_mode & 07777) != 0) Fail(errno, path);
    }
    if (::fsync(temp.Handle) != 0) Fail(errno, path);
    int handle = temp.Handle;
    temp.Handle = -1;
    if (::close(handle) != 0) Fail(errno, path);
    if (::rename(temp.Path.c_str(), path.c_str()) != 0) Fail(errno, path);
    temp.Kept = true;
}

} // namespace core
