/*
 * Drives a TInputLine with simulated keys and mouse, then checks its text, cursor, selection,
 * scrolling and drawing. The data test uses a bare line; the others build a TInputRun, which puts
 * the line in a dialog, sets its text and starts the run. They feed input, let the program go
 * idle, and only then read the view or the screen. Text is drawn from cell 1, because cell 0 is
 * kept for the left arrow mark, so in an unscrolled line cell x stands for text position x - 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/inputline.h"
#include "support/dialogrun.h"

using namespace fw;

namespace {

struct TKey {
    uint16_t Code;
    uint16_t Shift = 0;
};
TKey Ch(char c) {
    return {KeyCodeOfChar(static_cast<uint8_t>(c))};
}
TKey Shifted(uint16_t code) {
    return {code, kbShift};
}

// Input is declared before Run because members are initialised in that order and MakeDialog needs
// the pointer already set. Neither pointer is deleted here: the line is handed to the dialog, and
// the dialog to Run.
struct TInputRun {
    TInputLine* Input;
    TDialogRun Run;
    TInputRun(int width, int maxLen, const std::string& text)
        : Input(new TInputLine(TRect(2, 2, 2 + width, 3), maxLen)), Run(MakeDialog(Input)) {
        Input->SetText(text);
        Run.Start();
    }
    // Static, since it runs while the TInputRun is still being constructed and needs nothing but
    // its argument.
    static TDialog* MakeDialog(TInputLine* input) {
        auto* d = new TDialog(TRect(0, 0, 40, 8), "Input");
        d->Insert(input);
        d->SelectNext(true);
        return d;
    }
};

// The text comes up selected, so a character typed first replaces it. That is why the cases that
// edit existing text begin with kbHome or kbEnd, which drop the selection.
TEST(InputLine, Editing) {
    struct Case {
        const char* Name;
        std::string Initial;
        std::vector<TKey> Keys;
        std::string Expected;
        // A position between characters, from 0 to the text length. In "hello", End gives 5, two
        // Lefts give 3, and Backspace then removes index 2, leaving "helo" with the cursor at 2.
        int Cursor;
        // Last and defaulted, so just the two length cases give it. At the limit of 6 a further
        // character is dropped in insert mode, while overwriting still works because the length
        // does not grow.
        int MaxLen = 40;
    } cases[] = {
        {"typing replaces the text selected on focus", "hello", {Ch('a'), Ch('b')}, "ab", 2},
        {"End then type appends", "hello", {{kbEnd}, Ch('!')}, "hello!", 6},
        {"Home, Del", "hello", {{kbHome}, {kbDel}}, "ello", 0},
        {"Backspace at the end", "hello", {{kbEnd}, {kbBack}}, "hell", 4},
        {"Backspace in the middle", "hello", {{kbEnd}, {kbLeft}, {kbLeft}, {kbBack}}, "helo", 2},
        {"Backspace at the start does nothing", "hi", {{kbHome}, {kbBack}}, "hi", 0},
        {"Del at the end does nothing", "hi", {{kbEnd}, {kbDel}}, "hi", 2},
        {"Right stops at the end",
         "hi",
         {{kbHome}, {kbRight}, {kbRight}, {kbRight}, Ch('x')},
         "hix",
         3},
        {"Ins switches to overwrite", "hello", {{kbHome}, {kbIns}, Ch('J'), Ch('E')}, "JEllo", 2},
        {"Ins twice is insert again", "hello", {{kbHome}, {kbIns}, {kbIns}, Ch('J')}, "Jhello", 1},
        {"Ctrl-Left to the previous word",
         "one two three",
         {{kbEnd}, {kbCtrlLeft}, Ch('X')},
         "one two Xthree",
         9},
        {"Ctrl-Left twice",
         "one two three",
         {{kbEnd}, {kbCtrlLeft}, {kbCtrlLeft}, Ch('X')},
         "one Xtwo three",
         5},
        {"Ctrl-Right to the next word",
         "one two three",
         {{kbHome}, {kbCtrlRight}, Ch('X')},
         "one Xtwo three",
         5},
        {"Ctrl-Right past the last word",
         "one two",
         {{kbHome}, {kbCtrlRight}, {kbCtrlRight}, Ch('X')},
         "one twoX",
         8},
        {"Shift-Right selects, typing replaces",
         "hello",
         {{kbHome}, Shifted(kbRight), Shifted(kbRight), Ch('J')},
         "Jllo",
         1},
        {"Shift-End then Del",
         "hello world",
         {{kbHome}, {kbCtrlRight}, Shifted(kbEnd), {kbDel}},
         "hello ",
         6},
        {"Shift-Left then Backspace",
         "hello",
         {{kbEnd}, Shifted(kbLeft), Shifted(kbLeft), {kbBack}},
         "hel",
         3},
        {"a plain move drops the selection",
         "hello",
         {{kbHome}, Shifted(kbRight), {kbRight}, Ch('-')},
         "he-llo",
         3},
        {"maximum length", "12345", {{kbEnd}, Ch('6'), Ch('7')}, "123456", 6, 6},
        {"overwrite at the maximum", "123456", {{kbHome}, {kbIns}, Ch('x')}, "x23456", 1, 6},
        {"PC character set bytes", "", {{0x0082}, {0x0084}}, "\x82\x84", 2},
        {"Ctrl-Y clears the line", "hello", {{kbEnd}, {kbLeft}, Ch('\x19')}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new line for each case keeps overwrite mode, selection and cursor from carrying over
        // into the next.
        TInputRun r(20, c.MaxLen, c.Initial);
        for (const TKey& k : c.Keys)
            r.Run.H.Key(k.Code, k.Shift);
        r.Run.H.RunUntilIdle();
        EXPECT_EQ(r.Input->GetText(), c.Expected);
        EXPECT_EQ(r.Input->CurPos, c.Cursor);
    }
}

// A width of 12 leaves ten text cells between the two mark columns, too few for the sixteen
// letters.
TEST(InputLine, ScrollsSidewaysWithArrowMarks) {
    TInputRun r(12, 40, "abcdefghijklmnop");
    // Focused with everything selected, the cursor at the end: the tail shows, a left mark.
    r.Run.H.Key(kbEnd);
    r.Run.H.RunUntilIdle();
    // The cursor at position 16 takes the last cell, 11, so the text is scrolled by 6: cell 1
    // shows index 6, "g", and cell 10 shows "p". Nothing follows, hence no right mark.
    EXPECT_EQ(r.Run.Text(r.Input, 0, 0, 12), "\x11ghijklmnop ");
    EXPECT_EQ(r.Run.Attr(r.Input, 0, 0), InputArrowAttr);
    EXPECT_EQ(r.Run.Attr(r.Input, 1, 0), InputAttr);
    r.Run.H.Key(kbHome);
    r.Run.H.RunUntilIdle();
    // Unscrolled, cell 0 is blank because nothing is hidden on the left. Cells 1 to 10 show "a" to
    // "j", and the mark in cell 11 stands for the six letters beyond.
    EXPECT_EQ(r.Run.Text(r.Input, 0, 0, 12), " abcdefghij\x10");
    EXPECT_EQ(r.Run.Attr(r.Input, 11, 0), InputArrowAttr);
    // The cursor sits on its character.
    const TPoint at = TDialogRun::At(r.Input, 1, 0);
    EXPECT_EQ(r.Run.H.Backend.CursorPos(), at);
}

TEST(InputLine, SelectionIsDrawnAndMouseDragSelects) {
    TInputRun r(20, 40, "hello world");
    r.Run.H.RunUntilIdle();
    // Selected on focus: drawn in the selection colour.
    EXPECT_EQ(r.Run.Attr(r.Input, 1, 0), InputSelectedAttr);
    // The eleven characters fill cells 1 to 11, so cell 12 is the first one past the selection.
    EXPECT_EQ(r.Run.Attr(r.Input, 12, 0), InputAttr);
    // Cell 7 is position 6, just before the "w", and cell 12 is position 11, the end of the text.
    // SelEnd is exclusive, so the selection 6 to 11 covers "world".
    r.Run.H.Drag(TDialogRun::At(r.Input, 7, 0), TDialogRun::At(r.Input, 12, 0));
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.Input->SelStart, 6);
    EXPECT_EQ(r.Input->SelEnd, 11);
    EXPECT_EQ(r.Run.Attr(r.Input, 6, 0), InputAttr);
    EXPECT_EQ(r.Run.Attr(r.Input, 7, 0), InputSelectedAttr);
    r.Run.H.Text("there");
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.Input->GetText(), "hello there");
    // A click places the cursor without selecting.
    r.Run.H.Click(TDialogRun::At(r.Input, 3, 0));
    // Cell 3 is position 2, so the letter goes in between "he" and "llo". A selection left by the
    // click would have been replaced instead.
    r.Run.H.Text("L");
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.Input->GetText(), "heLllo there");
}

TEST(InputLine, MouseOnTheArrowMarksScrollsAndDoubleClickSelectsAll) {
    struct Case {
        const char* Name;
        int Action; // 0 press on the right mark, 1 press on the left mark after End, 2 double click
        int FirstPos, SelStart, SelEnd;
    } cases[] = {
        {"the right mark scrolls on", 0, 1, 0, 0},
        {"the left mark scrolls back", 1, 5, 0, 0},
        {"a double click selects all, the cursor at the end", 2, 6, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TInputRun r(12, 40, "abcdefghijklmnop");
        // Home scrolls back to 0 and drops the selection made on focus, so that the right mark is
        // showing and FirstPos has a known start.
        r.Run.H.Key(kbHome);
        // The left mark needs text hidden on the left. End scrolls to 6, and one click on the mark
        // brings that to 5.
        if (c.Action == 1) r.Run.H.Key(kbEnd);
        switch (c.Action) {
        case 0:
            r.Run.H.Click(TDialogRun::At(r.Input, 11, 0));
            break;
        case 1:
            r.Run.H.Click(TDialogRun::At(r.Input, 0, 0));
            break;
        default:
            // Cell 3 holds text, not a mark. Selecting all puts the cursor at 16, which scrolls
            // the line to 6 just as End does.
            r.Run.H.DoubleClick(TDialogRun::At(r.Input, 3, 0));
            break;
        }
        r.Run.H.RunUntilIdle();
        EXPECT_EQ(r.Input->FirstPos, c.FirstPos);
        EXPECT_EQ(r.Input->SelStart, c.SelStart);
        EXPECT_EQ(r.Input->SelEnd, c.SelEnd);
    }
}

TEST(InputLine, DataIsTheTextNulTerminated) {
    TInputLine input(TRect(0, 0, 10, 1), 8);
    EXPECT_EQ(input.DataSize(), 9u);
    const char in[9] = "abc";
    input.SetData(in);
    EXPECT_EQ(input.GetText(), "abc");
    char out[9];
    // With no zero bytes left in the buffer, the string can end after "abc" only if GetData writes
    // the terminator itself.
    std::memset(out, 'x', sizeof out);
    input.GetData(out);
    EXPECT_STREQ(out, "abc");
    // Text without a terminator within MaxLen is cut there.
    const char full[9] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The buffer is DataSize() bytes long with no terminator in it; the ninth byte must not become
    // text.
    input.SetData(full);
    EXPECT_EQ(input.GetText(), "12345678");
    input.SetText("far too long a text");
    EXPECT_EQ(input.GetText(), "far too ");
}

} // namespace
