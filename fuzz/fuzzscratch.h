// A data file for the fuzz targets that read bodies through the file system: one directory for
// the whole run, made at the first input and removed at the exit, the file in it written over
// for each input (a directory made and removed for every input cost more than the reading).
// The directory is in memory where the system has /dev/shm, and the file is never cut to
// nothing before it is written, which makes ext4 write it out at its close.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

class TFuzzScratch {
  public:
    TFuzzScratch() {
        std::error_code error;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, error) && ::access(shm.c_str(), W_OK) == 0
                ? shm
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "magview-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) Path = pattern;
    }
    ~TFuzzScratch() {
        std::error_code ignored;
        if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
    }
    TFuzzScratch(const TFuzzScratch&) = delete;
    TFuzzScratch& operator=(const TFuzzScratch&) = delete;

    // Writes the file `name` in the directory with exactly `bytes`; false when it cannot.
    bool Write(const std::string& name, std::string_view bytes) const {
        if (Path.empty()) return false;
        const int fd = ::open((Path + "/" + name).c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) return false;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (wrote <= 0) break;
            done += static_cast<size_t>(wrote);
        }
        const bool cut = ::ftruncate(fd, static_cast<off_t>(done)) == 0;
        return ::close(fd) == 0 && cut && done == bytes.size();
    }

    std::string Path;
};
