// Small string helpers shared by every subsystem. Strings hold bytes in the PC character set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Decimal digits of an unsigned 16-bit number: no sign, no padding ("0" for zero).
std::string WordText(uint16_t value);

// Decimal digits of a signed 32-bit number, with a leading minus sign when negative.
std::string LongText(int32_t value);

// Copy with the 26 ASCII letters a..z turned into A..Z; every other byte is kept.
std::string UpperCopy(std::string_view text);

// The ASCII upper case of one byte (only a..z change).
inline char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when UpperCopy(a) == UpperCopy(b), without making the copies.
bool SameUpper(std::string_view a, std::string_view b);

} // namespace core
