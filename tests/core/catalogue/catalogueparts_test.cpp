// Every record of a magazine past the reader's limits, held in parts of the reader's size.
#include "core/catalogue/catalogueparts.h"

#include "core/catalogue/loader.h"
#include "core/common/runerror.h"
#include "core/common/text.h"
#include "support/articles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace core;

namespace {

// An article as the parts give it: its numbers in the whole catalogue, its department, title,
// file and record.
struct TWalked {
    uint32_t Department, Article;
    std::string DepartmentName, Title, File;
    int Record;
    bool operator==(const TWalked&) const = default;
};

void PrintTo(const TWalked& w, std::ostream* out) {
    *out << w.Department << "." << w.Article << " " << w.DepartmentName << " / " << w.Title << " / "
         << w.File << " #" << w.Record;
}

std::vector<TWalked> Walk(const std::vector<TCataloguePart>& parts) {
    std::vector<TWalked> walked;
    for (const TCataloguePart& part : parts) {
        EXPECT_EQ(part.Departments.size(), static_cast<size_t>(part.Catalogue.Count()));
        for (int d = 1; d <= part.Catalogue.Count(); ++d) {
            const TDepartment& department = part.Catalogue.Department(d);
            const TPartDepartment& at = part.Departments[static_cast<size_t>(d - 1)];
            for (int a = 1; a <= department.Count; ++a) {
                const TArticle& article = department.Article(a);
                walked.push_back({at.Department, at.ArticlesBefore + static_cast<uint32_t>(a),
                                  department.Name, article.Title.str(), article.Body.FileName,
                                  article.Record});
            }
        }
    }
    return walked;
}

std::vector<TWalked> Walk(TCatalogue catalogue) {
    std::vector<TCataloguePart> parts;
    parts.push_back(WholePart(std::move(catalogue)));
    return Walk(parts);
}

} // namespace

TEST(LoadAllRecords, UnderTheLimitsItIsTheReadersCatalogue) {
    TTempDir dir;
    dir.Write("DOFIRST.QWI", BuildIndexFile({Article("b", "News", "x", "T\r\n", 2),
                                             Article("a", "Games"), Article("c", "news")}));
    dir.Write("B.QWI", BuildIndexFile({Article("A", "NEWS", "y", "T\r\n", 1)}));
    const std::vector<TCataloguePart> parts = LoadAllRecords(dir.Path.string());
    ASSERT_EQ(parts.size(), 1u);
    const std::vector<TWalked> all = Walk(parts);
    EXPECT_EQ(all, Walk(LoadCatalogue(dir.Path.string())));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (TWalked{1, 1, "News", "c", "DOFIRST.QWI", 3}));
    EXPECT_EQ(all[1], (TWalked{1, 2, "News", "A", "B.QWI", 1}));
    EXPECT_THROW(LoadAllRecords(dir.File("none")), TRunError);
}

