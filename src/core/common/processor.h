// What the processor can do, for the loops that take a wider path where it has one. The
// build itself runs on any x86-64: the wider paths are chosen while running.
#pragma once

namespace core {

// Whether the processor has AVX2 (32 bytes at a time); false off x86-64.
bool HasAvx2();

} // namespace core
