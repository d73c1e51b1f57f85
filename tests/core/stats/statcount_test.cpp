// Counting the catalogue for the department, issue, author and misc reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexwriter.h"
#include "core/catalogue/loader.h"
#include "core/stats/statcount.h"
#include "support/cataloguefill.h"
#include "support/tempdir.h"

using namespace core;

namespace {

struct TExpectedRow {
    std::string Label;
    uint16_t Count;
    int64_t Bytes;
};

void ExpectRows(const TStatRowList& list, const std::vector<TExpectedRow>& expected) {
    ASSERT_EQ(list.GetCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const TStatRow& row = list.At(static_cast<int>(i));
        EXPECT_EQ(row.Label, expected[i].Label);
        EXPECT_EQ(row.Count, expected[i].Count);
        EXPECT_EQ(row.Bytes, expected[i].Bytes);
    }
}

int TotalArticles(const TStatRowList& list) {
    int total = 0;
    for (const TStatRow& row : list.All())
        total += row.Count;
    return total;
}

TEST(StatCount, EachReportGroupsTheCatalogueItsOwnWay) {
    const TCatalogue catalogue = FilledCatalogue({
        {"News", {{"Ann", "ISSUE1.QWI", 100}, {"", "ISSUE2.QWI", 50}, {"Bob", "ISSUE1.QWI", 10}}},
        {"Empty", {}},
        {"Reviews", {{"Bob", "ISSUE1.QWI", 200}, {"", "ISSUE2.QWI", 5}}},
        {"Letters", {{"Ann", "ISSUE3.QWI", 160}}},
    });
    // A department without articles has no row.
    ExpectRows(CountDepartments(catalogue),
               {{"Reviews", 2, 205}, {"News", 3, 160}, {"Letters", 1, 160}});
    // One issue across departments is one row.
    ExpectRows(CountIssues(catalogue),
               {{"ISSUE1.QWI", 3, 310}, {"ISSUE3.QWI", 1, 160}, {"ISSUE2.QWI", 2, 55}});
    // The articles without an author name are one row, wherever they stand.
    ExpectRows(CountAuthors(catalogue), {{"Ann", 2, 260}, {"Bob", 2, 210}, {"Unlisted", 2, 55}});
    const TMiscTotals misc = CountMisc(catalogue);
    EXPECT_EQ(misc.Departments, 4);
    EXPECT_EQ(misc.Articles, 6);
    EXPECT_EQ(misc.Bytes, 525);
}

TEST(StatCount, NamesAreComparedExactlyAndEqualSumsStandInFirstMetOrder) {
    const TCatalogue catalogue = FilledCatalogue({
        {"One", {{"ann", "b.qwi", 10}, {"Ann", "B.QWI", 10}, {"Ann ", "B.QWI", 10}}},
        {"Two", {{"Ann", "a.qwi", 20}, {"ANN", "b.qwi", 10}}},
    });
    ExpectRows(CountAuthors(catalogue),
               {{"Ann", 2, 30}, {"ann", 1, 10}, {"Ann ", 1, 10}, {"ANN", 1, 10}});
    ExpectRows(CountIssues(catalogue), {{"b.qwi", 2, 20}, {"B.QWI", 2, 20}, {"a.qwi", 1, 20}});
}

TEST(StatCount, EveryAuthorAndEveryIssueGetsItsRow) {
    // 25 departments of 64 articles: 1600 authors and 1600 issue files, all different.
    std::vector<TFilledDepartment> departments;
    for (int d = 0; d < MaxDepartments; ++d) {
        TFilledDepartment department{"Dept " + std::to_string(d), {}};
        for (int a = 0; a < MaxArticles; ++a) {
            const std::string n = std::to_string(d * MaxArticles + a);
            department.Articles.push_back(
                {"Author " + n, "I" + n + ".QWI", static_cast<uint32_t>(d * MaxArticles + a)});
        }
        departments.push_back(std::move(department));
    }
    const TCatalogue catalogue = FilledCatalogue(departments);
    const TMiscTotals misc = CountMisc(catalogue);
    EXPECT_EQ(misc.Articles, 1600);
    for (const TStatRowList& list : {CountAuthors(catalogue), CountIssues(catalogue)}) {
        EXPECT_EQ(list.GetCount(), 1600);
        EXPECT_EQ(TotalArticles(list), misc.Articles);
        int64_t bytes = 0;
        for (const TStatRow& row : list.All())
            bytes += row.Bytes;
        EXPECT_EQ(bytes, misc.Bytes);
        EXPECT_EQ(list.At(0).Bytes, 1599);
        EXPECT_EQ(list.At(1599).Bytes, 0);
    }
    EXPECT_EQ(CountAuthors(catalogue).At(0).Label, "Author 1599");
}

TEST(StatCount, IssueNamesAreComparedAndShownWhole) {
    const TCatalogue catalogue = FilledCatalogue({
        {"News",
         {{"", "MAGAZINE1994-01.QWI", 1},
          {"", "MAGAZINE1994-02.QWI", 2},
          {"", "MAGAZINE1994-01.QWI", 4}}},
        {"Reviews", {{"", "MAGAZINE1994-02.QWI", 8}, {"", "MAGAZINE1994-01.QWI", 16}}},
    });
    ExpectRows(CountIssues(catalogue),
               {{"MAGAZINE1994-01.QWI", 3, 21}, {"MAGAZINE1994-02.QWI", 2, 10}});
}

TEST(StatCount, SumsAreSixtyFourBits) {
    const TCatalogue catalogue = FilledCatalogue({
        {"Archive", {{"Ann", "BIG.QWI", UINT32_MAX}, {"Ann", "BIG.QWI", UINT32_MAX}}},
        {"News", {{"Bob", "BIG.QWI", 1}}},
    });
    const int64_t twice = 2 * int64_t{UINT32_MAX};
    ExpectRows(CountDepartments(catalogue), {{"Archive", 2, twice}, {"News", 1, 1}});
    ExpectRows(CountIssues(catalogue), {{"BIG.QWI", 3, twice + 1}});
    ExpectRows(CountAuthors(catalogue), {{"Ann", 2, twice}, {"Bob", 1, 1}});
    EXPECT_EQ(CountMisc(catalogue).Bytes, twice + 1);
    EXPECT_EQ(MiscBytesText(CountMisc(catalogue)), "Total Bytes.........: 8589934591");
}

TEST(StatCount, AnEmptyCatalogueGivesNoRowsAndZeroTotals) {
    const TCatalogue catalogue{};
    EXPECT_EQ(CountDepartments(catalogue).GetCount(), 0);
    EXPECT_EQ(CountIssues(catalogue).GetCount(), 0);
    EXPECT_EQ(CountAuthors(catalogue).GetCount(), 0);
    const TMiscTotals misc = CountMisc(catalogue);
    EXPECT_EQ(MiscDepartmentsText(misc), "Total Departments...:      0");
    EXPECT_EQ(MiscArticlesText(misc), "Total Articles......:      0");
    EXPECT_EQ(MiscBytesText(misc), "Total Bytes.........:      0");
    EXPECT_EQ(MiscArticlesText({3, 1600, 1234567}), "Total Articles......:   1600");
}

// Read first, DOFIRST.QWI takes every department there is room for; the records of
// ISSUE2.QWI would all need a 26th and are skipped.
TEST(StatCount, AnIndexFileWhoseRecordsWereAllSkippedHasNoRow) {
    TTempDir dir;
    std::vector<TArticleSource> first;
    for (int d = 0; d < MaxDepartments; ++d) {
        TArticleSource source;
        source.Title = "T" + std::to_string(d);
        source.Department = "D" + std::to_string(d);
        source.Body = "Text\r\n";
        first.push_back(source);
    }
    TArticleSource late = first[0];
    late.Department = "Too Late";
    dir.Write("DOFIRST.QWI", BuildIndexFile(first));
    dir.Write("ISSUE2.QWI", BuildIndexFile({late, late}));
    TLoadReport report;
    const TCatalogue catalogue = LoadCatalogue(dir.Path.string(), report);
    ASSERT_EQ(report.SkippedForDepartments, 2);
    const TStatRowList issues = CountIssues(catalogue);
    ASSERT_EQ(issues.GetCount(), 1);
    EXPECT_EQ(issues.At(0).Label, "DOFIRST.QWI");
    EXPECT_EQ(issues.At(0).Count, MaxDepartments);
}

} // namespace

