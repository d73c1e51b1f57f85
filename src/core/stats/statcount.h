// The statistics of the catalogue, counted afresh on each call: per department, per issue
// (index file), per author, and the overall totals.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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
    uint32_t Departments = 0;
    uint32_t Articles = 0;
    int64_t Bytes = 0;
};
TMiscTotals CountMisc(const TCatalogue& catalogue);

// A catalogue counted together with others as one archive: the labels of its issue files are
// IssuePrefix followed by the file name (the archive's "DIR/").
struct TCountedCatalogue {
    const TCatalogue* Catalogue;
    std::string IssuePrefix;
};

// The IssuePrefix of a magazine counted in an archive by its directory: "DIR/" (DIR as it
// stands when it already ends in a slash).
std::string ArchiveIssuePrefix(std::string_view directory);

// The reports over several catalogues at once, rows made in the order their labels are first
// met: departments merged by name with letter case ignored (as the loader merges them; the
// first spelling met is the label), issue files by their labels, authors by name byte for
// byte. Misc counts the merged departments. Over one catalogue without a prefix each gives
// what the one-catalogue count gives.
TStatRowList CountDepartments(std::span<const TCountedCatalogue> catalogues);
TStatRowList CountIssues(std::span<const TCountedCatalogue> catalogues);
TStatRowList CountAuthors(std::span<const TCountedCatalogue> catalogues);
TMiscTotals CountMisc(std::span<const TCountedCatalogue> catalogues);

// The three lines of the Misc Statistics box, each figure right-aligned in 6 characters.
std::string MiscDepartmentsText(const TMiscTotals& totals);
std::string MiscArticlesText(const TMiscTotals& totals);
std::string MiscBytesText(const TMiscTotals& totals);

} // namespace core
