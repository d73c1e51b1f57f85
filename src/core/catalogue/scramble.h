// The XOR scrambler of record tables and article bodies; its own inverse.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/common/processor.h"

namespace core {

inline constexpr size_t ScrambleKeyLength = 136;

// XORs count bytes in place with the build's ScrambleKey, starting at its first character; in
// vectors of the width asked for where the processor has it.
void Descramble(uint8_t* buffer, size_t count, TVectorWidth width = BestVectorWidth());

} // namespace core
