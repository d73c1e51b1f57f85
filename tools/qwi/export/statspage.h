// The statistics pages: the reader's four reports as tables, each list report with its bar
// chart, for one magazine or the whole archive.
#pragma once

#include "export/archive.h"
#include "export/barchart.h"

#include <string>
#include <vector>

namespace qwi {

struct TStatsReport {
    std::string Title;           // the reader's report title
    std::string Label;           // the heading of the label column
    std::vector<TChartRow> Rows; // largest byte sum first
};

struct TStatsFigures {
    std::vector<std::pair<std::string, int64_t>> Totals; // the Misc Statistics lines
    std::vector<TStatsReport> Reports;
};

// The reports of one magazine, counted by the reader's own code.
TStatsFigures MagazineFigures(const TExportMagazine& magazine);

// The reports over every magazine, as qwi stats gives them for the same DIRs: departments
// merged by name (letter case ignored, as the reader files them), authors by the exact name,
// issues one row per magazine's file, named DIR/FILE when there are several magazines.
TStatsFigures ArchiveFigures(const TArchive& archive);

// heading is escaped; root as for PageStart.
std::string StatsPageHtml(const std::string& heading, const std::string& root,
                          const TStatsFigures& figures);

} // namespace qwi
