/*
 * Runs the built qwi binary's catalogue command on index files in temporary directories and checks
 * exit status, stdout and stderr. Tests that need a valid index turn TArticleSource values into
 * bytes with BuildIndexFile and write them under a .QWI name; the load-failure test writes raw
 * broken bytes instead. RunQwi then starts the program and hands back what it printed. The
 * statuses told apart are 0 for a printed catalogue, 1 for a load failure and 2 for a usage error.
 */
#include "core/catalogue/indexwriter.h"
#include "qwirun.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// The length column shows bytes as stored, so a packed body is measured after PackRuns and another
// by its raw size. Scramble is ignored here: the expected column relies on scrambling leaving the
// length unchanged.
std::string StoredLength(const TArticleSource& a) {
    std::vector<uint8_t> body(a.Body.begin(), a.Body.end());
    return std::to_string(a.Pack ? PackRuns(body).size() : body.size());
}

TEST(QwiCatalogue, PrintsEveryArticleInCatalogueOrder) {
    TTempDir dir;
    TArticleSource first = SampleArticle("Zeta");
    first.Department = "News";
    TArticleSource second = SampleArticle("Alpha", false, false, false);
    second.Department = "news"; // merges with News, keeps the first spelling
    // Control bytes and PC characters in one title: the tab must come out as ○ and 0x82 as é, so
    // the title cannot add a column.
    TArticleSource third = SampleArticle("Tab\there \x82t\x82", true, false, true);
    third.Department = "Reviews";
    third.Author = "Bob\x01";
    WriteBytes(dir / "DOFIRST.QWI", BuildIndexFile({first, second}));
    WriteBytes(dir / "ISSUE2.QWI", BuildIndexFile({third}));

    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::filesystem::path Cwd;
    };
    const Case cases[] = {
        {"directory argument", {"catalogue", dir.Path.string()}, {}},
        {"current directory", {"catalogue"}, dir.Path},
    };
    // Alpha is record 2 of its file but article 1 of News, because the catalogue sorts it ahead of
    // Zeta; the record number after the file name still says 2. The last column reflects the
    // scramble, pack and extended arguments: all three give SPC, none gives ---, and the third
    // article without packing gives S-C.
    const std::string expected = "1\t1\tNews\tAlpha\tAda Byte\t01/26\t" + StoredLength(second) +
                                 "\tDOFIRST.QWI\t2\t---\n" + "1\t2\tNews\tZeta\tAda Byte\t01/26\t" +
                                 StoredLength(first) + "\tDOFIRST.QWI\t1\tSPC\n" +
                                 "2\t1\tReviews\tTab○here été\tBob☺\t01/26\t" +
                                 StoredLength(third) + "\tISSUE2.QWI\t1\tS-C\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunResult run = RunQwi(c.Args, c.Cwd);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, expected);
        EXPECT_EQ(run.Err, "");
    }
}

TEST(QwiCatalogue, EveryLineHasTenFields) {
    TTempDir dir;
    // The explicit length 16 covers the whole title. Its CR, LF and tab would split the row or add
    // a field if printed raw.
    TArticleSource a = SampleArticle(std::string("new\rline\nand\ttab", 16));
    a.Keywords = "k\r\n";
    WriteBytes(dir / "A.QWI", BuildIndexFile({a, SampleArticle("b")}));
    TRunResult run = RunQwi({"catalogue", dir.Path.string()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    size_t lines = 0;
    for (size_t start = 0; start < run.Out.size();) {
        const size_t end = run.Out.find('\n', start);
        const std::string line = run.Out.substr(start, end - start);
        // Nine tabs part ten fields.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 9) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos);
        start = end + 1;
        ++lines;
    }
    // Two articles must give two lines; a line feed let through from the title or keywords would
    // raise this count.
    EXPECT_EQ(lines, 2u);
}

TEST(QwiCatalogue, LoadFailuresNameTheFileAndTheReason) {
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Files;
        std::string File, Reason;
    };
    // In the last case the count bytes announce one record but only 100 bytes follow, less than
    // one table entry. Its string needs the length 2 because the second byte is zero.
    const Case cases[] = {
        {"dofirst chosen but missing", {{"DOFIRST.BAK", "x"}}, "DOFIRST.QWI", "File not found"},
        {"one byte file", {{"A.QWI", "x"}}, "A.QWI", "Read past end of file"},
        {"table cut short",
         {{"A.QWI", std::string("\x01\x00", 2) + std::string(100, 'x')}},
         "A.QWI",
         "Read past end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        for (const auto& [name, bytes] : c.Files)
            WriteBytes(dir / name, bytes);
        // The message names the file as the loader opened it, under the directory given (one
        // slash between them, also when the directory is given with one at its end).
        const std::string expected =
            "qwi catalogue: " + dir.Path.string() + "/" + c.File + ": " + c.Reason + "\n";
        for (const std::string& given : {dir.Path.string(), dir.Path.string() + "/"}) {
            SCOPED_TRACE(given);
            TRunResult run = RunQwi({"catalogue", given});
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Err, expected);
            EXPECT_EQ(run.Out, "");
        }
    }
}

// Finding no index files is not a failure: the status stays 0 and nothing is printed.
TEST(QwiCatalogue, EmptyDirectoryIsAnEmptyCatalogue) {
    TTempDir dir;
    TRunResult run = RunQwi({"catalogue", dir.Path.string()});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
}

} // namespace

namespace {

TEST(QwiCatalogue, TellsHowManyRecordsDidNotFit) {
    TTempDir dir;
    std::vector<TArticleSource> articles;
    // Each article opens a department of its own, so the 26th is the first beyond the limit of 25.
    // Its record is dropped with a note on stderr while the others are still printed and the
    // status stays 0.
    for (int d = 1; d <= 26; ++d) {
        TArticleSource a = SampleArticle("t");
        a.Department = "Dept " + std::to_string(d);
        articles.push_back(a);
    }
    WriteBytes(dir / "A.QWI", BuildIndexFile(articles));
    TRunResult run = RunQwi({"catalogue", dir.Path.string()});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 25);
    EXPECT_EQ(run.Out.find("Dept 26"), std::string::npos);
    EXPECT_NE(run.Err.find("1 record skipped: the catalogue holds at most 25 departments"),
              std::string::npos)
        << run.Err;
}

} // namespace

namespace {

// Unknown options and a surplus second directory are refused with status 2 and a pointer to the
// help text, before anything reaches stdout.
TEST(QwiCatalogue, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"catalogue", "--bogus"}, {"catalogue", "-x"}, {"catalogue", "a", ""}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        TRunResult run = RunQwi(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find("qwi catalogue --help"), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

} // namespace
