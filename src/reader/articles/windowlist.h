// The Window List dialog: the titles of the open article windows in slot order; OK brings
// the chosen one to the front.
#pragma once

#include <string>

#include "framework/views/listviewer.h"

namespace reader {
using namespace fw;

// The list of in-use window slots, counted when it is built.
class TWindowListViewer : public TListViewer {
  public:
    TWindowListViewer(const TRect& bounds, TScrollBar* vScrollBar);
    // The title of the (item + 1)-th slot in use; empty when there is none.
    std::string GetText(int item, int maxLen) override;
};

// The number of slots in use.
int CountUsedSlots();
// The number of the (index + 1)-th slot in use, 0 when there is none.
int UsedSlotNumber(int index);

void ShowWindowList();
// Selects (brings to the front and focuses) the article window holding slot; nothing when
// there is none.
void SelectWindowBySlot(int slot);

} // namespace reader
