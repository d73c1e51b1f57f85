#include "export/statspage.h"

#include "core/common/text.h"
#include "core/stats/statcount.h"
#include "cp437.h"
#include "export/htmltext.h"
#include "export/page.h"

#include <algorithm>
#include <map>

namespace qwi {
using namespace core;

namespace {

TStatsReport ReportOf(const char* title, const char* label, const TStatRowList& rows,
                      std::string (*labelText)(std::string_view)) {
    TStatsReport report{title, label, {}};
    for (const TStatRow& row : rows.All())
        report.Rows.push_back({labelText(row.Label), row.Count, row.Bytes});
    return report;
}

// Rows merged under a key of their label, in the order the keys were first met, then
// ordered largest byte sum first (equal sums keep that order).
class TMerged {
  public:
    void Add(const std::string& key, const std::string& label, uint32_t articles, int64_t bytes) {
        auto [at, added] = Index.try_emplace(key, Rows.size());
        if (added) Rows.push_back({label, 0, 0});
        Rows[at->second].Articles += articles;
        Rows[at->second].Bytes += bytes;
    }
    std::vector<TChartRow> Ordered() {
        std::stable_sort(Rows.begin(), Rows.end(),
                         [](const TChartRow& a, const TChartRow& b) { return a.Bytes > b.Bytes; });
        return Rows;
    }
    size_t Count() const { return Rows.size(); }

  private:
    std::map<std::string, size_t> Index;
    std::vector<TChartRow> Rows;
};

std::string Cell(const std::string& text, bool number = false) {
    return std::string(number ? "<td class=\"num\">" : "<td>") + text + "</td>";
}

} // namespace

TStatsFigures MagazineFigures(const TExportMagazine& magazine) {
    const TCatalogue& catalogue = magazine.Catalogue;
    const TMiscTotals totals = CountMisc(catalogue);
    TStatsFigures figures;
    figures.Totals = {{"Total Departments", totals.Departments},
                      {"Total Articles", totals.Articles},
                      {"Total Bytes", totals.Bytes}};
    figures.Reports.push_back(
        ReportOf(DeptStatsTitle, "Department", CountDepartments(catalogue), FieldText));
    figures.Reports.push_back(
        ReportOf(IssueStatsTitle, "Issue file", CountIssues(catalogue), core::VisibleName));
    figures.Reports.push_back(
        ReportOf(AuthorStatsTitle, "Author", CountAuthors(catalogue), FieldText));
    return figures;
}

TStatsFigures ArchiveFigures(const TArchive& archive) {
    TMerged departments, issues, authors;
    int64_t articles = 0, bytes = 0;
    for (const TExportMagazine& magazine : archive) {
        const TCatalogue& catalogue = magazine.Catalogue;
        const TStatRowList departmentRows = CountDepartments(catalogue);
        const TStatRowList issueRows = CountIssues(catalogue);
        const TStatRowList authorRows = CountAuthors(catalogue);
        for (const TStatRow& row : departmentRows.All())
            departments.Add(UpperCopy(row.Label), FieldText(row.Label), row.Count, row.Bytes);
        for (const TStatRow& row : issueRows.All()) {
            const std::string label = magazine.Name + " / " + core::VisibleName(row.Label);
            issues.Add(label, label, row.Count, row.Bytes);
        }
        for (const TStatRow& row : authorRows.All())
            authors.Add(row.Label, FieldText(row.Label), row.Count, row.Bytes);
        const TMiscTotals totals = CountMisc(catalogue);
        articles += totals.Articles;
        bytes += totals.Bytes;
    }
    TStatsFigures figures;
    figures.Totals = {{"Total Magazines", static_cast<int64_t>(archive.size())},
                      {"Total Departments", static_cast<int64_t>(departments.Count())},
                      {"Total Articles", articles},
                      {"Total Bytes", bytes}};
    figures.Reports.push_back({DeptStatsTitle, "Department", departments.Ordered()});
    figures.Reports.push_back({IssueStatsTitle, "Issue file", issues.Ordered()});
    figures.Reports.push_back({AuthorStatsTitle, "Author", authors.Ordered()});
    return figures;
}

std::string StatsPageHtml(const std::string& heading, const std::string& root,
                          const TStatsFigures& figures) {
    std::string out = PageStart(heading, root);
    out += "<h1>" + heading + "</h1>\n<section>\n<h2>" + std::string(MiscStatsTitle) +
           "</h2>\n<table class=\"totals\">\n<tbody>\n";
    for (const auto& [name, value] : figures.Totals)
        out += "<tr><th scope=\"row\">" + name + "</th>" + Cell(SumText(value), true) + "</tr>\n";
    out += "</tbody>\n</table>\n</section>\n";
    for (const TStatsReport& report : figures.Reports) {
        out += "<section>\n<h2>" + report.Title + "</h2>\n";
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
