#include "core/stats/statcount.h"

#include <unordered_map>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/common/text.h"

namespace core {

namespace {

// Every catalogued article in table order: departments 1 to DepartmentCount, each one's
// articles 1 to its Count.
template <class TVisit> void ForEachArticle(TVisit visit) {
    for (int d = 1; d <= DepartmentCount; ++d) {
        const TDepartment& department = Department(d);
        for (int a = 1; a <= department.Count; ++a)
            visit(department.Article(a));
    }
}

// Rows keyed by a name, made in the order their names are first met. There is no cap: every
// name gets its row.
class TTally {
  public:
    void Add(const std::string& name, uint32_t length) {
        auto [it, isNew] = Slots.try_emplace(name, Rows.size());
        if (isNew) Rows.push_back(TStatRow{name, 0, 0});
        TStatRow& row = Rows[it->second];
        row.Count = static_cast<uint16_t>(row.Count + 1);
        row.Bytes += length;
    }
    // The rows with articles, ordered; first-met order stands among equal sums.
    TStatRowList Ordered() const {
        TStatRowList list;
        for (const TStatRow& row : Rows)
            if (row.Count != 0) list.Insert(row);
        return list;
    }
    std::vector<TStatRow> Rows;

  private:
    std::unordered_map<std::string, size_t> Slots;
};

} // namespace

TStatRowList CountDepartments() {
    TTally tally;
    for (int d = 1; d <= DepartmentCount; ++d) {
        const TDepartment& department = Department(d);
        TStatRow row{department.Name, 0, 0};
        for (int a = 1; a <= department.Count; ++a) {
            row.Count = static_cast<uint16_t>(row.Count + 1);
            row.Bytes += department.Article(a).Length;
        }
        tally.Rows.push_back(std::move(row));
    }
    return tally.Ordered();
}

TStatRowList CountIssues() {
    TTally tally;
    ForEachArticle(
        [&tally](const TArticle& article) { tally.Add(article.FileName, article.Length); });
    return tally.Ordered();
}

TStatRowList CountAuthors() {
    TTally tally;
    ForEachArticle(
        [&tally](const TArticle& article) { tally.Add(article.Author.str(), article.Length); });
    // The empty name is its own group; only its label changes.
    for (TStatRow& row : tally.Rows)
        if (row.Label.empty()) row.Label = UnlistedAuthor;
    return tally.Ordered();
}

TMiscTotals CountMisc() {
    TMiscTotals totals;
    totals.Departments = static_cast<uint16_t>(DepartmentCount);
    ForEachArticle([&totals](const TArticle& article) {
        totals.Articles = static_cast<uint16_t>(totals.Articles + 1);
        totals.Bytes += article.Length;
    });
    return totals;
}

std::string MiscDepartmentsText(const TMiscTotals& totals) {
    return "Total Departments...: " + PadLeft(WordText(totals.Departments), 6);
}

std::string MiscArticlesText(const TMiscTotals& totals) {
    return "Total Articles......: " + PadLeft(WordText(totals.Articles), 6);
}

std::string MiscBytesText(const TMiscTotals& totals) {
    return "Total Bytes.........: " + PadLeft(SumText(totals.Bytes), 6);
}

} // namespace core
