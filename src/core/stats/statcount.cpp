/*
 * Counts articles and sums their body lengths, grouped by department, index file or author, or
 * over everything. The grouped reports feed a tally that keeps one row per key, then copy its rows
 * into a list ordered by byte sum; the misc totals need just a set of department keys and two
 * running sums. The one-catalogue versions wrap their catalogue as a span of one and call the
 * versions for several. Nothing is kept between calls.
 */
#include "core/stats/statcount.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/common/text.h"

namespace core {

namespace {

// Every catalogued article in table order: departments 1 to Count(), each one's articles 1
// to its Count; catalogue after catalogue.
template <class TVisit>
void ForEachArticle(std::span<const TCountedCatalogue> catalogues, TVisit visit) {
    for (const TCountedCatalogue& counted : catalogues) {
        const TCatalogue& catalogue = *counted.Catalogue;
        for (int d = 1; d <= catalogue.Count(); ++d) {
            const TDepartment& department = catalogue.Department(d);
            for (int a = 1; a <= department.Count; ++a)
                visit(counted, department, department.Article(a));
        }
    }
}

// Rows keyed by a name, made in the order their names are first met. There is no cap: every
// name gets its row.
class TTally {
  public:
    // label: the row's label when the key is new.
    void Add(const std::string& key, const std::string& label, uint32_t length) {
        // Slots maps a key to its row's index, not its address, since Rows may move its storage as
        // it grows. A new key takes the present size, the index of the row pushed next: with two
        // rows held, the third key gets 2.
        auto [it, isNew] = Slots.try_emplace(key, Rows.size());
        if (isNew) Rows.push_back(TStatRow{label, 0, 0});
        TStatRow& row = Rows[it->second];
        ++row.Count;
        row.Bytes += length;
    }
    void Add(const std::string& name, uint32_t length) { Add(name, name, length); }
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

// The returned span only points at counted, so the caller must keep that object alive until the
// count is done. The empty prefix leaves issue labels as bare file names.
std::span<const TCountedCatalogue> One(const TCatalogue& catalogue, TCountedCatalogue& counted) {
    counted = {&catalogue, {}};
    return {&counted, 1};
}

} // namespace

std::string ArchiveIssuePrefix(std::string_view directory) {
    std::string prefix(directory);
    // An empty directory gives a lone "/".
    if (!prefix.ends_with('/')) prefix += '/';
    return prefix;
}

TStatRowList CountDepartments(std::span<const TCountedCatalogue> catalogues) {
    TTally tally;
    for (const TCountedCatalogue& counted : catalogues) {
        const TCatalogue& catalogue = *counted.Catalogue;
        for (int d = 1; d <= catalogue.Count(); ++d) {
            const TDepartment& department = catalogue.Department(d);
            // Made once per department, as all its articles share it. A department without
            // articles never reaches Add and so gets no row.
            const std::string key = UpperCopy(department.Name);
            for (int a = 1; a <= department.Count; ++a)
                tally.Add(key, department.Name, department.Article(a).Body.Length);
        }
    }
    return tally.Ordered();
}

TStatRowList CountIssues(std::span<const TCountedCatalogue> catalogues) {
    TTally tally;
    ForEachArticle(catalogues, [&tally](const TCountedCatalogue& counted, const TDepartment&,
                                        const TArticle& article) {
        // Files of the same name in two catalogues share one row unless their prefixes differ:
        // "A/X" and "B/X" stay apart, two bare "X" are summed.
        tally.Add(counted.IssuePrefix + article.Body.FileName, article.Body.Length);
    });
    return tally.Ordered();
}

TStatRowList CountAuthors(std::span<const TCountedCatalogue> catalogues) {
    TTally tally;
    ForEachArticle(catalogues,
                   [&tally](const TCountedCatalogue&, const TDepartment&, const TArticle& article) {
                       tally.Add(article.Author.str(), article.Body.Length);
                   });
    // The empty name is its own group; only its label changes.
    for (TStatRow& row : tally.Rows)
        if (row.Label.empty()) row.Label = UnlistedAuthor;
    // Ordered copies the rows, so the relabelling has to come first. An author really named
    // Unlisted keeps a row of its own beside the nameless group, as the keys were told apart
    // before.
    return tally.Ordered();
}

TMiscTotals CountMisc(std::span<const TCountedCatalogue> catalogues) {
    TMiscTotals totals;
    // Departments go in whether or not they have articles, so this figure can exceed the number of
    // rows CountDepartments gives.
    std::unordered_set<std::string> departments;
    for (const TCountedCatalogue& counted : catalogues)
        for (int d = 1; d <= counted.Catalogue->Count(); ++d)
            departments.insert(UpperCopy(counted.Catalogue->Department(d).Name));
    totals.Departments = static_cast<uint32_t>(departments.size());
    ForEachArticle(catalogues, [&totals](const TCountedCatalogue&, const TDepartment&,
                                         const TArticle& article) {
        ++totals.Articles;
        totals.Bytes += article.Body.Length;
    });
    return totals;
}

TStatRowList CountDepartments(const TCatalogue& catalogue) {
    TCountedCatalogue counted;
    return CountDepartments(One(catalogue, counted));
}

TStatRowList CountIssues(const TCatalogue& catalogue) {
    TCountedCatalogue counted;
    return CountIssues(One(catalogue, counted));
}

TStatRowList CountAuthors(const TCatalogue& catalogue) {
    TCountedCatalogue counted;
    return CountAuthors(One(catalogue, counted));
}

TMiscTotals CountMisc(const TCatalogue& catalogue) {
    TCountedCatalogue counted;
    return CountMisc(One(catalogue, counted));
}

std::string MiscDepartmentsText(const TMiscTotals& totals) {
    return "Total Departments...: " + PadLeft(std::to_string(totals.Departments), 6);
}

std::string MiscArticlesText(const TMiscTotals& totals) {
    return "Total Articles......: " + PadLeft(std::to_string(totals.Articles), 6);
}

std::string MiscBytesText(const TMiscTotals& totals) {
    // PadLeft never cuts: a sum of seven digits makes the line one character longer.
    return "Total Bytes.........: " + PadLeft(SumText(totals.Bytes), 6);
}

} // namespace core
