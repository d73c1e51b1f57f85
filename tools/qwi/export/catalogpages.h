// The archive's index page and each magazine's page of contents.
#pragma once

#include "export/archive.h"

#include <string>

namespace qwi {

// The folder of the site that holds magazine number `index` (0-based) of the archive, and
// the page of one of its articles in it.
std::string MagazineFolder(size_t index);
std::string ArticleFile(int department, int article);

// Every magazine with its issue files, article count and total length, each linked to its
// page.
std::string IndexPageHtml(const TArchive& archive);

// The catalogue as the Browse Index shows it: departments in the reader's order, each with its
// titles in the reader's order, each linked to its article, with author, date and length.
std::string MagazinePageHtml(const TExportMagazine& magazine);

} // namespace qwi
