/*
 * Checks the writer that turns articles into an index file: a count, a table of records, then the
 * bodies. A body may be run-packed and then scrambled, and its sum is taken over the bytes as
 * stored. The files built here are read back with DecodeIndexImage, which holds writer and reader
 * to one layout.
 */
#include "core/catalogue/indexwriter.h"

#include "support/articles.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

TEST(PackRuns, ChoosesLiteralsAndRuns) {
    // Both expected outputs open with the control byte 128 and the first 128 values; the 129th
    // value does not fit that block and needs its own, the bytes 1 and 128.
    std::vector<uint8_t> distinct128, distinct129, lit128 = {128}, lit129 = {128};
    for (int i = 0; i < 129; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        distinct129.push_back(b);
        if (i < 128) {
            distinct128.push_back(b);
            lit128.push_back(b);
            lit129.push_back(b);
        }
    }
    lit129.insert(lit129.end(), {1, 128});

    // A control byte up to 128 announces that many literal bytes; a higher one repeats the next
    // byte, control minus 128 times. So 132 is a run of four and 255 the longest run, 127. For 130
    // equal bytes the runs are 255 and 131, that is 127 + 3.
    struct Case {
        std::string Name;
        std::vector<uint8_t> In, Out;
    } cases[] = {
        {"empty", {}, {}},
        {"abc", Bytes("abc"), {3, 'a', 'b', 'c'}},
        {"pair stays literal", Bytes("aab"), {3, 'a', 'a', 'b'}},
        {"run of four", Bytes("xaaaay"), {1, 'x', 132, 'a', 1, 'y'}},
        {"run of 127", std::vector<uint8_t>(127, 'x'), {255, 'x'}},
        {"run of 128", std::vector<uint8_t>(128, 'x'), {255, 'x', 1, 'x'}},
        {"run of 130", std::vector<uint8_t>(130, 'x'), {255, 'x', 131, 'x'}},
        {"literal of 128", distinct128, lit128},
        {"literal of 129", distinct129, lit129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PackRuns(c.In), c.Out);
    }
}

// The letters give 97 + 98 + 99 = 294. The 1000 bytes of 255 would go wrong if bytes were read as
// signed or the sum were kept in 16 bits.
TEST(ByteSum, AddsUnsignedBytes) {
    EXPECT_EQ(ByteSum(Bytes("abc")), 294u);
    EXPECT_EQ(ByteSum({}), 0u);
    EXPECT_EQ(ByteSum(std::vector<uint8_t>(1000, 255)), 255000u);
}

TEST(BuildIndexFile, LaysOutCountTableAndBodies) {
    TArticleSource first = Article("First", "News", "A. Writer", "one\r\n", 1);
    first.Pack = false;
    first.Scramble = false;
    TArticleSource second = Article("Second", "Games", "A. Writer", "two\r\n", 2);
    second.Pack = false;
    second.Scramble = false;
    second.Extended = false;
    second.Gap = 10;
    std::vector<uint8_t> file = BuildIndexFile({first, second});

    TIndexImage image = DecodeIndexImage(file);
    ASSERT_EQ(image.Status, IndexImageOk);
    ASSERT_EQ(image.Entries.size(), 2u);
    const TIndexEntry& a = image.Entries[0];
    const TIndexEntry& b = image.Entries[1];
    // Bodies start after the count and two records, 2 + 2 * 250 = 502. The second offset adds the
    // five bytes of the first body and its own gap of 10, giving 517.
    EXPECT_EQ(a.Body.Offset, 502u);
    EXPECT_EQ(a.Body.Length, 5u);
    EXPECT_EQ(a.Extended, 1);
    EXPECT_EQ(a.Plain, 1);
    EXPECT_EQ(a.Packed, 0);
    EXPECT_EQ(a.Checksum, ByteSum(Bytes("one\r\n")));
    EXPECT_EQ(b.Extended, 0);
    EXPECT_EQ(b.Offset16, 502u + 5 + 10);
    EXPECT_EQ(b.Length16, 5u);
    EXPECT_EQ(b.Title, "Second");
    EXPECT_EQ(b.Department, "Games");
    EXPECT_EQ(b.OrderKey, 2);
    EXPECT_EQ(file.size(), 502u + 5 + 10 + 5);
    EXPECT_EQ(std::string(file.begin() + 502, file.begin() + 507), "one\r\n");
    EXPECT_EQ(std::string(file.begin() + 517, file.end()), "two\r\n");
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 507, file.begin() + 517),
              std::vector<uint8_t>(10, 0));
}

TEST(BuildIndexFile, StoresPackedThenScrambled) {
    std::string body = "aaaaaaaaaa\r\n";
    TArticleSource source = Article("T", "D", "A. Writer", body);
    std::vector<uint8_t> file = BuildIndexFile({source});
    TIndexEntry entry = DecodeIndexImage(file).Entries.at(0);
    EXPECT_EQ(entry.Plain, 0);
    EXPECT_EQ(entry.Packed, 1);
    std::vector<uint8_t> stored(file.begin() + entry.Body.Offset, file.end());
    ASSERT_EQ(stored.size(), entry.Body.Length);
    EXPECT_EQ(entry.Checksum, ByteSum(stored));
    // Descramble works in place, so the checksum of the stored bytes has to be compared before
    // this call.
    Descramble(stored.data(), stored.size());
    EXPECT_EQ(stored, PackRuns(Bytes(body)));
}

// With a single record the body starts at 252 plus its gap, so the gap of 65535 - 252 gives the
// largest offset that 16 bits can hold.
TEST(BuildIndexFile, RefusesWhatItCannotDescribe) {
    TArticleSource farOut = Article("T", "D");
    farOut.Extended = false;
    farOut.Gap = 70000;
    TArticleSource tooLong = Article("T", "D", "A. Writer", std::string(70000, 'x'));
    tooLong.Extended = false;
    // Packing would shrink 70000 equal bytes to about 1100, a length that fits in 16 bits, and
    // nothing would be refused.
    tooLong.Pack = false;
    TArticleSource lastByte = Article("T", "D");
    lastByte.Extended = false;
    lastByte.Gap = 65535 - 252;

    struct Case {
        std::string Name;
        std::vector<TArticleSource> Articles;
        bool Throws;
    } cases[] = {
        {"16-bit offset past 64 KiB", {farOut}, true},
        {"16-bit length past 64 KiB", {tooLong}, true},
        {"16-bit offset 65535", {lastByte}, false},
        {"51 articles", std::vector<TArticleSource>(51, Article("T", "D")), true},
        {"50 articles", std::vector<TArticleSource>(50, Article("T", "D")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Throws) {
            EXPECT_THROW(BuildIndexFile(c.Articles), std::invalid_argument);
        } else {
            EXPECT_NO_THROW(BuildIndexFile(c.Articles));
        }
    }
}
