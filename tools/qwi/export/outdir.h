// The folder an export writes into: created when missing, refused when it already holds
// anything unless forced. Every folder and file goes through it by a path inside it, and none
// is written through a symbolic link, so nothing outside it is ever touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qwi {

class TOutputDir {
  public:
    // Throws TQwiError naming the folder when it cannot be made, is not a folder, or (without
    // force) is not empty.
    TOutputDir(std::string path, bool force);

    // A folder at a relative path whose components are plain names ("a/b", no "." or "..").
    void MakeFolder(std::string_view relative);
    // Writes (or with force replaces) a file at such a path. Throws TQwiError on failure.
    void Write(std::string_view relative, std::string_view bytes);

    const std::string& Path() const { return Root; }
    uint64_t BytesWritten() const { return Bytes; }
    uint64_t FilesWritten() const { return Files; }

  private:
    std::string Inside(std::string_view relative) const;
    std::string Root;
    uint64_t Bytes = 0, Files = 0;
};

} // namespace qwi
