// Menu trees: TMenu holds a chain of TMenuItem; an item is a command, a submenu or a
// separator line. Built with operator+ chains of heap items, e.g.
//   *new TSubMenu("~F~ile", kbAltF) + *new TMenuItem("~O~pen", cmOpen, kbF3, hcNoContext, "F3")
//       + NewLine() + *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X")
//   + *new TSubMenu("~O~ptions", kbAltO)
//       + *new TMenuItem("~V~ideo", new TMenu(*new TMenuItem(...) + ...))
// A menu owns its items; an item owns its submenu.
#pragma once

#include <cstdint>
#include <string>

#include "framework/commands.h"

class TMenu;

class TMenuItem {
  public:
    // A command item; param is the key text shown at the right (null: none).
    TMenuItem(const char* name, uint16_t command, uint16_t keyCode, uint16_t helpCtx = hcNoContext,
              const char* param = nullptr, TMenuItem* next = nullptr);
    // A submenu item (nested inside another submenu).
    TMenuItem(const char* name, TMenu* subMenu, uint16_t keyCode = 0,
              uint16_t helpCtx = hcNoContext, TMenuItem* next = nullptr);
    virtual ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    void Append(TMenuItem* next); // at the end of this item's chain
    bool IsSeparator() const { return Name.empty(); }

    TMenuItem* Next = nullptr;
    std::string Name; // with ~hot~ marks; empty for a separator
    uint16_t Command = 0;
    bool Disabled = false;
    uint16_t KeyCode = 0;
    uint16_t HelpCtx = hcNoContext;
    std::string Param; // key text
    TMenu* SubMenu = nullptr;
};

// A top-level (or nested) submenu entry; items added with operator+ go into its menu.
class TSubMenu : public TMenuItem {
  public:
    TSubMenu(const char* name, uint16_t keyCode, uint16_t helpCtx = hcNoContext);
};

class TMenu {
  public:
    TMenu() = default;
    explicit TMenu(TMenuItem& items) : Items(&items), Default(&items) {}
    ~TMenu(); // deletes the item chain
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    TMenuItem* Items = nullptr;
    TMenuItem* Default = nullptr;
};

// A separator line.
TMenuItem& NewLine();

// Adds an item to the menu of the last submenu in the chain s.
TSubMenu& operator+(TSubMenu& s, TMenuItem& i);
// Chains a further submenu after s.
TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2);
// Chains items.
TMenuItem& operator+(TMenuItem& i1, TMenuItem& i2);

// The hot character of a ~x~ text, upper case (0 when none).
uint8_t HotChar(const std::string& name);
