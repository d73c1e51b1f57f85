// The XOR scrambler of record tables and article bodies; its own inverse.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

inline constexpr size_t ScrambleKeyLength = 136;

// XORs count bytes in place with the build's ScrambleKey, starting at its first character.
void Descramble(uint8_t* buffer, size_t count);

} // namespace core
