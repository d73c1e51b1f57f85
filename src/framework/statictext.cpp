/*
 * Draws word-wrapped text, one view row per pass. Draw fetches the string through the virtual
 * GetText, so a subclass can supply its own, and carries p and center from row to row. Rows left
 * after the text ends are still written as blanks.
 */
#include "framework/statictext.h"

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

void TStaticText::Draw() {
    const uint8_t color = MapColor(1);
    std::string s;
    GetText(s);
    const size_t l = s.size();
    const size_t width = static_cast<size_t>(std::max(0, Size.X));
    size_t p = 0;
    bool center = false;
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', color, Size.X);
        if (p < l) {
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
            } while (p < l && p < i + width && s[p] != '\r');
            // The last word overran the row, so go back to j. With width 10, "Hello big world"
            // stops at 15 and returns to 9, giving "Hello big". A first word that is too long
            // leaves j at i and is cut at the width.
            if (p > i + width) p = j > i ? j : i + width;
            const size_t n = p - i;
            // n never exceeds width here, so the unsigned subtraction cannot wrap; width 10 and n
            // 4 give x 3.
            const int x = center ? static_cast<int>((width - n) / 2) : 0;
            b.MoveBuf(x, s.data() + i, 0, static_cast<int>(n));
            while (p < l && s[p] == ' ')
                ++p;
            if (p < l && s[p] == '\r') {
                center = false;
                ++p;
                if (p < l && s[p] == '\n') ++p;
            }
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}
