/*
 * Counts the reader's statistics reports for one magazine or the whole archive and turns the
 * figures into an HTML page. MagazineFigures and ArchiveFigures wrap their catalogues as counted
 * entries and hand them to FiguresOf, which gathers the totals and three list reports.
 * StatsPageHtml works from those figures alone, so a page can be written without going back to the
 * catalogues. Row labels stay unescaped in the figures and are escaped when the table is written.
 */
#include "export/statspage.h"

#include "core/common/visiblename.h"
#include "core/stats/statcount.h"
#include "cp437.h"
#include "export/htmltext.h"
#include "export/page.h"

#include <span>
#include <vector>

namespace qwi {
using namespace core;

namespace {

// The caller picks labelText because labels differ in kind: department and author names go through
// FieldText, issue file names through VisibleName. Rows keep the order the counting gave them.
TStatsReport ReportOf(const char* title, const char* label, const TStatRowList& rows,
                      std::string (*labelText)(std::string_view)) {
    TStatsReport report{title, label, {}};
    for (const TStatRow& row : rows.All())
        report.Rows.push_back({labelText(row.Label), row.Count, row.Bytes});
    return report;
}

std::string Cell(const std::string& text, bool number = false) {
    return std::string(number ? "<td class=\"num\">" : "<td>") + text + "</td>";
}

// The four reports over the catalogues, counted together as the reader and qwi stats count
// them; the archive's totals lead with the number of its magazines.
TStatsFigures FiguresOf(std::span<const TCountedCatalogue> catalogues, bool archive) {
    const TMiscTotals totals = CountMisc(catalogues);
    TStatsFigures figures;
    // Only the archive's page gets this line, and it must be added first, since the page prints
    // the totals in the order they are stored.
    if (archive) figures.Totals.emplace_back("Total Magazines", catalogues.size());
    figures.Totals.emplace_back("Total Departments", totals.Departments);
    figures.Totals.emplace_back("Total Articles", totals.Articles);
    figures.Totals.emplace_back("Total Bytes", totals.Bytes);
    figures.Reports.push_back(
        ReportOf(DeptStatsTitle, "Department", CountDepartments(catalogues), FieldText));
    figures.Reports.push_back(
        ReportOf(IssueStatsTitle, "Issue file", CountIssues(catalogues), core::VisibleName));
    figures.Reports.push_back(
        ReportOf(AuthorStatsTitle, "Author", CountAuthors(catalogues), FieldText));
    return figures;
}

} // namespace

TStatsFigures MagazineFigures(const TExportMagazine& magazine) {
    // The empty prefix leaves issue file names bare, as one magazine needs no DIR in front of
    // them.
    const TCountedCatalogue counted{&magazine.Catalogue, {}};
    return FiguresOf({&counted, 1}, false);
}

TStatsFigures ArchiveFigures(const TArchive& archive) {
    // As qwi stats counts the same DIRs: with several, issue files are named DIR/FILE.
    std::vector<TCountedCatalogue> catalogues;
    // The entries hold addresses of the archive's catalogues, so the archive has to stay in place
    // until the counting is done.
    for (const TExportMagazine& magazine : archive)
        catalogues.push_back({&magazine.Catalogue,
                              archive.size() > 1 ? ArchiveIssuePrefix(magazine.Directory) : ""});
    return FiguresOf(catalogues, true);
}

std::string StatsPageHtml(const std::string& heading, const std::string& root,
                          const TStatsFigures& figures) {
    // The heading is used twice, as page title and as h1, and goes in as it is both times; that is
    // why it must arrive escaped.
    std::string out = PageStart(heading, root);
    out += "<h1>" + heading + "</h1>\n<section>\n<h2>" + std::string(MiscStatsTitle) +
           "</h2>\n<table class=\"totals\">\n<tbody>\n";
    for (const auto& [name, value] : figures.Totals)
        out += "<tr><th scope=\"row\">" + name + "</th>" + Cell(SumText(value), true) + "</tr>\n";
    out += "</tbody>\n</table>\n</section>\n";
    for (const TStatsReport& report : figures.Reports) {
        out += "<section>\n<h2>" + report.Title + "</h2>\n";
        // An empty report closes its own section before the continue, so neither a chart nor a
        // table is built from no rows.
        if (report.Rows.empty()) {
            out += "<p>No articles.</p>\n</section>\n";
            continue;
        }
        out += "<figure>\n" +
               BarChartSvg(report.Rows, report.Title + ": bytes (upper bar) and articles "
                                                       "(lower bar) of each row, largest first") +
               "<figcaption>Upper bars: bytes; lower bars: articles.</figcaption>\n</figure>\n";
        out += "<div class=\"wide\">\n<table>\n<thead>\n<tr><th scope=\"col\">" + report.Label +
               "</th><th scope=\"col\" class=\"num\">Articles</th><th scope=\"col\" "
               "class=\"num\">Bytes</th></tr>\n</thead>\n<tbody>\n";
        for (const TChartRow& row : report.Rows)
            out += "<tr>" + Cell(HtmlEscape(row.Label)) + Cell(std::to_string(row.Articles), true) +
                   Cell(SumText(row.Bytes), true) + "</tr>\n";
        out += "</tbody>\n</table>\n</div>\n</section>\n";
    }
    return out + PageEnd();
}

} // namespace qwi
