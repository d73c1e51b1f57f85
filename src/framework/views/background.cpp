/*
 * Fills the whole view with one pattern character in one colour: a single row is built and
 * WriteLine puts it on every line.
 */
#include "framework/views/background.h"

namespace fw {

TBackground::TBackground(const TRect& bounds, uint8_t pattern) : TView(bounds), Pattern(pattern) {
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, Pattern, MapColor(1), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

const TPalette& TBackground::GetPalette() const {
    static const TPalette p("\x01");
    return p;
}

} // namespace fw
