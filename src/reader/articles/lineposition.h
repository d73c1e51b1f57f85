// Where the front article window is in its text, for the status line's right end: its top
// line and the line count, with the share read (down to the last line shown) where there is
// room: "Line 1234/304150 5%". While the text still loads its count is not known yet, and
// the line alone is shown.
#pragma once

#include <array>
#include <string_view>

namespace fw {
class TStatusLine;
class TView;
} // namespace fw

namespace reader {

class TLinePosition {
  public:
    // top: the top line's index; bottom: the index after the last line shown.
    TLinePosition(int top, int bottom, int count, bool loading);
    // "Line 1234/304150 5%", or "Line 1234" while loading.
    std::string_view Text() const { return {Buffer.data(), TextLength}; }
    // Without the share.
    std::string_view Brief() const { return {Buffer.data(), BriefLength}; }

  private:
    std::array<char, 40> Buffer{};
    size_t TextLength = 0, BriefLength = 0;
};

// Shows the position of front, when it is an article window, on the status line, and
// nothing there otherwise.
void ShowWindowPosition(fw::TStatusLine& status, const fw::TView* front);

} // namespace reader
