// Where an article's body is stored and how: everything reading it needs, as one value.
#pragma once

#include <cstdint>
#include <string>

namespace core {

struct TArticle;
struct TIndexEntry;

struct TBodyRef {
    std::string FileName; // the data file holding the body
    uint32_t Offset = 0;
    uint32_t Length = 0; // stored bytes
    bool Packed = false;
    bool Scrambled = false;
    uint32_t Checksum = 0;
    bool HasChecksum = false; // only then is Checksum tested
};

TBodyRef MakeBodyRef(const TArticle& article);
// The body a record of the index file `fileName` names, as the record stores it.
TBodyRef MakeBodyRef(const std::string& fileName, const TIndexEntry& entry);

} // namespace core
