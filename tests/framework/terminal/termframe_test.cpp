#include "framework/terminal/termframe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <vector>

using namespace fw;

namespace {

constexpr int Width = 20, Height = 8;

// Capabilities as short tokens, so that a tiny terminal can play back what the writer wrote.
TTermCaps TokenCaps() {
    // The tokens must stay distinguishable by their first byte, because TTinyTerminal::Play
    // decides by it. Colours are 'f' or 'b' and one hex digit, glyphs 'g' and two.
    TTermCaps caps;
    caps.Reset = "R";
    caps.Bold = "B";
    caps.Reverse = "V";
    caps.Dim = "D";
    caps.HideCursor = "h";
    caps.ShowCursor = "s";
    caps.EnterLineDrawing = "(";
    caps.LeaveLineDrawing = ")";
    for (int c = 0; c < 16; ++c) {
        caps.Foreground[static_cast<size_t>(c)] = std::string("f") + "0123456789abcdef"[c];
        caps.Background[static_cast<size_t>(c)] = std::string("b") + "0123456789abcdef"[c];
    }
    // Rows and columns count from 0 in the writer and from 1 on the wire: Move(3, 7) gives ESC
    // [4;8H.
    caps.Move = [](int row, int column) {
        return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    };
    // Both ends belong to the region, so rows 1 to 6 are sent as 2;7.
    caps.Region = [](int top, int bottom) {
        return "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
    };
    // These scroll only at the edge of the region: a newline on its bottom row moves the text up,
    // ESC M on its top row moves it down. Elsewhere they just move the cursor.
    caps.LineUp = "\n";
    caps.LineDown = "\x1bM";
    // The number counts the further copies, not the glyph already written: a run of 12 is one
    // glyph and a repeat of 11.
    caps.Repeat = [](int times) { return "\x1b[" + std::to_string(times) + "b"; };
    return caps;
}

// Attribute bytes look like themselves: foreground the low nibble, background the high one,
// bold for the bright foregrounds 9..15 (so that taking it away needs the reset).
std::array<TTermStyle, 256> TestStyles() {
    std::array<TTermStyle, 256> styles;
    for (int a = 0; a < 256; ++a) {
        TTermStyle& s = styles[static_cast<size_t>(a)];
        // Bit 3 goes into the bold flag, not into the colour. 0x1E becomes foreground 6,
        // background 1 and bold.
        s.Fg = static_cast<int16_t>(a & 7);
        s.Bg = static_cast<int16_t>(a >> 4);
        s.Flags = (a & 8) ? tsBold : 0;
        // No colour token leads back to -1, so going from a coloured cell to 0x07 takes the reset.
        if (a == 0x07) s.Fg = s.Bg = -1; // the terminal's own colours
    }
    return styles;
}

// Bytes 0xB0 and up are of the line-drawing set. The digits are glyphs of one byte, as
// ASCII is in UTF-8; every other glyph is three bytes, as the PC's shades and lines are.
TGlyphs TestGlyphs() {
    TGlyphs glyphs;
    for (int c = 0; c < 256; ++c) {
        char text[4];
        std::snprintf(text, sizeof text, "g%02x", c);
        glyphs.Text[static_cast<size_t>(c)] = c >= '0' && c <= '9' ? std::string(1, char(c)) : text;
        glyphs.LineDrawing[static_cast<size_t>(c)] = c >= 0xB0;
    }
    return glyphs;
}

struct TShownCell {
    // No frame byte is negative, so a cell the writer failed to fill can't pass for a drawn one.
    int Ch = -1; // -1: blank from a scroll or never written
    TTermStyle Style;
    bool LineSet = false;
};

// Plays the tokens back on a grid, as a terminal with a scroll region would; like tmux 3.3a
// it repeats only a glyph of one byte.
class TTinyTerminal {
  public:
    TTinyTerminal() : Grid(Width * Height) {}
    void Play(const std::string& bytes) {
        size_t i = 0;
        auto number = [&] {
            int n = 0;
            while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i])))
                n = n * 10 + (bytes[i++] - '0');
            return n;
        };
        while (i < bytes.size()) {
            const char c = bytes[i++];
            if (c == '\x1b' && i < bytes.size() && bytes[i] == 'M') {
                ++i;
                if (Row == Top)
                    ScrollDown();
                else
                    --Row;
            } else if (c == '\x1b') {
                ASSERT_EQ(bytes[i++], '[');
                const int a = number();
                if (i < bytes.size() && bytes[i] == 'b') {
                    ++i;
                    ASSERT_GE(Last.Ch, 0) << "a repeat before any glyph of one byte";
                    for (int n = 0; n < a; ++n)
                        Put(Last);
                    continue;
                }
                ASSERT_EQ(bytes[i++], ';');
                const int b = number();
                const char end = bytes[i++];
                if (end == 'H') {
                    Row = a - 1;
                    Column = b - 1;
                } else {
                    ASSERT_EQ(end, 'r');
                    Top = a - 1;
                    Bottom = b - 1;
                    Row = Column = 0;
                }
            } else if (c == '\n') {
                if (Row == Bottom)
                    ScrollUp();
                else
                    ++Row;
            } else if (c == 'R') {
                Style = TTermStyle{};
            } else if (c == 'B' || c == 'V' || c == 'D') {
                Style.Flags |= c == 'B' ? tsBold : c == 'V' ? tsReverse : tsDim;
            } else if (c == 'f' || c == 'b') {
                const int v = std::stoi(bytes.substr(i++, 1), nullptr, 16);
                (c == 'f' ? Style.Fg : Style.Bg) = static_cast<int16_t>(v);
            } else if (c == '(' || c == ')') {
                LineSet = c == '(';
            } else if (c == 's' || c == 'h') {
                CursorOn = c == 's';
            } else if (c >= '0' && c <= '9') {
                Last = {c, Style, LineSet};
                Put(Last);
            } else {
                ASSERT_EQ(c, 'g') << "at " << i - 1 << " of " << bytes;
                Put({std::stoi(bytes.substr(i, 2), nullptr, 16), Style, LineSet});
                Last = {};
                i += 2;
            }
        }
    }
    std::vector<TShownCell> Grid;
    int Row = 0, Column = 0;
    bool CursorOn = true;

  private:
    // The cursor does not wrap: after the last column it stands at Width, and another glyph fails
    // unless a move comes first.
    void Put(const TShownCell& cell) {
        ASSERT_LT(Column, Width) << "a glyph past the last column";
        ASSERT_LT(Row, Height);
        Grid[static_cast<size_t>(Row * Width + Column)] = cell;
        ++Column;
    }
    void ScrollUp() {
        // Runs from the top down so that each row is copied before it is overwritten. ScrollDown
        // goes the other way for the same reason.
        for (int y = Top; y < Bottom; ++y)
            for (int x = 0; x < Width; ++x)
                Grid[static_cast<size_t>(y * Width + x)] =
                    Grid[static_cast<size_t>((y + 1) * Width + x)];
        // The freed row becomes unwritten cells, not spaces, so the comparison with the frame
        // shows whether the writer filled it.
        for (int x = 0; x < Width; ++x)
            Grid[static_cast<size_t>(Bottom * Width + x)] = {};
    }
    void ScrollDown() {
        for (int y = Bottom; y > Top; --y)
            for (int x = 0; x < Width; ++x)
                Grid[static_cast<size_t>(y * Width + x)] =
                    Grid[static_cast<size_t>((y - 1) * Width + x)];
        for (int x = 0; x < Width; ++x)
            Grid[static_cast<size_t>(Top * Width + x)] = {};
    }
    // The first and last row of the scroll region, both inside it and counted from 0. It starts as
    // the whole screen.
    int Top = 0, Bottom = Height - 1;
    TTermStyle Style;
    bool LineSet = false;
    TShownCell Last; // the glyph a repeat writes again
};

