/*
 * Draws a row of key items and turns their keys and mouse clicks into commands. Definitions form a
 * chain, each with its own chain of items; the constructor and Update have FindItems pick one by
 * help context and point Items at its chain. Drawing, hit testing and key matching all work from
 * Items, which is only borrowed: deleting Defs frees the definitions and their items.
 */
#include "framework/statusline.h"

TStatusItem::TStatusItem(const char* text, uint16_t keyCode, uint16_t command, TStatusItem* next)
    : Next(next), Text(text != nullptr ? text : ""), KeyCode(keyCode), Command(command) {}

TStatusItem::~TStatusItem() {
    // Iteratively, so long chains cannot overflow the stack.
    TStatusItem* p = Next;
    while (p != nullptr) {
        TStatusItem* n = p->Next;
        // Unlinked first, since p's destructor would otherwise delete n too and the loop would go
        // on with freed memory.
        p->Next = nullptr;
        delete p;
        p = n;
    }
}

TStatusDef::TStatusDef(uint16_t min, uint16_t max, TStatusItem* items, TStatusDef* next)
    : Next(next), Min(min), Max(max), Items(items) {}

TStatusDef::~TStatusDef() {
    delete Items;
    TStatusDef* p = Next;
    while (p != nullptr) {
        TStatusDef* n = p->Next;
        p->Next = nullptr;
        delete p;
        p = n;
    }
}

// The item joins the last definition of the chain, so in a + sequence it belongs to the definition
// added most recently, in the order written.
TStatusDef& operator+(TStatusDef& s, TStatusItem& i) {
    TStatusDef* def = &s;
    while (def->Next != nullptr)
        def = def->Next;
    if (def->Items == nullptr) {
        def->Items = &i;
    } else {
        TStatusItem* p = def->Items;
        while (p->Next != nullptr)
            p = p->Next;
        p->Next = &i;
    }
    return s;
}

TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2) {
    TStatusDef* def = &s1;
    while (def->Next != nullptr)
        def = def->Next;
    def->Next = &s2;
    return s1;
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef& defs) : TView(bounds), Defs(&defs) {
    Options |= ofPreProcess;
    EventMask |= evBroadcast;
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    // Needed here for context 0: Update(0) returns early while HelpContext is still 0 and would
    // leave Items null.
    FindItems();
}

TStatusLine::~TStatusLine() {
    delete Defs;
}

const TPalette& TStatusLine::GetPalette() const {
    static const TPalette p("\x02\x03\x04\x05\x06\x07");
    return p;
}

// The first definition whose range holds HelpContext wins, both ends included: with 0 to 99 ahead
// of 50 to 200, context 60 takes the first. Without a match Items is null, so the line is blank
// and its keys do nothing.
void TStatusLine::FindItems() {
    TStatusDef* p = Defs;
    while (p != nullptr && (HelpContext < p->Min || HelpContext > p->Max))
        p = p->Next;
    Items = p != nullptr ? p->Items : nullptr;
}

void TStatusLine::Update(uint16_t helpCtx) {
    if (helpCtx == HelpContext) return;
    HelpContext = helpCtx;
    FindItems();
    DrawView();
}

void TStatusLine::Draw() {
    const uint16_t cNormal = GetColor(0x0301);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(cNormal & 0xFF), Size.X);
    int x = 0;
    for (TStatusItem* t = Items; t != nullptr; t = t->Next) {
        if (t->Text.empty()) continue;
        const int l = CStrLen(t->Text);
        if (x + l < Size.X) {
            const bool enabled = CommandEnabled(t->Command);
            const bool selected = t == Selected;
            const uint16_t color =
                GetColor(enabled ? (selected ? 0x0604 : 0x0301) : (selected ? 0x0505 : 0x0202));
            b.MoveChar(x, ' ', static_cast<uint8_t>(color & 0xFF), 1);
            b.MoveCStr(x + 1, t->Text, color);
            b.MoveChar(x + l + 1, ' ', static_cast<uint8_t>(color & 0xFF), 1);
        }
        // Advances even past an item that was not drawn, keeping positions in step with ItemAt.
        // The 2 is for the blanks around the text: length 10 at x 0 puts the next item at 12.
        x += l + 2;
    }
    WriteBuf(0, 0, Size.X, 1, b);
}

TStatusItem* TStatusLine::ItemAt(TPoint local) const {
    if (local.Y != 0) return nullptr;
    int x = 0;
    for (TStatusItem* t = Items; t != nullptr; t = t->Next) {
        if (t->Text.empty()) continue;
        const int next = x + CStrLen(t->Text) + 2;
        if (local.X >= x && local.X < next && next <= Size.X) return t;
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
        TStatusItem* t = nullptr;
        do {
            // Runs once for the press itself, then for each move, redrawing only when the item
            // changes. Letting go outside the items leaves t null, so no command is sent.
            TStatusItem* under = ItemAt(MakeLocal(event.Mouse.Where));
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
        for (TStatusItem* t = Items; t != nullptr; t = t->Next) {
            // Items without text match too. A disabled command does not consume the key: the
            // search goes on, and without another match the event stays a key press.
            if (event.KeyDown.KeyCode == t->KeyCode && CommandEnabled(t->Command)) {
                event.What = evCommand;
                event.Message.Command = t->Command;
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
