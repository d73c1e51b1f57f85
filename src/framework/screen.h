// The one screen image every view draws into; the program presents it to the backend.
#pragma once

#include <vector>

#include "framework/base/geometry.h"
#include "framework/terminal/backend.h"

class TScreen {
  public:
    static void Resize(TPoint size);
    static TPoint Size;
    static std::vector<TCell> Image; // Size.X * Size.Y cells, row by row
    static bool Dirty;               // a view asked to be redrawn
    static TPoint CursorPos;         // screen coordinates, set by the last redraw
    static bool CursorVisible;
};
