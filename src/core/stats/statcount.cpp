#include "core/stats/statcount.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/common/text.h"

namespace core {

namespace {

// Every catalogued article in table order: departments 1 to Count(), each one's articles 1
// to its Count.
template <class TVisit> void ForEachArticle(const TCatalogue& catalogue, TVisit visit) {
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        for (int a = 1; a <= department.Count; ++a)
            visit(department.Article(a));
    }
}

// Rows keyed by a name, made in the order their names are first met. There is no cap: every
// name gets its row.
class TTally {
  public:
    void Add(const std::string& name, uint32_t length) { Add(name, name, 1, length); }
    // Under key, labelled name when the key is new; over an archive a count stops at the
    // largest a row can show.
    void Add(const std::string& key, const std::string& name, uint32_t count, int64_t bytes) {
        auto [it, isNew] = Slots.try_emplace(key, Rows.size());
        if (isNew) Rows.push_back(TStatRow{name, 0, 0});
        TStatRow& row = Rows[it->second];
        row.Count = static_cast<uint16_t>(std::min<uint32_t>(row.Count + count, UINT16_MAX));
        row.Bytes += bytes;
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

TStatRowList CountDepartments(const TCatalogue& catalogue) {
    TTally tally;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        TStatRow row{department.Name, 0, 0};
        for (int a = 1; a <= department.Count; ++a) {
            row.Count = static_cast<uint16_t>(row.Count + 1);
            row.Bytes += department.Article(a).Body.Length;
        }
        tally.Rows.push_back(std::move(row));
    }
    return tally.Ordered();
}

TStatRowList CountIssues(const TCatalogue& catalogue) {
    TTally tally;
    ForEachArticle(catalogue, [&tally](const TArticle& article) {
        tally.Add(article.Body.FileName, article.Body.Length);
    });
    return tally.Ordered();
}

TStatRowList CountAuthors(const TCatalogue& catalogue) {
    TTally tally;
    ForEachArticle(catalogue, [&tally](const TArticle& article) {
        tally.Add(article.Author.str(), article.Body.Length);
    });
    // The empty name is its own group; only its label changes.
    for (TStatRow& row : tally.Rows)
        if (row.Label.empty()) row.Label = UnlistedAuthor;
    return tally.Ordered();
}

TMiscTotals CountMisc(const TCatalogue& catalogue) {
    TMiscTotals totals;
    totals.Departments = static_cast<uint16_t>(catalogue.Count());
    ForEachArticle(catalogue, [&totals](const TArticle& article) {
        totals.Articles = static_cast<uint16_t>(totals.Articles + 1);
        totals.Bytes += article.Body.Length;
    });
    return totals;
}

TStatRowList CountDepartments(std::span<const TNamedCatalogue> magazines) {
    TTally tally;
    for (const TNamedCatalogue& magazine : magazines) {
        const TStatRowList rows = CountDepartments(*magazine.Catalogue);
        for (const TStatRow& row : rows.All())
            tally.Add(UpperCopy(row.Label), row.Label, row.Count, row.Bytes);
    }
    return tally.Ordered();
}

TStatRowList CountIssues(std::span<const TNamedCatalogue> magazines) {
    TTally tally;
    for (const TNamedCatalogue& magazine : magazines)
        ForEachArticle(*magazine.Catalogue, [&](const TArticle& article) {
            const std::string label = magazine.Name + "/" + article.Body.FileName;
            tally.Add(label, label, 1, article.Body.Length);
        });
    return tally.Ordered();
}

TStatRowList CountAuthors(std::span<const TNamedCatalogue> magazines) {
    TTally tally;
    for (const TNamedCatalogue& magazine : magazines) {
        const TStatRowList rows = CountAuthors(*magazine.Catalogue);
        for (const TStatRow& row : rows.All())
            tally.Add(row.Label, row.Label, row.Count, row.Bytes);
    }
    return tally.Ordered();
}

TArchiveTotals CountMisc(std::span<const TNamedCatalogue> magazines) {
    TArchiveTotals totals;
    totals.Magazines = static_cast<uint32_t>(magazines.size());
    totals.Departments = static_cast<uint32_t>(CountDepartments(magazines).GetCount());
    for (const TNamedCatalogue& magazine : magazines)
        ForEachArticle(*magazine.Catalogue, [&totals](const TArticle& article) {
            ++totals.Articles;
            totals.Bytes += article.Body.Length;
        });
    return totals;
}

std::array<std::string, 4> ArchiveMiscLines(const TArchiveTotals& totals) {
    return {"Total Magazines.....: " + PadLeft(std::to_string(totals.Magazines), 6),
            "Total Departments...: " + PadLeft(std::to_string(totals.Departments), 6),
            "Total Articles......: " + PadLeft(std::to_string(totals.Articles), 6),
            "Total Bytes.........: " + PadLeft(SumText(totals.Bytes), 6)};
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
