/*
 * Lays items out in columns of Size.Y rows, numbered down each column first, and moves the current
 * item Sel by mouse and keys. Row and Column turn an item into a position and FindSel turns a
 * position back into an item, so drawing and clicking share one layout. HandleEvent changes Sel
 * through MoveSel and then calls the virtual Press; DrawBox asks the virtual Mark which items to
 * tick. Value is left to derived types and travels as two bytes through GetData and SetData.
 */
#include "framework/views/cluster.h"

#include <cstring>

#include "framework/base/keys.h"
#include "framework/views/group.h"
#include "framework/views/hotkey.h"

namespace fw {

namespace {
constexpr int IconWidth = 5; // " [ ] " or " ( ) "
} // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), Items(std::move(items)) {
    // The pre- and post-process options bring in keys while another view has the focus, which the
    // hot keys need.
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    State |= sfCursorVis;
}

const TPalette& TCluster::GetPalette() const {
    static const TPalette p("\x10\x11\x12\x12\x1F");
    return p;
}

size_t TCluster::DataSize() {
    return sizeof(uint16_t);
}

void TCluster::GetData(void* rec) {
    if (rec != nullptr) std::memcpy(rec, &Value, sizeof Value);
}

void TCluster::SetData(const void* rec) {
    if (rec == nullptr) return;
    std::memcpy(&Value, rec, sizeof Value);
    DrawView();
}

bool TCluster::Mark(int) {
    return false;
}
void TCluster::Press(int) {}
void TCluster::MovedTo(int) {}

int TCluster::Row(int item) const {
    return Size.Y > 0 ? item % Size.Y : 0;
}

// With 2 rows and items 3, 5 and 4 cells wide, item 2 starts at 5 + 5 + 1 = 11.
int TCluster::Column(int item) const {
    if (Size.Y <= 0 || item < Size.Y) return 0;
    // Each column is as wide as its widest item plus the icon and a gap.
    int col = 0;
    const int lastColumn = item / Size.Y;
    for (int c = 0; c < lastColumn; ++c) {
        int width = 0;
        for (int i = c * Size.Y; i < (c + 1) * Size.Y && i < Count(); ++i)
            width = std::max(width, CStrLen(Items[static_cast<size_t>(i)]));
        col += width + IconWidth + 1;
    }
    return col;
}

// Steps right by whole columns while the next one starts at or before the point, so the gap after
// an item still belongs to it. Gives -1 outside the view and below the end of a short last column.
int TCluster::FindSel(TPoint p) const {
    if (!GetExtent().Contains(p) || Size.Y <= 0) return -1;
    int i = 0;
    while (i + Size.Y < Count() && p.X >= Column(i + Size.Y))
        i += Size.Y;
    const int s = i + p.Y;
    return s < Count() ? s : -1;
}

void TCluster::DrawBox(const char* icon, uint8_t marker) {
    const uint16_t cNorm = GetColor(0x0301);
    const uint16_t cSel = GetColor(0x0402);
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', static_cast<uint8_t>(cNorm & 0xFF), Size.X);
        for (int cur = y; cur < Count(); cur += Size.Y) {
            const int col = Column(cur);
            if (col >= Size.X) break;
            const uint16_t color = (cur == Sel && (State & sfFocused)) ? cSel : cNorm;
            const auto attr = static_cast<uint8_t>(color & 0xFF);
            // The fill runs to the next column, or to the view's edge after the last one, so the
            // whole cell takes the item's colour.
            const int next = cur + Size.Y < Count() ? Column(cur + Size.Y) : Size.X;
            b.MoveChar(col, ' ', attr, next - col);
            b.MoveStr(col, icon, attr);
            if (Mark(cur)) b.PutChar(col + 2, marker);
            b.MoveCStr(col + IconWidth, Items[static_cast<size_t>(cur)], color);
        }
        WriteBuf(0, y, Size.X, 1, b);
    }
    SetCursor(Column(Sel) + 2, Row(Sel));
}

void TCluster::MoveSel(int item) {
    if (item < 0 || item >= Count() || item == Sel) return;
    Sel = item;
    // Called after Sel has changed, so an override already sees the new item; it is not called
    // when the item stays the same.
    MovedTo(Sel);
    DrawView();
}

void TCluster::SetState(uint16_t state, bool enable) {
    TView::SetState(state, enable);
    // The current item has its own colour only while the cluster has the focus.
    if (state & sfFocused) DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // The empty case must leave here, because the arrow keys below divide by Count().
    if ((Options & ofSelectable) == 0 || Count() == 0) return;
    if (event.What == evMouseDown) {
        const int i = FindSel(MakeLocal(event.Mouse.Where));
        // The item becomes current on the press and stays so even if the release elsewhere means
        // it is not pressed.
        if (i >= 0) MoveSel(i);
        do {
        } while (MouseEvent(event, evMouseMove));
        // Pressed when released on the same item.
        if (i >= 0 && FindSel(MakeLocal(event.Mouse.Where)) == Sel) {
            Press(Sel);
            DrawView();
        }
        ClearEvent(event);
    } else if (event.What == evKeyDown) {
        const bool focused = (State & sfFocused) != 0;
        const int rows = std::max(1, Size.Y);
        switch (event.KeyDown.KeyCode) {
        case kbUp:
            // Without the focus the arrows are left uncleared for other views.
            if (!focused) return;
            // Adding Count() first keeps the value from going negative: from item 0 of 3, (0 + 3 -
            // 1) % 3 gives 2.
            MoveSel((Sel + Count() - 1) % Count());
            ClearEvent(event);
            return;
        case kbDown:
            if (!focused) return;
            MoveSel((Sel + 1) % Count());
            ClearEvent(event);
            return;
        case kbRight:
            if (!focused) return;
            // Past the last column it wraps to the same row of the first: with 2 rows and 3 items,
            // item 2 goes to 2 % 2 = 0.
            MoveSel(Sel + rows < Count() ? Sel + rows : Sel % rows);
            ClearEvent(event);
            return;
        case kbLeft:
            if (!focused) return;
            if (Sel >= rows) {
                MoveSel(Sel - rows);
            } else {
                // To the same row of the last column.
                int s = Sel;
                // Stops at the last item that exists in this row: with 2 rows and 5 items, Left
                // from item 1 ends at 3, since 5 is out of range.
                while (s + rows < Count())
                    s += rows;
                MoveSel(s);
            }
            ClearEvent(event);
            return;
        default:
            break;
        }
        for (int i = 0; i < Count(); ++i) {
            const uint8_t c = HotKey(Items[static_cast<size_t>(i)]);
            if (c == 0) continue;
            const bool alt = event.KeyDown.KeyCode == GetAltCode(c);
            const bool plain = (focused || (Owner != nullptr && Owner->Phase == phPostProcess)) &&
                               IsHotChar(c, event.KeyDown.CharCode());
            if (alt || plain) {
                // If the focus cannot be taken, nothing is pressed, but the key is still used up.
                if (Focus()) {
                    MoveSel(i);
                    Press(Sel);
                    DrawView();
                }
                ClearEvent(event);
                return;
            }
        }
        if (focused && event.KeyDown.CharCode() == ' ') {
            Press(Sel);
            DrawView();
            ClearEvent(event);
        }
    }
}

} // namespace fw
