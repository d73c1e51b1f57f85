// A magazine in a fresh temporary directory; its catalogue knows that directory, so the
// bodies are found there whatever the current directory is.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexwriter.h"
#include "core/catalogue/loader.h"
#include "support/articles.h"
#include "support/direntries.h"
#include "support/files.h"
#include "support/tempdir.h"

class TMagazine {
  public:
    // Not loaded yet, the catalogue is empty but already of the magazine's directory.
    TMagazine() { Catalogue.Directory = Dir.Path.string(); }
    TMagazine(const TMagazine&) = delete;
    TMagazine& operator=(const TMagazine&) = delete;

    void WriteIssue(const std::string& name,
                    const std::vector<core::TArticleSource>& articles) const {
        Dir.Write(name, core::BuildIndexFile(articles));
    }
    // Loads a new catalogue from the directory in place of the last one.
    void Load() { Catalogue = core::LoadCatalogue(Dir.Path.string()); }
    std::string FilePath(const std::string& name) const { return Dir.File(name); }
    std::string ReadFile(const std::string& name) const { return ReadFileBytes(Dir.File(name)); }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Dir.Path / name, std::ios::binary);
        out << bytes;
    }
    // The names in the directory, sorted.
    std::vector<std::string> Entries() const { return SortedEntries(Dir.Path); }

    TTempDir Dir;
    core::TCatalogue Catalogue;
};
