// The standard application palettes (63 entries each) and the index that picks one.
#pragma once

#include "framework/views/palette.h"

namespace fw {

enum : uint16_t { apColor = 0, apBlackWhite = 1, apMonochrome = 2 };

// Screen modes: low byte the text mode, bit 0x0100 the 8x8 font (43/50 lines).
enum : uint16_t { smBW80 = 0x0002, smCO80 = 0x0003, smMono = 0x0007, smFont8x8 = 0x0100 };

inline const TPalette& cpAppColor() {
    static const TPalette p("\x71\x70\x78\x74\x20\x28\x24\x17\x1F\x1A\x31\x31\x1E\x71\x00\x37"
                            "\x3F\x3A\x13\x13\x3E\x21\x00\x70\x7F\x7A\x13\x13\x70\x7F\x00\x70"
                            "\x7F\x7A\x13\x13\x70\x70\x7F\x7E\x20\x2B\x2F\x78\x2E\x70\x30\x3F"
                            "\x3E\x1F\x2F\x1A\x20\x72\x31\x31\x30\x2F\x3E\x31\x13\x00\x00");
    return p;
}

inline const TPalette& cpAppBlackWhite() {
    static const TPalette p("\x70\x70\x78\x7F\x07\x07\x0F\x07\x0F\x07\x70\x70\x07\x70\x00\x07"
                            "\x0F\x07\x70\x70\x07\x70\x00\x70\x7F\x7F\x70\x07\x70\x07\x00\x70"
                            "\x7F\x7F\x70\x07\x70\x70\x7F\x7F\x07\x0F\x0F\x78\x0F\x78\x07\x0F"
                            "\x0F\x0F\x70\x0F\x07\x70\x70\x70\x07\x70\x0F\x07\x07\x00\x00");
    return p;
}

inline const TPalette& cpAppMonochrome() {
    static const TPalette p("\x70\x07\x07\x0F\x70\x70\x70\x07\x0F\x07\x70\x70\x07\x70\x00\x07"
                            "\x0F\x07\x70\x70\x07\x70\x00\x70\x70\x70\x07\x07\x70\x07\x00\x70"
                            "\x70\x70\x07\x07\x70\x70\x70\x0F\x07\x07\x0F\x70\x0F\x70\x07\x0F"
                            "\x0F\x07\x70\x07\x07\x70\x07\x07\x07\x70\x0F\x07\x07\x00\x00");
    return p;
}

// The palette of an application palette index (colour for unknown indexes).
inline const TPalette& StandardAppPalette(uint16_t index) {
    return index == apBlackWhite   ? cpAppBlackWhite()
           : index == apMonochrome ? cpAppMonochrome()
                                   : cpAppColor();
}

} // namespace fw
