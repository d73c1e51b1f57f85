/*
 * Gives a group a frame, a title, a smallest size and the commands that move, size, zoom and close
 * it. Selecting the window switches on the commands its Flags allow, and HandleEvent tests the
 * same Flags again before it acts on one. An event goes through the group first, so the window
 * handles just what its subviews left. Zoom depends on SizeLimits for the full size and on
 * ZoomRect for the way back. Frame points at an inserted subview and may be null, which is why it
 * is tested before use.
 */
#include "framework/views/window.h"

#include <algorithm>

#include "framework/base/keys.h"
#include "framework/views/frame.h"
#include "framework/views/scrollbar.h"

namespace fw {

namespace {
// A window starts no smaller than it can be sized to: its frame, bars and interior, placed an
// edge in from its sides, would otherwise begin narrower than nothing, be kept as empty, and
// come out that much too wide when the window grows.
TRect AtLeastMinimum(TRect r) {
    // The top left corner stays and the far corner moves out: (10,5)-(12,7) becomes
    // (10,5)-(26,11), which is 16 by 6.
    r.B.X = std::max(r.B.X, r.A.X + TWindow::MinWinSize.X);
    r.B.Y = std::max(r.B.Y, r.A.Y + TWindow::MinWinSize.Y);
    return r;
}
} // namespace

TWindow::TWindow(const TRect& bounds, std::string title, int number)
    : TGroup(AtLeastMinimum(bounds)), ZoomRect(GetBounds()), Number(number) {
    // Frame is still null here, so the title is stored without any drawing.
    SetTitle(std::move(title));
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    // A virtual call made during construction reaches TWindow's own InitFrame, even when a derived
    // class overrides it.
    Frame = InitFrame(GetExtent());
    if (Frame != nullptr) Insert(Frame);
}

TFrame* TWindow::InitFrame(TRect r) {
    return new TFrame(r);
}

std::string TWindow::GetTitle(int width) const {
    // A negative width cast to size_t would be huge and return the whole title.
    if (width <= 0) return {};
    return TitleText.substr(0, static_cast<size_t>(width));
}

void TWindow::SetTitle(std::string title) {
    if (title.size() > static_cast<size_t>(TFrame::MaxTitle)) title.resize(TFrame::MaxTitle);
    TitleText = std::move(title);
    if (Frame != nullptr) Frame->DrawView();
}

const TPalette& TWindow::GetPalette() const {
    static const TPalette blue("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F");
    static const TPalette cyan("\x10\x11\x12\x13\x14\x15\x16\x17");
    static const TPalette gray("\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F");
    switch (Palette) {
    case wpCyanWindow:
        return cyan;
    case wpGrayWindow:
        return gray;
    default:
        return blue;
    }
}

void TWindow::Close() {
    if (Owner == nullptr || !Valid(cmClose)) return;
    // Cleared before the destruction, which takes the subviews along, so that a late SetTitle
    // cannot draw through a dead frame.
    Frame = nullptr;
    Owner->Destroy(this);
}

void TWindow::Zoom() {
    TPoint min, max;
    SizeLimits(min, max);
    // A window of 40 by 15 under a maximum of 80 by 23 is remembered and enlarged; on the next
    // call the sizes match and the remembered bounds return. Moving it without resizing while it
    // is full size leaves ZoomRect as it was.
    if (Size != max) {
        ZoomRect = GetBounds();
        Locate(TRect(0, 0, max.X, max.Y));
    } else {
        Locate(ZoomRect);
    }
}

TScrollBar* TWindow::StandardScrollBar(uint16_t options) {
    const TRect r = GetExtent();
    // The bars lie on the frame and leave its corners free. In a 40 by 15 window the vertical one
    // is (39,1)-(40,14) and the horizontal one (2,14)-(38,15).
    const TRect bar = (options & sbVertical) ? TRect(r.B.X - 1, r.A.Y + 1, r.B.X, r.B.Y - 1)
                                             : TRect(r.A.X + 2, r.B.Y - 1, r.B.X - 2, r.B.Y);
    auto* s = new TScrollBar(bar);
    Insert(s);
    if (options & sbHandleKeyboard) s->Options |= ofPostProcess;
    return s;
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    min = MinWinSize;
}

void TWindow::SetState(uint16_t state, bool enable) {
    TGroup::SetState(state, enable);
    if (state & sfSelected) {
        // Comes back into this method with sfActive alone, so the block is not entered a second
        // time.
        SetState(sfActive, enable);
        TCommandSet commands;
        commands += cmNext;
        commands += cmPrev;
        // Either moving or sizing is enough for cmResize. The set is worked out from Flags at each
        // change of selection, so Flags should be settled before the window is selected.
        if (Flags & (wfGrow | wfMove)) commands += cmResize;
        if (Flags & wfClose) commands += cmClose;
        if (Flags & wfZoom) commands += cmZoom;
        if (enable)
            EnableCommands(commands);
        else
            DisableCommands(commands);
    }
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.What == evCommand) {
        // A command without a pointer is meant for whichever window receives it; one with a
        // pointer is obeyed by that window alone.
        const bool forMe = event.Message.InfoPtr == nullptr || event.Message.InfoPtr == this;
        switch (event.Message.Command) {
        case cmResize:
            if ((Flags & (wfMove | wfGrow)) && Owner != nullptr) {
                TPoint min, max;
                SizeLimits(min, max);
                // wfMove and wfGrow go into the drag mode as they are, so their values must stay
                // equal to the matching drag bits.
                DragView(event, static_cast<uint8_t>(DragMode | (Flags & (wfMove | wfGrow))),
                         Owner->GetExtent(), min, max);
                ClearEvent(event);
            }
            break;
        case cmClose:
            if ((Flags & wfClose) && forMe) {
                // ClearEvent is a member call, so it has to come before Close.
                ClearEvent(event);
                if ((State & sfModal) == 0) {
                    Close(); // may delete this: nothing after it
                } else {
                    // A modal window is still being run by its caller, so it asks for an end
                    // through cmCancel and is not destroyed here.
                    TEvent cancel;
                    cancel.What = evCommand;
                    cancel.Message.Command = cmCancel;
                    PutEvent(cancel);
                }
            }
            break;
        case cmZoom:
            if ((Flags & wfZoom) && forMe) {
                Zoom();
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.What == evKeyDown) {
        if (event.KeyDown.KeyCode == kbTab) {
            FocusNext(true);
            ClearEvent(event);
        } else if (event.KeyDown.KeyCode == kbShiftTab) {
            FocusNext(false);
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && event.Message.Command == cmSelectWindowNum &&
               event.Message.InfoLong == Number && Number != wnNoNumber &&
               (Options & ofSelectable)) {
        // The test against wnNoNumber keeps a broadcast of 0 from selecting a window that has no
        // number.
        Select();
        ClearEvent(event);
    }
}

} // namespace fw
