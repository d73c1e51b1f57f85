// An archive of disks in a fresh temporary directory: one subdirectory per disk, each with
// the issue files the test gives it.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue/indexwriter.h"
#include "support/articles.h"
#include "support/tempdir.h"

class TArchiveDir {
  public:
    using TIssue = std::pair<std::string, std::vector<core::TArticleSource>>;

    // Makes the disk's directory and writes its issues; returns its path.
    std::string AddDisk(const std::string& name, const std::vector<TIssue>& issues) const {
        const std::filesystem::path disk = Root.Path / name;
        std::filesystem::create_directories(disk);
        for (const TIssue& issue : issues)
            WriteBytes(name, issue.first, core::BuildIndexFile(issue.second));
        return disk.string();
    }
    void WriteBytes(const std::string& disk, const std::string& file,
                    const std::vector<uint8_t>& bytes) const {
        Root.Write(disk + "/" + file, bytes);
    }
    std::string Path(const std::string& disk) const { return Root.File(disk); }

    TTempDir Root;
};

// A disk of one issue whose articles are titled "<prefix> 1", "<prefix> 2", ...
inline std::vector<TArchiveDir::TIssue> OneIssue(const std::string& prefix, int articles,
                                                 const std::string& body = "Text\r\n") {
    std::vector<core::TArticleSource> sources;
    for (int i = 1; i <= articles; ++i)
        sources.push_back(Article(prefix + " " + std::to_string(i), "News", "A. Writer", body,
                                  static_cast<uint16_t>(i)));
    return {{"DOFIRST.QWI", sources}};
}
