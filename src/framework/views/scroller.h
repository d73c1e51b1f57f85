// TScroller: a view showing part of a larger area, scrolled by its two bars.
#pragma once

#include "framework/views/view.h"

namespace fw {

class TScrollBar;

class TScroller : public TView {
  public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    // Moves the view to (x, y) within 0..Limit-Size.
    void ScrollTo(int x, int y);
    // The size of the whole area; the bars' ranges follow.
    void SetLimit(int x, int y);
    // Takes the position from the bars.
    virtual void ScrollDraw();

    void ChangeBounds(const TRect& bounds) override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;
    const TPalette& GetPalette() const override;

    TPoint Delta; // top-left of the visible part
    TPoint Limit;
    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    static constexpr int WheelLines = 3;

  protected:
    void CheckDraw();
    int DrawLock = 0;
    bool DrawFlag = false;

  private:
    void ShowSBar(TScrollBar* bar);
};

} // namespace fw
