#include "framework/terminal/pcglyphs.h"

namespace fw {

namespace {

// Stand-ins for 0x00..0x1F, 0x7F and 0x80..0xFF: lines as + - | =, shades as . : #, the half
// blocks of shadows as _ and ~ (the lower and the upper half), letters without their accents.
constexpr char LowFallback[33] = " oo*****#o#mfdd*><|!PS_|^v><L-^v";
constexpr char HighFallback[129] = "CueaaaaceeeiiiAA"
                                   "EaAooouuyOUcLYPf"
                                   "aiounNao?--//!<>"
                                   ".:#|++++++|+++++"
                                   "++++-++++++++=++"
                                   "+++++++++++#_##~"
                                   "aBGpSsutFOOd8fen"
                                   "=+><()/~o..vn2# ";

// The VT100 line-drawing characters that show a PC character, the nearest first. Double and
// mixed lines show as single ones, the half blocks of shadows as the scan lines at the cell's
// bottom and top.
struct TLineRow {
    uint8_t Ch;
    const char* Vt100;
};
constexpr TLineRow LineRows[] = {
    {0xB3, "x"}, {0xBA, "x"}, {0xC4, "q"}, {0xCD, "q"}, {0xDA, "l"}, {0xC9, "l"},  {0xD5, "l"},
    {0xD6, "l"}, {0xBF, "k"}, {0xBB, "k"}, {0xB8, "k"}, {0xB7, "k"}, {0xC0, "m"},  {0xC8, "m"},
    {0xD4, "m"}, {0xD3, "m"}, {0xD9, "j"}, {0xBC, "j"}, {0xBE, "j"}, {0xBD, "j"},  {0xC3, "t"},
    {0xCC, "t"}, {0xC6, "t"}, {0xC7, "t"}, {0xB4, "u"}, {0xB9, "u"}, {0xB5, "u"},  {0xB6, "u"},
    {0xC2, "w"}, {0xCB, "w"}, {0xD1, "w"}, {0xD2, "w"}, {0xC1, "v"}, {0xCA, "v"},  {0xCF, "v"},
    {0xD0, "v"}, {0xC5, "n"}, {0xCE, "n"}, {0xD7, "n"}, {0xD8, "n"}, {0xB0, "ha"}, {0xB1, "a"},
    {0xB2, "a"}, {0xDB, "0"}, {0xDC, "s"}, {0xDF, "o"}, {0xFE, "`"}, {0x04, "`"},  {0x1E, "-"},
    {0x1F, "."}, {0x10, "+"}, {0x11, ","}, {0xF8, "f"}, {0xF1, "g"},
};

} // namespace

char PcAsciiFallback(uint8_t ch) {
    if (ch < 0x20) return LowFallback[ch];
    if (ch == 0x7F) return '^';
    if (ch < 0x80) return static_cast<char>(ch);
    return HighFallback[ch - 0x80];
}

TLineDrawingSet::TLineDrawingSet(std::string_view acsc) {
    // acsc is a capability string: no pair names a NUL as the terminal's own.
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto vt100 = static_cast<unsigned char>(acsc[i]);
        if (vt100 < Chars.size() && Chars[vt100] == 0) Chars[vt100] = acsc[i + 1];
    }
}

bool TLineDrawingSet::Has(char vt100) const {
    return Own(vt100) != 0;
}

char TLineDrawingSet::Own(char vt100) const {
    const auto c = static_cast<unsigned char>(vt100);
    return c < Chars.size() ? Chars[c] : 0;
}

TNarrowGlyph PcNarrowGlyph(uint8_t ch, const TLineDrawingSet& set) {
    for (const TLineRow& row : LineRows) {
        if (row.Ch != ch) continue;
        for (const char* c = row.Vt100; *c != '\0'; ++c)
            if (set.Has(*c)) return {*c, true};
        break;
    }
    return {PcAsciiFallback(ch), false};
}

} // namespace fw
