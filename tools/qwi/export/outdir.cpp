#include "export/outdir.h"

#include "core/common/pendingfile.h"
#include "qwierror.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace qwi {

namespace {

constexpr char TempName[] = ".qwi-export.tmp";

std::string Reason(int error) {
    return std::strerror(error);
}

// The names of the site and of the text export are made to be plain components; a path that
// is not is a mistake of the program, never written.
bool PlainPath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.back() == '/') return false;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == relative.size()) return true;
        start = end + 1;
    }
}

} // namespace

TOutputDir::TOutputDir(std::string path, bool force) : Root(std::move(path)) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(Root, error)) {
        if (!fs::create_directories(Root, error) && error)
            throw TQwiError("cannot create " + Root + ": " + error.message());
        return;
    }
    if (!fs::is_directory(Root, error)) throw TQwiError(Root + ": is not a directory");
    if (!force) {
        const bool empty = fs::is_empty(Root, error);
        if (error) throw TQwiError("cannot read " + Root + ": " + error.message());
        if (!empty) throw TQwiError(Root + ": is not empty (--force writes into it all the same)");
    }
}

std::string TOutputDir::Inside(std::string_view relative) const {
    if (!PlainPath(relative))
        throw std::logic_error("an export path that is not plain: " + std::string(relative));
    return Root + (Root.back() == '/' ? "" : "/") + std::string(relative);
}

void TOutputDir::MakeFolder(std::string_view relative) {
    const std::string path = Inside(relative);
    if (::mkdir(path.c_str(), 0777) == 0) return;
    const int error = errno;
    struct stat info {};
    // One left by an earlier export (--force) is used; a link is never followed.
    if (error == EEXIST && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    if (error == EEXIST)
        throw TQwiError("cannot create " + path + ": it exists and is not a folder");
    throw TQwiError("cannot create " + path + ": " + Reason(error));
}

void TOutputDir::Write(std::string_view relative, std::string_view bytes) {
    const std::string path = Inside(relative);
    // Written under a name of its own and renamed into place: a file left there before (with
    // --force) is replaced, never written through, be it a link or another name of a file
    // elsewhere.
    const size_t slash = path.rfind('/');
    const std::string temp = path.substr(0, slash + 1) + TempName;
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) throw TQwiError("cannot write " + path + ": " + Reason(errno));
    core::SetPendingFile(temp.c_str());
    const auto fail = [&](int error) {
        ::unlink(temp.c_str());
        core::ClearPendingFile();
        throw TQwiError("cannot write " + path + ": " + Reason(error));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            fail(error);
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno);
    core::ClearPendingFile();
    Bytes += bytes.size();
    ++Files;
}

} // namespace qwi
