// TFrame: a window's border with its title, number, close and zoom icons and resize corner.
#pragma once

#include "framework/views/view.h"

namespace fw {

class TWindow;

class TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;
    const TPalette& GetPalette() const override;

    static constexpr int MaxTitle = 80;

  private:
    TWindow* Window() const;
    void DragWindow(TEvent& event, uint8_t mode);
    // Tracks a press on an icon; true when released on it.
    bool TrackIcon(TEvent& event, int x0, int x1);
};

} // namespace fw
