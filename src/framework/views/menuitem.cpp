/*
 * Builds the linked item lists that menu views walk. NewMenu turns table rows into items,
 * recursing for rows with a submenu, and Append gives each item to its menu while chaining it
 * through raw Next pointers.
 */
#include "framework/views/menuitem.h"

#include <cctype>
#include <utility>

namespace fw {

TMenuItem::TMenuItem(std::string name, uint16_t command, uint16_t keyCode, uint16_t helpCtx,
                     std::string param)
    : Name(std::move(name)), Command(command), KeyCode(keyCode), HelpCtx(helpCtx),
      Param(std::move(param)) {}

TMenuItem::TMenuItem(std::string name, std::unique_ptr<TMenu> subMenu, uint16_t keyCode,
                     uint16_t helpCtx)
    : Name(std::move(name)), KeyCode(keyCode), HelpCtx(helpCtx), SubMenu(std::move(subMenu)) {}

TMenuItem::~TMenuItem() = default;

TMenuItem& TMenu::Append(std::unique_ptr<TMenuItem> item) {
    TMenuItem& added = *item;
    if (Owned.empty()) {
        Items = Default = &added;
    } else {
        // Must precede the push_back, while back() is still the previous item. Growth of the
        // vector moves the owning pointers, not the items, so Next and Items stay valid.
        Owned.back()->Next = &added;
    }
    Owned.push_back(std::move(item));
    return added;
}

std::unique_ptr<TMenu> NewMenu(const std::vector<TMenuEntry>& rows) {
    auto menu = std::make_unique<TMenu>();
    for (const TMenuEntry& row : rows) {
        if (!row.SubMenu.empty()) {
            menu->Append(std::make_unique<TMenuItem>(row.Text, NewMenu(row.SubMenu), row.KeyCode));
        } else {
            menu->Append(std::make_unique<TMenuItem>(row.Text, row.Command, row.KeyCode,
                                                     hcNoContext, row.KeyText));
        }
    }
    return menu;
}

uint8_t HotChar(const std::string& name) {
    const size_t p = name.find('~');
    // No mark, or a mark as the last character, gives 0, which FindItem never matches.
    if (p == std::string::npos || p + 1 >= name.size()) return 0;
    return static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(name[p + 1])));
}

} // namespace fw
