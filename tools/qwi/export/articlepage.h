// The page of one article: its fields, its text with an anchor on every line, and the way to
// the articles beside it.
#pragma once

#include "export/archive.h"

#include <string>

namespace qwi {

// The anchor of line n (1-based) of an article page, as the search page links to it.
std::string LineAnchor(size_t line);

std::string ArticlePageHtml(const TExportMagazine& magazine, int department, int article,
                            const TArticleBody& body);

} // namespace qwi
