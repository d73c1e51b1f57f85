#include "framework/terminal/pcattr.h"

#include <array>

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
