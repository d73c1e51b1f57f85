/*
 * Builds index files in a temporary directory, runs "qwi list" on them and checks the printed
 * tables. The expected offsets and lengths come from decoding the same bytes with
 * DecodeIndexImage. Further tests cover the empty line between tables and files that cannot be
 * read.
 */
#include "core/catalogue/indexfile.h"
#include "qwirun.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(QwiList, ShowsEveryRecordWithFlagsOffsetsAndLengths) {
    TTempDir dir;
    TArticleSource a = SampleArticle("Packed one");
    TArticleSource b = SampleArticle("Plain one", false, false, false);
    // Byte 0x82 is é in code page 437; the listing has to show it as UTF-8.
    b.Department = "Caf\x82";
    b.OrderKey = 12;
    b.OrderWeight = 300;
    const std::vector<uint8_t> file = BuildIndexFile({a, b});
    WriteBytes(dir / "A.QWI", file);
    WriteBytes(dir / "EMPTY.QWI", BuildIndexFile({}));
    const TIndexImage image = DecodeIndexImage(file);

    TRunResult run = RunQwi({"list", dir / "A.QWI", dir / "EMPTY.QWI"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(
        run.Out.find(dir / "A.QWI" + ": 2 records, " + std::to_string(file.size()) + " bytes\n"),
        std::string::npos);
    EXPECT_NE(run.Out.find(dir / "EMPTY.QWI" + ": 0 records, 2 bytes\n"), std::string::npos);

    struct Case {
        size_t Record;
        std::string Flags, Title, Department;
    };
    // Record is the number as printed, counted from 1, hence the "- 1" when the entry is looked
    // up. SampleArticle's defaults give the flags "SPC", and the three false arguments give "---".
    const Case cases[] = {{1, "SPC", "Packed one", "Hardware"}, {2, "---", "Plain one", "Café"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Record);
        const TIndexEntry& e = image.Entries.at(c.Record - 1);
        const size_t row = run.Out.find("   " + std::to_string(c.Record) + "  " + c.Flags);
        ASSERT_NE(row, std::string::npos) << run.Out;
        const std::string line = run.Out.substr(row, run.Out.find('\n', row) - row);
        // The spaces on both sides keep the number from matching inside a longer one.
        EXPECT_NE(line.find(" " + std::to_string(e.Body.Offset) + " "), std::string::npos) << line;
        EXPECT_NE(line.find(" " + std::to_string(e.Body.Length) + " "), std::string::npos) << line;
        EXPECT_NE(line.find(c.Department), std::string::npos) << line;
        // The title is the last column, so the line has to end with it.
        EXPECT_EQ(line.substr(line.size() - c.Title.size()), c.Title);
    }
    EXPECT_NE(run.Out.find(" 12    300  Café"), std::string::npos) << run.Out;
}

// Each file's table is what listing it alone prints; an empty line stands between two tables
// (a file that cannot be read prints none), and none before the first or after the last.
TEST(QwiList, AnEmptyLineSeparatesTheTablesOfTwoFiles) {
    TTempDir dir;
    WriteBytes(dir / "A.QWI", BuildIndexFile({SampleArticle("one"), SampleArticle("two")}));
    WriteBytes(dir / "B.QWI", BuildIndexFile({SampleArticle("three")}));
    const std::string a = RunQwi({"list", dir / "A.QWI"}).Out,
                      b = RunQwi({"list", dir / "B.QWI"}).Out;
    // Without these two checks, a run that printed nothing could satisfy the comparisons below.
    ASSERT_NE(a.find("one"), std::string::npos) << a;
    ASSERT_NE(b.find("three"), std::string::npos) << b;
    EXPECT_EQ(RunQwi({"list", dir / "A.QWI", dir / "B.QWI"}).Out, a + "\n" + b);
    // The missing file stands once before the first table and once between the two, where a
    // separator printed per argument would show up as an extra empty line.
    EXPECT_EQ(
        RunQwi({"list", dir / "NONE.QWI", dir / "A.QWI", dir / "NONE.QWI", dir / "B.QWI"}).Out,
        a + "\n" + b);
}

TEST(QwiList, ReportsUnreadableFilesAndGoesOn) {
    TTempDir dir;
    WriteBytes(dir / "A.QWI", BuildIndexFile({SampleArticle("x")}));
    // The explicit length keeps the zero byte, at which a plain C string would end. Read low byte
    // first, 0x33 0x00 is a count of 51.
    WriteBytes(dir / "BAD.QWI", std::string("\x33\x00", 2));
    // The good file stands between two bad ones, so its table shows that the first failure did not
    // stop the run.
    TRunResult run = RunQwi({"list", dir / "BAD.QWI", dir / "A.QWI", dir / "NONE.QWI"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(dir / "BAD.QWI" + ": declares 51 records"), std::string::npos);
    EXPECT_NE(run.Err.find(dir / "NONE.QWI" + ": cannot read"), std::string::npos);
    EXPECT_NE(run.Out.find(dir / "A.QWI" + ": 1 record, "), std::string::npos);
}

} // namespace
