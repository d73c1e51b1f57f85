/*
 * Draws the border through one row buffer, refilled for the top, middle and bottom rows, and turns
 * mouse presses on it into window actions. Flags, title, number and size limits are read from the
 * owning window on each call, so no copy can go stale. An icon press is tracked to its release and
 * ends in a posted command, while other presses may start the window's own DragView. The cells
 * where Draw puts icons and those HandleEvent tests must stay the same.
 */
#include "framework/views/frame.h"

#include "framework/views/window.h"

namespace fw {

namespace {
struct TFrameChars {
    uint8_t TopLeft, Horizontal, TopRight, Vertical, BottomLeft, BottomRight;
};
constexpr TFrameChars SingleLine{0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr TFrameChars DoubleLine{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr char CloseIcon[] = "[~\xFE~]";
constexpr char ZoomIcon[] = "[~\x18~]";
constexpr char UnZoomIcon[] = "[~\x12~]";
constexpr char DragIcon[] = "~\xC4\xD9~";
} // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    EventMask |= evBroadcast;
}

const TPalette& TFrame::GetPalette() const {
    static const TPalette p("\x01\x01\x02\x02\x03");
    return p;
}

// Null when the owner is not a TWindow: Draw then leaves a bare border and HandleEvent starts no
// action.
TWindow* TFrame::Window() const {
    return dynamic_cast<TWindow*>(Owner);
}

void TFrame::Draw() {
    const TWindow* w = Window();
    const uint8_t flags = w != nullptr ? w->Flags : 0;
    uint16_t cFrame, cTitle;
    const TFrameChars* f;
    if (State & sfDragging) {
        cFrame = GetColor(0x0505);
        cTitle = GetColor(0x0005);
        f = &SingleLine;
    } else if ((State & sfActive) == 0) {
        cFrame = GetColor(0x0101);
        cTitle = GetColor(0x0002);
        f = &SingleLine;
    } else {
        cFrame = GetColor(0x0503);
        cTitle = GetColor(0x0004);
        f = &DoubleLine;
    }
    const auto frameAttr = static_cast<uint8_t>(cFrame & 0xFF);
    const auto titleAttr = static_cast<uint8_t>(cTitle & 0xFF);
    const int width = Size.X;
    TDrawBuffer b;

    b.MoveChar(0, f->Horizontal, frameAttr, width);
    b.PutChar(0, f->TopLeft);
    b.PutChar(width - 1, f->TopRight);
    if (w != nullptr) {
        // Keeps corners, number and icons free of the title: at width 40 with wfClose l is 24, and
        // a title of 5 characters starts at i = 17 with blanks at 16 and 22. At width 12 l would
        // be -4, so no title is asked for.
        int l = width - 10;
        if (flags & (wfClose | wfZoom)) l -= 6;
        const std::string title = l > 0 ? w->GetTitle(l) : std::string();
        if (!title.empty()) {
            l = std::min(static_cast<int>(title.size()), l);
            const int i = (width - l) >> 1;
            b.MoveChar(i - 1, ' ', titleAttr, 1);
            b.MoveBuf(i, title.data(), titleAttr, l);
            b.MoveChar(i + l, ' ', titleAttr, 1);
        }
        if (w->Number != wnNoNumber && w->Number > 0 && w->Number < 10) {
            // The zoom icon fills width - 5 to width - 3, so the digit moves to width - 7.
            int x = width - 3;
            if (flags & wfZoom) x -= 4;
            b.PutChar(x, static_cast<uint8_t>('0' + w->Number));
        }
        if (State & sfActive) {
            if (flags & wfClose) b.MoveCStr(2, CloseIcon, cFrame);
            if (flags & wfZoom) {
                TPoint min, max;
                const_cast<TWindow*>(w)->SizeLimits(min, max);
                b.MoveCStr(width - 5, w->Size == max ? UnZoomIcon : ZoomIcon, cFrame);
            }
        }
    }
    WriteBuf(0, 0, width, 1, b);

    // One row serves all Size.Y - 2 middle rows; its blanks also clear the inside of the window.
    b.MoveChar(0, ' ', frameAttr, width);
    b.PutChar(0, f->Vertical);
    b.PutChar(width - 1, f->Vertical);
    WriteLine(0, 1, width, Size.Y - 2, b);

    b.MoveChar(0, f->Horizontal, frameAttr, width);
    b.PutChar(0, f->BottomLeft);
    b.PutChar(width - 1, f->BottomRight);
    if ((State & sfActive) && (flags & wfGrow)) b.MoveCStr(width - 2, DragIcon, cFrame);
    WriteBuf(0, Size.Y - 1, width, 1, b);
}

void TFrame::SetState(uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfActive | sfDragging)) DrawView();
}

bool TFrame::TrackIcon(TEvent& event, int x0, int x1) {
    bool on;
    do {
        const TPoint m = MakeLocal(event.Mouse.Where);
        on = m.Y == 0 && m.X >= x0 && m.X <= x1;
    } while (MouseEvent(event, evMouseMove));
    // The event now holds whatever ended the loop, so the answer comes from that last position,
    // not from where the press began.
    const TPoint m = MakeLocal(event.Mouse.Where);
    on = m.Y == 0 && m.X >= x0 && m.X <= x1;
    return on;
}

void TFrame::DragWindow(TEvent& event, uint8_t mode) {
    TWindow* w = Window();
    if (w == nullptr || w->Owner == nullptr) return;
    TPoint min, max;
    w->SizeLimits(min, max);
    w->DragView(event, static_cast<uint8_t>(w->DragMode | mode), w->Owner->GetExtent(), min, max);
    ClearEvent(event);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    TWindow* w = Window();
    if (event.What != evMouseDown || w == nullptr) return;
    const TPoint m = MakeLocal(event.Mouse.Where);
    // The command goes through the event queue and carries the window in InfoPtr, so a receiver
    // can tell which window is meant.
    auto send = [&](uint16_t command) {
        TEvent e;
        e.What = evCommand;
        e.Message.Command = command;
        e.Message.InfoPtr = w;
        PutEvent(e);
    };
    // Order matters: the close cells are tested before a double click, which zooms from elsewhere
    // on the row, and dragging gets what is left. An inactive window shows no icons, so their
    // cells drag too.
    if (m.Y == 0) {
        if ((w->Flags & wfClose) && (State & sfActive) && m.X >= 2 && m.X <= 4) {
            if (TrackIcon(event, 2, 4)) send(cmClose);
            ClearEvent(event);
        } else if ((w->Flags & wfZoom) && (State & sfActive) &&
                   (event.Mouse.DoubleClick || (m.X >= Size.X - 5 && m.X <= Size.X - 3))) {
            if (event.Mouse.DoubleClick || TrackIcon(event, Size.X - 5, Size.X - 3)) send(cmZoom);
            ClearEvent(event);
        } else if (w->Flags & wfMove) {
            DragWindow(event, dmDragMove);
        }
    } else if ((State & sfActive) && m.X >= Size.X - 2 && m.Y >= Size.Y - 1 &&
               (w->Flags & wfGrow)) {
        DragWindow(event, dmDragGrow);
    }
}

} // namespace fw
