// The screen image every view of one program draws into; the program presents it to the backend.
#pragma once

#include <vector>

#include "framework/base/geometry.h"
#include "framework/terminal/backend.h"

namespace fw {

class TView;

class TScreen {
  public:
    void Resize(TPoint size);
    // A view asks for its own cells to be drawn again (only it changed).
    void AskDraw(TView* view);
    // The views changed places, came or went: the whole screen is drawn again.
    void AskFull();
    TPoint Size;
    std::vector<TCell> Image; // Size.X * Size.Y cells, row by row
    bool Dirty = true;        // a view asked to be redrawn
    bool Full = true;         // ... and not only the views in Asked
    std::vector<TView*> Asked;
    TPoint CursorPos; // screen coordinates, set by the last redraw
    bool CursorVisible = false;
};

} // namespace fw
