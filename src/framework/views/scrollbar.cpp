/*
 * Turns a value within a range into a thumb position and turns clicks, drags, wheel notches and
 * keys back into values. SetRange, SetStep, SetValue and the event handler all end in SetParams,
 * which clamps the value, redraws on a change and calls ScrollDraw to broadcast a new value to the
 * owner. GetPos maps value to cell for both drawing and hit testing, while a drag shows DragPos
 * instead and leaves Value alone until the button is released.
 */
#include "framework/views/scrollbar.h"

#include <algorithm>

#include "framework/base/keys.h"
#include "framework/views/group.h"

namespace fw {

namespace {
// back arrow, forward arrow, page area, indicator, empty bar
constexpr uint8_t VChars[5] = {0x1E, 0x1F, 0xB1, 0xFE, 0xB2};
constexpr uint8_t HChars[5] = {0x11, 0x10, 0xB1, 0xFE, 0xB2};
} // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    // Not selectable by default (windows' bars must not take the focus); a dialog that uses
    // the bar as a control sets ofSelectable, and the first click then also acts.
    Options |= ofFirstClick;
    EventMask |= evMouseWheel | evMouseAuto;
    // Orientation is settled here: Chars and GrowMode are picked once from the initial bounds,
    // while Vertical() reads the current size. A vertical bar follows its owner's right edge and
    // stretches in height; a horizontal one follows the bottom edge and stretches in width.
    if (Vertical()) {
        GrowMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        Chars = VChars;
    } else {
        GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        Chars = HChars;
    }
}

const TPalette& TScrollBar::GetPalette() const {
    static const TPalette p("\x04\x05\x05");
    return p;
}

// The length is taken as at least 3, two arrows and one thumb cell, so the GetSize() - 3 span in
// GetPos never goes negative on a tiny bar.
int TScrollBar::GetSize() const {
    return std::max(3, Vertical() ? Size.Y : Size.X);
}

// Returns a cell from 1 to GetSize() - 2, since the arrows hold both ends. Adding half the range
// rounds to the nearest cell: with length 10, range 0..100 and value 50, (50 * 7 + 50) / 100 = 4,
// so the thumb is at 5. An empty range returns 1 before the division by zero.
int TScrollBar::GetPos() const {
    const long r = static_cast<long>(MaxVal) - MinVal;
    if (r == 0) return 1;
    return static_cast<int>(((static_cast<long>(Value - MinVal) * (GetSize() - 3)) + (r >> 1)) /
                            r) +
           1;
}

void TScrollBar::Draw() {
    DrawPos(DragPos > 0 ? DragPos : GetPos());
}

void TScrollBar::DrawPos(int pos) {
    const int s = GetSize() - 1;
    TDrawBuffer b;
    b.MoveChar(0, Chars[0], MapColor(2), 1);
    // An empty range has nothing to scroll, so the bar gets its own fill and no thumb.
    if (MaxVal == MinVal) {
        b.MoveChar(1, Chars[4], MapColor(1), s - 1);
    } else {
        b.MoveChar(1, Chars[2], MapColor(1), s - 1);
        b.MoveChar(pos, Chars[3], MapColor(3), 1);
    }
    b.MoveChar(s, Chars[1], MapColor(2), 1);
    WriteBuf(0, 0, Size.X, Size.Y, b);
}

// Gives -1 outside the bar. With length 10 and the thumb at 5, cell 3 is the page area before it,
// 7 the one after and 9 the forward arrow. The thumb is tested first, and not at all for an empty
// range, where none is drawn.
int TScrollBar::PartAt(TPoint local) const {
    TRect extent = GetExtent();
    if (!extent.Contains(local)) return -1;
    const int mark = Vertical() ? local.Y : local.X;
    const int p = GetPos();
    const int s = GetSize() - 1;
    if (mark == p && MaxVal != MinVal) return sbIndicator;
    int part;
    if (mark < 1)
        part = sbLeftArrow;
    else if (mark < p)
        part = sbPageLeft;
    else if (mark < s)
        part = sbPageRight;
    else
        part = sbRightArrow;
    // The vertical parts follow the horizontal ones in the same order, 4 higher, which leaves the
    // two low bits that ScrollStep reads unchanged.
    return Vertical() ? part + 4 : part;
}

// Bit 1 of the part selects page or arrow step and bit 0 the direction: sbPageUp is 6, so it gives
// -PgStep. sbIndicator does not fit this scheme, and callers must exclude it.
int TScrollBar::ScrollStep(int part) {
    const int step = (part & 2) ? PgStep : ArStep;
    return (part & 1) ? step : -step;
}

