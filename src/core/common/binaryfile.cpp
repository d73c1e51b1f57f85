#include "core/common/binaryfile.h"

#include "core/common/runerror.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

TBinaryFile::TBinaryFile(const std::string& path, const std::string& reportName)
    : ReportName(reportName) {
    // Non-blocking only while opening, so a named pipe cannot stall the open.
    do {
        Handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (Handle < 0 && errno == EINTR);
    if (Handle < 0) RunErrorFromErrno(errno, ReportName);
    struct stat info {};
    int err = 0;
    if (::fstat(Handle, &info) != 0) {
        err = errno;
    } else if (S_ISDIR(info.st_mode)) {
        err = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        // A regular file never blocks a read: only other kinds need the flag cleared.
        int flags = ::fcntl(Handle, F_GETFL);
        if (flags < 0 || ::fcntl(Handle, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
    }
    if (err != 0) {
        ::close(Handle);
        Handle = -1;
        RunErrorFromErrno(err, ReportName);
    }
    SizeAtOpen = static_cast<uint64_t>(info.st_size);
}

TBinaryFile::~TBinaryFile() {
    if (Handle >= 0) ::close(Handle);
}

namespace {

// Reads until count bytes are in or the file ends; `at` < 0 reads on from the file position.
size_t ReadFully(int handle, const std::string& name, uint8_t* out, size_t count, int64_t at) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = at < 0 ? ::read(handle, out + done, count - done)
                                   : ::pread(handle, out + done, count - done,
                                             static_cast<off_t>(static_cast<uint64_t>(at) + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            RunErrorFromErrno(errno, name);
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

} // namespace

size_t TBinaryFile::Read(void* buffer, size_t count) {
    return ReadFully(Handle, ReportName, static_cast<uint8_t*>(buffer), count, -1);
}

size_t TBinaryFile::ReadAt(void* buffer, size_t count, uint64_t offset) const {
    return ReadFully(Handle, ReportName, static_cast<uint8_t*>(buffer), count,
                     static_cast<int64_t>(offset));
}

uint64_t TBinaryFile::Size() const {
    struct stat info {};
    if (::fstat(Handle, &info) != 0) RunErrorFromErrno(errno, ReportName);
    return static_cast<uint64_t>(info.st_size);
}

} // namespace core
