// TScrollBar: a horizontal (one row) or vertical (one column) bar with a value in a range.
// Owners hear of every value change through the cmScrollBarChanged broadcast (InfoPtr =
// the bar). It answers the keyboard when focused (set ofSelectable to let it take the focus)
// or when it has ofPostProcess (a window's bar that handles the keyboard).
#pragma once

#include "framework/views/view.h"

namespace fw {

// Parts of a scroll bar.
enum : int {
    sbLeftArrow = 0,
    sbRightArrow = 1,
    sbPageLeft = 2,
    sbPageRight = 3,
    sbUpArrow = 4,
    sbDownArrow = 5,
    sbPageUp = 6,
    sbPageDown = 7,
    sbIndicator = 8,
};

class TScrollBar : public TView {
  public:
    explicit TScrollBar(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    // The value is kept within [min, max] (max is raised to min when below it).
    void SetParams(int value, int min, int max, int pgStep, int arStep);
    void SetRange(int min, int max);
    void SetStep(int pgStep, int arStep);
    void SetValue(int value);
    virtual void ScrollDraw(); // tells the owner the value changed
    // The change of value a part stands for (arrows: the arrow step, page areas: the page step).
    virtual int ScrollStep(int part);
    bool Vertical() const { return Size.X == 1; }

    int Value = 0;
    int MinVal = 0;
    int MaxVal = 0;
    int PgStep = 1;
    int ArStep = 1;
    // Arrow steps per wheel notch on a vertical bar (a horizontal bar moves one step).
    static constexpr int WheelLines = 3;

  private:
    int GetPos() const;
    int GetSize() const;
    int PartAt(TPoint local) const;
    void DrawPos(int pos);
    const uint8_t* Chars;
    int DragPos = 0; // where the thumb is being dragged (0: not dragged)
};

} // namespace fw
