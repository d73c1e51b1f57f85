// Loading the catalogue of a directory as the reader does, for the subcommands that report
// on it, and the catalogues of several directories for those that report on an archive.
#pragma once

#include "core/catalogue/catalogueparts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qwi {

// Loads the catalogue of directory into `catalogue`. On a failure that stops the reader, says
// on stderr which file and why ("qwi <command>: ...") and returns ExitUsage when the directory
// itself cannot be read, ExitFailure otherwise. Else returns 0, and first says on stderr how
// many records the catalogue's limits left out.
int LoadCatalogueFor(std::string_view command, const std::string& directory,
                     core::TCatalogue& catalogue);

// A magazine of the command line: its directory as given, and its catalogue in parts (one
// part, the reader's own catalogue, unless every record was asked for).
struct TLoadedMagazine {
    std::string Directory;
    std::vector<core::TCataloguePart> Parts;
};

// What the magazines of a command line gave: those that loaded, in the order given, and the
// status of the worst failure among the others (ExitUsage for a directory that cannot be
// read, else ExitFailure; 0 when all loaded).
struct TLoadedMagazines {
    std::vector<TLoadedMagazine> Magazines;
    int Status = 0;
};

// Loads each directory as LoadCatalogueFor does (with allRecords, every record of its index
// files instead, past the reader's limits, and no note of records left out). A directory
// that cannot be loaded is said on stderr and left out; the others are still loaded. With
// several directories a note of records left out names its directory.
TLoadedMagazines LoadMagazines(std::string_view command,
                               const std::vector<std::string>& directories,
                               bool allRecords = false);

// One article of a loaded magazine, numbered as in its whole catalogue.
struct TNumberedArticle {
    uint32_t Department = 0, Article = 0;
    const std::string* DepartmentName = nullptr;
    const core::TArticle* Entry = nullptr;
};

// Calls visit(TNumberedArticle) for every article of the magazine in catalogue order.
template <class TVisit> void ForEachArticle(const TLoadedMagazine& magazine, TVisit&& visit) {
    for (const core::TCataloguePart& part : magazine.Parts) {
        for (int d = 1; d <= part.Catalogue.Count(); ++d) {
            const core::TDepartment& department = part.Catalogue.Department(d);
            const core::TPartDepartment& at = part.Departments[static_cast<size_t>(d - 1)];
            for (int a = 1; a <= department.Count; ++a)
                visit(TNumberedArticle{at.Department, at.ArticlesBefore + static_cast<uint32_t>(a),
                                       &department.Name, &department.Article(a)});
        }
    }
}

} // namespace qwi