class FrameWriter : public testing::Test {
  protected:
    FrameWriter() : Writer(TokenCaps(), Styles, TestGlyphs()) {}
    // Writes the frame, plays it back, and checks the terminal shows exactly the frame.
    std::string Show(const std::vector<TCell>& frame, TPoint cursor = {-1, -1}) {
        // The terminal keeps what earlier calls left on it, so a partial update that misses a cell
        // shows up here as a stale one.
        std::string out;
        Writer.Write(frame.data(), Width, {Width, Height}, cursor, cursor.X >= 0, out);
        Terminal.Play(out);
        for (size_t i = 0; i < frame.size(); ++i) {
            // Compares styles rather than attribute bytes, since the terminal sees nothing of the
            // attribute.
            const TShownCell want{frame[i].Ch, Styles[frame[i].Attr]};
            EXPECT_EQ(Terminal.Grid[i].Ch, want.Ch) << "cell " << i << " after " << out;
            EXPECT_EQ(Terminal.Grid[i].Style, want.Style) << "cell " << i << " after " << out;
            EXPECT_EQ(Terminal.Grid[i].LineSet, frame[i].Ch >= 0xB0) << "cell " << i;
        }
        if (cursor.X >= 0) {
            EXPECT_EQ(Terminal.Row, cursor.Y);
            EXPECT_EQ(Terminal.Column, cursor.X);
        }
        EXPECT_EQ(Terminal.CursorOn, cursor.X >= 0);
        return out;
    }
    // Must be declared before Writer: members are initialised in this order, and the constructor
    // passes Styles on to Writer.
    std::array<TTermStyle, 256> Styles = TestStyles();
    TFrameWriter Writer;
    TTinyTerminal Terminal;
};

