/*
 * Draws one row of key items picked by the help context and turns a click or a key press into an
 * item's command. FindItems points Items into Defs, and drawing, hit testing and key lookup read
 * that choice through Shown. Draw, ItemsEnd and ItemAt walk the items with the same column sum,
 * text length plus two blanks, so a change of spacing has to be made in all three.
 */
#include "framework/views/statusline.h"

#include <utility>

namespace fw {

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), Defs(std::move(defs)) {
    Options |= ofPreProcess;
    // Not in TView's default mask; without it cmCommandSetChanged would not arrive and the items
    // would keep their old colours.
    EventMask |= evBroadcast;
    // Both Y edges follow the owner's bottom, which keeps the height, while the right edge
    // stretches the width.
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    FindItems();
}

const TPalette& TStatusLine::GetPalette() const {
    static const TPalette p("\x02\x03\x04\x05\x06\x07");
    return p;
}

const std::vector<TStatusItem>& TStatusLine::Shown() const {
    static const std::vector<TStatusItem> none;
    return Items != nullptr ? *Items : none;
}

void TStatusLine::FindItems() {
    // Cleared first, so a help context outside every range shows no items. The pointer aims into
    // Defs, so changing Defs calls for another FindItems before the next use.
    Items = nullptr;
    for (const TStatusDef& def : Defs)
        if (HelpContext >= def.Min && HelpContext <= def.Max) {
            Items = &def.Items;
            return;
        }
}

void TStatusLine::Update(uint16_t helpCtx) {
    if (helpCtx == HelpContext) return;
    HelpContext = helpCtx;
    FindItems();
    DrawView();
}

int TStatusLine::ItemsEnd() const {
    int x = 0, end = 0;
    for (const TStatusItem& t : Shown()) {
        if (t.Text.empty()) continue;
        const int l = CStrLen(t.Text);
        // The leading blank and the text must fit; the trailing blank may fall off. With Size.X
        // 20, x 10 and l 9 the item is drawn and end becomes 21. Once an item does not fit, x is
        // past the edge and no later one fits.
        if (x + l < Size.X) end = x + l + 2; // as Draw draws it
        x += l + 2;
    }
    return end;
}

std::string_view TStatusLine::ShownIndicator() const {
    // One blank apart from the items and one before the right edge.
    const int room = Size.X - ItemsEnd() - 2;
    // room can be negative, hence the signed comparison: even an empty text then fails. With
    // Size.X 80 and items ending at 60, 18 bytes fit, in columns 61 to 78.
    if (static_cast<int>(Indicator.size()) <= room) return Indicator;
    if (static_cast<int>(IndicatorBrief.size()) <= room) return IndicatorBrief;
    return {};
}

void TStatusLine::SetIndicator(std::string_view text, std::string_view brief) {
    if (text == Indicator && brief == IndicatorBrief) return;
    Indicator = text;
    IndicatorBrief = brief;
    DrawView();
}

void TStatusLine::Draw() {
    const uint16_t cNormal = GetColor(0x0301);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(cNormal & 0xFF), Size.X);
    int x = 0;
    for (const TStatusItem& t : Shown()) {
        if (t.Text.empty()) continue;
        const int l = CStrLen(t.Text);
        if (x + l < Size.X) {
            const bool enabled = CommandEnabled(t.Command);
            const bool selected = &t == Selected;
            // The low byte colours the plain text, the high byte the marked key. A disabled item
            // has the same index in both, so its key does not stand out.
            const uint16_t color =
                GetColor(enabled ? (selected ? 0x0604 : 0x0301) : (selected ? 0x0505 : 0x0202));
            b.MoveChar(x, ' ', static_cast<uint8_t>(color & 0xFF), 1);
            b.MoveCStr(x + 1, t.Text, color);
            b.MoveChar(x + l + 1, ' ', static_cast<uint8_t>(color & 0xFF), 1);
        }
        x += l + 2;
    }
    const std::string_view indicator = ShownIndicator();
    if (!indicator.empty())
        b.MoveStr(Size.X - 1 - static_cast<int>(indicator.size()), indicator,
                  static_cast<uint8_t>(cNormal & 0xFF));
    WriteBuf(0, 0, Size.X, 1, b);
}

const TStatusItem* TStatusLine::ItemAt(TPoint local) const {
    if (local.Y != 0) return nullptr;
    int x = 0;
    for (const TStatusItem& t : Shown()) {
        if (t.Text.empty()) continue;
        const int next = x + CStrLen(t.Text) + 2;
        if (local.X >= x && local.X < next && next <= Size.X) return &t;
        x = next;
    }
    return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
    case evMouseDown: {
        // Only the left button alone acts here (other presses are no choice).
        if (event.Mouse.Buttons != mbLeftButton) {
            ClearEvent(event);
            break;
        }
        const TStatusItem* t = nullptr;
        // t follows the pointer until MouseEvent reports the release, so sliding off the items
        // before letting go leaves it null and sends no command.
        do {
            const TStatusItem* under = ItemAt(MakeLocal(event.Mouse.Where));
            if (under != t) {
                t = under;
                Selected = t;
                DrawView();
            }
        } while (MouseEvent(event, evMouseMove));
        Selected = nullptr;
        DrawView();
        if (t != nullptr && CommandEnabled(t->Command)) {
            TEvent e;
            e.What = evCommand;
            e.Message.Command = t->Command;
            PutEvent(e);
        }
        ClearEvent(event);
        break;
    }
    case evKeyDown:
        // Items without a text count here, though Draw skips them. A key whose command is disabled
        // stays a key press for a later item or another view.
        for (const TStatusItem& t : Shown()) {
            if (event.KeyDown.KeyCode == t.KeyCode && CommandEnabled(t.Command)) {
                // Rewritten in place and not cleared, so the event travels on as the command.
                event.What = evCommand;
                event.Message.Command = t.Command;
                event.Message.InfoPtr = nullptr;
                return;
            }
        }
        break;
    case evBroadcast:
        if (event.Message.Command == cmCommandSetChanged) DrawView();
        break;
    default:
        break;
    }
}

} // namespace fw
