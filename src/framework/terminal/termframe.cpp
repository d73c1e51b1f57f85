#include "framework/terminal/termframe.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace fw {

// Rows are compared as bytes first: most rows of a frame are as they were.
static_assert(sizeof(TCell) == 2);

namespace {
bool SameRow(const TCell* a, const TCell* b, int width) {
    return std::memcmp(a, b, sizeof(TCell) * static_cast<size_t>(width)) == 0;
}
} // namespace

TFrameWriter::TFrameWriter(TTermCaps caps, const std::array<TTermStyle, 256>& styles,
                           TGlyphs glyphs)
    : Caps(std::move(caps)), Styles(styles), Glyphs(std::move(glyphs)) {
    for (size_t ch = 0; ch < GlyphTable.size(); ++ch) {
        const std::string& text = Glyphs.Text[ch];
        TGlyphBytes& glyph = GlyphTable[ch];
        glyph.LineDrawing = Glyphs.LineDrawing[ch];
        glyph.Length = text.size() <= sizeof glyph.Bytes ? static_cast<uint8_t>(text.size()) : 0xFF;
        if (glyph.Length != 0xFF) std::memcpy(glyph.Bytes, text.data(), text.size());
    }
}

void TFrameWriter::Forget() {
    All = true;
    AtX = AtY = -1;
    Attr = -1;
    LineSet = -1;
    CursorOn = -1;
}

void TFrameWriter::ChangeLineSet(int lineSet, std::string& out) {
    out += lineSet ? Caps.EnterLineDrawing : Caps.LeaveLineDrawing;
    LineSet = lineSet;
}

// Every cell written goes through here: kept small enough to be inlined.
inline void TFrameWriter::PutGlyph(uint8_t ch, std::string& out) {
    const TGlyphBytes& glyph = GlyphTable[ch];
    const int lineSet = glyph.LineDrawing ? 1 : 0;
    if (lineSet != LineSet) ChangeLineSet(lineSet, out);
    if (glyph.Length == 1)
        out.push_back(glyph.Bytes[0]);
    else if (glyph.Length != 0xFF)
        out.append(glyph.Bytes, glyph.Length);
    else
        out += Glyphs.Text[ch];
}

int TFrameWriter::GlyphSize(uint8_t ch) const {
    const TGlyphBytes& glyph = GlyphTable[ch];
    return glyph.Length != 0xFF ? glyph.Length : static_cast<int>(Glyphs.Text[ch].size());
}

// A run of one glyph: the glyph, then the terminal repeats it where that is shorter (a
// blank row, a ruled line of the line-drawing set). Only a single-byte glyph is repeated:
// multiplexers told they are xterm (tmux 3.3a) repeat nothing after a UTF-8 glyph such as
// the desktop's shade.
void TFrameWriter::PutRun(uint8_t ch, int count, std::string& out) {
    PutGlyph(ch, out);
    const int more = count - 1;
    if (more <= 0) return;
    const int plain = GlyphSize(ch) * more;
    if (Caps.Repeat && GlyphSize(ch) == 1 && plain > 4) {
        const std::string repeat = Caps.Repeat(more);
        if (!repeat.empty() && static_cast<int>(repeat.size()) < plain) {
            out += repeat;
            return;
        }
    }
    for (int i = 0; i < more; ++i)
        PutGlyph(ch, out);
}

void TFrameWriter::MoveTo(int x, int y, std::string& out) {
    out += Caps.Move(y, x);
    AtX = x;
    AtY = y;
}

// Attributes are only added while they can be; taking one away, or going back to the
// terminal's own colours, needs the reset first.
void TFrameWriter::SetAttr(uint8_t attr, std::string& out) {
    if (Attr == attr) return;
    const TTermStyle& want = Styles[attr];
    if (Attr < 0 || (Current.Flags & ~want.Flags) != 0 || (want.Fg < 0 && Current.Fg >= 0) ||
        (want.Bg < 0 && Current.Bg >= 0)) {
        out += Caps.Reset;
        Current = TTermStyle{};
        LineSet = -1; // a reset may or may not leave the line-drawing set
    }
    const int added = want.Flags & ~Current.Flags;
    if (added & tsBold) out += Caps.Bold;
    if (added & tsReverse) out += Caps.Reverse;
    if (added & tsDim) out += Caps.Dim;
    if (want.Fg >= 0 && want.Fg != Current.Fg) out += Caps.Foreground[want.Fg & 15];
    if (want.Bg >= 0 && want.Bg != Current.Bg) out += Caps.Background[want.Bg & 15];
    Current = want;
    Attr = attr;
}

