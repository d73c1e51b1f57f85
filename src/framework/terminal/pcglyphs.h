// The PC character set (code page 437) as Unicode glyphs and as plain ASCII.
#pragma once

#include <cstdint>

// The Unicode glyph a PC character byte shows as (control bytes have glyphs too; 0x00 is blank).
char32_t PcGlyph(uint8_t ch);

// A readable ASCII stand-in for a PC character byte, for terminals without UTF-8.
char PcAsciiFallback(uint8_t ch);

// The PC character byte showing a Unicode character, or -1 when the set has none.
int PcCharOf(char32_t glyph);
