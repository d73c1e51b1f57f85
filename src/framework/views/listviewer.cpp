/*
 * Shows a range of items in columns, filled top to bottom and then left to right, with one of them
 * focused. Keys, clicks, the wheel and the vertical bar lead to FocusItemNum, which limits the
 * item and calls the virtual FocusItem; that sets Focused, moves TopItem so the item is visible,
 * and redraws. The bar's own changes come back as broadcasts, ignored when its value already
 * equals Focused. SetRange must be called when the number of items changes, as it brings Focused,
 * TopItem and the bar in line.
 */
#include "framework/views/listviewer.h"

#include <algorithm>

#include "framework/base/keys.h"
#include "framework/views/group.h"
#include "framework/views/scrollbar.h"

namespace fw {

namespace {
constexpr uint8_t Divider = 0xB3;
} // namespace

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar,
                         TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(1, numCols)) {
    Options |= ofFirstClick | ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
    if (VScrollBar != nullptr) {
        // A single column pages by one row less than its height, so one item stays in view;
        // several columns page by everything shown. Ten rows give 9 for one column and 30 for
        // three.
        const int pgStep = NumCols == 1 ? Size.Y - 1 : Size.Y * NumCols;
        VScrollBar->SetStep(std::max(1, pgStep), 1);
    }
    if (HScrollBar != nullptr) HScrollBar->SetStep(std::max(1, Size.X / NumCols), 1);
}

const TPalette& TListViewer::GetPalette() const {
    static const TPalette p("\x1A\x1A\x1B\x1C\x1D");
    return p;
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    // These steps depend on Size, so the inherited call has to come first. The arrow steps are
    // kept as they were.
    if (HScrollBar != nullptr)
        HScrollBar->SetStep(std::max(1, Size.X / NumCols), HScrollBar->ArStep);
    if (VScrollBar != nullptr) VScrollBar->SetStep(std::max(1, Size.Y), VScrollBar->ArStep);
}

void TListViewer::SetState(uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfSelected | sfActive | sfFocused)) DrawView();
}

bool TListViewer::IsSelected(int item) {
    return item == Focused;
}

