// PC attribute bytes as terminal colours and video attributes.
#pragma once

#include <cstdint>

namespace fw {

enum : uint8_t { tsBold = 0x01, tsReverse = 0x02, tsDim = 0x04 };

// How a cell looks on a terminal: colour numbers in the terminal's own order (0 black,
// 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, +8 bright), or -1 on a
// terminal without colours, plus ts* video attributes.
struct TTermStyle {
    int16_t Fg = -1;
    int16_t Bg = -1;
    uint8_t Flags = 0;
    friend bool operator==(const TTermStyle&, const TTermStyle&) = default;
};

// The terminal colour of a PC colour number (0..15: black, blue, green, cyan, red, ...).
int16_t TermColorOf(uint8_t pcColor);

struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

// How a terminal colour 0..15 is sent: as the terminal's own sixteen (which its theme
// paints), as the nearest of the 256-colour table past those sixteen, or in 24 bits.
enum class TColourMode : uint8_t { Own, Table256, Direct };

// The PC's own colour (its palette: light gray 170,170,170, brown 170,85,0) of a terminal
// colour 0..15.
TRgb PcPaletteRgb(int termColor);
// The colour of the 256-colour table (16..255: the 6 x 6 x 6 cube and the 24 grays) nearest
// to rgb; the first sixteen are left out, each terminal's theme paints them its own way.
uint8_t Nearest256(TRgb rgb);
// The RGB of a colour 16..255 of that table.
TRgb Table256Rgb(uint8_t index);

// Maps an attribute byte (high nibble background, low nibble foreground) for a terminal
// with the given number of colours: 16 or more shows all 16 both ways; 8 shows bright
// foregrounds as bold and bright backgrounds as the nearest normal colour (text that would
// then take its background's colour is drawn black or white instead); fewer than 8
// gives a rendering in reverse, bold and dim that keeps light-on-dark and dark-on-light apart.
TTermStyle MapPcAttr(uint8_t attr, int colors);

} // namespace fw
