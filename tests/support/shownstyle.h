// What an emulator must show for a cell the frame writer wrote: its colours as the backend
// sends them (the terminal's own sixteen, the nearest of the 256-colour table or 24 bits) and
// its video attributes.
#pragma once

#include <cstdint>
#include <string>

#include "framework/terminal/pcattr.h"

struct TShownColour {
    enum TKind : uint8_t { Default, Indexed, Direct } Kind = Default;
    int Index = 0;  // Indexed: 0..255
    fw::TRgb Rgb{}; // Direct
    friend bool operator==(const TShownColour&, const TShownColour&) = default;
};

// The colour a terminal colour of the writer (-1: the terminal's own) is shown in.
inline TShownColour ShownColour(int termColor, fw::TColourMode mode) {
    if (termColor < 0) return {};
    switch (mode) {
    case fw::TColourMode::Own:
        return {TShownColour::Indexed, termColor, {}};
    case fw::TColourMode::Table256:
        return {TShownColour::Indexed, fw::Nearest256(fw::PcPaletteRgb(termColor)), {}};
    case fw::TColourMode::Direct:
        return {TShownColour::Direct, 0, fw::PcPaletteRgb(termColor)};
    }
    return {};
}

inline std::string ColourName(const TShownColour& c) {
    switch (c.Kind) {
    case TShownColour::Default:
        return "own";
    case TShownColour::Indexed:
        return "index " + std::to_string(c.Index);
    case TShownColour::Direct:
        return "rgb " + std::to_string(c.Rgb.R) + "," + std::to_string(c.Rgb.G) + "," +
               std::to_string(c.Rgb.B);
    }
    return "?";
}

// One cell as an emulator shows it.
struct TShownCell {
    char32_t Ch = U' ';
    TShownColour Fg, Bg;
    bool Bold = false, Reverse = false;
};

// The cell a PC cell (its glyph already in Unicode) must be shown as.
inline TShownCell WantedCell(char32_t glyph, uint8_t attr, int colors, fw::TColourMode mode) {
    const fw::TTermStyle style = fw::MapPcAttr(attr, colors);
    TShownCell cell;
    cell.Ch = glyph;
    cell.Fg = ShownColour(style.Fg, mode);
    cell.Bg = ShownColour(style.Bg, mode);
    cell.Bold = (style.Flags & fw::tsBold) != 0;
    cell.Reverse = (style.Flags & fw::tsReverse) != 0;
    return cell;
}

// What differs between a cell shown and the cell wanted; empty when nothing does.
inline std::string CellMismatch(const TShownCell& got, const TShownCell& want) {
    std::string text;
    if (got.Ch != want.Ch)
        text += "U+" + std::to_string(static_cast<uint32_t>(got.Ch)) + " shown for U+" +
                std::to_string(static_cast<uint32_t>(want.Ch)) + "; ";
    if (got.Fg != want.Fg)
        text += "fg " + ColourName(got.Fg) + " for " + ColourName(want.Fg) + "; ";
    if (got.Bg != want.Bg)
        text += "bg " + ColourName(got.Bg) + " for " + ColourName(want.Bg) + "; ";
    if (got.Bold != want.Bold || got.Reverse != want.Reverse)
        text += "bold " + std::to_string(got.Bold) + " reverse " + std::to_string(got.Reverse) +
                " for " + std::to_string(want.Bold) + " " + std::to_string(want.Reverse) + "; ";
    return text;
}
