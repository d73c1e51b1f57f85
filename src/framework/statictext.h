// TStaticText: text in a dialog. Character 13 ends a line (a following 10 is skipped),
// character 3 at the start of a line centres that line and the wrapped lines after it up to
// the next line end, and words wrap at the view's width.
#pragma once

#include <string>

#include "framework/view.h"

inline constexpr char CenterMark = '\x03';

class TStaticText : public TView {
  public:
    TStaticText(const TRect& bounds, std::string text);

    void Draw() override;
    const TPalette& GetPalette() const override;
    virtual void GetText(std::string& text) const;

  protected:
    std::string Text;
};
