// TMenuBar: the top line of submenus; F10 (cmMenu) and Alt-letters open it, the key codes of
// its items act as hot keys from anywhere in the program's own event loop.
#pragma once

#include "framework/menuview.h"

class TMenuBar : public TMenuView {
  public:
    TMenuBar(const TRect& bounds, TMenu* menu); // takes ownership of menu
    TMenuBar(const TRect& bounds, TSubMenu& menu);
    ~TMenuBar() override;

    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;

  protected:
    bool Horizontal() const override { return true; }
};
