// TMenuView: the behaviour the menu bar and its pull-down boxes share: item tracking by
// keyboard and mouse, hot characters, hot keys, dimmed (disabled) items, nested boxes.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/views/menuitem.h"
#include "framework/views/view.h"

namespace fw {

class TMenuView : public TView {
  public:
    TMenuView(const TRect& bounds, TMenu* menu = nullptr, TMenuView* parent = nullptr);

    // Runs the menu modally; returns the chosen command, 0 when closed without a choice.
    uint16_t Execute() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    uint16_t GetHelpCtx() override;

    // The item with the hot character ch (any case), null when none.
    TMenuItem* FindItem(uint8_t ch);
    // The item anywhere in the tree with this key code, null when none.
    TMenuItem* HotKey(uint16_t keyCode);
    virtual TRect GetItemRect(TMenuItem* item);
    // A box for a submenu: limits.A is where it wants to go, limits.B the corner it must fit in.
    virtual TMenuView* NewSubView(const TRect& limits, TMenu* menu, TMenuView* parent);
    // Refreshes the dimming from the command set; true when any item changed.
    bool UpdateMenu(TMenu* menu);

    TMenu* Menu;
    TMenuView* ParentMenu;
    TMenuItem* Current = nullptr;

  protected:
    virtual bool Horizontal() const { return false; }
    // The attributes of an item in its state.
    uint16_t ItemColor(const TMenuItem* item, bool selected) const;
    // Set by a sub box that closed on Esc (the parent keeps running).
    bool ChildEscaped = false;

  private:
    // Execute's handlers, one kind of event each: a value ends the menu with that command (0
    // for none); select asks for the current item to be opened or chosen.
    std::optional<uint16_t> MousePressed(const TEvent& e, bool& autoSelect, bool& select);
    std::optional<uint16_t> MouseReleased(const TEvent& e, bool& select);
    std::optional<uint16_t> BarKey(const TEvent& e, bool& autoSelect, bool& select);
    std::optional<uint16_t> BoxKey(const TEvent& e, bool& select);
    // Opens the current item's box, or chooses its command.
    std::optional<uint16_t> SelectCurrent(bool& autoSelect);
    void DoSelect(TEvent& event);
    void TrackMouse(const TEvent& event);
    bool MouseInParents(const TEvent& event) const;
    void NextItem();
    void PrevItem();
    TMenuItem* FirstItem() const;
    TMenuItem* LastItem() const;
    TMenuView* TopMenu();
};

} // namespace fw
