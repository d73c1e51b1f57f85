// What the processor can do, for the loops that take a wider path where it has one. The
// build itself runs on any x86-64: the wider paths are chosen while running.
#pragma once

#include <cstdint>

namespace core {

// Whether the processor has AVX2 (32 bytes at a time); false off x86-64.
bool HasAvx2();
// Whether it has AVX-512 with byte lanes (64 bytes at a time); false off x86-64.
bool HasAvx512();

// The vectors a loop moves bytes in: 16 bytes (any x86-64), 32 (AVX2) or 64 (AVX-512).
enum class TVectorWidth : uint8_t { Narrow = 16, Avx2 = 32, Avx512 = 64 };

// The widest the processor has.
TVectorWidth BestVectorWidth();
// The width asked for where the processor has it, else the widest below it that it has.
TVectorWidth UsableVectorWidth(TVectorWidth wanted);

} // namespace core
