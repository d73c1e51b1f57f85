// TDeskTop: the area between menu bar and status line holding the windows.
#pragma once

#include "framework/views/group.h"

namespace fw {

class TBackground;

class TDeskTop : public TGroup {
  public:
    explicit TDeskTop(const TRect& bounds);
    static TBackground* InitBackground(TRect r);

    // Arranges the visible tileable views in a grid over r (as square as the count allows).
    void Tile(const TRect& r);
    // Stacks them from r's top-left corner, each further one cell right and down, all
    // reaching r's bottom-right corner; the front one is the one furthest in.
    void Cascade(const TRect& r);
    void HandleEvent(TEvent& event) override;

    TBackground* Background = nullptr;
    static constexpr uint8_t DefaultPattern = 0xB0;
};

// The grid Tile uses for n views: columns and rows, as equal as n allows.
void MostEqualDivisors(int n, int& cols, int& rows);

} // namespace fw