// Rows that moved up or down together (a text scrolled by a line or a few) are moved by
// the terminal when that leaves fewer cells to write than drawing them again.
void TFrameWriter::Scroll(const TCell* cells, int stride, std::string& out) {
    const int width = Size.X;
    auto newRow = [&](int y) {
        return cells + static_cast<size_t>(y) * static_cast<size_t>(stride);
    };
    auto oldRow = [&](int y) {
        return Shown.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    };
    // Cells that differ, four at a time where they are equal; counting stops once past
    // `bound`, where the caller's choice is made.
    auto differing = [&](int newY, int oldY, int bound) {
        const TCell* a = newRow(newY);
        const TCell* b = oldRow(oldY);
        int count = 0;
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            uint64_t p, q;
            std::memcpy(&p, a + x, sizeof p);
            std::memcpy(&q, b + x, sizeof q);
            if (p == q) continue;
            for (int i = x; i < x + 4; ++i)
                count += a[i] == b[i] ? 0 : 1;
            if (count > bound) return count;
        }
        for (; x < width; ++x)
            count += a[x] == b[x] ? 0 : 1;
        return count;
    };
    int top = 0, bottom = Size.Y - 1;
    while (top <= bottom && SameRow(newRow(top), oldRow(top), width))
        ++top;
    while (bottom > top && SameRow(newRow(bottom), oldRow(bottom), width))
        --bottom;
    if (bottom - top < 2) return;

    int best = std::numeric_limits<int>::max(), bestShift = 0;
    for (int shift : {1, -1, 2, -2, 3, -3}) {
        const int lines = shift > 0 ? shift : -shift;
        if (lines >= bottom - top || (shift < 0 && Caps.LineDown.empty())) continue;
        int cost = lines * width;   // the rows the scroll leaves blank
        if (cost >= best) continue; // a longer shift can only cost more
        for (int y = top; y <= bottom && cost < best; ++y) {
            const int from = y + shift;
            if (from >= top && from <= bottom) cost += differing(y, from, best - cost);
        }
        if (cost < best) {
            best = cost;
            bestShift = shift;
        }
    }
    if (bestShift == 0) return;
    // The region, the cursor move and the line feeds cost about as much as this many cells:
    // drawing in place is counted only as far as it could still win.
    const int limit = best + 24;
    int inPlace = 0;
    for (int y = top; y <= bottom && inPlace <= limit; ++y)
        inPlace += differing(y, y, limit - inPlace);
    if (inPlace <= limit) return;

    const int lines = bestShift > 0 ? bestShift : -bestShift;
    out += Region(top, bottom);
    AtX = AtY = -1; // setting a region may home the cursor
    MoveTo(0, bestShift > 0 ? bottom : top, out);
    for (int i = 0; i < lines; ++i)
        out += bestShift > 0 ? Caps.LineUp : Caps.LineDown;
    out += Region(0, Size.Y - 1);
    AtX = AtY = -1;

    // The terminal now shows the old rows moved; the rows that came in are blank.
    const size_t rowCells = static_cast<size_t>(width);
    if (bestShift > 0) {
        for (int y = top; y <= bottom - lines; ++y)
            std::copy_n(oldRow(y + lines), rowCells, oldRow(y));
        for (int y = bottom - lines + 1; y <= bottom; ++y)
            Blanked[static_cast<size_t>(y)] = 1;
    } else {
        for (int y = bottom; y >= top + lines; --y)
            std::copy_n(oldRow(y - lines), rowCells, oldRow(y));
        for (int y = top; y < top + lines; ++y)
            Blanked[static_cast<size_t>(y)] = 1;
    }
}

const std::string& TFrameWriter::Region(int top, int bottom) {
    const size_t rows = static_cast<size_t>(Size.Y);
    if (Regions.size() != rows * rows) Regions.assign(rows * rows, std::string());
    std::string& region = Regions[static_cast<size_t>(top) * rows + static_cast<size_t>(bottom)];
    if (region.empty()) region = Caps.Region(top, bottom);
    return region;
}

