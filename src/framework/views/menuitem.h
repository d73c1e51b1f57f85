// Menu trees, built from tables: each row of a TMenuEntry table is a command item, a submenu
// or a separator line, e.g.
//   NewMenu({{"~F~ile", kbAltF, {{"~O~pen", "F3", kbF3, cmOpen}, {},
//                                {"E~x~it", "Alt-X", kbAltX, cmQuit}}},
//            {"~O~ptions", kbAltO, {{"~V~ideo", kbNoKey, {...}}}}})
// A menu owns its items; an item owns its submenu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/views/commands.h"

namespace fw {

class TMenu;

// One row of a menu table: a command item, a submenu with its own rows, or (made empty) a
// separator line.
struct TMenuEntry {
    TMenuEntry() = default;
    TMenuEntry(std::string text, std::string keyText, uint16_t keyCode, uint16_t command)
        : Text(std::move(text)), KeyText(std::move(keyText)), KeyCode(keyCode), Command(command) {}
    TMenuEntry(std::string text, uint16_t keyCode, std::vector<TMenuEntry> subMenu)
        : Text(std::move(text)), KeyCode(keyCode), SubMenu(std::move(subMenu)) {}

    std::string Text;    // with ~hot~ marks; empty for a separator line
    std::string KeyText; // shown at the right of the item ("Alt-X"); empty: none
    uint16_t KeyCode = 0;
    uint16_t Command = 0;
    std::vector<TMenuEntry> SubMenu;
};

class TMenuItem {
  public:
    // A command item; param is the key text shown at the right (empty: none).
    TMenuItem(std::string name, uint16_t command, uint16_t keyCode, uint16_t helpCtx = hcNoContext,
              std::string param = {});
    // A submenu item.
    TMenuItem(std::string name, std::unique_ptr<TMenu> subMenu, uint16_t keyCode = 0,
              uint16_t helpCtx = hcNoContext);
    virtual ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    bool IsSeparator() const { return Name.empty(); }

    // The next item of the same menu, for walking it; the menu owns them both.
    TMenuItem* Next = nullptr;
    std::string Name; // with ~hot~ marks; empty for a separator
    uint16_t Command = 0;
    bool Disabled = false;
    uint16_t KeyCode = 0;
    uint16_t HelpCtx = hcNoContext;
    std::string Param; // key text
    std::unique_ptr<TMenu> SubMenu;
};

class TMenu {
  public:
    TMenu() = default;
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    // Adds an item at the end; the first item added is the default one.
    TMenuItem& Append(std::unique_ptr<TMenuItem> item);

    TMenuItem* Items = nullptr; // the first item; the others follow through Next
    TMenuItem* Default = nullptr;

  private:
    std::vector<std::unique_ptr<TMenuItem>> Owned;
};

// The menu a table describes, submenus included.
std::unique_ptr<TMenu> NewMenu(const std::vector<TMenuEntry>& rows);

// The hot character of a ~x~ text, upper case (0 when none).
uint8_t HotChar(const std::string& name);

} // namespace fw
