// The statistics of the catalogue, counted afresh on each call: per department, per issue
// (index file), per author, and the overall totals.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/stats/statrows.h"

namespace core {

class TCatalogue;

inline constexpr const char* DeptStatsTitle = "Department Statistics";
inline constexpr const char* IssueStatsTitle = "Issue Statistics";
inline constexpr const char* AuthorStatsTitle = "Author Statistics";
inline constexpr const char* MiscStatsTitle = "Misc Statistics";
// The label of the articles that name no author.
inline constexpr const char* UnlistedAuthor = "Unlisted";

// One row per department with articles, labelled with its name, in table order before
// ordering.
TStatRowList CountDepartments(const TCatalogue& catalogue);
// One row per index file the catalogue's articles came from, labelled with the whole file
// name; names are compared byte for byte.
TStatRowList CountIssues(const TCatalogue& catalogue);
// One row per author name (compared byte for byte), "Unlisted" for the empty name.
TStatRowList CountAuthors(const TCatalogue& catalogue);

struct TMiscTotals {
    uint16_t Departments = 0;
    uint16_t Articles = 0;
    int64_t Bytes = 0;
};
TMiscTotals CountMisc(const TCatalogue& catalogue);

// The three lines of the Misc Statistics box, each figure right-aligned in 6 characters.
std::string MiscDepartmentsText(const TMiscTotals& totals);
std::string MiscArticlesText(const TMiscTotals& totals);
std::string MiscBytesText(const TMiscTotals& totals);

// ---- over several magazines (an archive), as if they were one

// One magazine of an archive: its catalogue (data file names as it was loaded from its own
// directory) and the name that labels its issues.
struct TNamedCatalogue {
    const TCatalogue* Catalogue;
    std::string Name;
};

// Departments merged by name (ASCII letter case ignored, as the loader files them), labelled
// as first met.
TStatRowList CountDepartments(std::span<const TNamedCatalogue> magazines);
// One row per index file, labelled "<magazine>/<file name>".
TStatRowList CountIssues(std::span<const TNamedCatalogue> magazines);
// Author names merged byte for byte, "Unlisted" for the empty name.
TStatRowList CountAuthors(std::span<const TNamedCatalogue> magazines);

struct TArchiveTotals {
    uint32_t Magazines = 0;
    uint32_t Departments = 0; // distinct names, as CountDepartments merges them
    uint32_t Articles = 0;
    int64_t Bytes = 0;
};
TArchiveTotals CountMisc(std::span<const TNamedCatalogue> magazines);

// The Misc box's four lines for an archive: the magazines, then the three of one magazine.
std::array<std::string, 4> ArchiveMiscLines(const TArchiveTotals& totals);

} // namespace core
