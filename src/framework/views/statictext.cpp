/*
 * Wraps text into lines and draws them, and sizes a box to fit a text. WrapStaticText does the
 * breaking for both Draw and FitTextBox, so measured and drawn lines agree when the widths match.
 * Its lines are offsets into the caller's text, which must stay unchanged while they are used.
 */
#include "framework/views/statictext.h"

#include <algorithm>

namespace fw {

TStaticText::TStaticText(const TRect& bounds, std::string text)
    : TView(bounds), Text(std::move(text)) {
    GrowMode |= gfGrowHiX;
}

const TPalette& TStaticText::GetPalette() const {
    static const TPalette p("\x06");
    return p;
}

void TStaticText::GetText(std::string& text) const {
    text = Text;
}

std::vector<TTextLine> WrapStaticText(std::string_view s, int width, int maxLines) {
    std::vector<TTextLine> lines;
    const size_t l = s.size();
    const size_t w = static_cast<size_t>(std::max(0, width));
    size_t p = 0;
    bool center = false;
    while (p < l && static_cast<int>(lines.size()) < maxLines && w > 0) {
        if (s[p] == CenterMark) {
            center = true;
            ++p;
        }
        const size_t i = p;
        size_t j;
        // Take whole words while they fit; j marks the end of the last one that did.
        do {
            j = p;
            while (p < l && s[p] == ' ')
                ++p;
            while (p < l && s[p] != ' ' && s[p] != '\r')
                ++p;
        } while (p < l && p < i + w && s[p] != '\r');
        // With "one two three" and width 9, the third word overruns, so the line ends at j = 7,
        // after "two". When even the first word is too long, j equals i and the word is split at
        // the width.
        if (p > i + w) p = j > i ? j : i + w;
        lines.push_back({i, p - i, center});
        while (p < l && s[p] == ' ')
            ++p;
        // A carriage return ends the paragraph and its centering, while wrapped lines keep it. Two
        // in a row yield an empty line; a line feed counts only right after one.
        if (p < l && s[p] == '\r') {
            center = false;
            ++p;
            if (p < l && s[p] == '\n') ++p;
        }
    }
    return lines;
}

TPoint FitTextBox(std::string_view text, TPoint standard, int sideColumns, int otherRows,
                  TPoint room) {
    const int maxWidth = std::max(standard.X, std::min(room.X - 2, 76));
    const int maxHeight = std::max(standard.Y, room.Y);
    auto linesAt = [&](int width) {
        return static_cast<int>(WrapStaticText(text, width - sideColumns, maxHeight).size());
    };
    TPoint size = standard;
    // Widens before it heightens. From a standard 40 by 9 with 6 other rows, the width grows by 4
    // up to at most 76 until the text takes 3 lines; if it still needs 5, the height becomes 11,
    // room permitting. The result is never below the standard size.
    while (size.X < maxWidth && linesAt(size.X) > standard.Y - otherRows)
        size.X = std::min(maxWidth, size.X + 4);
    size.Y = std::min(maxHeight, std::max(standard.Y, linesAt(size.X) + otherRows));
    return size;
}

void TStaticText::Draw() {
    const uint8_t color = MapColor(1);
    std::string s;
    GetText(s);
    const std::vector<TTextLine> lines = WrapStaticText(s, Size.X, Size.Y);
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        // Each row is blanked in full first, so rows past the text and cells beside a short line
        // hold no old content.
        b.MoveChar(0, ' ', color, Size.X);
        if (y < static_cast<int>(lines.size())) {
            const TTextLine& line = lines[static_cast<size_t>(y)];
            const int n = static_cast<int>(line.Length);
            const int x = line.Centered ? (Size.X - n) / 2 : 0;
            b.MoveBuf(x, s.data() + line.Start, 0, n);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

} // namespace fw
