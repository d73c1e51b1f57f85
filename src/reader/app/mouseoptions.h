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
using namespace fw;

// A one-line text that a double click lights and unlights; single presses do nothing.
class TDoubleClickText : public TStaticText {
  public:
    TDoubleClickText(const TRect& bounds, std::string text);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    bool Lit = false;
};

class TMouseOptionsDialog : public TDialog {
  public:
    // Shows and sets the interval of this queue (the program's).
    explicit TMouseOptionsDialog(TEventQueue& events);

    // The interval follows the scroll bar at once; Cancel puts back the interval the dialog
    // opened with.
    void HandleEvent(TEvent& event) override;

    TEventQueue& Events;
    TScrollBar* IntervalBar;
    uint16_t OldDelay;
};

// Runs the dialog; after OK the check box's state becomes the reverse-buttons flag.
void RunMouseOptions(TProgram& app);

} // namespace reader