namespace {

TEST(StatCount, AnArchiveIsCountedAsOneMagazine) {
    const TCatalogue one = FilledCatalogue({
        {"News", {{"Ann", "ISSUE1.QWI", 100}, {"", "ISSUE1.QWI", 50}}},
        {"Letters", {{"Bob", "ISSUE2.QWI", 30}}},
    });
    const TCatalogue two = FilledCatalogue({
        {"NEWS", {{"Ann", "ISSUE1.QWI", 70}}},
        {"Reviews", {{"ann", "ISSUE1.QWI", 400}}},
    });
    const std::vector<TNamedCatalogue> archive = {{&one, "disk1"}, {&two, "disk2"}};
    // Departments merge as the loader files them (letter case aside), named as first met.
    ExpectRows(CountDepartments(archive),
               {{"Reviews", 1, 400}, {"News", 3, 220}, {"Letters", 1, 30}});
    // Each disk's issue files stay apart.
    ExpectRows(
        CountIssues(archive),
        {{"disk2/ISSUE1.QWI", 2, 470}, {"disk1/ISSUE1.QWI", 2, 150}, {"disk1/ISSUE2.QWI", 1, 30}});
    // Author names merge byte for byte, as within one magazine.
    ExpectRows(CountAuthors(archive),
               {{"ann", 1, 400}, {"Ann", 2, 170}, {"Unlisted", 1, 50}, {"Bob", 1, 30}});
    const TArchiveTotals totals = CountMisc(archive);
    EXPECT_EQ(totals.Magazines, 2u);
    EXPECT_EQ(totals.Departments, 3u);
    EXPECT_EQ(totals.Articles, 5u);
    EXPECT_EQ(totals.Bytes, 650);
    EXPECT_EQ(ArchiveMiscLines(totals)[0], "Total Magazines.....:      2");
    EXPECT_EQ(ArchiveMiscLines(totals)[3], "Total Bytes.........:    650");
}

TEST(StatCount, AnArchivesFiguresOutgrowOneMagazinesWidths) {
    // 1,100 magazines of 64 articles by one author: 70,400 articles.
    std::vector<TFilledArticle> full(64, {"Ann", "ISSUE1.QWI", 1000});
    const TCatalogue magazine = FilledCatalogue({{"News", full}});
    const std::vector<TNamedCatalogue> archive(1100, {&magazine, "disk"});
    const TArchiveTotals totals = CountMisc(archive);
    EXPECT_EQ(totals.Articles, 70400u);
    EXPECT_EQ(totals.Bytes, int64_t{70400} * 1000);
    EXPECT_EQ(ArchiveMiscLines(totals)[2], "Total Articles......:  70400");
    // A row's count stops at the largest it can show; its sum goes on.
    ExpectRows(CountAuthors(archive), {{"Ann", 65535, int64_t{70400} * 1000}});
}

} // namespace
