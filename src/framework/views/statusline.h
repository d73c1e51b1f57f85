// TStatusLine: the bottom line of key items. Its definitions are chosen by the help context
// of the running view; the program offers every key press to it first, so its keys act
// everywhere, also while a dialog runs. Only items with a text are drawn. The program may
// show a text of its own at the line's right end (where the reader is in a text, say).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
    // The text at the right end, or brief where the whole does not fit after the items
    // (nothing where neither does); empty for none. The line is drawn again only when this
    // changes what it shows, and the items never move for it.
    void SetIndicator(std::string_view text, std::string_view brief = {});
    // The text the right end shows now (empty for none).
    std::string_view ShownIndicator() const;

    const std::vector<TStatusItem>* Items = nullptr; // the chosen definition's items
    std::vector<TStatusDef> Defs;
    uint16_t HelpContext = 0;

  private:
    void FindItems();
    const std::vector<TStatusItem>& Shown() const; // Items, or none
    const TStatusItem* Selected = nullptr;         // highlighted while the mouse is pressed on it
    int ItemsEnd() const;                          // the column after the last drawn item
    std::string Indicator, IndicatorBrief;
};

} // namespace fw
