// Names written to a terminal: a file name, a directory or an argument in a message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The glyph a PC character byte shows as where nothing may be invisible: its PC glyph, and
// byte 0 (blank on the PC) as the NUL symbol.
char32_t VisibleGlyph(uint8_t byte);

// The name as UTF-8 that cannot drive a terminal: its UTF-8 characters as they stand; the
// C0 controls, DEL, the C1 controls (U+0080 to U+009F, raw or UTF-8 encoded) and bytes
// that are not UTF-8 as the PC glyphs of their bytes (ESC as ←, 0x9B as ¢). Each byte stays
// visible as one character, so the name stays on one line and in one TAB-separated field,
// and a name that differs only in a control byte still reads differently.
std::string VisibleName(std::string_view name);

} // namespace core
