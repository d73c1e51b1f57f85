/*
 * Shows the open windows in a modal list and selects the one picked. A row is a position among the
 * used slots, not a slot number, so UsedSlotNumber translates it both for the titles and for the
 * final choice. SelectWindowBySlot then looks for the window with that number on the desktop.
 */
#include "reader/articles/windowlist.h"

#include <memory>

#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/label.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"
#include "reader/articles/articlewindow.h"

namespace reader {
using namespace fw;

TWindowListViewer::TWindowListViewer(const TRect& bounds, TScrollBar* vScrollBar,
                                     const TWindowSlots& slots)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Slots(slots) {
    SetRange(Slots.CountUsedSlots());
}

std::string TWindowListViewer::GetText(int item, int) {
    // With slots 1, 3 and 4 in use, item 1 gives slot 3. The 0 for "none" must not reach
    // WindowSlot, which would throw.
    const int slot = item >= 0 ? Slots.UsedSlotNumber(item) : 0;
    return slot != 0 ? Slots.WindowSlot(slot).SlotTitle : std::string();
}

void ShowWindowList(TProgram& app, const TWindowSlots& slots) {
    if (app.DeskTop == nullptr) return;
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 55, 12), "Window List");
    auto* bar = new TScrollBar(TRect(41, 3, 42, 10));
    dialog->Insert(bar);
    auto* list = new TWindowListViewer(TRect(3, 3, 41, 10), bar, slots);
    dialog->Insert(list);
    dialog->Insert(new TLabel(TRect(3, 2, 20, 3), "~W~indows", list));
    dialog->Insert(new TButton(TRect(43, 3, 53, 5), "~O~k", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(43, 5, 53, 7), "~C~ancel", cmCancel, bfNormal));
    list->Select();
    const uint16_t result = app.DeskTop->ExecView(dialog.get());
    // Read before the reset below, since the list is destroyed with the dialog.
    const int chosen = list->Focused;
    dialog.reset();
    if (result == cmOK) {
        const int slot = slots.UsedSlotNumber(chosen);
        // OK on an empty list ends with slot 0 and selects nothing.
        if (slot != 0) SelectWindowBySlot(app, slot);
    }
}

void SelectWindowBySlot(TProgram& app, int slot) {
    if (app.DeskTop == nullptr) return;
    TView* found = app.DeskTop->FirstThat([slot](TView* v) {
        // The desktop can hold other kinds of view; the cast gives null for them and they are
        // passed over.
        auto* window = dynamic_cast<TArticleWindow*>(v);
        return window != nullptr && window->SlotNumber == slot;
    });
    if (found != nullptr) found->Select();
}

} // namespace reader
