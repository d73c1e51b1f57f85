// TStaticText: text in a dialog. Character 13 ends a line (a following 10 is skipped),
// character 3 at the start of a line centres that line and the wrapped lines after it up to
// the next line end, and words wrap at the view's width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/views/view.h"

namespace fw {

inline constexpr char CenterMark = '\x03';

// One screen line of a static text: Length bytes from Start, centred or not.
struct TTextLine {
    size_t Start = 0;
    size_t Length = 0;
    bool Centered = false;
};

// The lines a static text of this width shows, at most maxLines of them.
std::vector<TTextLine> WrapStaticText(std::string_view s, int width, int maxLines);

// The size of a box showing text in a static text that is `sideColumns` narrower and
// `otherRows` lower than the box: `standard` when the text fits, else wider (up to `room`'s
// width less 2, at most 76 columns), then taller (up to `room`'s height), so it shows whole.
TPoint FitTextBox(std::string_view text, TPoint standard, int sideColumns, int otherRows,
                  TPoint room);

class TStaticText : public TView {
  public:
    TStaticText(const TRect& bounds, std::string text);

    void Draw() override;
    const TPalette& GetPalette() const override;
    virtual void GetText(std::string& text) const;

  protected:
    std::string Text;
};

} // namespace fw
