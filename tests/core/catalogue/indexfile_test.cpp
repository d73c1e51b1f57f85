/*
 * Pins down the 250-byte index record and the file image that holds a two-byte count followed by
 * such records. Raw records are built byte by byte or through EncodeIndexEntry, then read back
 * with DecodeIndexEntry and DecodeArticle, which have to agree on the body they describe. Strings
 * carry a length byte before a field of fixed size, and numbers are stored low byte first. The
 * last test cuts a whole image at chosen lengths and looks at the status DecodeIndexImage gives.
 */
#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexfile.h"

#include "support/articles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace core;
using namespace core::indexrecord;

namespace {

// A length byte and a full field of text, leaving the neighbouring fields as they were.
void PutString(uint8_t* record, size_t at, size_t capacity, uint8_t length, char fill) {
    // The length is stored as given, even above the capacity, which is how an overlong field is
    // made. Text fills only the capacity, so the bytes written run from at to at + capacity.
    record[at] = length;
    for (size_t i = 1; i <= capacity; ++i)
        record[at + i] = static_cast<uint8_t>(fill);
}

} // namespace

// The one place the format's numbers are written out: every other test uses the names.
TEST(IndexRecord, FieldsStartWhereTheFormatPutsThem) {
    // A string field takes its capacity plus the length byte, which ties the offsets together: 40
    // characters of title put the date at 41, and 5 of date put the author at 47. An offset that
    // moves shifts the meaning of files already written.
    struct Case {
        const char* Field;
        size_t At, Expected;
    } cases[] = {
        {"title", AtTitle, 0},
        {"date", AtDate, 41},
        {"author", AtAuthor, 47},
        {"offset16", AtOffset16, 73},
        {"length16", AtLength16, 75},
        {"packed", AtPacked, 77},
        {"order key", AtOrderKey, 78},
        {"order weight", AtOrderWeight, 80},
        {"keywords", AtKeywords, 82},
        {"offset32", AtOffset32, 163},
        {"length32", AtLength32, 167},
        {"reserved", AtReserved32, 171},
        {"plain", AtPlain, 175},
        {"extended", AtExtended, 176},
        {"checksum", AtChecksum, 177},
        {"reserved tail", AtReservedTail, 181},
        {"department", AtDepartment, 198},
        {"order by weight", AtOrderByWeight, 249},
        {"record size", IndexEntrySize, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        EXPECT_EQ(c.At, c.Expected);
    }
}

TEST(IndexEntry, DecodesEveryFieldAtItsOffset) {
    // Starts from zeros, because the whole record is compared at the end and the unused tails of
    // the string fields must match too.
    uint8_t record[IndexEntrySize] = {};
    std::memcpy(record + AtTitle, "\x05Title", 6);
    // The length byte is a literal of its own: a hex escape takes in every hex digit that follows,
    // so the 0 and 3 of the date would become part of it. The A of Ann below would be swallowed in
    // the same way.
    std::memcpy(record + AtDate,
                "\x05"
                "03/94",
                6);
    std::memcpy(record + AtAuthor,
                "\x03"
                "Ann",
                4);
    // One copy fills two neighbouring fields, the offset and the length: bytes 34 12 read low byte
    // first give 0x1234.
    std::memcpy(record + AtOffset16, "\x34\x12\x78\x56", 4);
    record[AtPacked] = 9;
    // The key is 0xE6 + 3 * 256 = 230 + 768 = 998, and the weight follows it directly.
    std::memcpy(record + AtOrderKey, "\xE6\x03\x01\x02", 4);
    std::memcpy(record + AtKeywords, "\x02kw", 3);
    std::memcpy(record + AtOffset32, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    std::memcpy(record + AtReserved32, "\xFF\xFF\xFF\xFF", ReservedSize32); // reserved, not read
    record[AtPlain] = 3;
    record[AtExtended] = 4;
    std::memcpy(record + AtChecksum, "\xAA\xBB\xCC\xDD", 4);
    std::memset(record + AtReservedTail, 0xEE, ReservedSizeTail); // reserved
    std::memcpy(record + AtDepartment, "\x04News", 5);
    record[AtOrderByWeight] = 6;

    TIndexEntry entry = DecodeIndexEntry(record);
    EXPECT_EQ(entry.Title, "Title");
    EXPECT_EQ(entry.Date, "03/94");
    EXPECT_EQ(entry.Author, "Ann");
    EXPECT_EQ(entry.Offset16, 0x1234);
    EXPECT_EQ(entry.Length16, 0x5678);
    EXPECT_EQ(entry.Packed, 9);
    EXPECT_EQ(entry.OrderKey, 998);
    EXPECT_EQ(entry.OrderWeight, 0x0201);
    EXPECT_EQ(entry.Keywords, "kw");
    EXPECT_EQ(entry.Offset32, 0x04030201u);
    EXPECT_EQ(entry.Length32, 0x08070605u);
    EXPECT_EQ(entry.Plain, 3);
    EXPECT_EQ(entry.Extended, 4);
    EXPECT_EQ(entry.Checksum, 0xDDCCBBAAu);
    EXPECT_EQ(entry.Department, "News");
    EXPECT_EQ(entry.OrderByWeight, 6);
    EXPECT_FALSE(entry.OverlongField);

    // Left without initial values on purpose of the comparison below: it holds only if the encoder
    // writes each of the 250 bytes, the reserved ones as zeros. The source record's reserved bytes
    // are therefore cleared first.
    uint8_t again[IndexEntrySize];
    EncodeIndexEntry(entry, again);
    EXPECT_EQ(DecodeIndexEntry(again).Checksum, entry.Checksum);
    std::memset(record + AtReserved32, 0, ReservedSize32);
    std::memset(record + AtReservedTail, 0, ReservedSizeTail);
    EXPECT_EQ(std::memcmp(again, record, IndexEntrySize), 0);
}

TEST(IndexEntry, CutsOverlongStringsToCapacity) {
    // A length byte equal to the capacity is still valid: 40 in the title gives 40 characters and
    // no flag, while 41 gives the same 40 characters and sets OverlongField.
    struct Case {
        size_t At, Capacity;
        uint8_t LengthByte;
        std::string TIndexEntry::*Field;
        bool Overlong;
    } cases[] = {
        {AtTitle, 40, 41, &TIndexEntry::Title, true},
        {AtTitle, 40, 40, &TIndexEntry::Title, false},
        {AtDate, 5, 9, &TIndexEntry::Date, true},
        {AtAuthor, 25, 255, &TIndexEntry::Author, true},
        {AtKeywords, 80, 90, &TIndexEntry::Keywords, true},
        {AtDepartment, 50, 51, &TIndexEntry::Department, true},
        {AtDepartment, 50, 50, &TIndexEntry::Department, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.At);
        uint8_t record[IndexEntrySize] = {};
        PutString(record, c.At, c.Capacity, c.LengthByte, 'q');
        TIndexEntry entry = DecodeIndexEntry(record);
        size_t expected = std::min<size_t>(c.LengthByte, c.Capacity);
        EXPECT_EQ(entry.*c.Field, std::string(expected, 'q'));
        EXPECT_EQ(entry.OverlongField, c.Overlong);
    }
}

TEST(IndexEntry, EncodeCutsLongStrings) {
    TIndexEntry entry = MakeEntry(std::string(60, 't'), std::string(70, 'd'));
    // Seven characters against a capacity of five, so only the first five survive the encoding.
    entry.Date = "1994-03";
    uint8_t record[IndexEntrySize];
    EncodeIndexEntry(entry, record);
    TIndexEntry back = DecodeIndexEntry(record);
    EXPECT_EQ(back.Title, std::string(40, 't'));
    EXPECT_EQ(back.Department, std::string(50, 'd'));
    EXPECT_EQ(back.Date, "1994-");
}

// The record's raw fields and the body they describe, as both the entry and the article have it.
TEST(IndexEntry, ExtendedChoosesTheWidthOfPositionAndSizeAndTheFlagsFollowTheirBytes) {
    // Extended 0 takes the 16-bit pair 100 and 200, and a non-zero value takes the 32-bit pair.
    // Plain works in reverse: 0 means the body is scrambled. The row 7, 9, 255 shows that the
    // bytes are tested for non-zero, not for 1.
    struct Case {
        uint8_t Extended, Plain, Packed;
        uint32_t Offset, Length;
        bool Scrambled, IsPacked;
    } cases[] = {{0, 0, 0, 100, 200, true, false},
                 {1, 1, 1, 70000, 80000, false, true},
                 {7, 9, 255, 70000, 80000, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Extended));
        TIndexEntry raw;
        raw.Offset16 = 100;
        raw.Length16 = 200;
        raw.Offset32 = 70000;
        raw.Length32 = 80000;
        raw.Extended = c.Extended;
        raw.Plain = c.Plain;
        raw.Packed = c.Packed;
        raw.Checksum = 4321;
        uint8_t record[IndexEntrySize];
        EncodeIndexEntry(raw, record);
        TArticle article;
        DecodeArticle(record, article);
        for (const TBodyRef& body : {DecodeIndexEntry(record).Body, article.Body}) {
            EXPECT_EQ(body.Offset, c.Offset);
            EXPECT_EQ(body.Length, c.Length);
            EXPECT_EQ(body.Scrambled, c.Scrambled);
            EXPECT_EQ(body.Packed, c.IsPacked);
            EXPECT_EQ(body.HasChecksum, c.Extended != 0);
            // The checksum is carried over even where HasChecksum is false, so a reader has to
            // look at the flag before using it.
            EXPECT_EQ(body.Checksum, 4321u);
            // A record does not hold the name of its file, so decoding alone leaves it empty.
            EXPECT_EQ(body.FileName, "");
        }
    }
}

TEST(IndexImage, ReportsCountAndShortFiles) {
    std::vector<uint8_t> two = RawIndexFile({MakeEntry("A", "D"), MakeEntry("B", "D")});
    struct Case {
        // The image is complete from 2 + 2 * 250 = 502 bytes on. At 501 the first record is whole,
        // yet no entries are given: a short image yields none rather than a part.
        size_t Keep;
        TIndexImageStatus Status;
        size_t Entries;
    } cases[] = {{0, IndexImageShort, 0},   {1, IndexImageShort, 0},   {2, IndexImageShort, 0},
                 {251, IndexImageShort, 0}, {501, IndexImageShort, 0}, {502, IndexImageOk, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keep);
        std::vector<uint8_t> cut(two.begin(), two.begin() + static_cast<ptrdiff_t>(c.Keep));
        TIndexImage image = DecodeIndexImage(cut);
        EXPECT_EQ(image.Status, c.Status);
        ASSERT_EQ(image.Entries.size(), c.Entries);
        if (c.Entries == 2) {
            EXPECT_EQ(image.Entries[1].Title, "B");
        }
    }
    // The count says 51 but no records follow. The status is too many and not short, so the count
    // has to be judged before the length.
    std::vector<uint8_t> tooMany = RawIndexFile({}, 51);
    EXPECT_EQ(DecodeIndexImage(tooMany).Status, IndexImageTooMany);
    EXPECT_EQ(DecodeIndexImage(tooMany).Count, 51);
}
