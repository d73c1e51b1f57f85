/*
 * Finds the directories that hold issue files and lists them as disks in natural order, numbers
 * within names compared by value. DisksUnder walks a root and probes each subdirectory through
 * IssueFilesAt, which also serves FindIssueFiles; DisksNamed takes the caller's list without
 * looking at the disk. Both give a disk a name in PC bytes for show and a separate path for file
 * access, so the shown name must not be used to open anything.
 */
#include "core/archive/disks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "charset/pcchars.h"
#include "core/common/text.h"

namespace core {

namespace {

using TDirHandle = std::unique_ptr<DIR, int (*)(DIR*)>;

// An empty path means the current directory. The handle closes itself, and a failed open leaves it
// null, for which the deleter is not run.
TDirHandle OpenDirectory(const std::string& path) {
    return TDirHandle(::opendir(path.empty() ? "." : path.c_str()), &::closedir);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The two runs of digits starting at a[i] and b[j]: compared by value, that is without their
// leading zeros by length, then digit by digit. i and j are moved past the runs.
int CompareNumbers(std::string_view a, size_t& i, std::string_view b, size_t& j) {
    const auto run = [](std::string_view s, size_t& at) {
        // The last digit is kept even when it is zero: "007" becomes "7" and "0" stays "0".
        while (at < s.size() && s[at] == '0' && at + 1 < s.size() && IsDigit(s[at + 1]))
            ++at;
        const size_t start = at;
        while (at < s.size() && IsDigit(s[at]))
            ++at;
        return s.substr(start, at - start);
    };
    const std::string_view x = run(a, i), y = run(b, j);
    // Without leading zeros the longer run is the larger number, so "9" comes before "10". No
    // integer is built, so a run of any length is compared without overflow.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    const int order = x.compare(y);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool IssueFileName(std::string_view name) {
    constexpr std::string_view Extension = ".QWI", Dofirst = "DOFIRST.";
    // A bare ".QWI" counts, while "DOFIRST." needs at least one character after its dot.
    return (name.size() >= Extension.size() &&
            SameUpper(name.substr(name.size() - Extension.size()), Extension)) ||
           (name.size() > Dofirst.size() && SameUpper(name.substr(0, Dofirst.size()), Dofirst));
}

// The entry's type, asking the file system only when the listing does not say.
bool EntryIs(DIR* dir, const dirent* entry, mode_t type) {
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return (type == S_IFDIR && entry->d_type == DT_DIR) ||
               (type == S_IFREG && entry->d_type == DT_REG);
    struct stat info;
    // Flags of 0 make the call follow a symbolic link, so a link counts as what it points to.
    return ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && (info.st_mode & S_IFMT) == type;
}

std::string Joined(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// path, relative ones taken from base, without "." and ".." steps or a trailing '/'.
std::string Absolute(const std::string& path, const std::string& base) {
    // The steps are resolved in the text alone, without following links: "/cd/a/../b/" becomes
    // "/cd/b/", and the loop below then drops the slash. A lone "/" is kept.
    std::string normal =
        std::filesystem::path(path[0] == '/' ? path : Joined(base, path)).lexically_normal();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

void SortNaturally(std::vector<TDisk>& disks) {
    // Names tie only when their bytes are equal, and such disks keep the order they were added in.
    std::stable_sort(disks.begin(), disks.end(),
                     [](const TDisk& a, const TDisk& b) { return NaturalLess(a.Name, b.Name); });
}

} // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const int order = CompareNumbers(a, i, b, j);
            if (order != 0) return order < 0;
            // Both positions are already past their runs, so "01" and "1" are equal so far and the
            // text after them decides.
            continue;
        }
        const auto x = static_cast<unsigned char>(UpperChar(a[i]));
        const auto y = static_cast<unsigned char>(UpperChar(b[j]));
        if (x != y) return x < y;
        ++i;
        ++j;
    }
    // When one name runs out first, it is the smaller.
    if (i < a.size() || j < b.size()) return i == a.size();
    // Names that differ only in case or leading zeros still get a fixed order from their bytes,
    // "01" before "1".
    return a < b;
}

namespace {

// FindIssueFiles for the directory name of parent (a descriptor, or AT_FDCWD). The listing is
// read in blocks straight from the kernel: a root of many disks asks this of every one of
// them, and a disk's first block mostly holds an issue file already.
TIssueFiles IssueFilesAt(int parent, const char* name, int* errorNumber) {
    const auto unreadable = [errorNumber](int error) {
        if (errorNumber != nullptr) *errorNumber = error;
        return TIssueFiles::Unreadable;
    };
    struct TDescriptor {
        int Fd;
        ~TDescriptor() {
            // Closes the descriptor on every return path, including those inside the loops.
            if (Fd >= 0) ::close(Fd);
        }
    } const dir{::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    const int fd = dir.Fd;
    if (fd < 0) return unreadable(errno);
    // Records are read in place from this buffer, so it needs the alignment of the structure.
    alignas(dirent64) char block[8192];
    for (;;) {
        const ssize_t got = ::getdents64(fd, block, sizeof block);
        if (got < 0) return unreadable(errno);
        if (got == 0) return TIssueFiles::Absent;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(block + at);
            // Records vary in length. The step is taken before the tests so that the continue
            // below cannot stay on the same record.
            at += entry->d_reclen;
            if (!IssueFileName(entry->d_name)) continue;
            bool regular = entry->d_type == DT_REG;
            // Some file systems give no type, and a link's target must be looked up; a dangling
            // link fails the call and does not count.
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info;
                regular = ::fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
            }
            if (regular) return TIssueFiles::Present;
        }
    }
}

} // namespace

