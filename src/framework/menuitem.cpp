/*
 * Builds and frees menu trees and finds the hot letter of a name. The operators append at the end
 * of a Next chain and return their left operand, so a whole expression yields the head. Ownership
 * splits in two: TMenu deletes the items of its chain, while an item deletes just its SubMenu.
 */
#include "framework/menuitem.h"

#include <cctype>

TMenuItem::TMenuItem(const char* name, uint16_t command, uint16_t keyCode, uint16_t helpCtx,
                     const char* param, TMenuItem* next)
    : Next(next), Name(name != nullptr ? name : ""), Command(command), KeyCode(keyCode),
      HelpCtx(helpCtx), Param(param != nullptr ? param : "") {}

TMenuItem::TMenuItem(const char* name, TMenu* subMenu, uint16_t keyCode, uint16_t helpCtx,
                     TMenuItem* next)
    : Next(next), Name(name != nullptr ? name : ""), KeyCode(keyCode), HelpCtx(helpCtx),
      SubMenu(subMenu) {}

TMenuItem::~TMenuItem() {
    // Next is left alone, because TMenu's loop frees the siblings and would otherwise delete them
    // twice.
    delete SubMenu;
}

void TMenuItem::Append(TMenuItem* next) {
    TMenuItem* p = this;
    while (p->Next != nullptr)
        p = p->Next;
    p->Next = next;
}

TSubMenu::TSubMenu(const char* name, uint16_t keyCode, uint16_t helpCtx)
    : TMenuItem(name, static_cast<TMenu*>(nullptr), keyCode, helpCtx) {}

TMenu::~TMenu() {
    while (Items != nullptr) {
        TMenuItem* p = Items;
        Items = Items->Next;
        delete p;
    }
}

TMenuItem& NewLine() {
    return *new TMenuItem(nullptr, uint16_t{0}, uint16_t{0}, uint16_t{hcNoContext}, nullptr);
}

TSubMenu& operator+(TSubMenu& s, TMenuItem& i) {
    TMenuItem* last = &s;
    while (last->Next != nullptr)
        last = last->Next;
    // The first item creates the menu and becomes its Default as well; later ones are just
    // appended.
    if (last->SubMenu == nullptr)
        last->SubMenu = new TMenu(i);
    else
        last->SubMenu->Items->Append(&i);
    return s;
}

TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2) {
    s1.Append(&s2);
    return s1;
}

TMenuItem& operator+(TMenuItem& i1, TMenuItem& i2) {
    i1.Append(&i2);
    return i1;
}

uint8_t HotChar(const std::string& name) {
    const size_t p = name.find('~');
    // For "E~x~it" p is 1 and the result is 'X'; a '~' ending the name gives 0.
    if (p == std::string::npos || p + 1 >= name.size()) return 0;
    return static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(name[p + 1])));
}
