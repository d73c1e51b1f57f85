// The About box ("Info") and the memory box ("HEap").
#pragma once

#include <cstdint>
#include <string>

namespace fw {
class TProgram;
} // namespace fw

namespace reader {

// The texts the boxes show (static-text form: 13 ends a line, 3 centres it).
std::string AboutText();
std::string HeapText(int32_t freeBytes);

// Free bytes in all the heap's free blocks together, clamped to a signed 32-bit number.
int32_t FreeHeapBytes();

void ShowAboutBox(fw::TProgram& app);
void ShowHeapBox(fw::TProgram& app);

} // namespace reader