// A text whose rows all differ, in a box, scrolled to line `first`.
std::vector<TCell> TextFrame(int first) {
    // The letter depends on the text line first + y, so row y of TextFrame(1) equals row y + 1 of
    // TextFrame(0). From one line to the next the letters shift by 7 of 26. The border stays the
    // same for any first line, which keeps rows 0 and 7 out of the scroll.
    std::vector<TCell> frame(Width * Height, TCell{'.', 0x17});
    for (int y = 1; y < Height - 1; ++y)
        for (int x = 1; x < Width - 1; ++x)
            frame[static_cast<size_t>(y * Width + x)] =
                TCell{static_cast<uint8_t>('a' + ((first + y) * 7 + x) % 26), 0x1E};
    return frame;
}

TEST_F(FrameWriter, WritesOnlyWhatChangedAndNothingForTheSameFrame) {
    auto frame = TextFrame(0);
    Show(frame);
    EXPECT_EQ(Show(frame), "");
    frame[3 * Width + 7] = TCell{'#', 0x4F};
    // Row 3, column 7 is sent as 4;8 and '#' is g23. 0x4F needs foreground 7, background 4 and
    // bold, but foreground 7 is still in force from the last border cell with 0x17, so just B and
    // b4 are written.
    const std::string out = Show(frame);
    // The move, the attribute and the glyph: no other cell.
    EXPECT_EQ(out, "\x1b[4;8HBb4g23") << out;
}

TEST_F(FrameWriter, AScrolledTextIsMovedByTheTerminal) {
    struct Case {
        int From, To;
    };
    // Up by one, down by one, up by three and down by two lines.
    const Case cases[] = {{0, 1}, {5, 4}, {0, 3}, {7, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " to " + std::to_string(c.To));
        // Makes each case begin with a full draw, so the output measured below belongs to one
        // scroll alone.
        Writer.Forget();
        Show(TextFrame(c.From));
        const std::string out = Show(TextFrame(c.To));
        // The region of the changed rows (2 to 7 on the terminal's count).
        EXPECT_EQ(out.rfind("\x1b[2;7r", 0), 0u) << out;
        // Fewer bytes than the same change written without scrolling.
        TTermCaps caps = TokenCaps();
        // Without a region the writer cannot scroll, which gives the cost of rewriting the text
        // for comparison.
        caps.Region = nullptr;
        TFrameWriter plain(caps, Styles, TestGlyphs());
        std::string before, after;
        plain.Write(TextFrame(c.From).data(), Width, {Width, Height}, {-1, -1}, false, before);
        plain.Write(TextFrame(c.To).data(), Width, {Width, Height}, {-1, -1}, false, after);
        // Asks for a saving of more than a quarter, so that a scroll which then rewrote most rows
        // would fail.
        EXPECT_LT(out.size(), after.size() * 3 / 4) << out;
    }
}

TEST_F(FrameWriter, RandomChangesAlwaysLeaveTheFrameOnTheScreen) {
    // The fixed seed gives the same changes on every run, so the round number in a failure is
    // enough to find it again.
    std::mt19937 random(1994);
    std::vector<TCell> frame(Width * Height, TCell{' ', 0x07});
    const uint8_t attrs[] = {0x07, 0x17, 0x1E, 0x4F, 0x70, 0x0F, 0x78};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        switch (random() % 4) {
        case 0: // scattered cells
            for (int n = 0; n < 5; ++n)
                frame[random() % frame.size()] =
                    TCell{static_cast<uint8_t>(random() % 256), attrs[random() % 7]};
            break;
        case 1: { // rows move up or down within a band
            // top is at most 3 and bottom at most 6, so the band stays within the 8 rows.
            const int top = static_cast<int>(random() % 4), bottom = top + 3;
            const bool up = random() % 2 == 0;
            // Rows are taken from a copy: reading from frame itself while moving down would spread
            // the first row over the whole band.
            std::vector<TCell> old = frame;
            for (int y = top; y <= bottom; ++y) {
                // The one row whose source lies outside the band is filled with '~', like a new
                // line scrolled into view.
                const int from = up ? y + 1 : y - 1;
                for (int x = 0; x < Width; ++x)
                    frame[static_cast<size_t>(y * Width + x)] =
                        from >= top && from <= bottom ? old[static_cast<size_t>(from * Width + x)]
                                                      : TCell{'~', 0x1E};
            }
            break;
        }
        case 2:
            // Both sides have to be cleared together. With the grid alone wiped, the writer would
            // take the old cells for still being there.
            Writer.Forget(); // the terminal lost its screen: everything is drawn
            Terminal.Grid.assign(Width * Height, {});
            break;
        default:
            break;
        }
        // Turns the cursor on and off at random, so that hiding and showing it is mixed with all
        // the kinds of change.
        const bool cursor = random() % 3 == 0;
        Show(frame, cursor ? TPoint{static_cast<int>(random() % Width), 2} : TPoint{-1, -1});
    }
}

