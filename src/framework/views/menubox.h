// TMenuBox: a framed pull-down box of menu items with a shadow.
#pragma once

#include "framework/views/menuview.h"

namespace fw {

class TMenuBox : public TMenuView {
  public:
    // limits.A: the wanted top-left corner; limits.B: the corner the box must fit in.
    TMenuBox(const TRect& limits, TMenu* menu, TMenuView* parent);

    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;

    // The bounds a box for menu takes within limits.
    static TRect GetRect(const TRect& limits, const TMenu* menu);
};

} // namespace fw
