// The hot character of a ~hot~ text: the first character after a tilde, upper case.
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

// 0 when the text has no hot character.
uint8_t HotKey(std::string_view text);
// Whether a key event's plain character is the hot character (ASCII letters ignore case).
bool IsHotChar(uint8_t hot, uint8_t charCode);

} // namespace fw
