/*
 * Loads a directory's records without the reader's limits and cuts the result into catalogues that
 * keep to them. LoadAllRecords lets the loader fill one ordinary catalogue and collect what did
 * not fit, joins both in departments of any length, sorts each and hands them to PartsOf. Sorting
 * has to come before cutting, because a slice keeps its articles in slot order and is not sorted
 * again.
 */
#include "core/catalogue/catalogueparts.h"

#include "core/catalogue/loader.h"
#include "core/catalogue/ordering.h"
#include "core/common/text.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace core {

namespace {

// A department of the whole catalogue.
struct TWholeDepartment {
    std::string Name;
    bool OrderByWeight = false;
    std::vector<TArticle> Articles;
};

// The departments cut into slices of MaxArticles, MaxDepartments slices a part.
std::vector<TCataloguePart> PartsOf(std::vector<TWholeDepartment>& departments) {
    // A department of 150 articles gives slices of 64, 64 and 22, with ArticlesBefore 0, 64 and
    // 128.
    std::vector<TCataloguePart> parts;
    for (size_t d = 0; d < departments.size(); ++d) {
        TWholeDepartment& whole = departments[d];
        for (size_t first = 0; first < whole.Articles.size(); first += MaxArticles) {
            // A new part starts once the last holds 25 slices, so AddDepartment below does not
            // return null. One department may run on from one part into the next.
            if (parts.empty() || parts.back().Catalogue.Count() == MaxDepartments)
                parts.emplace_back();
            TCataloguePart& part = parts.back();
            TDepartment& slice = *part.Catalogue.AddDepartment(whole.Name);
            slice.OrderByWeight = whole.OrderByWeight;
            const size_t count = std::min<size_t>(MaxArticles, whole.Articles.size() - first);
            for (size_t a = 0; a < count; ++a)
                slice.Articles[a] = std::move(whole.Articles[first + a]);
            slice.Count = static_cast<int16_t>(count);
            // One entry for each department added keeps department n of the part at index n - 1.
            part.Departments.push_back(
                {static_cast<uint32_t>(d + 1), static_cast<uint32_t>(first)});
        }
    }
    return parts;
}

} // namespace

TCataloguePart WholePart(TCatalogue catalogue) {
    TCataloguePart part;
    part.Catalogue = std::move(catalogue);
    for (int d = 1; d <= part.Catalogue.Count(); ++d)
        part.Departments.push_back({static_cast<uint32_t>(d), 0});
    return part;
}

std::vector<TCataloguePart> LoadAllRecords(const std::string& directory) {
    // The reader's catalogue, unsorted, and the records it had no room for.
    TCatalogue catalogue;
    std::vector<TSkippedRecord> skipped;
    TCatalogueLoader loader(catalogue);
    // Set before the scan: without a list the loader only counts the records it has no room for.
    loader.Skipped = &skipped;
    loader.ScanIndexFiles(directory);

    std::vector<TWholeDepartment> departments;
    std::unordered_map<std::string, size_t> byName;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        TDepartment& department = catalogue.Department(d);
        TWholeDepartment& whole = departments.emplace_back();
        whole.Name = department.Name;
        whole.OrderByWeight = department.OrderByWeight;
        for (int a = 0; a < department.Count; ++a)
            whole.Articles.push_back(std::move(department.Articles[static_cast<size_t>(a)]));
        // The key is in upper case because the loader joins names that differ only in case.
        byName.emplace(UpperCopy(whole.Name), departments.size() - 1);
    }
    // A department's skipped records all came after those it holds, so appending them keeps
    // the loaded order.
    for (TSkippedRecord& record : skipped) {
        // The index offered for a new name is the one push_back gives it next, and the key is made
        // before the name is moved away.
        const auto [at, isNew] =
            byName.try_emplace(UpperCopy(record.Department), departments.size());
        if (isNew) departments.push_back({std::move(record.Department), false, {}});
        TWholeDepartment& whole = departments[at->second];
        // One flagged record is enough to order the whole department by weight, as in FileRecord.
        whole.OrderByWeight = whole.OrderByWeight || record.OrderByWeight;
        whole.Articles.push_back(std::move(record.Article));
    }
    for (TWholeDepartment& whole : departments)
        SortArticles(whole.Articles, whole.OrderByWeight);
    return PartsOf(departments);
}

} // namespace core
