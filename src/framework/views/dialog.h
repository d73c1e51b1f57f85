// TDialog: a gray, movable, closable window for controls. Built at (0, 0, w, h) and centred
// in its owner on insertion (ofCentered; clear it to place the dialog yourself). Enter
// broadcasts cmDefault (the default button presses itself), Esc and the close icon send
// cmCancel, and when modal the dialog ends on cmOK, cmCancel, cmYes and cmNo with that
// command. Tab order is insertion order; after inserting the controls, SelectNext(true)
// focuses the first selectable one (a dialog that does not call it starts on the
// last-inserted selectable view).
#pragma once

#include "framework/views/window.h"

namespace fw {

class TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, std::string title);

    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;
};

// The check a program makes before running or inserting a view: the view when
// Valid(cmValid) accepts it, otherwise the view is destroyed and null returned.
TView* ValidView(TView* view);

} // namespace fw
