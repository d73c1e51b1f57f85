/*
 * Translates between the 250 raw bytes of an index record and the program's values.
 * DecodeIndexEntry keeps every raw field for tools, DecodeArticle only what the catalogue needs,
 * and both leave the body's position and flags to DecodeBodyRef. Records must already be
 * descrambled when they reach these functions; DecodeIndexImage does that itself, on a copy of the
 * table. EncodeIndexEntry is the way back and leaves scrambling to its caller.
 */
#include "core/catalogue/indexfile.h"

#include "core/catalogue/catalogue.h"
#include "core/catalogue/scramble.h"

#include <cstring>

namespace core {

using namespace indexrecord;

namespace {

// Built byte by byte, so neither the host's byte order nor the odd offsets of some fields matter:
// 0x34 0x12 gives 0x1234.
uint16_t GetU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t GetU32(const uint8_t* at) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

void PutU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A string field: its length byte cut to the capacity.
std::string_view FieldView(const uint8_t* at, size_t capacity) {
    // The view points into the record itself and is good only while that buffer lives unchanged.
    return {reinterpret_cast<const char*>(at + 1), at[0] < capacity ? at[0] : capacity};
}

std::string GetString(const uint8_t* at, size_t capacity, bool& overlong) {
    // The flag is only ever set here, never cleared, so one variable gathers the result of all the
    // string fields of a record.
    if (at[0] > capacity) overlong = true;
    return std::string(FieldView(at, capacity));
}

void PutString(uint8_t* at, size_t capacity, const std::string& text) {
    // Only the length byte and the text are written; the rest of the field keeps the zeros
    // EncodeIndexEntry put there.
    size_t length = text.size() < capacity ? text.size() : capacity;
    at[0] = static_cast<uint8_t>(length);
    std::memcpy(at + 1, text.data(), length);
}

} // namespace

TIndexEntry DecodeIndexEntry(const uint8_t* record) {
    TIndexEntry entry;
    bool overlong = false;
    entry.Title = GetString(record + AtTitle, MaxTitle, overlong);
    entry.Date = GetString(record + AtDate, MaxDate, overlong);
    entry.Author = GetString(record + AtAuthor, MaxAuthor, overlong);
    entry.Offset16 = GetU16(record + AtOffset16);
    entry.Length16 = GetU16(record + AtLength16);
    entry.Packed = record[AtPacked];
    entry.OrderKey = GetU16(record + AtOrderKey);
    entry.OrderWeight = GetU16(record + AtOrderWeight);
    entry.Keywords = GetString(record + AtKeywords, MaxKeywords, overlong);
    entry.Offset32 = GetU32(record + AtOffset32);
    entry.Length32 = GetU32(record + AtLength32);
    entry.Plain = record[AtPlain];
    entry.Extended = record[AtExtended];
    entry.Checksum = GetU32(record + AtChecksum);
    entry.Department = GetString(record + AtDepartment, MaxDepartmentName, overlong);
    entry.OrderByWeight = record[AtOrderByWeight];
    entry.OverlongField = overlong;
    DecodeBodyRef(record, entry.Body);
    return entry;
}

void DecodeBodyRef(const uint8_t* record, TBodyRef& body) {
    // The Extended byte picks the whole set of fields: when it is 0, an Offset16 of 500 gives
    // Offset 500 whatever Offset32 holds. The checksum is copied either way, and HasChecksum says
    // whether it counts.
    const bool extended = record[AtExtended] != 0;
    body.Offset = extended ? GetU32(record + AtOffset32) : GetU16(record + AtOffset16);
    body.Length = extended ? GetU32(record + AtLength32) : GetU16(record + AtLength16);
    body.Packed = record[AtPacked] != 0;
    // The stored flag has the opposite sense: Plain = 0 means scrambled.
    body.Scrambled = record[AtPlain] == 0;
    body.Checksum = GetU32(record + AtChecksum);
    body.HasChecksum = extended;
}

void DecodeArticle(const uint8_t* record, TArticle& article) {
    article.Title.AssignCounted(record + AtTitle);
    article.Date.AssignCounted(record + AtDate);
    article.Author.AssignCounted(record + AtAuthor);
    article.Keywords.AssignCounted(record + AtKeywords);
    DecodeBodyRef(record, article.Body);
    article.OrderKey = GetU16(record + AtOrderKey);
    article.OrderWeight = GetU16(record + AtOrderWeight);
}

std::string_view RecordDepartment(const uint8_t* record) {
    return FieldView(record + AtDepartment, MaxDepartmentName);
}

bool RecordOrdersByWeight(const uint8_t* record) {
    return record[AtOrderByWeight] != 0;
}

void EncodeIndexEntry(const TIndexEntry& entry, uint8_t* record) {
    // Clearing first gives the reserved bytes and the unused ends of the string fields their 0.
    std::memset(record, 0, IndexEntrySize);
    PutString(record + AtTitle, MaxTitle, entry.Title);
    PutString(record + AtDate, MaxDate, entry.Date);
    PutString(record + AtAuthor, MaxAuthor, entry.Author);
    PutU16(record + AtOffset16, entry.Offset16);
    PutU16(record + AtLength16, entry.Length16);
    record[AtPacked] = entry.Packed;
    PutU16(record + AtOrderKey, entry.OrderKey);
    PutU16(record + AtOrderWeight, entry.OrderWeight);
    PutString(record + AtKeywords, MaxKeywords, entry.Keywords);
    PutU32(record + AtOffset32, entry.Offset32);
    PutU32(record + AtLength32, entry.Length32);
    record[AtPlain] = entry.Plain;
    record[AtExtended] = entry.Extended;
    PutU32(record + AtChecksum, entry.Checksum);
    PutString(record + AtDepartment, MaxDepartmentName, entry.Department);
    record[AtOrderByWeight] = entry.OrderByWeight;
}

TIndexImage DecodeIndexImage(std::span<const uint8_t> file) {
    TIndexImage image;
    // Status starts as IndexImageShort, so the early returns for a short file need not set it.
    if (file.size() < 2) return image;
    image.Count = GetU16(file.data());
    if (image.Count > MaxIndexEntries) {
        // Count keeps the declared number, while Entries stays empty.
        image.Status = IndexImageTooMany;
        return image;
    }
    const size_t tableSize = IndexEntrySize * image.Count;
    // The size is at least 2 here, so the subtraction cannot wrap. Three records need 750 bytes
    // after the count; bytes beyond the table are ignored.
    if (file.size() - 2 < tableSize) return image;
    // Descramble works in place and the caller's bytes are const, so the table is copied first.
    std::vector<uint8_t> table(file.begin() + 2,
                               file.begin() + 2 + static_cast<ptrdiff_t>(tableSize));
    Descramble(table.data(), table.size());
    image.Entries.reserve(image.Count);
    for (size_t r = 0; r < image.Count; ++r) {
        image.Entries.push_back(DecodeIndexEntry(table.data() + r * IndexEntrySize));
    }
    image.Status = IndexImageOk;
    return image;
}

} // namespace core
