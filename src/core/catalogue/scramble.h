// The XOR scrambler of record tables and article bodies; its own inverse.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/common/processor.h"

namespace core {

inline constexpr size_t ScrambleKeyLength = 136;

// XORs count bytes in place with the build's ScrambleKey, starting at its first character.
void Descramble(uint8_t* buffer, size_t count);

// XORs count bytes of from with the key from its position phase (below ScrambleKeyLength) on,
// to to, which may be from itself; in vectors of the width asked for where the processor has
// it.
void DescrambleTo(uint8_t* to, const uint8_t* from, size_t count, size_t phase,
                  TVectorWidth width = BestVectorWidth());

// The key repeated for a whole number of the widest vectors (17 of 64 bytes), and one vector
// more: a block of up to 64 bytes from any position below ScrambleRingLength is one load, and
// a position moved on by a vector's width wraps only at ScrambleRingLength.
inline constexpr size_t ScrambleRingLength = ScrambleKeyLength * 8;
const uint8_t* ScrambleKeyRing();

} // namespace core
