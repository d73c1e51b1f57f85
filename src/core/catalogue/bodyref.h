// Where an article's body is stored and how: everything reading it needs, as one value. It
// lives with the catalogue, which keeps one in every article; the body pipeline reads it.
#pragma once

#include <cstdint>
#include <string>

namespace core {

struct TBodyRef {
    std::string FileName; // the data file holding the body
    uint32_t Offset = 0;
    uint32_t Length = 0; // stored bytes
    uint32_t Checksum = 0;
    bool Packed = false;
    bool Scrambled = false;
    bool HasChecksum = false; // only then is Checksum tested
};

} // namespace core