void TFrameWriter::Write(const TCell* cells, int stride, TPoint size, TPoint cursor,
                         bool cursorVisible, std::string& out) {
    const size_t count = static_cast<size_t>(std::max(size.X, 0) * std::max(size.Y, 0));
    if (size != Size || Shown.size() != count) {
        Size = size;
        Shown.assign(count, TCell{});
        All = true;
    }
    Blanked.assign(static_cast<size_t>(std::max(size.Y, 0)), 0);
    if (All) out.reserve(out.size() + count * 4);
    if (!All && Caps.Region && size.Y > 3) Scroll(cells, stride, out);
    for (int y = 0; y < size.Y; ++y) {
        const TCell* row = cells + static_cast<size_t>(y) * static_cast<size_t>(stride);
        TCell* shown = Shown.data() + static_cast<size_t>(y) * static_cast<size_t>(size.X);
        const bool every = All || Blanked[static_cast<size_t>(y)] != 0;
        if (every) {
            // A whole row: at most one move, then its cells in order.
            const int end = Caps.SkipLastCell && y == size.Y - 1 ? std::max(size.X - 1, 0) : size.X;
            std::copy_n(row, size.X, shown);
            if (end > 0 && (AtY != y || AtX != 0)) MoveTo(0, y, out);
            for (int x = 0; x < end;) {
                const TCell cell = row[x];
                int run = 1;
                while (x + run < end && row[x + run] == cell)
                    ++run;
                if (cell.Attr != Attr) SetAttr(cell.Attr, out);
                PutRun(cell.Ch, run, out);
                x += run;
            }
            AtX = end;
            AtY = y;
            // Past the last column the terminal may wait to wrap: the place is unknown.
            if (end == 0 || AtX >= size.X) AtX = AtY = -1;
            continue;
        }
        if (SameRow(row, shown, size.X)) continue;
        for (int x = 0; x < size.X; ++x) {
            // Four equal cells at a time (a scrolled row differs in a column or two).
            if (x + 4 <= size.X && SameRow(row + x, shown + x, 4)) {
                x += 3;
                continue;
            }
            const TCell cell = row[x];
            if (cell == shown[x]) continue;
            shown[x] = cell;
            if (Caps.SkipLastCell && x == size.X - 1 && y == size.Y - 1) continue;
            if (AtY != y || AtX != x) {
                // A few unchanged cells in the attribute in effect cost less than a move.
                bool bridged = false;
                if (AtY == y && AtX >= 0 && x > AtX && x - AtX <= 4) {
                    bridged = true;
                    for (int g = AtX; g < x && bridged; ++g)
                        bridged = shown[g].Attr == Attr;
                    for (int g = AtX; g < x && bridged; ++g)
                        PutGlyph(shown[g].Ch, out);
                }
                if (!bridged) MoveTo(x, y, out);
            }
            if (cell.Attr != Attr) SetAttr(cell.Attr, out);
            PutGlyph(cell.Ch, out);
            AtX = x + 1;
            AtY = y;
            // Past the last column the terminal may wait to wrap: the place is unknown.
            if (AtX >= size.X) AtX = AtY = -1;
        }
    }
    All = false;
    Cursor = cursor;
    CursorWanted = cursorVisible;
    if (cursorVisible) {
        if (AtX != cursor.X || AtY != cursor.Y) MoveTo(cursor.X, cursor.Y, out);
        if (CursorOn != 1) out += Caps.ShowCursor;
        CursorOn = 1;
    } else if (Caps.HideCursor.empty()) {
        // A cursor that cannot be hidden is parked where it does no harm, not left at the end
        // of the last change, in the middle of the picture.
        const bool inside =
            cursor.X >= 0 && cursor.Y >= 0 && cursor.X < size.X && cursor.Y < size.Y;
        const TPoint park = inside ? cursor : TPoint{size.X - 1, size.Y - 1};
        if (park.X >= 0 && park.Y >= 0 && (AtX != park.X || AtY != park.Y))
            MoveTo(park.X, park.Y, out);
        CursorOn = 0;
    } else {
        if (CursorOn != 0) out += Caps.HideCursor;
        CursorOn = 0;
    }
}

void TFrameWriter::Redraw(std::string& out) {
    Forget();
    const std::vector<TCell> cells = Shown;
    if (!cells.empty()) Write(cells.data(), Size.X, Size, Cursor, CursorWanted, out);
}

void TFrameWriter::Leave(std::string& out) {
    if (LineSet != 0) out += Caps.LeaveLineDrawing;
    out += Caps.Reset;
    out += Caps.ShowCursor;
    Forget();
}

} // namespace fw
