/*
 * Arranges the windows of the desktop and steps between them. Tile and Cascade both take a
 * front-to-back list of the visible tileable views, give up before moving anything if the area is
 * too small, and otherwise place the views between Lock and Unlock. HandleEvent lets the group act
 * first and then handles cmNext and cmPrev.
 */
#include "framework/views/desktop.h"

#include <vector>

#include "framework/views/background.h"

namespace fw {

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    Background = InitBackground(GetExtent());
    Insert(Background);
}

TBackground* TDeskTop::InitBackground(TRect r) {
    return new TBackground(r, DefaultPattern);
}

namespace {
std::vector<TView*> Tileables(TGroup* group) {
    std::vector<TView*> views;
    group->ForEach([&](TView* v) {
        if ((v->Options & ofTileable) && (v->State & sfVisible)) views.push_back(v);
    });
    return views; // front to back
}

// Multiplying before dividing spreads the rounding over the strips, and each strip starts where
// the one before it ends: 0 to 80 in 3 parts gives 0, 26, 53 and 80.
int DividerLoc(int lo, int hi, int num, int pos) {
    return (hi - lo) * pos / num + lo;
}
} // namespace

void MostEqualDivisors(int n, int& cols, int& rows) {
    // The whole square root of n, at least 1 (n is a count of windows).
    int i = 1;
    while ((i + 1) * (i + 1) <= n)
        ++i;
    if (n % i != 0 && n % (i + 1) == 0) ++i;
    // For n = 6 the root is 2 and 6 / 2 is 3, giving 3 columns of 2 rows. For n = 5 both stay at
    // 2, and Tile places the one view left over.
    if (i < n / i) i = n / i;
    // The larger divisor goes across: two windows stand side by side.
    cols = i;
    rows = n / i;
}

void TDeskTop::Tile(const TRect& r) {
    const std::vector<TView*> views = Tileables(this);
    const int n = static_cast<int>(views.size());
    if (n == 0) return;
    int cols = 0, rows = 0;
    MostEqualDivisors(n, cols, rows);
    if (r.Width() / cols == 0 || r.Height() / (rows + (n % cols != 0 ? 1 : 0)) == 0) return;
    // The last leftOver columns take one view more.
    const int leftOver = n % cols;
    // Views before d fill the shorter columns. With n = 5, cols = 2 and rows = 2, leftOver is 1
    // and d is 2: views 0 and 1 share column 0, views 2 to 4 column 1.
    const int d = (cols - leftOver) * rows;
    Lock();
    for (int pos = 0; pos < n; ++pos) {
        int x, y, rowsHere;
        if (pos < d) {
            x = pos / rows;
            y = pos % rows;
            rowsHere = rows;
        } else {
            x = (pos - d) / (rows + 1) + (cols - leftOver);
            y = (pos - d) % (rows + 1);
            rowsHere = rows + 1;
        }
        const TRect t(DividerLoc(r.A.X, r.B.X, cols, x), DividerLoc(r.A.Y, r.B.Y, rowsHere, y),
                      DividerLoc(r.A.X, r.B.X, cols, x + 1),
                      DividerLoc(r.A.Y, r.B.Y, rowsHere, y + 1));
        views[static_cast<size_t>(pos)]->Locate(t);
    }
    Unlock();
}

void TDeskTop::Cascade(const TRect& r) {
    const std::vector<TView*> views = Tileables(this);
    const int n = static_cast<int>(views.size());
    if (n == 0) return;
    TPoint min, max;
    views.back()->SizeLimits(min, max);
    // The front view is inset by n - 1 cells, so that reduced size is held against the minimum: 3
    // views in 80 by 23 leave it 78 by 21.
    if (min.X > r.Width() - (n - 1) || min.Y > r.Height() - (n - 1)) return;
    Lock();
    for (int i = 0; i < n; ++i) {
        const int offset = n - 1 - i; // views[0] is the front one
        TRect t = r;
        t.A.X += offset;
        t.A.Y += offset;
        views[static_cast<size_t>(i)]->Locate(t);
    }
    Unlock();
}

void TDeskTop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.What != evCommand) return;
    switch (event.Message.Command) {
    case cmNext:
        if (Valid(cmReleasedFocus)) SelectNext(true);
        ClearEvent(event);
        break;
    case cmPrev:
        // If Valid refuses, the order stays as it is, but the command is still consumed.
        if (Valid(cmReleasedFocus) && Current != nullptr) Current->PutInFrontOf(Background);
        ClearEvent(event);
        break;
    default:
        break;
    }
}

} // namespace fw
