// TLabel: the one-line caption of another view (its link). Its ~hot~ key (Alt-letter, or the
// plain letter when the focused view leaves it unused) and a click focus the link; it is
// drawn highlighted while the link has the focus.
#pragma once

#include "framework/views/statictext.h"

namespace fw {

class TLabel : public TStaticText {
  public:
    TLabel(const TRect& bounds, std::string text, TView* link);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    TView* Link;
    bool Light = false;

  private:
    void FocusLink(TEvent& event);
};

} // namespace fw
