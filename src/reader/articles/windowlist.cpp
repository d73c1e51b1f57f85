#include "reader/articles/windowlist.h"

#include <memory>

#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/label.h"
#include "framework/views/program.h"
#include "framework/views/scrollbar.h"
#include "reader/articles/articlewindow.h"
#include "reader/articles/windowslots.h"

namespace reader {
using namespace fw;

int CountUsedSlots() {
    int count = 0;
    for (const TWindowSlot& slot : WindowSlots)
        if (slot.InUse) ++count;
    return count;
}

int UsedSlotNumber(int index) {
    int seen = 0;
    for (int n = 1; n <= MaxWindowSlots; ++n) {
        if (!WindowSlot(n).InUse) continue;
        if (seen == index) return n;
        ++seen;
    }
    return 0;
}

TWindowListViewer::TWindowListViewer(const TRect& bounds, TScrollBar* vScrollBar)
    : TListViewer(bounds, 1, nullptr, vScrollBar) {
    SetRange(CountUsedSlots());
}

std::string TWindowListViewer::GetText(int item, int) {
    const int slot = item >= 0 ? UsedSlotNumber(item) : 0;
    return slot != 0 ? WindowSlot(slot).SlotTitle : std::string();
}

void ShowWindowList() {
    if (TProgram::DeskTop == nullptr) return;
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 55, 12), "Window List");
    auto* bar = new TScrollBar(TRect(41, 3, 42, 10));
    dialog->Insert(bar);
    auto* list = new TWindowListViewer(TRect(3, 3, 41, 10), bar);
    dialog->Insert(list);
    dialog->Insert(new TLabel(TRect(3, 2, 20, 3), "~W~indows", list));
    dialog->Insert(new TButton(TRect(43, 3, 53, 5), "~O~k", cmOK, bfDefault));
    dialog->Insert(new TButton(TRect(43, 5, 53, 7), "~C~ancel", cmCancel, bfNormal));
    list->Select();
    const uint16_t result = TProgram::DeskTop->ExecView(dialog.get());
    const int chosen = list->Focused;
    dialog.reset();
    if (result == cmOK) {
        const int slot = UsedSlotNumber(chosen);
        if (slot != 0) SelectWindowBySlot(slot);
    }
}

void SelectWindowBySlot(int slot) {
    if (TProgram::DeskTop == nullptr) return;
    TView* found = TProgram::DeskTop->FirstThat([slot](TView* v) {
        auto* window = dynamic_cast<TArticleWindow*>(v);
        return window != nullptr && window->SlotNumber == slot;
    });
    if (found != nullptr) found->Select();
}

} // namespace reader
