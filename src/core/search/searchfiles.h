// The data files of one search, opened once on the calling thread before its workers start
// and then only read at offsets, so that all the workers share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace core {

class TBinaryFile;

class TSearchFiles {
  public:
    // Opens the regular files among names under directory ("." or empty: as they stand), at
    // most `most` of them. A file that cannot be opened here is left out: the worker that
    // needs it opens it itself and reports what goes wrong.
    TSearchFiles(const std::string& directory, const std::vector<std::string>& names,
                 size_t most = MaxShared);
    ~TSearchFiles();
    TSearchFiles(const TSearchFiles&) = delete;
    TSearchFiles& operator=(const TSearchFiles&) = delete;

    struct TFile {
        std::string Name;
        std::unique_ptr<TBinaryFile> File;
        uint64_t Size = 0;
    };
    // The open file of that name, or nullptr.
    const TFile* Find(const std::string& name) const;
    size_t Count() const { return Files.size(); }

    // Files opened at most by default: a magazine of one file per article would otherwise
    // take more handles than a process is given. A search over many magazines shares a
    // budget of its own among them (as the process's limit allows, never less than this).
    static constexpr size_t MaxShared = 256;

  private:
    std::vector<TFile> Files; // by name
};

} // namespace core
