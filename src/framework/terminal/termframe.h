// The bytes that take a terminal from the screen it shows to the next screen image: only the
// changed cells, the fewest attribute changes, and all of it for one write.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/terminal/backend.h"
#include "framework/terminal/pcattr.h"

namespace fw {

// What the writer needs of the terminal, its capability strings without padding.
struct TTermCaps {
    std::string Reset; // all video attributes off and the terminal's own colours
    std::string Bold, Reverse, Dim;
    std::string HideCursor, ShowCursor;
    std::string EnterLineDrawing, LeaveLineDrawing;     // the terminal's line-drawing set
    std::array<std::string, 16> Foreground, Background; // by terminal colour; empty: none
    std::function<std::string(int row, int column)> Move;
    // Scrolling the rows top..bottom (inclusive): the region, a line up, a line down.
    // Without a region the writer never scrolls.
    std::function<std::string(int top, int bottom)> Region;
    std::string LineUp = "\n", LineDown;
    // Writes the character written last `times` more times; empty: the terminal cannot.
    std::function<std::string(int times)> Repeat;
    bool SkipLastCell = false; // writing the bottom-right cell would scroll the screen
};

// Each character byte's bytes on the terminal, and whether they are of its line-drawing set.
struct TGlyphs {
    std::array<std::string, 256> Text;
    std::array<bool, 256> LineDrawing{};
};

class TFrameWriter {
  public:
    // `styles` gives each attribute byte its look (colour -1: the terminal's own).
    TFrameWriter(TTermCaps caps, const std::array<TTermStyle, 256>& styles, TGlyphs glyphs);

    // Appends to `out` what changes the shown screen into `cells` (size.Y rows of size.X
    // cells, `stride` cells apart) and leaves the cursor where it is asked for; nothing
    // when nothing changed. Without HideCursor a hidden cursor still goes to `cursor`, or to
    // the bottom-right cell when that is off the screen.
    void Write(const TCell* cells, int stride, TPoint size, TPoint cursor, bool cursorVisible,
               std::string& out);
    // The terminal's screen, cursor and attributes are unknown (cleared, resized, given
    // away): the next Write draws every cell.
    void Forget();
    // Appends what draws the last screen again in full, after Forget.
    void Redraw(std::string& out);
    // Appends what leaves the terminal in its own colours with the cursor shown.
    void Leave(std::string& out);

  private:
    void SetAttr(uint8_t attr, std::string& out);
    void PutGlyph(uint8_t ch, std::string& out);
    int GlyphSize(uint8_t ch) const;
    void PutRun(uint8_t ch, int count, std::string& out);
    void ChangeLineSet(int lineSet, std::string& out);
    void MoveTo(int x, int y, std::string& out);
    void Scroll(const TCell* cells, int stride, std::string& out);
    const std::string& Region(int top, int bottom);

    TTermCaps Caps;
    std::array<TTermStyle, 256> Styles;
    TGlyphs Glyphs;
    // Each glyph's bytes held in place for the cell loop; Length 0xFF: longer, see Glyphs.
    struct TGlyphBytes {
        char Bytes[4];
        uint8_t Length;
        bool LineDrawing;
    };
    std::array<TGlyphBytes, 256> GlyphTable{};
    std::vector<TCell> Shown;         // what the terminal shows
    std::vector<uint8_t> Blanked;     // rows a scroll left to be written in full
    std::vector<std::string> Regions; // each scroll region, once used
    TPoint Size;
    bool All = true; // draw every cell next time
    int AtX = -1;    // where the terminal's cursor is; -1: unknown
    int AtY = -1;
    int Attr = -1;      // the attribute byte in effect; -1: unknown
    TTermStyle Current; // its look
    int LineSet = -1;   // 1 in the line-drawing set, 0 not, -1 unknown
    int CursorOn = -1;  // 1 shown, 0 hidden, -1 unknown
    TPoint Cursor{-1, -1};
    bool CursorWanted = false;
};

} // namespace fw
