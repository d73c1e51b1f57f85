// TStatusLine: the bottom line of key items. Its definitions are chosen by the help context
// of the running view; the program offers every key press to it first, so its keys act
// everywhere, also while a dialog runs. Only items with a text are drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/views/view.h"

namespace fw {

// One row of a status-line table: the text with its ~key text~ marked, the key code and the
// command. An empty text is a key without a drawn item.
struct TStatusItem {
    std::string Text;
    uint16_t KeyCode = 0;
    uint16_t Command = 0;
};

// The items shown while the running view's help context is within Min..Max.
struct TStatusDef {
    uint16_t Min = 0, Max = 0xFFFF;
    std::vector<TStatusItem> Items;
};

class TStatusLine : public TView {
  public:
    // The first definition serving the help context is shown.
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    // Follows the help context of the running view.
    virtual void Update(uint16_t helpCtx);
    // The drawn item under a local point, null when none.
    const TStatusItem* ItemAt(TPoint local) const;

    const std::vector<TStatusItem>* Items = nullptr; // the chosen definition's items
    std::vector<TStatusDef> Defs;
    uint16_t HelpContext = 0;

  private:
    void FindItems();
    const std::vector<TStatusItem>& Shown() const; // Items, or none
    const TStatusItem* Selected = nullptr;         // highlighted while the mouse is pressed on it
};

} // namespace fw
