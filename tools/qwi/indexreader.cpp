/*
 * Reads index files and text files from disk for the qwi commands and rethrows the core's read
 * errors as TQwiError with the path in front. ReadIndexRecords leaves its verdict on the table in
 * Image.Status. ReadCompleteIndex builds on it and throws for the too-many and too-short verdicts.
 * ReadStoredBlock works from the path and size in such a result, so one of those two has to run
 * first. No file stays open between calls.
 */
#include "indexreader.h"

#include "core/catalogue/scramble.h"
#include "core/common/binaryfile.h"
#include "core/common/runerror.h"
#include "qwierror.h"

#include <algorithm>
#include <filesystem>

namespace qwi {
using namespace core;

namespace {

// The two count bytes plus the largest table allowed. Nothing past this is needed for the records,
// so a large index file is not loaded whole.
constexpr uint64_t MaxTableFile = 2 + IndexEntrySize * MaxIndexEntries;

} // namespace

std::string ReadFailureText(int runErrorCode) {
    return "cannot read (" + RunErrorMeaning(runErrorCode) + ")";
}

TIndexRecords ReadIndexRecords(const std::string& path) {
    std::error_code ignored;
    // With an error code the test does not throw. A path that cannot be examined counts as no
    // directory, and opening it below gives the reason.
    if (std::filesystem::is_directory(path, ignored))
        throw TQwiError(path + ": is a directory, not an index file");
    TIndexRecords records;
    records.Path = path;
    std::vector<uint8_t> head;
    try {
        TBinaryFile file(path, path);
        records.FileSize = file.Size();
        head.resize(static_cast<size_t>(std::min(records.FileSize, MaxTableFile)));
        // The second resize cuts the buffer to the bytes that really arrived, so a file that
        // shrank after Size() is judged by its content and not by zero filling.
        head.resize(file.Read(head.data(), head.size()));
    } catch (const TRunError& error) {
        throw TQwiError(path + ": " + ReadFailureText(error.Code));
    }
    records.Image = DecodeIndexImage(head);
    // Table stays empty unless the verdict is IndexImageOk; only then is head taken to hold all
    // Count records after the two count bytes.
    if (records.Image.Status == IndexImageOk) {
        const size_t tableSize = IndexEntrySize * records.Image.Count;
        records.Table.assign(head.begin() + 2,
                             head.begin() + 2 + static_cast<ptrdiff_t>(tableSize));
        // Works in place on the copy; head itself keeps the scrambled bytes.
        Descramble(records.Table.data(), records.Table.size());
    }
    return records;
}

TIndexRecords ReadCompleteIndex(const std::string& path) {
    TIndexRecords records = ReadIndexRecords(path);
    const uint16_t count = records.Image.Count;
    switch (records.Image.Status) {
    case IndexImageOk:
        break;
    case IndexImageTooMany:
        throw TQwiError(path + ": declares " + std::to_string(count) +
                        " records; an index file holds at most " + std::to_string(MaxIndexEntries));
    case IndexImageShort:
        if (records.FileSize < 2)
            throw TQwiError(path + ": too short to be an index file (" +
                            std::to_string(records.FileSize) + " bytes)");
        throw TQwiError(path + ": ends inside its record table (" + std::to_string(count) +
                        " records need " + std::to_string(2 + IndexEntrySize * count) +
                        " bytes, the file has " + std::to_string(records.FileSize) + ")");
    }
    return records;
}

bool ReadStoredBlock(const TIndexRecords& file, uint32_t offset, uint32_t length,
                     std::vector<uint8_t>& block) {
    // The sum is made in 64 bits: offset 4294967290 with length 10 would wrap to 4 in 32 bits and
    // pass as inside the file.
    if (static_cast<uint64_t>(offset) + length > file.FileSize) return false;
    block.resize(length);
    try {
        TBinaryFile handle(file.Path, file.Path);
        return handle.ReadAt(block.data(), length, offset) == length;
    } catch (const TRunError& error) {
        throw TQwiError(file.Path + ": " + ReadFailureText(error.Code));
    }
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t maxSize) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) throw TQwiError(path + ": is a directory");
    const std::string tooLarge =
        path + ": too large (at most " + std::to_string(maxSize) + " bytes)";
    try {
        TBinaryFile file(path, path);
        const uint64_t size = file.Size();
        if (size > maxSize) throw TQwiError(tooLarge);
        // Read to the end, not to the size: a pipe (a shell's <(...)) has size 0. The byte
        // past the size asked for shows whether the end has come.
        std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
        size_t have = 0;
        for (;;) {
            have += file.Read(bytes.data() + have, bytes.size() - have);
            if (have < bytes.size()) break;
            if (have > maxSize) throw TQwiError(tooLarge);
            // The buffer doubles but stops at maxSize + 1, the one extra byte that proves a file
            // too large. A 5-byte pipe goes through sizes 1, 2, 4 and 8, and ends when the last
            // read leaves room.
            bytes.resize(static_cast<size_t>(std::min<uint64_t>(2 * bytes.size(), maxSize + 1)));
        }
        bytes.resize(have);
        return bytes;
    } catch (const TRunError& error) {
        throw TQwiError(path + ": " + ReadFailureText(error.Code));
    }
}

} // namespace qwi
