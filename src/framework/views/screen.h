// The one screen image every view draws into; the program presents it to the backend.
#pragma once

#include <vector>

#include "framework/base/geometry.h"
#include "framework/terminal/backend.h"

namespace fw {

class TView;

class TScreen {
  public:
    static void Resize(TPoint size);
    // A view asks for its own cells to be drawn again (only it changed).
    static void AskDraw(TView* view);
    // The views changed places, came or went: the whole screen is drawn again.
    static void AskFull();
    static TPoint Size;
    static std::vector<TCell> Image; // Size.X * Size.Y cells, row by row
    static bool Dirty;               // a view asked to be redrawn
    static bool Full;                // ... and not only the views in Asked
    static std::vector<TView*> Asked;
    static TPoint CursorPos; // screen coordinates, set by the last redraw
    static bool CursorVisible;
};

} // namespace fw
