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
    // Sixty-four bits, so that a test can expect a sum no 32-bit number holds, as the 8589934590
    // of two articles of UINT32_MAX bytes.
    int64_t Bytes;
};

// Rows are compared by position, so the order of a report is checked along with its labels, counts
// and sums.
void ExpectRows(const TStatRowList& list, const std::vector<TExpectedRow>& expected) {
    // A wrong number of rows ends the helper here, before At is asked for a row the list may not
    // have. It ends the helper alone: the calling test goes on with its next check.
    ASSERT_EQ(list.GetCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const TStatRow& row = list.At(static_cast<int>(i));
        EXPECT_EQ(row.Label, expected[i].Label);
        EXPECT_EQ(row.Count, expected[i].Count);
        EXPECT_EQ(row.Bytes, expected[i].Bytes);
    }
}

uint32_t TotalArticles(const TStatRowList& list) {
    uint32_t total = 0;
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
    // The department without articles is counted here, though it has no row in the department
    // report.
    EXPECT_EQ(misc.Departments, 4);
    EXPECT_EQ(misc.Articles, 6);
    EXPECT_EQ(misc.Bytes, 525);
}

TEST(StatCount, NamesAreComparedExactlyAndEqualSumsStandInFirstMetOrder) {
    const TCatalogue catalogue = FilledCatalogue({
        {"One", {{"ann", "b.qwi", 10}, {"Ann", "B.QWI", 10}, {"Ann ", "B.QWI", 10}}},
        {"Two", {{"Ann", "a.qwi", 20}, {"ANN", "b.qwi", 10}}},
    });
    // Case and a trailing blank each make another author. Only the two spelled "Ann" are added up,
    // 10 + 20 = 30; the other three tie at 10 and keep the order in which they are met.
    ExpectRows(CountAuthors(catalogue),
               {{"Ann", 2, 30}, {"ann", 1, 10}, {"Ann ", 1, 10}, {"ANN", 1, 10}});
    // All three sums are 20, so neither the alphabet nor the number of articles decides: a.qwi is
    // met last and stands last.
    ExpectRows(CountIssues(catalogue), {{"b.qwi", 2, 20}, {"B.QWI", 2, 20}, {"a.qwi", 1, 20}});
}

TEST(StatCount, EveryAuthorAndEveryIssueGetsItsRow) {
    // 25 departments of 64 articles: 1600 authors and 1600 issue files, all different.
    std::vector<TFilledDepartment> departments;
    for (int d = 0; d < MaxDepartments; ++d) {
        TFilledDepartment department{"Dept " + std::to_string(d), {}};
        for (int a = 0; a < MaxArticles; ++a) {
            const std::string n = std::to_string(d * MaxArticles + a);
            // The running number, 0 to 1599, serves as name and as size, so no two sums are equal
            // and the order of the rows is fully determined: the last article filled in comes
            // first.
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
        // No article may be lost or counted twice, whichever way the articles are grouped; the
        // byte sum below checks the same.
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

// The two names differ only in their fifteenth character. Cut shorter than that, they would fall
// into one row of 5 articles and 31 bytes instead of 21 (1 + 4 + 16) and 10 (2 + 8).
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
    // UINT32_MAX is widened before it is doubled; in 32 bits the product would wrap to 4294967294.
    const int64_t twice = 2 * int64_t{UINT32_MAX};
    ExpectRows(CountDepartments(catalogue), {{"Archive", 2, twice}, {"News", 1, 1}});
    ExpectRows(CountIssues(catalogue), {{"BIG.QWI", 3, twice + 1}});
    ExpectRows(CountAuthors(catalogue), {{"Ann", 2, twice}, {"Bob", 1, 1}});
    EXPECT_EQ(CountMisc(catalogue).Bytes, twice + 1);
    // The ten digits are written in full, past the six columns in which shorter numbers are set to
    // the right.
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
    // A copy of a valid article with a new department name, so the missing room for that
    // department is what keeps it out.
    TArticleSource late = first[0];
    late.Department = "Too Late";
    dir.Write("DOFIRST.QWI", BuildIndexFile(first));
    dir.Write("ISSUE2.QWI", BuildIndexFile({late, late}));
    TLoadReport report;
    const TCatalogue catalogue = LoadCatalogue(dir.Path.string(), report);
    // Makes sure that both records were really skipped; otherwise the single row below would prove
    // nothing.
    ASSERT_EQ(report.SkippedForDepartments, 2);
    const TStatRowList issues = CountIssues(catalogue);
    ASSERT_EQ(issues.GetCount(), 1);
    EXPECT_EQ(issues.At(0).Label, "DOFIRST.QWI");
    // One article for each department of the first file, and none from the skipped records.
    EXPECT_EQ(issues.At(0).Count, MaxDepartments);
}

} // namespace

TEST(StatCount, SeveralCataloguesCountAsOneArchive) {
    const TCatalogue first = FilledCatalogue({
        {"News", {{"Ann", "ISSUE1.QWI", 100}, {"", "ISSUE2.QWI", 50}}},
        {"Games", {{"Bob", "ISSUE1.QWI", 7}}},
    });
    const TCatalogue second = FilledCatalogue({
        {"NEWS", {{"Ann", "ISSUE1.QWI", 30}}},
        {"Letters", {{"", "A.QWI", 200}}},
        {"Empty", {}},
    });
    // The archive holds pointers to the catalogues, so both must outlive it. The prefixes go in
    // front of the issue names.
    const std::vector<TCountedCatalogue> archive = {{&first, "disk1/"}, {&second, "disk2/"}};
    // News and NEWS are one department across the catalogues, 150 + 30 = 180 bytes, under the
    // spelling met first.
    ExpectRows(CountDepartments(archive), {{"Letters", 1, 200}, {"News", 3, 180}, {"Games", 1, 7}});
    // The prefix keeps equal file names of different catalogues apart: ISSUE1.QWI has 100 + 7
    // bytes on the first disk and 30 on the second.
    ExpectRows(CountIssues(archive), {{"disk2/A.QWI", 1, 200},
                                      {"disk1/ISSUE1.QWI", 2, 107},
                                      {"disk1/ISSUE2.QWI", 1, 50},
                                      {"disk2/ISSUE1.QWI", 1, 30}});
    // Authors are added up across the catalogues, those without a name too: 50 + 200 = 250.
    ExpectRows(CountAuthors(archive), {{UnlistedAuthor, 2, 250}, {"Ann", 2, 130}, {"Bob", 1, 7}});
    const TMiscTotals misc = CountMisc(archive);
    EXPECT_EQ(misc.Departments, 4u); // News, Games, Letters, Empty
    EXPECT_EQ(misc.Articles, 5u);
    EXPECT_EQ(misc.Bytes, 387);
    // One catalogue without a prefix is counted as on its own.
    const std::vector<TCountedCatalogue> alone = {{&second, ""}};
    // With an empty prefix the labels stay the bare file names, so the rows can equal those of the
    // single catalogue.
    EXPECT_EQ(CountIssues(alone).All(), CountIssues(second).All());
    EXPECT_EQ(CountMisc(alone).Departments, static_cast<uint32_t>(second.Count()));
}
