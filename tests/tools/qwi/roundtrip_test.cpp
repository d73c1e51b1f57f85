/*
 * Checks that unpack and pack undo each other byte for byte, and how unpack names its text files,
 * refuses damaged input and warns about layouts pack would not produce. Index files come from
 * BuildIndexFile or from packing the demo sources, and ExpectRoundTrip sends them through both
 * commands. TextFilesIn supplies the file order that pack depends on, so the record numbers at the
 * head of the names matter to the result.
 */
#include "core/catalogue/indexfile.h"
#include "qwirun.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace core;

namespace {

std::vector<std::string> TextFilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().string());
    // directory_iterator gives no particular order. Sorting by name restores record order, because
    // unpacked names begin with a two-digit record number.
    std::sort(names.begin(), names.end());
    return names;
}

// unpack, then pack of what unpack wrote, must give back the original bytes.
void ExpectRoundTrip(const std::string& original, const TTempDir& dir) {
    TRunResult unpack = RunQwi({"unpack", original, "-d", dir / "texts"});
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    ASSERT_EQ(unpack.Status, 0) << unpack.Err;
    EXPECT_EQ(unpack.Err, "") << "unpack doubts it can be rebuilt";
    std::vector<std::string> args = {"pack", "-o", dir / "AGAIN.QWI"};
    const std::vector<std::string> texts = TextFilesIn(dir / "texts");
    args.insert(args.end(), texts.begin(), texts.end());
    TRunResult pack = RunQwi(args);
    ASSERT_EQ(pack.Status, 0) << pack.Err;
    // Comparing inside EXPECT_TRUE keeps the raw bytes of both files out of a failure message.
    EXPECT_TRUE(ReadFileBytes(dir / "AGAIN.QWI") == ReadFileBytes(original)) << "not byte for byte";
}

