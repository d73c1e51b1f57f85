// The Mouse options dialog: the double-click interval on a scroll bar (1 to 20 ticks) with a
// line to try it on, and the reverse-buttons check box.
#pragma once

#include <cstdint>
#include <string>

#include "framework/views/dialog.h"
#include "framework/views/statictext.h"

namespace fw {
class TEventQueue;
class TProgram;
class TScrollBar;
} // namespace fw

namespace reader {

// A one-line text that a double click lights and unlights; single presses do nothing.
class TDoubleClickText : public fw::TStaticText {
  public:
    TDoubleClickText(const fw::TRect& bounds, std::string text);

    void Draw() override;
    void HandleEvent(fw::TEvent& event) override;
    const fw::TPalette& GetPalette() const override;

    bool Lit = false;
};

class TMouseOptionsDialog : public fw::TDialog {
  public:
    // Shows and sets the interval of this queue (the program's).
    explicit TMouseOptionsDialog(fw::TEventQueue& events);

    // The interval follows the scroll bar at once; Cancel puts back the interval the dialog
    // opened with.
    void HandleEvent(fw::TEvent& event) override;

    fw::TEventQueue& Events;
    fw::TScrollBar* IntervalBar;
    uint16_t OldDelay;
};

// Runs the dialog; after OK the check box's state becomes the reverse-buttons flag.
void RunMouseOptions(fw::TProgram& app);

} // namespace reader
