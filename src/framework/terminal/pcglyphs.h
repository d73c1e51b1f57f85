// The PC character set for terminals: its Unicode glyphs, the terminal's own line drawing and
// plain ASCII stand-ins.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "charset/pcchars.h"

namespace fw {

// A readable ASCII stand-in for a PC character byte, for terminals without UTF-8.
char PcAsciiFallback(uint8_t ch);

// Which characters of the VT100 line-drawing set a terminal can show, and with which of its
// own, from its acsc capability (pairs of a VT100 character and the terminal's own).
class TLineDrawingSet {
  public:
    TLineDrawingSet() = default;
    explicit TLineDrawingSet(std::string_view acsc);
    bool Has(char vt100) const;
    // The terminal's own character for a VT100 one it has (the first pair naming it).
    char Own(char vt100) const;

  private:
    std::array<char, 128> Chars{}; // by VT100 character; 0: not in the set
};

// How a PC character shows on a terminal without UTF-8: a character of its line-drawing set
// (LineDrawing), else an ASCII stand-in.
struct TNarrowGlyph {
    char Ch = ' ';
    bool LineDrawing = false;
    friend bool operator==(const TNarrowGlyph&, const TNarrowGlyph&) = default;
};
TNarrowGlyph PcNarrowGlyph(uint8_t ch, const TLineDrawingSet& set);

} // namespace fw
