/*
 * Lays out a menu's top level as one row and keeps the tree alive, with Draw and GetItemRect
 * stepping through the items by the same widths so that mouse hits match the picture.
 */
#include "framework/views/menubar.h"

namespace fw {

// The base is initialised before OwnedMenu, so menu.get() is read while the parameter still holds
// the tree.
TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu)
    : TMenuView(bounds, menu.get()), OwnedMenu(std::move(menu)) {
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

TMenuBar::TMenuBar(const TRect& bounds, const std::vector<TMenuEntry>& rows)
    : TMenuBar(bounds, NewMenu(rows)) {}

void TMenuBar::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(GetColor(0x0301) & 0xFF), Size.X);
    int x = 1;
    for (TMenuItem* p = Menu != nullptr ? Menu->Items : nullptr; p != nullptr; p = p->Next) {
        if (p->IsSeparator()) continue;
        const int l = CStrLen(p->Name);
        if (x + l < Size.X) {
            const uint16_t color = ItemColor(p, p == Current);
            b.MoveChar(x, ' ', static_cast<uint8_t>(color & 0xFF), 1);
            b.MoveCStr(x + 1, p->Name, color);
            b.MoveChar(x + l + 1, ' ', static_cast<uint8_t>(color & 0xFF), 1);
        }
        // Advances even when the item did not fit, as GetItemRect does. A name four columns wide
        // at x = 1 puts the next item at 7.
        x += l + 2;
    }
    WriteBuf(0, 0, Size.X, 1, b);
}

TRect TMenuBar::GetItemRect(TMenuItem* item) {
    int x = 1;
    for (TMenuItem* p = Menu != nullptr ? Menu->Items : nullptr; p != nullptr; p = p->Next) {
        if (p->IsSeparator()) continue;
        const int l = CStrLen(p->Name);
        if (p == item) return TRect(x, 0, x + l + 2, 1);
        x += l + 2;
    }
    return TRect(0, 0, 0, 0);
}

} // namespace fw
