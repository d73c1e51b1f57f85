/*
 * Keeps Delta, the visible corner of a larger area, in step with up to two optional scroll bars.
 * Movement runs both ways: a bar's broadcast leads to ScrollDraw, which copies the bar values,
 * while ScrollTo and SetLimit set the bars, whose broadcasts can re-enter ScrollDraw. DrawLock
 * holds back drawing during such updates, DrawFlag remembers that it is due, and CheckDraw then
 * draws once.
 */
#include "framework/views/scroller.h"

#include <algorithm>

#include "framework/views/scrollbar.h"

namespace fw {

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar) {
    Options |= ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
}

const TPalette& TScroller::GetPalette() const {
    static const TPalette p("\x06\x07");
    return p;
}

void TScroller::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    // The bar ranges depend on Size, so the limits are applied again after the resize. The outer
    // lock suppresses the draws inside SetLimit, and DrawFlag is dropped because the full draw
    // below covers them.
    ++DrawLock;
    SetLimit(Limit.X, Limit.Y);
    --DrawLock;
    DrawFlag = false;
    DrawView();
}

void TScroller::CheckDraw() {
    if (DrawLock == 0 && DrawFlag) {
        DrawFlag = false;
        DrawView();
    }
}

void TScroller::ScrollDraw() {
    TPoint d{HScrollBar != nullptr ? HScrollBar->Value : Delta.X,
             VScrollBar != nullptr ? VScrollBar->Value : Delta.Y};
    if (d != Delta) {
        // Shifts the cursor against the scroll so it stays on the same cell of the area: moving
        // Delta.Y from 10 to 12 takes Cursor.Y from 5 to 3.
        Cursor = Cursor + Delta - d;
        Delta = d;
        if (DrawLock != 0)
            DrawFlag = true;
        else
            DrawView();
    }
}

void TScroller::ScrollTo(int x, int y) {
    ++DrawLock;
    x = std::clamp(x, 0, std::max(0, Limit.X - Size.X));
    y = std::clamp(y, 0, std::max(0, Limit.Y - Size.Y));
    if (HScrollBar != nullptr) HScrollBar->SetValue(x);
    if (VScrollBar != nullptr) VScrollBar->SetValue(y);
    // Without bars the position is kept here.
    const TPoint d{HScrollBar != nullptr ? HScrollBar->Value : x,
                   VScrollBar != nullptr ? VScrollBar->Value : y};
    if (d != Delta) {
        Cursor = Cursor + Delta - d;
        Delta = d;
        DrawFlag = true;
    }
    --DrawLock;
    CheckDraw();
}

// For 100 rows in a view of 20, the vertical range becomes 0..80 and the page step 19, which keeps
// one row in sight across a page. An area smaller than the view gives a negative maximum, which
// SetParams raises to 0.
void TScroller::SetLimit(int x, int y) {
    Limit = {x, y};
    ++DrawLock;
    if (HScrollBar != nullptr)
        HScrollBar->SetParams(HScrollBar->Value, 0, x - Size.X, Size.X - 1, HScrollBar->ArStep);
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(VScrollBar->Value, 0, y - Size.Y, Size.Y - 1, VScrollBar->ArStep);
    --DrawLock;
    // Keep the delta inside the new limits also when there are no bars.
    ScrollTo(HScrollBar != nullptr ? HScrollBar->Value : Delta.X,
             VScrollBar != nullptr ? VScrollBar->Value : Delta.Y);
    CheckDraw();
}

void TScroller::ShowSBar(TScrollBar* bar) {
    if (bar == nullptr) return;
    if (GetState(sfActive | sfSelected))
        bar->Show();
    else
        bar->Hide();
}

void TScroller::SetState(uint16_t state, bool enable) {
    // The base call comes first because ShowSBar reads the updated state.
    TView::SetState(state, enable);
    if (state & (sfActive | sfSelected)) {
        ShowSBar(HScrollBar);
        ShowSBar(VScrollBar);
    }
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmScrollBarChanged &&
        (event.Message.InfoPtr == HScrollBar || event.Message.InfoPtr == VScrollBar)) {
        ScrollDraw();
    } else if (event.What == evMouseWheel) {
        ScrollTo(Delta.X, Delta.Y + event.Mouse.Wheel * WheelLines);
        ClearEvent(event);
    }
}

} // namespace fw
