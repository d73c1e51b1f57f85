#include "framework/terminal/pcattr.h"

#include <algorithm>
#include <array>
#include <limits>

namespace fw {

namespace {

// PC order (blue before red) to the terminal's order (red before blue).
constexpr std::array<int16_t, 8> TermOrder = {0, 4, 2, 6, 1, 5, 3, 7};

// Perceived brightness of the 16 PC colours (of their usual RGB values), 0..255.
constexpr std::array<uint8_t, 16> Luma = {0,  19,  100, 119, 51,  70,  101, 170,
                                          85, 114, 185, 204, 136, 155, 235, 255};

} // namespace

int16_t TermColorOf(uint8_t pcColor) {
    return static_cast<int16_t>(TermOrder[pcColor & 7] + ((pcColor & 8) ? 8 : 0));
}

TRgb PcPaletteRgb(int termColor) {
    // By PC colour number: black, blue, green, cyan, red, magenta, brown, light gray, then
    // the bright eight.
    constexpr std::array<TRgb, 16> Palette = {{{0, 0, 0},
                                               {0, 0, 170},
                                               {0, 170, 0},
                                               {0, 170, 170},
                                               {170, 0, 0},
                                               {170, 0, 170},
                                               {170, 85, 0},
                                               {170, 170, 170},
                                               {85, 85, 85},
                                               {85, 85, 255},
                                               {85, 255, 85},
                                               {85, 255, 255},
                                               {255, 85, 85},
                                               {255, 85, 255},
                                               {255, 255, 85},
                                               {255, 255, 255}}};
    // The reordering of red and blue is its own inverse.
    return Palette[static_cast<size_t>(TermColorOf(static_cast<uint8_t>(termColor & 15)))];
}

TRgb Table256Rgb(uint8_t index) {
    if (index >= 232) {
        const auto level = static_cast<uint8_t>(8 + 10 * (index - 232));
        return {level, level, level};
    }
    constexpr std::array<uint8_t, 6> Levels = {0, 95, 135, 175, 215, 255};
    const int cube = std::max(index - 16, 0);
    return {Levels[static_cast<size_t>(cube / 36)], Levels[static_cast<size_t>(cube / 6 % 6)],
            Levels[static_cast<size_t>(cube % 6)]};
}

uint8_t Nearest256(TRgb rgb) {
    uint8_t best = 16;
    int bestDistance = std::numeric_limits<int>::max();
    for (int index = 16; index < 256; ++index) {
        const TRgb c = Table256Rgb(static_cast<uint8_t>(index));
        const int r = c.R - rgb.R, g = c.G - rgb.G, b = c.B - rgb.B;
        const int distance = r * r + g * g + b * b;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint8_t>(index);
        }
    }
    return best;
}

TTermStyle MapPcAttr(uint8_t attr, int colors) {
    const uint8_t fg = attr & 0x0F;
    const uint8_t bg = static_cast<uint8_t>(attr >> 4);
    TTermStyle style;
    if (colors >= 16) {
        style.Fg = TermColorOf(fg);
        style.Bg = TermColorOf(bg);
        return style;
    }
    if (colors >= 8) {
        style.Fg = TermOrder[fg & 7];
        style.Bg = TermOrder[bg & 7];
        if (fg & 8) style.Flags |= tsBold;
        // Folded onto the same colour the text would vanish (a bright foreground shows only
        // where the terminal brightens bold); the shadow's dark gray on black stays dark.
        if (fg != bg && style.Fg == style.Bg && fg != 8)
            style.Fg = Luma[bg & 7] >= 100 ? int16_t{0} : int16_t{7};
        return style;
    }
    if (fg == bg) return style; // meant to be blank: show plainly
    if (Luma[bg] > Luma[fg]) {
        style.Flags |= tsReverse;
        if (fg >= 9) style.Flags |= tsBold;
    } else if (fg == 8) {
        style.Flags |= tsDim;
    } else if (fg >= 9) {
        style.Flags |= tsBold;
    }
    return style;
}

} // namespace fw