TEST(QwiRoundTrip, FilesBuiltByTheWriter) {
    TArticleSource gapped = SampleArticle("Far out", true, true, true);
    // A gap too large for 16 bits.
    gapped.Gap = 70000;
    // The length 11 keeps the zero byte at the end of the title, where a plain literal would stop.
    TArticleSource odd = SampleArticle(std::string("odd\tbytes\r\0", 11), false, true, false);
    // Line ends that are not CR LF pairs, a zero byte and high bytes: a text file must carry them
    // through unchanged.
    odd.Body = std::string("lone\rcr lone\nlf \0\x1a\x7f\xff\r\r\n\n\r", 24);
    odd.OrderKey = 998;
    // The largest value 16 bits can hold.
    odd.OrderWeight = 65535;
    odd.OrderByWeight = true;
    TArticleSource empty = SampleArticle("", true, false, true);
    empty.Body = "";
    empty.Author = "";
    empty.Keywords = std::string(80, 'k');
    TArticleSource open = SampleArticle("No final CR", false, false, true);
    open.Body = "line\r\nlast";
    open.Gap = 3;
    struct Case {
        const char* Name;
        std::vector<TArticleSource> Articles;
    };
    const Case cases[] = {
        {"no articles", {}},
        {"default storage", {SampleArticle("a"), SampleArticle("b")}},
        {"every storage and a gap", {SampleArticle("plain", false, false, false), odd, gapped}},
        {"empty body and open last line", {empty, open, SampleArticle("z", true, true, false)}},
        {"fifty articles", std::vector<TArticleSource>(50, SampleArticle("same title"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh directory for each case, since texts left from an earlier one would be packed
        // along with the new ones.
        TTempDir dir;
        WriteBytes(dir / "ORIG.QWI", BuildIndexFile(c.Articles));
        ExpectRoundTrip(dir / "ORIG.QWI", dir);
        // Fifty equal titles must still give fifty files, which the record number in the name
        // ensures. With no articles, unpack must still create the directory, or listing it would
        // throw.
        EXPECT_EQ(TextFilesIn(dir / "texts").size(), c.Articles.size());
    }
}

TEST(QwiRoundTrip, DemoMagazineSources) {
    size_t issues = 0;
    for (const auto& issue : std::filesystem::directory_iterator(DEMO_ISSUES_DIR)) {
        if (!issue.is_directory()) continue;
        SCOPED_TRACE(issue.path().filename().string());
        ++issues;
        TTempDir dir;
        std::vector<std::string> args = {"pack", "-o", dir / "ISSUE.QWI"};
        const std::vector<std::string> sources = TextFilesIn(issue.path());
        EXPECT_FALSE(sources.empty());
        args.insert(args.end(), sources.begin(), sources.end());
        TRunResult pack = RunQwi(args);
        ASSERT_EQ(pack.Status, 0) << pack.Err;
        EXPECT_EQ(RunQwi({"verify", dir / "ISSUE.QWI"}).Status, 0);
        ExpectRoundTrip(dir / "ISSUE.QWI", dir);
    }
    // Without a minimum count, a directory holding no issues would let the loop pass having
    // checked nothing.
    EXPECT_GE(issues, 3u);
}

// The title is lowercased and other characters become single dashes, with none left at the ends.
// So ../../etc/passwd turns into etc-passwd and stays inside the output directory, and a title
// with nothing usable leaves the bare record number, 03.txt.
TEST(QwiUnpack, NamesFilesAfterRecordAndTitle) {
    TTempDir dir;
    WriteBytes(dir / "A.QWI",
               BuildIndexFile({SampleArticle("Using the Reader!"),
                               SampleArticle("../../etc/passwd"), SampleArticle("\x82\x82")}));
    TRunResult run = RunQwi({"unpack", dir / "A.QWI", "-d", dir / "out"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> expected = {dir / "out/01-using-the-reader.txt",
                                               dir / "out/02-etc-passwd.txt", dir / "out/03.txt"};
    EXPECT_EQ(TextFilesIn(dir / "out"), expected);
}

TEST(QwiUnpack, RefusesUnreadableBodiesAndWritesNothing) {
    const std::vector<uint8_t> good = BuildIndexFile({SampleArticle("a"), SampleArticle("b")});
    std::vector<uint8_t> corrupt = good;
    // The last byte of the file belongs to the second body, so flipping one of its bits damages
    // record 2 and leaves record 1 readable.
    corrupt.back() ^= 0x40;
    // One byte less leaves the second body short while the table is still whole.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::string Fragment;
    };
    const Case cases[] = {
        {"checksum", corrupt, "record 2: Checksum error while reading article"},
        {"short", cut, "record 2: the body runs past the end of the file"},
        {"not an index", {0x05}, "too short to be an index file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        WriteBytes(dir / "A.QWI", c.Bytes);
        TRunResult run = RunQwi({"unpack", dir / "A.QWI", "-d", dir / "out"});
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(c.Fragment), std::string::npos) << run.Err;
        // Record 1 is readable in the first two cases, yet not even the directory may appear:
        // unpack has to check the bodies before it writes.
        EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    }
}

TEST(QwiUnpack, SaysWhenAFileCannotBeRebuilt) {
    // Bodies in reverse order: not how pack lays a file out.
    std::vector<uint8_t> file = BuildIndexFile({SampleArticle("a"), SampleArticle("b")});
    std::vector<uint8_t> table = TableOf(file);
    // Exchanging these four-byte fields between the two entries makes each record refer to the
    // other's body. The offsets follow the entry layout and must change with it.
    for (size_t field : {163u, 167u, 177u})
        std::swap_ranges(table.begin() + static_cast<ptrdiff_t>(field),
                         table.begin() + static_cast<ptrdiff_t>(field + 4),
                         table.begin() + static_cast<ptrdiff_t>(IndexEntrySize + field));
    PutTable(file, table);
    TTempDir dir;
    WriteBytes(dir / "A.QWI", file);
    TRunResult run = RunQwi({"unpack", dir / "A.QWI", "-d", dir / "out"});
    // The texts are still written and the status is 0; the doubt about rebuilding is only a
    // warning on stderr.
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("will not rebuild it byte for byte"), std::string::npos) << run.Err;
    EXPECT_EQ(TextFilesIn(dir / "out").size(), 2u);
}

} // namespace
