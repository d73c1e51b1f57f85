/*
 * Checks the four stats reports, the combined report and the errors of the stats command by
 * running the built binary. The QwiStats fixture writes two issues with bodies of known size, so
 * the expected sums can be worked out by hand. Load failures and the department limit need other
 * files, so those tests make a directory of their own.
 */
#include "core/catalogue/indexwriter.h"
#include "qwirun.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Stored as it stands, so the stored length is the body's size.
TArticleSource Plain(const std::string& department, const std::string& author, size_t size) {
    TArticleSource a = SampleArticle("Title by " + author, false, false, true);
    a.Department = department;
    a.Author = author;
    // The line end counts towards size: 30 gives 28 letters and CR LF. A size below 2 would wrap
    // around, as size_t has no negative values.
    a.Body = std::string(size - 2, 'x') + "\r\n";
    return a;
}

struct QwiStats : ::testing::Test {
    TTempDir Dir;
    void SetUp() override {
        WriteBytes(Dir / "DOFIRST.QWI",
                   BuildIndexFile({Plain("News", "Ann", 30), Plain("Reviews", "", 20),
                                   Plain("Letters", "Bob", 20)}));
        // The name is split into two literals because the hex escape would otherwise take the 2
        // that follows as one of its digits.
        WriteBytes(Dir / "ISSUE\x01"
                         "2.QWI",
                   BuildIndexFile({Plain("news", "Tab\tby \x82t\x82", 100), Plain("News", "", 5)}));
    }
    // Puts the command and the fixture's directory in front; an empty report asks for the combined
    // output.
    TRunResult Stats(const std::vector<std::string>& report) {
        std::vector<std::string> args = {"stats", Dir.Path.string()};
        args.insert(args.end(), report.begin(), report.end());
        return RunQwi(args);
    }
};

// Rows are sorted by bytes, largest first. News merges both spellings: 30 + 100 + 5 = 135 bytes in
// three articles. Reviews and Letters tie at 20 and keep the order in which they were met, not the
// alphabet's. Articles without an author are gathered as Unlisted, 20 + 5 = 25, and both issues
// together give 70 + 105 = 175.
TEST_F(QwiStats, PrintsEachReportInTheReadersOrder) {
    const std::string departments = "News\t3\t135\nReviews\t1\t20\nLetters\t1\t20\n";
    const std::string issues = "ISSUE☺2.QWI\t2\t105\nDOFIRST.QWI\t3\t70\n";
    const std::string authors = "Tab○by été\t1\t100\nAnn\t1\t30\nUnlisted\t2\t25\nBob\t1\t20\n";
    const std::string misc = "Departments\t3\nArticles\t5\nBytes\t175\n";
    struct Case {
        std::vector<std::string> Report;
        std::string Out;
    } cases[] = {
        {{"departments"}, departments},
        {{"issues"}, issues},
        {{"authors"}, authors},
        {{"misc"}, misc},
        {{},
         "Department Statistics\n" + departments + "\nIssue Statistics\n" + issues +
             "\nAuthor Statistics\n" + authors + "\nMisc Statistics\n" + misc + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Report.empty() ? "all" : c.Report[0]);
        const TRunResult run = Stats(c.Report);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_EQ(run.Err, "");
    }
}

// Report names are matched with their case, so Misc is refused where misc is accepted, and only
// one report may be asked for.
TEST_F(QwiStats, UsageErrorsPrintNothingOnStdout) {
    const std::string dir = Dir.Path.string();
    const std::vector<std::vector<std::string>> cases = {
        {"stats"},
        {"stats", "--bogus"},
        {"stats", "-x", "misc"},
        {"stats", dir, "--raw"},
        {"stats", dir, "books"},
        {"stats", dir, "Misc"},
        {"stats", dir, "misc", "authors"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size() > 1 ? args.back() : "no directory");
        const TRunResult run = RunQwi(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(run.Err.rfind("qwi stats: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find("(see qwi stats --help)"), std::string::npos) << run.Err;
    }
}

// One byte is too short for the two-byte record count, so loading fails with status 1 and no
// partial report.
TEST(QwiStatsLoad, ALoadFailureNamesTheFileAndTheReason) {
    TTempDir dir;
    WriteBytes(dir / "A.QWI", std::string("x"));
    const TRunResult run = RunQwi({"stats", dir.Path.string(), "misc"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "qwi stats: " + dir / "A.QWI" + ": Read past end of file\n");
    EXPECT_EQ(run.Out, "");
}

TEST(QwiStatsLoad, CountsTheCatalogueTheReaderHoldsAndTellsWhatDidNotFit) {
    TTempDir dir;
    std::vector<TArticleSource> articles;
    // Twenty-six departments of one 10-byte article each: 25 fit, so the totals are 25 articles
    // and 250 bytes. The skipped record is left out of the sums and reported on stderr.
    for (int d = 1; d <= 26; ++d)
        articles.push_back(Plain("Dept " + std::to_string(d), "Ann", 10));
    WriteBytes(dir / "A.QWI", BuildIndexFile(articles));
    const TRunResult run = RunQwi({"stats", dir.Path.string(), "misc"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "Departments\t25\nArticles\t25\nBytes\t250\n");
    EXPECT_EQ(run.Err, "qwi stats: 1 record skipped: the catalogue holds at most 25 departments\n");
}

} // namespace
