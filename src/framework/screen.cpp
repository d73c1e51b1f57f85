/*
 * Holds the shared screen state; Resize treats negative dimensions as zero, blanks all cells and
 * sets Dirty.
 */
#include "framework/screen.h"

TPoint TScreen::Size;
std::vector<TCell> TScreen::Image;
bool TScreen::Dirty = true;
TPoint TScreen::CursorPos;
bool TScreen::CursorVisible = false;

void TScreen::Resize(TPoint size) {
    Size = {std::max(size.X, 0), std::max(size.Y, 0)};
    Image.assign(static_cast<size_t>(Size.X) * static_cast<size_t>(Size.Y), TCell{});
    Dirty = true;
}
