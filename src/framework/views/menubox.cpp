/*
 * Sizes, places and draws a framed vertical list of menu items. GetRect runs before the base is
 * built and fixes the bounds from the items, so Draw and GetItemRect can rely on one row per item
 * between the two frame lines. Choosing items and opening nested boxes is left to TMenuView.
 */
#include "framework/views/menubox.h"

#include <algorithm>

namespace fw {

namespace {
constexpr uint8_t FrameTop[3] = {0xDA, 0xC4, 0xBF};
constexpr uint8_t FrameBottom[3] = {0xC0, 0xC4, 0xD9};
constexpr uint8_t FrameSide[3] = {0xB3, ' ', 0xB3};
constexpr uint8_t FrameSeparator[3] = {0xC3, 0xC4, 0xB4};
constexpr uint8_t SubMenuMark = 0x10;
} // namespace

TRect TMenuBox::GetRect(const TRect& limits, const TMenu* menu) {
    int w = 10, h = 2;
    for (const TMenuItem* p = menu != nullptr ? menu->Items : nullptr; p != nullptr; p = p->Next) {
        if (!p->IsSeparator()) {
            // The 4 covers a frame column and a blank on each side. A four-column name with the
            // key text "F3" needs 4 + 4 + 2 + 2 = 12 columns, which leaves two blanks between
            // them.
            int l = CStrLen(p->Name) + 4;
            if (p->SubMenu != nullptr)
                l += 2;
            else if (!p->Param.empty())
                l += static_cast<int>(p->Param.size()) + 2;
            w = std::max(w, l);
        }
        ++h;
    }
    TRect r(limits.A.X, limits.A.Y, limits.A.X + w, limits.A.Y + h);
    // Shifts the box left just far enough to fit: 20 columns wanted at 70 with a limit of 80 start
    // at 60. A box wider than the limit starts at 0.
    if (r.B.X > limits.B.X) r.Move(std::max(limits.B.X - w, 0) - r.A.X, 0);
    if (r.B.Y > limits.B.Y) r.Move(0, std::max(limits.B.Y - h, 0) - r.A.Y);
    return r;
}

TMenuBox::TMenuBox(const TRect& limits, TMenu* menu, TMenuView* parent)
    : TMenuView(GetRect(limits, menu), menu, parent) {
    State |= sfShadow;
    Options |= ofPreProcess;
}

void TMenuBox::Draw() {
    const uint16_t cNormal = GetColor(0x0301);
    const auto normal = static_cast<uint8_t>(cNormal & 0xFF);
    TDrawBuffer b;
    auto frameLine = [&](const uint8_t* chars) {
        b.MoveChar(0, chars[0], normal, 1);
        b.MoveChar(1, chars[1], normal, Size.X - 2);
        b.MoveChar(Size.X - 1, chars[2], normal, 1);
    };
    frameLine(FrameTop);
    WriteBuf(0, 0, Size.X, 1, b);
    int y = 1;
    for (TMenuItem* p = Menu != nullptr ? Menu->Items : nullptr; p != nullptr; p = p->Next, ++y) {
        if (p->IsSeparator()) {
            frameLine(FrameSeparator);
        } else {
            frameLine(FrameSide);
            const uint16_t color = ItemColor(p, p == Current);
            const auto attr = static_cast<uint8_t>(color & 0xFF);
            b.MoveChar(1, ' ', attr, Size.X - 2);
            b.MoveCStr(2, p->Name, color);
            if (p->SubMenu != nullptr)
                b.PutChar(Size.X - 3, SubMenuMark);
            else if (!p->Param.empty())
                b.MoveStr(Size.X - 2 - static_cast<int>(p->Param.size()), p->Param, attr);
        }
        WriteBuf(0, y, Size.X, 1, b);
    }
    // After the loop y is the item count plus one, the last row of the height GetRect counted.
    frameLine(FrameBottom);
    WriteBuf(0, y, Size.X, 1, b);
}

TRect TMenuBox::GetItemRect(TMenuItem* item) {
    int y = 1;
    for (TMenuItem* p = Menu != nullptr ? Menu->Items : nullptr; p != nullptr; p = p->Next, ++y)
        if (p == item) return TRect(1, y, Size.X - 1, y + 1);
    return TRect(0, 0, 0, 0);
}

} // namespace fw
