// The index file format: a 2-byte record count, then that many 250-byte scrambled records.
#pragma once

#include "core/catalogue/bodyref.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct TArticle;

inline constexpr int MaxIndexEntries = 50;
inline constexpr size_t IndexEntrySize = 250;

// Where each field of a record starts. A string field is a length byte and room for its
// capacity (MaxTitle, ... in catalogue.h); numbers are little-endian, 2 bytes (the 16-bit
// position and size, the order key and weight) or 4 (the 32-bit ones, the checksum); the
// flags are one byte each, set when not 0. The bytes at AtReserved... are written as 0
// and never read.
namespace indexrecord {
inline constexpr size_t AtTitle = 0, AtDate = 41, AtAuthor = 47, AtOffset16 = 73, AtLength16 = 75,
                        AtPacked = 77, AtOrderKey = 78, AtOrderWeight = 80, AtKeywords = 82,
                        AtOffset32 = 163, AtLength32 = 167, AtReserved32 = 171, AtPlain = 175,
                        AtExtended = 176, AtChecksum = 177, AtReservedTail = 181,
                        AtDepartment = 198, AtOrderByWeight = 249;
inline constexpr size_t ReservedSize32 = 4, ReservedSizeTail = 17;
} // namespace indexrecord

// One record of the table, after descrambling, with string fields cut to their capacity.
struct TIndexEntry {
    std::string Title;
    std::string Date;
    std::string Author;
    uint16_t Offset16 = 0, Length16 = 0;
    uint8_t Packed = 0;
    uint16_t OrderKey = 0, OrderWeight = 0;
    std::string Keywords;
    uint32_t Offset32 = 0, Length32 = 0;
    uint8_t Plain = 0;
    uint8_t Extended = 0;
    uint32_t Checksum = 0;
    std::string Department;
    uint8_t OrderByWeight = 0;
    // Length bytes found over capacity (reported by `qwi verify`; the loader cuts silently).
    bool OverlongField = false;
    // The body as the fields above store it (FileName empty), derived by DecodeIndexEntry
    // through DecodeBodyRef; EncodeIndexEntry writes the raw fields and ignores it.
    TBodyRef Body;
};

// Decodes one descrambled 250-byte record.
TIndexEntry DecodeIndexEntry(const uint8_t* record);

// Where and how one descrambled record stores its body (FileName left alone): the one place
// that derives the offset, the length and the flags from the raw fields.
void DecodeBodyRef(const uint8_t* record, TBodyRef& body);

// What the catalogue keeps of one descrambled record, read in place: the article's fields
// (its body's FileName is left alone), the department it names, and its order-by-weight flag.
void DecodeArticle(const uint8_t* record, TArticle& article);
std::string_view RecordDepartment(const uint8_t* record);
bool RecordOrdersByWeight(const uint8_t* record);

// Encodes one record (not yet scrambled) into 250 bytes; strings are cut to capacity.
void EncodeIndexEntry(const TIndexEntry& entry, uint8_t* record);

enum TIndexImageStatus {
    IndexImageShort,   // ends before its count or before the end of its last record
    IndexImageTooMany, // declares more than MaxIndexEntries records
    IndexImageOk,
};

// The record table of a whole index file held in memory (for tools and fuzzing).
struct TIndexImage {
    TIndexImageStatus Status = IndexImageShort;
    uint16_t Count = 0; // the declared count (0 when the file is shorter than 2 bytes)
    std::vector<TIndexEntry> Entries;
};

TIndexImage DecodeIndexImage(std::span<const uint8_t> file);

} // namespace core
