// The Window List dialog: the titles of the open article windows in slot order; OK brings
// the chosen one to the front.
#pragma once

#include <string>

#include "framework/views/listviewer.h"
#include "reader/articles/windowslots.h"

namespace fw {
class TProgram;
} // namespace fw

namespace reader {

// The list of in-use window slots, counted when it is built.
class TWindowListViewer : public fw::TListViewer {
  public:
    TWindowListViewer(const fw::TRect& bounds, fw::TScrollBar* vScrollBar,
                      const TWindowSlots& slots);
    // The title of the (item + 1)-th slot in use; empty when there is none.
    std::string GetText(int item, int maxLen) override;

  private:
    const TWindowSlots& Slots;
};

void ShowWindowList(fw::TProgram& app, const TWindowSlots& slots);
// Selects (brings to the front and focuses) the article window holding slot; nothing when
// there is none.
void SelectWindowBySlot(fw::TProgram& app, int slot);

} // namespace reader