// 30 departments over 6 files of 50 records, one of them in every other record under three
// spellings and ordered by weight only by a record the reader had no room for: every record
// once, departments as met, the articles of each as a stable sort by its rule puts them.
TEST(LoadAllRecords, PastTheLimitsEveryRecordStandsOnceInItsDepartmentsOrder) {
    const char* letters[] = {"Letters", "LETTERS", "letters"};
    struct TRecord {
        std::string Department, Title, File;
        uint16_t Key, Weight;
        bool ByWeight;
        int Record;
    };
    std::vector<TRecord> records;
    TTempDir dir;
    for (int f = 0; f < 6; ++f) {
        const std::string file = f == 0 ? "DOFIRST.QWI" : "ISSUE" + std::to_string(f) + ".QWI";
        std::vector<TArticleSource> sources;
        for (int r = 0; r < 50; ++r) {
            const int n = f * 50 + r;
            TRecord record;
            record.Department =
                n % 2 == 0 ? letters[n % 3] : "Dept " + std::to_string((n / 2) % 29);
            record.Title = (n % 4 == 1 ? "t" : "T") + std::to_string(n % 7);
            record.File = file;
            record.Key = static_cast<uint16_t>(n % 5 == 0 ? 999 + n % 3 : n % 4);
            record.Weight = static_cast<uint16_t>(n % 6);
            // Letters orders by weight, said only by a record past its 64th.
            record.ByWeight = n % 2 == 0 && n >= 296;
            record.Record = r + 1;
            records.push_back(record);
            TArticleSource source =
                Article(record.Title, record.Department, "A", "T\r\n", record.Key);
            source.OrderWeight = record.Weight;
            source.OrderByWeight = record.ByWeight;
            sources.push_back(source);
        }
        dir.Write(file, BuildIndexFile(sources));
    }
    // The reader's catalogue holds 25 departments of at most 64 articles.
    TLoadReport report;
    LoadCatalogue(dir.Path.string(), report);
    ASSERT_GT(report.SkippedForDepartments, 0);
    ASSERT_GT(report.SkippedForArticles, 0);

    // The records in the order the loader reads the files (the directory's own after DOFIRST).
    std::vector<TRecord> loaded;
    for (const std::string& file : IndexFileNames(dir.Path.string()))
        for (const TRecord& r : records)
            if (r.File == file) loaded.push_back(r);
    ASSERT_EQ(loaded.size(), records.size());
    std::vector<std::string> names;                      // as first met
    std::map<std::string, std::vector<TRecord>> byUpper; // in loaded order
    std::map<std::string, bool> byWeight;
    for (const TRecord& r : loaded) {
        const std::string upper = UpperCopy(r.Department);
        if (!byUpper.contains(upper)) names.push_back(r.Department);
        byUpper[upper].push_back(r);
        byWeight[upper] = byWeight[upper] || r.ByWeight;
    }
    std::vector<TWalked> expected;
    for (size_t d = 0; d < names.size(); ++d) {
        const std::string upper = UpperCopy(names[d]);
        std::vector<TRecord> sorted = byUpper[upper];
        const bool weight = byWeight[upper];
        std::stable_sort(sorted.begin(), sorted.end(), [&](const TRecord& a, const TRecord& b) {
            const bool outA = a.Key >= 999, outB = b.Key >= 999;
            if (outA || outB) return !outA && outB;
            if (a.Key != b.Key) return a.Key < b.Key;
            if (weight) return a.Weight > b.Weight;
            return UpperCopy(a.Title) < UpperCopy(b.Title);
        });
        for (size_t a = 0; a < sorted.size(); ++a)
            expected.push_back({static_cast<uint32_t>(d + 1), static_cast<uint32_t>(a + 1),
                                names[d], sorted[a].Title, sorted[a].File, sorted[a].Record});
    }
    ASSERT_EQ(names.size(), 30u);
    ASSERT_GT(byUpper["LETTERS"].size(), 2u * MaxArticles);

    const std::vector<TCataloguePart> parts = LoadAllRecords(dir.Path.string());
    EXPECT_EQ(Walk(parts), expected);
    // Parts of the reader's size, each department a run of full slices but the last.
    ASSERT_EQ(parts.size(), 2u);
    for (const TCataloguePart& part : parts) {
        EXPECT_LE(part.Catalogue.Count(), MaxDepartments);
        for (int d = 1; d <= part.Catalogue.Count(); ++d) {
            EXPECT_LE(part.Catalogue.Department(d).Count, MaxArticles);
            EXPECT_EQ(part.Departments[static_cast<size_t>(d - 1)].ArticlesBefore % MaxArticles,
                      0u);
        }
    }
    EXPECT_EQ(parts[0].Catalogue.Count(), MaxDepartments);
    EXPECT_EQ(parts[0].Catalogue.Department(1).Name, "Letters");
    EXPECT_EQ(parts[0].Catalogue.Department(2).Name, "Letters");
}
