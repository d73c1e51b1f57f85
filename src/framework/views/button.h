// TButton: a push button with a shadow. Pressing it (click released on it, Space while it
// has the focus, its hot key, or Enter through the dialog's default-button broadcast) sends
// its command as an evCommand event (InfoPtr = the button), or as a broadcast with
// bfBroadcast. A dialog ends on cmOK, cmCancel, cmYes and cmNo; other commands travel on to
// whoever handles them. The default button (bfDefault) shows it; while another button has
// the focus, that one takes the default look and Enter presses it instead.
#pragma once

#include <string>

#include "framework/views/view.h"

namespace fw {

enum : uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,
    bfLeftJust = 0x02,
    bfBroadcast = 0x04,
    bfGrabFocus = 0x08, // a click also focuses the button
};

class TButton : public TView {
  public:
    TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags);

    void Draw() override;
    virtual void DrawState(bool down);
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;
    const TPalette& GetPalette() const override;
    virtual void Press();
    void MakeDefault(bool enable);

    std::string Title;
    uint16_t Command;
    uint8_t Flags;
    bool AmDefault;
    // Held down by the mouse: drawn pressed until the button is let go.
    bool Down = false;
};

} // namespace fw
