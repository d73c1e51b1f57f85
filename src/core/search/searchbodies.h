// Article bodies as the search reads them: the stored block through descrambling and
// expansion, with the data files kept open while the search runs and the buffers reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/bodyref.h"

namespace core {

class TBinaryFile;

class TSearchBodies {
  public:
    explicit TSearchBodies(std::string directory);
    ~TSearchBodies();
    TSearchBodies(const TSearchBodies&) = delete;
    TSearchBodies& operator=(const TSearchBodies&) = delete;

    // The body text of an article, valid until the next Read. A read that comes up short
    // gives the text of the bytes that were read. False, with the reason in problem, when the
    // data file cannot be opened or read or the body is damaged.
    bool Read(const TBodyRef& body, std::string_view& text, std::string& problem);

    // Data files kept open at most. A department gathers articles from every issue, so the
    // catalogue order goes from file to file: the largest magazine's 32 files all stay open.
    static constexpr size_t MaxOpenFiles = 64;

  private:
    struct TOpenFile {
        std::string Name;
        std::unique_ptr<TBinaryFile> File;
        uint64_t Size = 0;
    };
    TOpenFile& Open(const std::string& name);
    char* StoredBuffer(size_t size);

    std::string Directory;
    std::vector<TOpenFile> Files; // the most recently opened last
    std::unique_ptr<char[]> Stored;
    size_t StoredCapacity = 0;
    std::string Expanded;
};

} // namespace core
