// A file opened for reading bytes, closed when the handle goes out of scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

class TBinaryFile {
  public:
    // Opens path for reading; throws TRunError (errno mapped) naming reportName.
    TBinaryFile(const std::string& path, const std::string& reportName);
    ~TBinaryFile();
    TBinaryFile(const TBinaryFile&) = delete;
    TBinaryFile& operator=(const TBinaryFile&) = delete;

    // Reads up to count bytes at the current position; returns the bytes read (fewer only
    // at the end of the file). Throws TRunError on a failed read.
    size_t Read(void* buffer, size_t count);
    // Reads up to count bytes at offset without moving the current position, so several
    // threads may read one open file at once.
    size_t ReadAt(void* buffer, size_t count, uint64_t offset) const;
    // Size of the file in bytes; throws TRunError when it cannot be asked.
    uint64_t Size() const;
    // Its size as opening found it, without asking again.
    uint64_t OpenedSize() const { return SizeAtOpen; }

  private:
    int Handle = -1;
    std::string ReportName;
    uint64_t SizeAtOpen = 0;
};

} // namespace core
