// What asking a terminal for other rows (the 43/50-line modes) leaves to give back: the size
// before the first request, whatever the terminal granted, until that size is shown again.
#pragma once

#include "framework/base/geometry.h"

namespace fw {

class TRowRequest {
  public:
    // The size to ask a terminal showing `now` for: `rows` rows as wide as now, or for rows 0
    // the size before the first request (now when nothing was asked).
    TPoint Ask(int rows, TPoint now);
    // The terminal's size after a request: back at the size before, nothing is left to give.
    void Took(TPoint size);
    // Whether the size before is to be given back (at exit, at a suspension, on a signal).
    bool Pending() const { return Asked; }
    // The size to give back, while Pending.
    TPoint Before() const { return SizeBefore; }
    // The size to ask for again when the terminal is taken back; {0, 0}: none.
    TPoint Wanted() const { return Asked && Rows > 0 ? TPoint{SizeBefore.X, Rows} : TPoint{}; }

  private:
    TPoint SizeBefore;
    int Rows = 0; // the rows asked for, 0 the size before
    bool Asked = false;
};

} // namespace fw
