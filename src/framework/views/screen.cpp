#include "framework/views/screen.h"

#include <algorithm>

namespace fw {

void TScreen::Resize(TPoint size) {
    Size = {std::max(size.X, 0), std::max(size.Y, 0)};
    Image.assign(static_cast<size_t>(Size.X) * static_cast<size_t>(Size.Y), TCell{});
    AskFull();
}

void TScreen::AskDraw(TView* view) {
    Dirty = true;
    // Each view once, however often it asks before the next frame.
    if (Full || std::find(Asked.begin(), Asked.end(), view) != Asked.end()) return;
    // Past a handful of views a full redraw is as cheap and simpler.
    if (Asked.size() >= 16)
        AskFull();
    else
        Asked.push_back(view);
}

void TScreen::AskFull() {
    Dirty = true;
    Full = true;
    Asked.clear();
}

} // namespace fw
