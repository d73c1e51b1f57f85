// TWindow: a framed, numbered, movable, resizable, zoomable group on the desktop.
#pragma once

#include <string>

#include "framework/views/group.h"

namespace fw {

class TFrame;
class TScrollBar;

// Window flags.
enum : uint8_t { wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08 };

// Window palette types.
enum : uint8_t { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };

// StandardScrollBar options.
enum : uint16_t { sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002 };

inline constexpr int wnNoNumber = 0;

class TWindow : public TGroup {
  public:
    TWindow(const TRect& bounds, std::string title, int number);

    virtual TFrame* InitFrame(TRect r);
    // The title cut to width cells (at most 80); the frame shows it.
    virtual std::string GetTitle(int width) const;
    void SetTitle(std::string title);
    const std::string& Title() const { return TitleText; }

    virtual void Close(); // closes the window when Valid(cmClose)
    virtual void Zoom();  // to the owner's full size, or back
    TScrollBar* StandardScrollBar(uint16_t options);

    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    const TPalette& GetPalette() const override;

    uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect;
    int Number;
    uint8_t Palette = wpBlueWindow;
    TFrame* Frame = nullptr;

    static constexpr TPoint MinWinSize{16, 6};

  private:
    std::string TitleText;
};

} // namespace fw
