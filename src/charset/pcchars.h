// The PC character set (code page 437) as Unicode: the one table the terminal, the names the
// core prints and qwi share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace charset {

// The Unicode glyph a PC character byte shows as (control bytes have glyphs too; 0x00 is blank).
char32_t PcGlyph(uint8_t ch);

// The PC character byte showing a Unicode character (printable ASCII as itself, the glyphs of
// control bytes as those bytes, a few look-alikes from other fonts), or -1 when the set has none.
int PcCharOf(char32_t glyph);

// Text in UTF-8 (a host file's name) in PC bytes, as the reader draws it: each well-formed
// non-ASCII character the set has becomes its byte; ASCII and every other byte stay as they are.
std::string PcTextOf(std::string_view utf8);

} // namespace charset
