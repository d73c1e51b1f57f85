// TStatusLine: the bottom line of key items. Its definitions are chosen by the help context
// of the running view; the program offers every key press to it first, so its keys act
// everywhere, also while a dialog runs. Only items with a text are drawn.
#pragma once

#include <string>

#include "framework/view.h"

class TStatusItem {
  public:
    // text null or empty: a key without a drawn item.
    TStatusItem(const char* text, uint16_t keyCode, uint16_t command, TStatusItem* next = nullptr);
    ~TStatusItem(); // deletes the rest of the chain
    TStatusItem(const TStatusItem&) = delete;
    TStatusItem& operator=(const TStatusItem&) = delete;

    TStatusItem* Next;
    std::string Text;
    uint16_t KeyCode;
    uint16_t Command;
};

class TStatusDef {
  public:
    TStatusDef(uint16_t min, uint16_t max, TStatusItem* items = nullptr,
               TStatusDef* next = nullptr);
    ~TStatusDef(); // deletes its items and the rest of the chain
    TStatusDef(const TStatusDef&) = delete;
    TStatusDef& operator=(const TStatusDef&) = delete;

    TStatusDef* Next;
    uint16_t Min, Max; // help contexts it serves
    TStatusItem* Items;
};

// Builders: *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) + ...
TStatusDef& operator+(TStatusDef& s, TStatusItem& i);
TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2);

class TStatusLine : public TView {
  public:
    TStatusLine(const TRect& bounds, TStatusDef& defs); // takes ownership of defs
    ~TStatusLine() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    // Follows the help context of the running view.
    virtual void Update(uint16_t helpCtx);
    // The drawn item under a local point, null when none.
    TStatusItem* ItemAt(TPoint local) const;

    TStatusItem* Items = nullptr; // the chosen definition's items
    TStatusDef* Defs;
    uint16_t HelpContext = 0;

  private:
    void FindItems();
    TStatusItem* Selected = nullptr; // highlighted while the mouse is pressed on it
};
