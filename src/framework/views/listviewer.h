// TListViewer: a scrollable list of Range items in one or more columns, with optional
// scroll bars (the vertical bar's value is the focused item; the horizontal one shifts the
// texts sideways). Derived types supply the item text (GetText) and may react to focus
// changes (FocusItem calls the inherited one first). Keys: Up/Down, Left/Right between
// columns, PgUp/PgDn by a page, Home/End to the first/last visible item, Ctrl-PgUp/PgDn to
// the first/last item, Space selects. Mouse: click focuses, drag moves the focus, double
// click selects (a cmListItemSelected broadcast to the owner), the wheel moves the focus.
// Only the visible items are drawn.
#pragma once

#include <string>

#include "framework/views/view.h"

namespace fw {

class TScrollBar;

class TListViewer : public TView {
  public:
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    virtual std::string GetText(int item, int maxLen) = 0;
    virtual void FocusItem(int item);
    virtual bool IsSelected(int item);
    virtual void SelectItem(int item);
    // FocusItem of item limited to 0..Range-1 (nothing when the list is empty).
    void FocusItemNum(int item);
    void SetRange(int range);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    void SetState(uint16_t state, bool enable) override;
    const TPalette& GetPalette() const override;

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    int NumCols;
    int TopItem = 0;
    int Focused = 0;
    int Range = 0;

    static constexpr int MouseAutosToSkip = 4;
    static constexpr int WheelLines = 3;
    static constexpr const char* EmptyText = "<empty>";

  private:
    void HandleMouseDown(TEvent& event);
    void HandleKeyDown(TEvent& event);
    // A scroll bar of ours was clicked or moved.
    void HandleScrollBar(const TEvent& event);
    int ItemAt(TPoint mouse) const;
    int PageItems() const { return Size.Y * NumCols; }
};

} // namespace fw