TEST_F(FrameWriter, RunsOfASingleByteGlyphAreRepeatedByTheTerminalWhenThatIsShorter) {
    struct Case {
        uint8_t Ch;     // the glyph of the run: '7' is one byte, 0xB1 three
        int Run;        // cells of it, in one attribute, at the start of row 2
        bool Repeated;  // written as the glyph and a repeat
        bool Available; // the terminal can repeat
    };
    // The shortest repeat is four bytes: five more cells of one byte are worth it. A glyph of
    // three bytes is never repeated, however long its run.
    const Case cases[] = {{'7', 1, false, true},      {'7', 5, false, true},
                          {'7', 6, true, true},       {'7', Width, true, true},
                          {'7', Width, false, false}, {0xB1, 3, false, true},
                          {0xB1, 12, false, true},    {0xB1, Width, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "glyph " << int(c.Ch) << " run " << c.Run
                                        << (c.Available ? "" : " no rep"));
        TTermCaps caps = TokenCaps();
        if (!c.Available) caps.Repeat = nullptr;
        TFrameWriter writer(caps, Styles, TestGlyphs());
        std::vector<TCell> frame = TextFrame(0);
        for (int x = 0; x < c.Run; ++x)
            frame[static_cast<size_t>(2 * Width + x)] = TCell{c.Ch, 0x17};
        std::string out;
        writer.Write(frame.data(), Width, {Width, Height}, {-1, -1}, false, out);
        TTinyTerminal terminal;
        terminal.Play(out);
        for (size_t i = 0; i < frame.size(); ++i) {
            ASSERT_EQ(terminal.Grid[i].Ch, frame[i].Ch) << "cell " << i << " after " << out;
            ASSERT_EQ(terminal.Grid[i].Style, Styles[frame[i].Attr]) << "cell " << i;
            ASSERT_EQ(terminal.Grid[i].LineSet, frame[i].Ch >= 0xB0) << "cell " << i;
        }
        EXPECT_EQ(std::regex_search(out, std::regex("\x1b\\[[0-9]+b")), c.Repeated) << out;
    }
}

TEST_F(FrameWriter, RedrawAfterForgetDrawsTheLastFrameAgain) {
    const auto frame = TextFrame(2);
    Show(frame);
    Terminal.Grid.assign(Width * Height, {});
    std::string out;
    // No frame is passed: the writer must draw from the one it was last given, though nothing in
    // it has changed.
    Writer.Redraw(out);
    Terminal.Play(out);
    for (size_t i = 0; i < frame.size(); ++i)
        EXPECT_EQ(Terminal.Grid[i].Ch, frame[i].Ch) << i;
}

// Stands outside the fixture, whose Show demands that all cells match the frame.
TEST(FrameWriterLastCell, TheBottomRightCellIsLeftAloneWhenItWouldScroll) {
    TTermCaps caps = TokenCaps();
    // For terminals that scroll the screen when a glyph goes into the last column of the last row.
    caps.SkipLastCell = true;
    TFrameWriter writer(caps, TestStyles(), TestGlyphs());
    std::vector<TCell> frame(Width * Height, TCell{'x', 0x07});
    std::string out;
    writer.Write(frame.data(), Width, {Width, Height}, {-1, -1}, false, out);
    TTinyTerminal terminal;
    terminal.Play(out);
    EXPECT_EQ(terminal.Grid[Width * Height - 2].Ch, 'x');
    EXPECT_EQ(terminal.Grid[Width * Height - 1].Ch, -1);
}

} // namespace
