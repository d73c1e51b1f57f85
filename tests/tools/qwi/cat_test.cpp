/*
 * Runs the qwi program's cat command on index files built in a temporary directory and checks its
 * exit status, output and error text. The first test covers the storage forms, with and without
 * --raw; the others cover damaged or absent input and wrong arguments. Damage is made by building
 * a valid file and then changing its bytes or its table, so the expected offsets come from the
 * file itself. Status 1 means the article could not be given, 2 that the command line was wrong.
 */
#include "core/catalogue/indexfile.h"
#include "qwirun.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace core;
using namespace core::indexrecord;

namespace {

TEST(QwiCat, PrintsTheLinesOfEachStorageForm) {
    struct Case {
        const char* Name;
        bool Scramble, Pack, Extended;
    };
    const Case cases[] = {
        {"scrambled packed checksummed", true, true, true},
        {"plain unpacked 16-bit", false, false, false},
        {"scrambled unpacked", true, false, true},
        {"plain packed", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        TArticleSource article = SampleArticle("x", c.Scramble, c.Pack, c.Extended);
        // Each piece has its own purpose: box-drawing bytes, an empty line, a lone LF, a line of
        // 300 characters, a tab, an escape sequence and a last line with no end.
        article.Body = "Caf\x82 \xDA\xC4\xBF\r\n\r\nlf\nignored\r\n" + std::string(300, '=') +
                       "\r\ntab\there\r\nesc\x1b[2J\r\nlast line without CR";
        // The article under test is the second record, so printing the first by mistake would
        // show.
        WriteBytes(dir / "A.QWI", BuildIndexFile({SampleArticle("first"), article}));

        TRunResult run = RunQwi({"cat", dir / "A.QWI", "2"});
        EXPECT_EQ(run.Status, 0) << run.Err;
        // Lines end at CR here: the lone LF vanishes and joins "lf" to "ignored". The long line is
        // not wrapped, the tab stays, ESC is shown as an arrow so that no escape sequence reaches
        // the terminal, and the open last line gets its end.
        EXPECT_EQ(run.Out, "Café ┌─┐\n\nlfignored\n" + std::string(300, '=') +
                               "\ntab\there\nesc←[2J\nlast line without CR\n");

        TRunResult raw = RunQwi({"cat", "--raw", dir / "A.QWI", "2"});
        EXPECT_EQ(raw.Status, 0) << raw.Err;
        // Raw output keeps the PC bytes, ESC included, and ends lines with CR LF, but it is still
        // made of lines: the lone LF is dropped and the last line is closed.
        EXPECT_EQ(raw.Out, "Caf\x82 \xDA\xC4\xBF\r\n\r\nlfignored\r\n" + std::string(300, '=') +
                               "\r\ntab\there\r\nesc\x1b[2J\r\nlast line without CR\r\n");
    }
}

TEST(QwiCat, Failures) {
    TTempDir dir;
    const std::vector<uint8_t> good = BuildIndexFile({SampleArticle("one"), SampleArticle("two")});
    const TIndexImage image = DecodeIndexImage(good);
    // Entries count from 0 and the command's records from 1, so entry 1 is record 2.
    const uint32_t secondOffset = image.Entries.at(1).Offset32;

    std::vector<uint8_t> corrupt = good;
    // One flipped bit leaves the length and offset valid, so only the checksum can tell.
    corrupt.at(secondOffset) ^= 0x01; // the stored bytes no longer add up
    // Keeps the table, the first body and three bytes of the second, so record 2 starts inside the
    // file but cannot be read to its end.
    std::vector<uint8_t> cut(good.begin(), good.begin() + secondOffset + 3);
    WriteBytes(dir / "GOOD.QWI", good);
    WriteBytes(dir / "CORRUPT.QWI", corrupt);
    WriteBytes(dir / "CUT.QWI", cut);

    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string ErrFragment;
    };
    // The numbers 0 and 3 lie just outside the two records, and "2x" shows that a number with
    // trailing text is not taken as 2. For a directory only the path is checked, not the reason
    // after it.
    const Case cases[] = {
        {"checksum mismatch",
         {"cat", dir / "CORRUPT.QWI", "2"},
         dir / "CORRUPT.QWI" + ": record 2: Checksum error while reading article"},
        {"short read",
         {"cat", dir / "CUT.QWI", "2"},
         dir / "CUT.QWI" + ": record 2: the body (offset " + std::to_string(secondOffset)},
        {"missing file",
         {"cat", dir / "NONE.QWI", "1"},
         dir / "NONE.QWI" + ": cannot read (File not found)"},
        {"a directory", {"cat", dir.Path.string(), "1"}, dir.Path.string() + ": "},
        {"record zero", {"cat", dir / "GOOD.QWI", "0"}, "has no record '0'"},
        {"record past the count", {"cat", dir / "GOOD.QWI", "3"}, "has no record '3'"},
        {"record not a number", {"cat", dir / "GOOD.QWI", "2x"}, "has no record '2x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRunResult run = RunQwi(c.Args);
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(c.ErrFragment), std::string::npos) << run.Err;
        // A failure must leave standard output empty, so that a damaged article is not partly
        // printed.
        EXPECT_EQ(run.Out, "");
    }
    // The first record of the damaged files is still sound.
    EXPECT_EQ(RunQwi({"cat", dir / "CORRUPT.QWI", "1"}).Status, 0);
    EXPECT_EQ(RunQwi({"cat", dir / "CUT.QWI", "1"}).Status, 0);
}

TEST(QwiCat, ReportsABodyThatExpandsTooFar) {
    // A plain, packed body of 127-byte runs that would pass 16 MiB of text.
    TArticleSource article = SampleArticle("huge", false, false, true);
    // Each pair is a run of 127 characters once read as packed: 132200 pairs are 264400 stored
    // bytes but 16789400 expanded, just over the limit of 16777216.
    for (size_t i = 0; i < 132200; ++i)
        article.Body += "\xFFx";
    std::vector<uint8_t> file = BuildIndexFile({article});
    std::vector<uint8_t> table = TableOf(file);
    // The article was built unpacked so that the pairs are stored as they stand; packing them
    // would have encoded them again.
    table[AtPacked] = 1; // the stored bytes are now read as a packed stream
    PutTable(file, table);
    TTempDir dir;
    WriteBytes(dir / "A.QWI", file);
    TRunResult run = RunQwi({"cat", dir / "A.QWI", "1"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(": record 1: the article is damaged (its packed body expands past"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Out, "");
}

// A record whose body is over 16 MiB long, inside a sparse file that is that long: refused
// as damaged by cat, named by verify, and nothing of the size is read.
TEST(QwiCat, AndVerifyReportABodyStoredLongerThan16MiB) {
    std::vector<uint8_t> file = BuildIndexFile({SampleArticle("huge", false, false, true)});
    std::vector<uint8_t> table = TableOf(file);
    // The body is placed at the old end of the file, and its length is one byte over the limit:
    // 16777216 + 1.
    const uint32_t offset = static_cast<uint32_t>(file.size()), length = (16u << 20) + 1;
    for (size_t i = 0; i < 4; ++i) {
        // The table holds these fields with the low byte first.
        table[AtOffset32 + i] = static_cast<uint8_t>(offset >> (8 * i));
        table[AtLength32 + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    PutTable(file, table);
    TTempDir dir;
    WriteBytes(dir / "A.QWI", file);
    // Grows the file to the body's claimed end, so the length is refused for its size and not as a
    // short read. The sum is made in 64 bits.
    std::filesystem::resize_file(dir / "A.QWI", uint64_t{offset} + length);

    TRunResult cat = RunQwi({"cat", dir / "A.QWI", "1"});
    EXPECT_EQ(cat.Status, 1);
    EXPECT_EQ(cat.Err, "qwi cat: " + dir / "A.QWI" +
                           ": record 1: the article is damaged (its body of 16777217 "
                           "bytes is longer than the 16777216 bytes a body may have)\n");
    EXPECT_EQ(cat.Out, "");

    TRunResult verify = RunQwi({"verify", dir / "A.QWI"});
    EXPECT_EQ(verify.Status, 1);
    EXPECT_NE(verify.Err.find(dir / "A.QWI" + ": record 1: the body (offset " +
                              std::to_string(offset) +
                              ", 16777217 bytes) is longer than the 16777216 bytes a body may "
                              "have, so the reader reports it as damaged"),
              std::string::npos)
        << verify.Err;
    // A checksum complaint would mean that verify had gone on to read the oversized body.
    EXPECT_EQ(verify.Err.find("checksum"), std::string::npos) << verify.Err;
}

TEST(QwiCat, UsageErrors) {
    // Too few arguments, one too many, and an unknown option; the message must point to the
    // command's help.
    const std::vector<std::vector<std::string>> cases = {
        {"cat"}, {"cat", "A.QWI"}, {"cat", "A.QWI", "1", "2"}, {"cat", "--bogus", "A.QWI", "1"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size());
        TRunResult run = RunQwi(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find("qwi cat --help"), std::string::npos) << run.Err;
    }
}

} // namespace