void TListViewer::SelectItem(int) {
    Message(Owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::FocusItem(int item) {
    Focused = item;
    // The bar's change broadcast comes back to us; Focused already matches it then.
    if (VScrollBar != nullptr) VScrollBar->SetValue(item);
    if (Size.Y > 0) {
        if (item < TopItem) {
            TopItem = NumCols == 1 ? item : item - item % Size.Y;
        } else if (item >= TopItem + PageItems()) {
            // Puts the item on the last row, or its column last. With 5 rows, item 7 in one column
            // gives TopItem 3; item 17 in three columns gives 17 - 2 - 10 = 5, so items 5 to 19
            // show.
            TopItem =
                NumCols == 1 ? item - Size.Y + 1 : item - item % Size.Y - Size.Y * (NumCols - 1);
        }
    }
    TopItem = std::max(0, TopItem);
    DrawView();
}

void TListViewer::FocusItemNum(int item) {
    // An empty list would give std::clamp an upper bound of -1, below its lower bound, which is
    // undefined.
    if (Range <= 0) return;
    FocusItem(std::clamp(item, 0, Range - 1));
}

void TListViewer::SetRange(int range) {
    Range = std::max(0, range);
    // Focused is limited before TopItem, which depends on it: cutting 10 items to 4 with item 7
    // focused moves the focus to 3. FocusItem isn't called here, so a derived type's reaction to
    // focus changes doesn't run.
    if (Focused >= Range) Focused = std::max(0, Range - 1);
    if (TopItem > Focused) TopItem = Focused;
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(Focused, 0, std::max(0, Range - 1), VScrollBar->PgStep,
                              VScrollBar->ArStep);
    DrawView();
}

void TListViewer::Draw() {
    const bool active = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const uint8_t normalColor = MapColor(active ? 1 : 2);
    const uint8_t focusedColor = MapColor(3);
    const uint8_t selectedColor = MapColor(4);
    const uint8_t dividerColor = MapColor(5);
    const int indent = HScrollBar != nullptr ? std::max(0, HScrollBar->Value) : 0;
    // The width includes the divider. A view 21 wide with two columns gets 11 each, starting at 0
    // and 11, with dividers at 10 and 21; the last lies just outside the view. ItemAt must use the
    // same formula.
    const int colWidth = Size.X / NumCols + 1;
    TDrawBuffer b;
    for (int i = 0; i < Size.Y; ++i) {
        for (int j = 0; j < NumCols; ++j) {
            const int item = j * Size.Y + i + TopItem;
            const int curCol = j * colWidth;
            uint8_t color;
            if (active && Focused == item && Range > 0) {
                color = focusedColor;
                SetCursor(curCol + 1, i);
            } else if (item < Range && IsSelected(item)) {
                color = selectedColor;
            } else {
                color = normalColor;
            }
            b.MoveChar(curCol, ' ', color, colWidth);
            if (item < Range) {
                // The first indent characters are cut off below, so that many more are requested
                // to fill the column.
                const std::string text = GetText(item, colWidth + indent);
                if (static_cast<int>(text.size()) > indent)
                    b.MoveStr(curCol + 1,
                              std::string_view(text).substr(static_cast<size_t>(indent),
                                                            static_cast<size_t>(colWidth)),
                              color);
            } else if (i == 0 && j == 0) {
                b.MoveStr(curCol + 1, EmptyText, MapColor(1));
            }
            b.MoveChar(curCol + colWidth - 1, Divider, dividerColor, 1);
        }
        WriteLine(0, i, Size.X, 1, b);
    }
}

int TListViewer::ItemAt(TPoint mouse) const {
    const int colWidth = Size.X / NumCols + 1;
    // Reverses the item layout of Draw. With 5 rows, column width 11 and TopItem 10, a click at X
    // 13, Y 2 gives 2 + 5 + 10 = 17. The result can lie past the last item, so callers pass it
    // through FocusItemNum.
    return mouse.Y + Size.Y * (mouse.X / colWidth) + TopItem;
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown:
        HandleMouseDown(event);
        break;
    case evMouseWheel:
        if (Range > 0) FocusItemNum(Focused + event.Mouse.Wheel * WheelLines);
        // The wheel event is consumed even when the list is empty.
        ClearEvent(event);
        break;
    case evKeyDown:
        if ((State & sfFocused) == 0) break;
        HandleKeyDown(event);
        break;
    case evBroadcast:
        if ((Options & ofSelectable) == 0) break;
        HandleScrollBar(event);
        break;
    default:
        break;
    }
}

void TListViewer::HandleMouseDown(TEvent& event) {
    // Read before the loop, because MouseEvent overwrites the event.
    const bool doubleClick = event.Mouse.DoubleClick;
    int oldItem = Focused;
    int newItem = MouseInView(event.Mouse.Where) ? ItemAt(MakeLocal(event.Mouse.Where)) : Focused;
    int count = 0;
    do {
        if (newItem != oldItem) FocusItemNum(newItem);
        oldItem = newItem;
        const TPoint mouse = MakeLocal(event.Mouse.Where);
        if (MouseInView(event.Mouse.Where)) {
            newItem = ItemAt(mouse);
        } else if (NumCols == 1) {
            // Dragged above or below: keep scrolling, slowed by skipping auto events.
            if (event.What == evMouseAuto) ++count;
            if (count == MouseAutosToSkip) {
                count = 0;
                if (mouse.Y < 0)
                    newItem = Focused - 1;
                else if (mouse.Y >= Size.Y)
                    newItem = Focused + 1;
            }
        } else {
            if (event.What == evMouseAuto) ++count;
            if (count == MouseAutosToSkip) {
                count = 0;
                // Left or right of the view moves by a whole column; above or below goes to the
                // first or last row of the focused column. With 5 rows and item 7 focused, those
                // are items 5 and 9.
                if (mouse.X < 0)
                    newItem = Focused - Size.Y;
                else if (mouse.X >= Size.X)
                    newItem = Focused + Size.Y;
                else if (mouse.Y < 0)
                    newItem = Focused - Focused % Size.Y;
                else if (mouse.Y >= Size.Y)
                    newItem = Focused - Focused % Size.Y + Size.Y - 1;
            }
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    if (MouseInView(event.Mouse.Where)) newItem = ItemAt(MakeLocal(event.Mouse.Where));
    // A click below the last item focuses the last one.
    FocusItemNum(newItem);
    // FocusItemNum may have limited the item, so a double click on the blank space below the last
    // item moves the focus but selects nothing.
    if (doubleClick && Range > Focused && newItem == Focused) SelectItem(Focused);
    ClearEvent(event);
}

void TListViewer::HandleKeyDown(TEvent& event) {
    int newItem;
    if (event.KeyDown.CharCode() == ' ' && Focused < Range) {
        SelectItem(Focused);
        newItem = Focused;
    } else {
        switch (event.KeyDown.KeyCode) {
        case kbUp:
            newItem = Focused - 1;
            break;
        case kbDown:
            newItem = Focused + 1;
            break;
        case kbRight:
            // With one column the key is left uncleared, so other views can still use it.
            if (NumCols == 1) return;
            newItem = Focused + Size.Y;
            break;
        case kbLeft:
            if (NumCols == 1) return;
            newItem = Focused - Size.Y;
            break;
        case kbPgDn:
            newItem = Focused + PageItems();
            break;
        case kbPgUp:
            newItem = Focused - PageItems();
            break;
        case kbHome:
            newItem = TopItem;
            break;
        case kbEnd:
            // On a partly filled page this passes the last item; FocusItemNum brings it back to
            // Range - 1.
            newItem = TopItem + PageItems() - 1;
            break;
        case kbCtrlPgDn:
            newItem = Range - 1;
            break;
        case kbCtrlPgUp:
            newItem = 0;
            break;
        default:
            return;
        }
    }
    FocusItemNum(newItem);
    ClearEvent(event);
}

void TListViewer::HandleScrollBar(const TEvent& event) {
    if (event.Message.Command == cmScrollBarClicked &&
        (event.Message.InfoPtr == HScrollBar || event.Message.InfoPtr == VScrollBar)) {
        Focus();
    } else if (event.Message.Command == cmScrollBarChanged) {
        if (VScrollBar != nullptr && event.Message.InfoPtr == VScrollBar) {
            if (VScrollBar->Value != Focused) FocusItemNum(VScrollBar->Value);
        } else if (HScrollBar != nullptr && event.Message.InfoPtr == HScrollBar) {
            // Draw reads the horizontal bar's value itself, so a redraw is enough to shift the
            // texts.
            DrawView();
        }
    }
}

} // namespace fw
