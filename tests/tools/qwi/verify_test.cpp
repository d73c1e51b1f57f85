/*
 * Runs the qwi tool's verify command on index files built in a temporary directory and checks its
 * exit status, its output and the problems it names. Sound files must pass. The damage test works
 * on copies of one good two-record image and changes only record 2, so record 1 shows whether a
 * fault is pinned on the wrong record. Broken record counts and tables are written as raw bytes,
 * because they fail before a record can be looked at. The last test checks that a run goes on past
 * a file it cannot read.
 */
#include "core/catalogue/indexfile.h"
#include "core/catalogue/scramble.h"
#include "qwirun.h"

#include <functional>
#include <gtest/gtest.h>

using namespace core;
using namespace core::indexrecord;

namespace {

// Stores the value lowest byte first, so 0xFFFFFFF0 becomes F0 FF FF FF. The caller must leave
// four bytes from `at` within the table, as the indexing is unchecked.
void PutU32(std::vector<uint8_t>& table, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        table[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(QwiVerify, CleanFilesPass) {
    TTempDir dir;
    TArticleSource gapped = SampleArticle("far out");
    // A gap of 70000 bytes puts this body past 65535, the highest offset 16 bits can hold.
    gapped.Gap = 70000;
    TArticleSource highest = SampleArticle("ordered last");
    highest.OrderKey = 998; // the highest order key there is
    WriteBytes(dir / "A.QWI",
               BuildIndexFile(
                   {SampleArticle("a"), SampleArticle("b", false, false, false), gapped, highest}));
    // An index with no records is a sound file, not a broken one.
    WriteBytes(dir / "EMPTY.QWI", BuildIndexFile({}));
    TRunResult run = RunQwi({"verify", dir / "A.QWI", dir / "EMPTY.QWI"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, dir / "A.QWI" + ": ok\n" + dir / "EMPTY.QWI" + ": ok\n");
    EXPECT_EQ(run.Err, "");
}

// Each case damages a sound two-record file in one way; verify must name that problem.
TEST(QwiVerify, ReportsEachProblemKind) {
    const std::vector<uint8_t> sound =
        BuildIndexFile({SampleArticle("one"), SampleArticle("two", true, true, true)});
    using TDamage = std::function<void(std::vector<uint8_t> & file, std::vector<uint8_t> & table)>;
    // Fragment is the message text that must directly follow the file's path and a colon on
    // stderr.
    struct Case {
        const char* Name;
        TDamage Damage;
        std::string Fragment;
    };
    const size_t r2 = IndexEntrySize; // record 2 within the table
    const Case cases[] = {
        {"title length 41", [&](auto&, auto& t) { t[r2 + AtTitle] = 41; },
         "record 2: title length 41 exceeds its capacity of 40"},
        {"date length 6", [&](auto&, auto& t) { t[r2 + AtDate] = 6; },
         "record 2: date length 6 exceeds its capacity of 5"},
        {"author length 26", [&](auto&, auto& t) { t[r2 + AtAuthor] = 26; },
         "record 2: author length 26"},
        {"keywords length 81", [&](auto&, auto& t) { t[r2 + AtKeywords] = 81; },
         "record 2: keywords length 81"},
        {"department length 51", [&](auto&, auto& t) { t[r2 + AtDepartment] = 51; },
         "record 2: department length 51"},
        {"order key 999",
         [&](auto&, auto& t) { t[r2 + AtOrderKey] = 0xE7, t[r2 + AtOrderKey + 1] = 0x03; },
         "record 2: order key 999 is outside 0 to 998"},
        {"body past the end", [&](auto& f, auto&) { f.resize(f.size() - 1); },
         "record 2: the body (offset"},
        {"offset far out", [&](auto&, auto& t) { PutU32(t, r2 + AtOffset32, 0xFFFFFFF0u); },
         "record 2: the body (offset 4294967280"},
        {"body over the table",
         [&](auto&, auto& t) {
             // A 16-bit, unpacked record: no checksum or stream to trip over as well.
             t[r2 + AtExtended] = 0;
             t[r2 + AtPacked] = 0;
             // The count and two 250-byte records fill bytes 0 to 501, so a body at bytes 10 to 14
             // lies inside the table.
             t[r2 + AtOffset16] = 10, t[r2 + AtOffset16 + 1] = 0, t[r2 + AtLength16] = 5,
                    t[r2 + AtLength16 + 1] = 0;
         },
         "record 2: the body (offset 10, 5 bytes) overlaps the record table"},
        {"checksum mismatch", [&](auto&, auto& t) { t[r2 + AtChecksum] ^= 1; },
         "record 2: checksum mismatch"},
        {"truncated packet",
         [&](auto& f, auto& t) {
             // A literal packet that promises 100 bytes where 3 remain, then its checksum.
             std::vector<uint8_t> stream = {100, 'a', 'b', 'c'};
             // The record is marked scrambled, so the plain packet goes through Descramble here in
             // order to come out as written when verify descrambles it.
             Descramble(stream.data(), stream.size());
             // The offset must be taken before the insert, while the file's size is still where
             // the new body will start.
             const auto at = static_cast<uint32_t>(f.size());
             f.insert(f.end(), stream.begin(), stream.end());
             PutU32(t, r2 + AtOffset32, at);
             PutU32(t, r2 + AtLength32, static_cast<uint32_t>(stream.size()));
             // The sum is taken over the stored, scrambled bytes. It has to match, or a checksum
             // mismatch would be reported as well.
             PutU32(t, r2 + AtChecksum, ByteSum(stream));
         },
         "record 2: the packed stream ends inside the packet at byte 0"},
        {"expands past the limit",
         [&](auto& f, auto& t) {
             // Runs of 127 bytes, enough of them to pass 16 MiB of text.
             std::vector<uint8_t> stream;
             // 132200 runs of 127 bytes make 16789400 bytes, just over the limit of 16777216, from
             // a stored stream of only 264400.
             for (size_t i = 0; i < 132200; ++i)
                 stream.insert(stream.end(), {255, 'x'});
             Descramble(stream.data(), stream.size());
             const auto at = static_cast<uint32_t>(f.size());
             f.insert(f.end(), stream.begin(), stream.end());
             PutU32(t, r2 + AtOffset32, at);
             PutU32(t, r2 + AtLength32, static_cast<uint32_t>(stream.size()));
             PutU32(t, r2 + AtChecksum, ByteSum(stream));
         },
         "record 2: the packed stream expands past 16777216 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        std::vector<uint8_t> file = sound, table = TableOf(sound);
        // The damage may change the file, the table copy or both. The table goes back into the
        // file afterwards, so table edits must be made in the copy.
        c.Damage(file, table);
        PutTable(file, table);
        WriteBytes(dir / "A.QWI", file);
        TRunResult run = RunQwi({"verify", dir / "A.QWI"});
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(dir / "A.QWI" + ": " + c.Fragment), std::string::npos) << run.Err;
        // Record 1 was left sound, so a message about it would be a false alarm.
        EXPECT_EQ(run.Err.find("record 1:"), std::string::npos) << run.Err;
        EXPECT_NE(run.Out.find(": 1 problem"), std::string::npos) << run.Out;
    }
}

TEST(QwiVerify, ReportsBrokenTables) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Fragment;
    };
    // Strings holding a zero byte are given their length, since a plain literal would stop at it.
    // 0x33 is 51, and 12750 bytes are 51 full records, so only the count is wrong in that case.
    // The cut table has 2 + 260 = 262 bytes of the 502 it needs.
    const Case cases[] = {
        {"empty file", "", "too short to hold a record count"},
        {"one byte", "\x01", "too short to hold a record count"},
        {"51 records", std::string("\x33\x00", 2) + std::string(12750, '\0'),
         "declares 51 records"},
        {"table cut", std::string("\x02\x00", 2) + std::string(260, '\0'),
         "ends inside its record table (2 records need 502 bytes, the file has 262)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        WriteBytes(dir / "A.QWI", c.Bytes);
        TRunResult run = RunQwi({"verify", dir / "A.QWI"});
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(c.Fragment), std::string::npos) << run.Err;
    }
}

TEST(QwiVerify, OneBadFileFailsTheRunButAllAreChecked) {
    TTempDir dir;
    WriteBytes(dir / "GOOD.QWI", BuildIndexFile({SampleArticle("a")}));
    // The missing file comes first, so the ok line for the second proves that the run did not stop
    // at the failure.
    TRunResult run = RunQwi({"verify", dir / "NONE.QWI", dir / "GOOD.QWI"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(dir / "NONE.QWI" + ": cannot read"), std::string::npos);
    EXPECT_NE(run.Out.find(dir / "GOOD.QWI" + ": ok"), std::string::npos);
}

} // namespace