TIssueFiles FindIssueFiles(const std::string& directory, int* errorNumber) {
    return IssueFilesAt(AT_FDCWD, directory.empty() ? "." : directory.c_str(), errorNumber);
}

std::vector<TDisk> DisksUnder(const std::string& root) {
    std::vector<TDisk> disks;
    const TDirHandle dir = OpenDirectory(root);
    if (dir == nullptr) return disks;
    const std::string base = Absolute(root.empty() ? "." : root, CurrentDirectory());
    for (;;) {
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) break;
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !EntryIs(dir.get(), entry, S_IFDIR)) continue;
        TDisk disk{charset::PcTextOf(name), Joined(base, name), ""};
        int error = 0;
        // The probe is made relative to the open root, so it needs no joined path and does not
        // depend on how root was spelled.
        switch (IssueFilesAt(::dirfd(dir.get()), entry->d_name, &error)) {
        case TIssueFiles::Present:
            disks.push_back(std::move(disk));
            break;
        case TIssueFiles::Unreadable:
            // A hidden directory that cannot be read is passed over silently; any other is listed
            // with the reason in Problem, so the user can see it.
            if (name[0] == '.') break;
            disk.Problem = std::strerror(error);
            disks.push_back(std::move(disk));
            break;
        case TIssueFiles::Absent:
            break;
        }
    }
    SortNaturally(disks);
    return disks;
}

std::vector<TDisk> DisksNamed(const std::vector<std::string>& directories,
                              const std::string& base) {
    std::vector<TDisk> disks;
    for (const std::string& directory : directories) {
        std::string name = directory;
        // The shown name stays as given apart from trailing slashes, while the path is made
        // absolute from base; "/" alone survives.
        while (name.size() > 1 && name.back() == '/')
            name.pop_back();
        disks.push_back({charset::PcTextOf(name), Absolute(name, base), ""});
    }
    SortNaturally(disks);
    return disks;
}

std::string CurrentDirectory() {
    std::string path(256, '\0');
    for (;;) {
        if (::getcwd(path.data(), path.size()) != nullptr) {
            path.resize(std::strlen(path.c_str()));
            return path;
        }
        // ERANGE means the buffer is too short, so it is doubled from 256 bytes and tried again.
        // Any other error, or a buffer already above 1 MiB, gives an empty string.
        if (errno != ERANGE || path.size() > (1u << 20)) return "";
        path.resize(path.size() * 2);
    }
}

} // namespace core
