/*
 * Feeds the list viewer from a collection it only points to, which must stay alive while it is
 * shown.
 */
#include "framework/views/listbox.h"

namespace fw {

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar) {
    SetRange(0);
}

std::string TListBox::GetText(int item, int maxLen) {
    if (Items == nullptr || item < 0 || item >= Items->GetCount()) return {};
    const std::string& s = *Items->At(item);
    return maxLen >= 0 && s.size() > static_cast<size_t>(maxLen)
               ? s.substr(0, static_cast<size_t>(maxLen))
               : s;
}

void TListBox::NewList(TCollection<std::string>* list) {
    // Set before SetRange, whose redraw may already fetch texts. Range is a snapshot of the count,
    // so call this again after adding or removing items.
    Items = list;
    Focused = 0;
    TopItem = 0;
    SetRange(list != nullptr ? list->GetCount() : 0);
    if (Range > 0) FocusItem(0);
    DrawView();
}

} // namespace fw
