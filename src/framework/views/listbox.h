// TListBox: a list viewer over a collection of strings. The list box does not own the
// collection: NewList points it at another one (or none) and the caller frees the old.
#pragma once

#include <string>

#include "framework/views/collection.h"
#include "framework/views/listviewer.h"

namespace fw {

class TListBox : public TListViewer {
  public:
    TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);

    std::string GetText(int item, int maxLen) override;
    // Shows list (null: empty), focused on its first item.
    virtual void NewList(TCollection<std::string>* list);
    TCollection<std::string>* List() const { return Items; }

  private:
    TCollection<std::string>* Items = nullptr;
};

} // namespace fw
