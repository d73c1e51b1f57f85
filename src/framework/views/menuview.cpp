/*
 * Runs menus modally and turns keys, clicks and hot keys into commands. HandleEvent starts a menu
 * through DoSelect, and Execute then loops over events, handing each to a mouse or key handler
 * that may end the menu, move Current or ask for the current item to be selected. SelectCurrent
 * opens a submenu as a nested modal box with its own Execute, so a chosen command travels back up
 * as the return value of each level. A box that meets an event meant for its parent puts it back
 * and returns 0, and the parent's loop reads it next.
 */
#include "framework/views/menuview.h"

#include <cctype>
#include <memory>
#include <optional>

#include "framework/base/keys.h"
#include "framework/views/group.h"
#include "framework/views/menubox.h"

namespace fw {

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TView(bounds), Menu(menu), ParentMenu(parent) {
    // Needed to receive cmCommandSetChanged, on which HandleEvent refreshes the dimming.
    EventMask |= evBroadcast;
}

const TPalette& TMenuView::GetPalette() const {
    static const TPalette p("\x02\x03\x04\x05\x06\x07");
    return p;
}

uint16_t TMenuView::GetHelpCtx() {
    if (Current != nullptr && Current->HelpCtx != hcNoContext) return Current->HelpCtx;
    return TView::GetHelpCtx();
}

uint16_t TMenuView::ItemColor(const TMenuItem* item, bool selected) const {
    // The command set is asked here as well, so the colour does not depend on UpdateMenu having
    // run. Command 0, as on submenu items, is not looked up.
    const bool disabled = item->Disabled || (item->Command != 0 && !CommandEnabled(item->Command));
    if (disabled) return GetColor(selected ? 0x0505 : 0x0202);
    return GetColor(selected ? 0x0604 : 0x0301);
}

TMenuItem* TMenuView::FindItem(uint8_t ch) {
    // Zero must be refused here: HotChar returns 0 for a name without a mark, so such an item
    // would match.
    if (Menu == nullptr || ch == 0) return nullptr;
    const auto up = static_cast<uint8_t>(std::toupper(ch));
    for (TMenuItem* p = Menu->Items; p != nullptr; p = p->Next)
        if (!p->IsSeparator() && HotChar(p->Name) == up) return p;
    return nullptr;
}

namespace {
// Searches depth first and returns the first match. A submenu item's own KeyCode is not compared;
// its box is opened by its hot character instead. Disabled items are found too, so callers check
// CommandEnabled before using the command.
TMenuItem* FindHotKey(TMenuItem* p, uint16_t keyCode) {
    for (; p != nullptr; p = p->Next) {
        if (p->IsSeparator()) continue;
        if (p->SubMenu != nullptr) {
            if (TMenuItem* r = FindHotKey(p->SubMenu->Items, keyCode)) return r;
        } else if (p->KeyCode != 0 && p->KeyCode == keyCode) {
            return p;
        }
    }
    return nullptr;
}
} // namespace

TMenuItem* TMenuView::HotKey(uint16_t keyCode) {
    if (Menu == nullptr || keyCode == 0) return nullptr;
    return FindHotKey(Menu->Items, keyCode);
}

TRect TMenuView::GetItemRect(TMenuItem*) {
    return TRect(0, 0, 0, 0);
}

TMenuView* TMenuView::NewSubView(const TRect& limits, TMenu* menu, TMenuView* parent) {
    return new TMenuBox(limits, menu, parent);
}

bool TMenuView::UpdateMenu(TMenu* menu) {
    if (menu == nullptr) return false;
    bool changed = false;
    for (TMenuItem* p = menu->Items; p != nullptr; p = p->Next) {
        if (p->IsSeparator()) continue;
        if (p->SubMenu != nullptr) {
            // The recursive call stands first because || would otherwise skip the remaining
            // submenus once one change was seen, leaving their flags stale.
            changed = UpdateMenu(p->SubMenu.get()) || changed;
        } else {
            const bool disabled = !CommandEnabled(p->Command);
            if (disabled != p->Disabled) {
                p->Disabled = disabled;
                changed = true;
            }
        }
    }
    return changed;
}

TMenuItem* TMenuView::FirstItem() const {
    TMenuItem* p = Menu != nullptr ? Menu->Items : nullptr;
    while (p != nullptr && p->IsSeparator())
        p = p->Next;
    return p;
}

TMenuItem* TMenuView::LastItem() const {
    TMenuItem* last = nullptr;
    for (TMenuItem* p = Menu != nullptr ? Menu->Items : nullptr; p != nullptr; p = p->Next)
        if (!p->IsSeparator()) last = p;
    return last;
}

void TMenuView::NextItem() {
    if (Current == nullptr) {
        Current = FirstItem();
        return;
    }
    TMenuItem* p = Current->Next;
    while (p != nullptr && p->IsSeparator())
        p = p->Next;
    // Wraps from the last item to the first; in a menu of separators alone Current becomes null.
    Current = p != nullptr ? p : FirstItem();
}

// Remembers the last selectable item before Current. When Current is the first one, or null, the
// search yields nothing or the last item, and both cases end on the last item.
void TMenuView::PrevItem() {
    TMenuItem* prev = nullptr;
    for (TMenuItem* p = Menu != nullptr ? Menu->Items : nullptr; p != nullptr && p != Current;
         p = p->Next)
        if (!p->IsSeparator()) prev = p;
    Current = prev != nullptr ? prev : LastItem();
}

TMenuView* TMenuView::TopMenu() {
    TMenuView* p = this;
    while (p->ParentMenu != nullptr)
        p = p->ParentMenu;
    return p;
}

bool TMenuView::MouseInParents(const TEvent& event) const {
    for (const TMenuView* p = ParentMenu; p != nullptr; p = p->ParentMenu)
        if (p->MouseInView(event.Mouse.Where)) return true;
    return false;
}

void TMenuView::TrackMouse(const TEvent& event) {
    const TPoint local = MakeLocal(event.Mouse.Where);
    TMenuItem* hit = nullptr;
    for (TMenuItem* p = Menu != nullptr ? Menu->Items : nullptr; p != nullptr; p = p->Next)
        if (!p->IsSeparator() && GetItemRect(p).Contains(local)) hit = p;
    // Off the items, or on a separator, hit is null and the highlight goes away. Redrawing is
    // limited to real changes because this runs for each drag event.
    if (hit != Current) {
        Current = hit;
        DrawView();
    }
}

uint16_t TMenuView::Execute() {
    if (Menu == nullptr) return 0;
    // Bar: whether the current item's box opens as the highlight moves.
    bool autoSelect = false;
    // Append makes the first item the default even if it is a separator, which must not be
    // highlighted.
    Current =
        Menu->Default != nullptr && !Menu->Default->IsSeparator() ? Menu->Default : FirstItem();
    DrawView();
    // Clears the highlight on each way out of the loop, so GetHelpCtx stops reporting an item's
    // context once the menu has closed.
    struct TRestore {
        TMenuView* View;
        ~TRestore() {
            View->Current = nullptr;
            View->DrawView();
        }
    } restore{this};

    for (;;) {
        bool select = false;
        TEvent e;
        GetEvent(e);
        std::optional<uint16_t> end;
        switch (e.What) {
        case evMouseDown:
        case evMouseMove:
            end = MousePressed(e, autoSelect, select);
            break;
        case evMouseUp:
            end = MouseReleased(e, select);
            break;
        case evKeyDown:
            end = Horizontal() ? BarKey(e, autoSelect, select) : BoxKey(e, select);
            break;
        default: // commands (the cmMenu that opened the bar, too) change nothing here
            break;
        }
        // An engaged 0 closes the menu without a choice, while nullopt keeps it running, so the
        // test is for presence and not for a non-zero value.
        if (end) return *end;

        if (!select || Current == nullptr) continue;
        if (std::optional<uint16_t> chosen = SelectCurrent(autoSelect)) return *chosen;
    }
}

std::optional<uint16_t> TMenuView::MousePressed(const TEvent& e, bool& autoSelect, bool& select) {
    // Moves without a button held are ignored, so the highlight follows a drag but not a hovering
    // mouse.
    if (e.What == evMouseMove && e.Mouse.Buttons == 0) return std::nullopt;
    if (MouseInView(e.Mouse.Where)) {
        TrackMouse(e);
        if (Horizontal()) {
            autoSelect = true;
            // Pressing or dragging onto a bar item drops its box at once; a plain command on the
            // bar waits for the release.
            select = Current != nullptr && Current->SubMenu != nullptr;
        }
    } else if (ParentMenu != nullptr) {
        // Not ours: the parent (or, outside all menus, the bar) decides.
        if (e.What == evMouseDown || MouseInParents(e)) {
            PutEvent(e);
            return 0;
        }
    } else if (e.What == evMouseDown) {
        return 0;
    }
    return std::nullopt;
}

std::optional<uint16_t> TMenuView::MouseReleased(const TEvent& e, bool& select) {
    if (MouseInView(e.Mouse.Where)) {
        TrackMouse(e);
        // A release on the bar beside its items ends the menu.
        if (Horizontal() && Current == nullptr) return 0;
        // A release on the bar item whose box is open keeps the box open.
        if (Current != nullptr && !(Horizontal() && Current->SubMenu != nullptr)) select = true;
    } else if (ParentMenu != nullptr) {
        if (MouseInParents(e)) {
            TMenuView* p = ParentMenu;
            TMenuItem* under = nullptr;
            const TPoint local = p->MakeLocal(e.Mouse.Where);
            for (TMenuItem* i = p->Menu->Items; i != nullptr; i = i->Next)
                if (!i->IsSeparator() && p->GetItemRect(i).Contains(local)) under = i;
            // A click on a bar item opens its box on the press, so the release arrives here, in
            // the box, with the mouse still over that item. Ignoring it keeps the box from closing
            // straight away.
            if (under == p->Current) return std::nullopt;
        }
        // The parent judges the release by its own bounds. Outside all the menus it is passed from
        // box to box until the top view returns 0.
        PutEvent(e);
        return 0;
    } else {
        return 0;
    }
    return std::nullopt;
}

std::optional<uint16_t> TMenuView::BarKey(const TEvent& e, bool& autoSelect, bool& select) {
    const uint16_t key = e.KeyDown.KeyCode;
    const uint8_t alt = GetAltChar(key);
    if (key == kbLeft || key == kbRight) {
        key == kbLeft ? PrevItem() : NextItem();
        DrawView();
        // Left and Right drop the neighbour's box only if boxes were already opening. Otherwise
        // just the highlight moves along the bar.
        select = autoSelect;
    } else if (key == kbDown || key == kbEnter) {
        autoSelect = true;
        select = true;
    } else if (key == kbEsc) {
        return 0;
    } else if (TMenuItem* p = FindItem(alt != 0 ? alt : e.KeyDown.CharCode())) {
        Current = p;
        DrawView();
        autoSelect = true;
        select = true;
    } else if (TMenuItem* h = HotKey(key)) {
        // Hot characters of the bar were tried first. A disabled command is swallowed here and the
        // menu stays open.
        if (CommandEnabled(h->Command)) return h->Command;
    }
    return std::nullopt;
}

std::optional<uint16_t> TMenuView::BoxKey(const TEvent& e, bool& select) {
    const uint16_t key = e.KeyDown.KeyCode;
    const uint8_t alt = GetAltChar(key);
    const bool parentIsBar = ParentMenu != nullptr && ParentMenu->Horizontal();
    if (key == kbUp || key == kbDown) {
        key == kbUp ? PrevItem() : NextItem();
        DrawView();
    } else if (key == kbHome || key == kbEnd) {
        Current = key == kbHome ? FirstItem() : LastItem();
        DrawView();
    } else if (key == kbEnter) {
        select = true;
    } else if (key == kbRight && Current != nullptr && Current->SubMenu != nullptr) {
        select = true;
    } else if ((key == kbLeft || key == kbRight || key == kbEsc) && parentIsBar) {
        // A box dropped from the bar passes these on to the bar: Left and Right
        // move along it, and Esc closes the whole menu. A nested box closes alone
        // and its parent box stays.
        PutEvent(e);
        // For Right, the bar gets 0 from this box, reads the key again, moves to the next item
        // and, with autoSelect still true, opens that box.
        return 0;
    } else if (key == kbLeft && ParentMenu != nullptr) {
        ParentMenu->ChildEscaped = true;
        return 0;
    } else if (key == kbEsc) {
        if (ParentMenu != nullptr) ParentMenu->ChildEscaped = true;
        return 0;
    } else if (alt != 0 && ParentMenu != nullptr) {
        // Alt-letters belong to the bar.
        PutEvent(e);
        return 0;
    } else if (TMenuItem* p = FindItem(e.KeyDown.CharCode())) {
        Current = p;
        DrawView();
        select = true;
    } else if (TMenuItem* h = TopMenu()->HotKey(key)) {
        // Searches from the top menu, so a key code works whichever box is open, even for an item
        // in another branch.
        if (CommandEnabled(h->Command)) return h->Command;
    }
    return std::nullopt;
}

std::optional<uint16_t> TMenuView::SelectCurrent(bool& autoSelect) {
    if (Current->SubMenu != nullptr) {
        // For a box item on row 3 the new box starts one row higher, at row 2, so that its first
        // item, below the frame line, lines up with row 3. GetRect shifts the box if it would
        // cross limit.
        TRect r = GetItemRect(Current);
        // Below a bar item; beside a box item, so the box's own items stay in sight.
        TPoint at = Origin + (Horizontal() ? TPoint{r.A.X, r.B.Y} : TPoint{Size.X, r.A.Y - 1});
        TPoint limit = Owner != nullptr ? Owner->Size : TPoint{80, 25};
        // The box is owned here and destroyed on return; it borrows the submenu, which stays with
        // the item.
        std::unique_ptr<TMenuView> box(NewSubView(TRect(at, limit), Current->SubMenu.get(), this));
        ChildEscaped = false;
        const uint16_t result = Owner != nullptr ? Owner->ExecView(box.get()) : 0;
        if (result != 0) return result;
        if (ChildEscaped) autoSelect = false;
    } else if (Current->Command != 0 && CommandEnabled(Current->Command)) {
        // A disabled command, or none, falls through to nullopt, so selecting a dimmed item leaves
        // the menu open.
        return Current->Command;
    }
    return std::nullopt;
}

// The event that opened the menu is put back first, so that Execute reads it as its own first
// event and the click or Alt-letter picks the item. The result is posted as a new command event
// instead of being handled here.
void TMenuView::DoSelect(TEvent& event) {
    PutEvent(event);
    const uint16_t command = Owner != nullptr ? Owner->ExecView(this) : 0;
    if (command != 0 && CommandEnabled(command)) {
        TEvent e;
        e.What = evCommand;
        e.Message.Command = command;
        PutEvent(e);
    }
    ClearEvent(event);
}

void TMenuView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (Menu == nullptr) return;
    switch (event.What) {
    case evMouseDown:
        DoSelect(event);
        break;
    case evKeyDown:
        if (FindItem(GetAltChar(event.KeyDown.KeyCode)) != nullptr) {
            DoSelect(event);
        } else if (TMenuItem* p = HotKey(event.KeyDown.KeyCode)) {
            // With the command disabled the event is left uncleared, so other views may still use
            // the key.
            if (CommandEnabled(p->Command)) {
                event.What = evCommand;
                event.Message.Command = p->Command;
                event.Message.InfoPtr = nullptr;
                PutEvent(event);
                ClearEvent(event);
            }
        }
        break;
    case evCommand:
        if (event.Message.Command == cmMenu) DoSelect(event);
        break;
    case evBroadcast:
        // UpdateMenu both refreshes the flags and tells whether a redraw is needed.
        if (event.Message.Command == cmCommandSetChanged && UpdateMenu(Menu)) DrawView();
        break;
    default:
        break;
    }
}

} // namespace fw