void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep) {
    max = std::max(max, min);
    value = std::clamp(value, min, max);
    const int old = Value;
    if (old != value || MinVal != min || MaxVal != max) {
        Value = value;
        MinVal = min;
        MaxVal = max;
        DrawView();
        if (old != value) ScrollDraw();
    }
    PgStep = pgStep;
    ArStep = arStep;
}

void TScrollBar::SetRange(int min, int max) {
    SetParams(Value, min, max, PgStep, ArStep);
}

void TScrollBar::SetStep(int pgStep, int arStep) {
    SetParams(Value, MinVal, MaxVal, pgStep, arStep);
}

void TScrollBar::SetValue(int value) {
    SetParams(value, MinVal, MaxVal, PgStep, ArStep);
}

void TScrollBar::ScrollDraw() {
    Message(Owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseWheel: {
        const int lines = Vertical() ? WheelLines : 1;
        SetValue(Value + event.Mouse.Wheel * lines * ArStep);
        ClearEvent(event);
        break;
    }
    case evMouseDown: {
        Message(Owner, evBroadcast, cmScrollBarClicked, this);
        const int clickPart = PartAt(MakeLocal(event.Mouse.Where));
        if (clickPart < 0) break;
        if (clickPart != sbIndicator) {
            // Steps again on every auto-repeat while the button stays on the same part.
            do {
                // The part is looked up again each time because the thumb moves: once paging
                // brings it to the mouse, the part no longer matches and stepping stops.
                if (PartAt(MakeLocal(event.Mouse.Where)) == clickPart)
                    SetValue(Value + ScrollStep(clickPart));
            } while (MouseEvent(event, evMouseAuto));
        } else {
            // One cell of slack around the bar keeps a slightly unsteady drag alive. Further out
            // the thumb returns to the position of the unchanged Value, and releasing there
            // cancels the drag.
            TRect extent = GetExtent();
            extent.Grow(1, 1);
            const int s = GetSize() - 1;
            int p = GetPos();
            bool tracking = true;
            do {
                const TPoint mouse = MakeLocal(event.Mouse.Where);
                tracking = extent.Contains(mouse);
                int i;
                if (tracking)
                    i = std::clamp(Vertical() ? mouse.Y : mouse.X, 1, std::max(1, s - 1));
                else
                    i = GetPos();
                if (i != p) {
                    p = i;
                    DragPos = i;
                    DrawView();
                }
            } while (MouseEvent(event, evMouseMove));
            DragPos = 0;
            // The inverse of GetPos, over the same span of cells. With length 10, s is 9 and span
            // 7; position 5 in 0..100 gives (4 * 100 + 3) / 7 = 57, which GetPos maps back to 5. A
            // bar with a single thumb cell has span 0 and is skipped to avoid dividing by it.
            if (tracking && s > 2) {
                const int span = s - 2;
                SetValue(static_cast<int>(
                             (static_cast<long>(p - 1) * (MaxVal - MinVal) + (span >> 1)) / span) +
                         MinVal);
            }
            DrawView();
        }
        ClearEvent(event);
        break;
    }
    case evKeyDown: {
        if ((State & sfVisible) == 0) break;
        // sbIndicator here means that no step was chosen and value already holds the target. Keys
        // that match nothing leave the switch before ClearEvent, so other views can still use
        // them.
        int part = sbIndicator;
        int value = Value;
        const uint16_t key = event.KeyDown.KeyCode;
        // Without the focus the two orientations claim different keys, so a window's pair of bars
        // can both listen: Home and End go to the horizontal bar, PgUp and PgDn to the vertical
        // one.
        if (!Vertical()) {
            const bool focused = (State & sfFocused) != 0;
            if (key == kbLeft)
                part = sbLeftArrow;
            else if (key == kbRight)
                part = sbRightArrow;
            else if (key == kbCtrlLeft || (focused && key == kbPgUp))
                part = sbPageLeft;
            else if (key == kbCtrlRight || (focused && key == kbPgDn))
                part = sbPageRight;
            else if (key == kbHome)
                value = MinVal;
            else if (key == kbEnd)
                value = MaxVal;
            else
                break;
        } else {
            if (key == kbUp)
                part = sbUpArrow;
            else if (key == kbDown)
                part = sbDownArrow;
            else if (key == kbPgUp)
                part = sbPageUp;
            else if (key == kbPgDn)
                part = sbPageDown;
            else if (key == kbCtrlPgUp || ((State & sfFocused) && key == kbHome))
                value = MinVal;
            else if (key == kbCtrlPgDn || ((State & sfFocused) && key == kbEnd))
                value = MaxVal;
            else
                break;
        }
        ClearEvent(event);
        if (part != sbIndicator) value = Value + ScrollStep(part);
        SetValue(value);
        break;
    }
    default:
        break;
    }
}

} // namespace fw
