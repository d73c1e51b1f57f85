// The two forms of `qwi export`: the static site and the text files, written from the loaded
// magazines into an output folder.
#pragma once

#include "export/archive.h"

#include <cstddef>
#include <functional>
#include <string>

namespace qwi {

class TOutputDir;

struct TExportReport {
    // After each article: how many are done of the archive, and the magazine being written.
    std::function<void(size_t done, const std::string& magazine)> Progress;
    // An article written without its text, and why (a line for stderr).
    std::function<void(const std::string& message)> Problem;
};

// Both return the number of articles whose bodies could not be read.
size_t ExportSite(const TArchive& archive, TOutputDir& out, const TExportReport& report);
size_t ExportText(const TArchive& archive, TOutputDir& out, const TExportReport& report);

// The style sheet and the search script, built into qwi from the files in the repository.
extern const char SiteStyle[];
extern const char SiteSearchScript[];

} // namespace qwi
