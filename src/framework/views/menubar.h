// TMenuBar: the top line of submenus; F10 (cmMenu) and Alt-letters open it, the key codes of
// its items act as hot keys from anywhere in the program's own event loop.
#pragma once

#include <memory>
#include <vector>

#include "framework/views/menuview.h"

namespace fw {

class TMenuBar : public TMenuView {
  public:
    TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu);
    // The bar a table describes: one row per submenu.
    TMenuBar(const TRect& bounds, const std::vector<TMenuEntry>& rows);

    void Draw() override;
    TRect GetItemRect(TMenuItem* item) override;

  protected:
    bool Horizontal() const override { return true; }

  private:
    std::unique_ptr<TMenu> OwnedMenu;
};

} // namespace fw
