#include "core/search/searchfiles.h"

#include "core/common/binaryfile.h"
#include "core/common/runerror.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace core {

TSearchFiles::TSearchFiles(const std::string& directory, const std::vector<std::string>& names,
                           size_t most) {
    std::string prefix = directory == "." ? std::string() : directory;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> distinct = names;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (const std::string& name : distinct) {
        if (Files.size() >= most) break;
        const std::string path = prefix + name;
        // Only regular files: a FIFO or a device is for the worker to refuse and report.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        try {
            TFile file;
            file.Name = name;
            file.File = std::make_unique<TBinaryFile>(path, path);
            file.Size = file.File->Size();
            Files.push_back(std::move(file));
        } catch (const TRunError& error) {
            // Out of handles: the rest are opened by the workers, which give way in turn.
            if (error.OsError == EMFILE || error.OsError == ENFILE) break;
        }
    }
}

TSearchFiles::~TSearchFiles() = default;

const TSearchFiles::TFile* TSearchFiles::Find(const std::string& name) const {
    const auto at =
        std::lower_bound(Files.begin(), Files.end(), name,
                         [](const TFile& f, const std::string& n) { return f.Name < n; });
    return at != Files.end() && at->Name == name ? &*at : nullptr;
}

} // namespace core
