// Reading one index file for inspection: its record table, and stored blocks on request.
#pragma once

#include "core/catalogue/indexfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qwi {

struct TIndexRecords {
    std::string Path;
    uint64_t FileSize = 0;
    core::TIndexImage Image;    // Status says whether the table was complete
    std::vector<uint8_t> Table; // the descrambled records, for checks on the raw bytes
};

// Reads the count and the record table. Throws TQwiError when the file cannot be read.
TIndexRecords ReadIndexRecords(const std::string& path);

// Like ReadIndexRecords, but also throws TQwiError unless the table is complete.
TIndexRecords ReadCompleteIndex(const std::string& path);

// The body the record names, in the index file at `path`.
inline core::TBodyRef BodyIn(const std::string& path, const core::TIndexEntry& entry) {
    core::TBodyRef body = entry.Body;
    body.FileName = path;
    return body;
}

// The stored block at offset, or false when it does not lie wholly inside the file.
bool ReadStoredBlock(const TIndexRecords& file, uint32_t offset, uint32_t length,
                     std::vector<uint8_t>& block);

// Reads a whole file of at most maxSize bytes. Throws TQwiError naming it on failure.
std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t maxSize);

// "cannot read (File not found)" and the like, for a failure of the core's file handle.
std::string ReadFailureText(int runErrorCode);

} // namespace qwi
