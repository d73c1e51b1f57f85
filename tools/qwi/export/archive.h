// The magazines an export writes: each loaded as the reader loads it, with what its pages
// show beside the catalogue.
#pragma once

#include "core/catalogue/bodyref.h"
#include "core/catalogue/catalogue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qwi {

struct TExportMagazine {
    std::string Directory; // as given on the command line
    std::string Name;      // its DIR's name, as shown (UTF-8, control characters as glyphs)
    core::TCatalogue Catalogue;
    // The 1-based record number of each article (by department, then article number) in its
    // index file; 0 when the file's table no longer shows it.
    std::vector<std::array<uint16_t, core::MaxArticles>> Records;

    const core::TArticle& Article(int department, int article) const {
        return Catalogue.Department(department).Article(article);
    }
    uint16_t Record(int department, int article) const {
        return Records.empty() ? uint16_t{0}
                               : Records.at(static_cast<size_t>(department - 1))
                                     .at(static_cast<size_t>(article - 1));
    }
    int ArticleCount() const;
    // The article's body as it is opened: its file under Directory.
    core::TBodyRef BodyOf(const core::TArticle& article) const;
};

using TArchive = std::vector<TExportMagazine>;

// The name a magazine is shown by: the last component of its directory (of the current
// directory's path for "."), control characters as glyphs.
std::string MagazineName(const std::string& directory);

// The path of an index file of a magazine under its directory.
std::string PathIn(const std::string& directory, const std::string& name);

// An article as a message names it: its file, record, numbers and title.
std::string ArticlePlace(const TExportMagazine& magazine, int department, int article);

// Finds each article's record number by reading the record tables of its files again.
void NumberRecords(TExportMagazine& magazine);

// The index files the magazine's articles came from, sorted by name.
std::vector<std::string> IssueFiles(const core::TCatalogue& catalogue);

// What an article page shows of its body: its lines (PC characters), or why it has none in
// the reader's words.
struct TArticleBody {
    bool Readable = false;
    std::vector<std::string> Lines;
    std::string Problem;
};
TArticleBody ReadExportBody(const TExportMagazine& magazine, const core::TArticle& article);

} // namespace qwi
