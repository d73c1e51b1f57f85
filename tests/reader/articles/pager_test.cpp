// Reading long texts as in a pager: a move to a match brings the whole match into view
// sideways and draws it as the current one; the status line says where the front window is;
// Go to Line; Space, b, g and G; F3 Next only where there is a match to move to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/historyicon.h"
#include "framework/views/inputline.h"
#include "framework/views/menubox.h"
#include "framework/views/statusline.h"
#include "reader/app/commands.h"
#include "reader/articles/articlewindow.h"
#include "reader/articles/finddialog.h"
#include "reader/articles/gotoline.h"
#include "reader/articles/lineposition.h"
#include "support/reader.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

constexpr int ViewerHeight = 21, ViewerWidth = 78, StatusRow = 24;
constexpr uint8_t MarkAttr = 0x70, CurrentAttr = 0xE9; // colour table, entries 64 and 65

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// 80 lines; "zebra" stands where the sideways cases need it (the longest line is 200).
std::vector<std::string> ZebraLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 80; ++i)
        lines.push_back("Row " + std::to_string(i));
    lines[5] = Repeat('w', 99) + "zebra tail";              // right of the first columns
    lines[10] = Repeat(' ', 60) + "zebra";                  // fits in the first columns
    lines[15] = Repeat('x', 195) + "zebra";                 // at the last column
    lines[20] = Repeat('y', 100) + "zebra yak";             // left of a view at the last columns
    lines[25] = Repeat('v', 120) + "zebra";                 // within a view from column 100
    lines[40] = Repeat('a', 20) + Repeat('q', 90) + " end"; // a phrase wider than the window
    lines[70] = "zebra one, zebra two";                     // in the last screen
    lines[72] = "and the zebra";
    lines[75] = "zebra zebra";
    return lines;
}

class PagerTest : public TReaderFixture {
  protected:
    void SetUp() override {
        TReaderFixture::SetUp();
        std::vector<std::string> hundred;
        for (int i = 1; i <= 100; ++i)
            hundred.push_back("Text line " + std::to_string(i));
        LoadIssue({Article("Zebras", "Zoo", "Ann Cole", CrLfLines(ZebraLines())),
                   Article("Hundred", "Zoo", "Bo Dean", CrLfLines(hundred)),
                   Article("Zebra Crossing", "Zoo", "Cy Ford", CrLfLines({"No such word."})),
                   Article("Empty", "Zoo", "Di Evans", "")});
    }
    static int Top(const TArticleWindow* w) { return w->Viewer->Delta.Y; }
    static int Column(const TArticleWindow* w) { return w->Viewer->Delta.X; }
    // The text columns (of the text line, not the screen) of a shown line in this look.
    std::vector<int> ColumnsIn(const TArticleWindow* w, int line, uint8_t attr) const {
        std::vector<int> columns;
        const int y = 2 + line - Top(w);
        if (y < 2 || y >= 2 + ViewerHeight) return columns;
        for (int x = 0; x < ViewerWidth; ++x)
            if (H.AttrAt(1 + x, y) == attr) columns.push_back(Column(w) + x);
        return columns;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int x = from; x < to; ++x)
            r.push_back(x);
        return r;
    }
    std::string Status() const { return H.Row(StatusRow); }
    // The status row's text after the left part the items take.
    std::string StatusEnd() const {
        const std::string row = Status();
        const size_t last = row.find_last_not_of(' ');
        if (last == std::string::npos) return "";
        const size_t gap = row.rfind("  ", last);
        const size_t first = gap == std::string::npos ? row.find_first_not_of(' ') : gap + 2;
        return row.substr(first, last + 1 - first);
    }
    void Press(char c) { H.Key(KeyCodeOfChar(static_cast<uint8_t>(c))); }
};

TEST_F(PagerTest, AMoveToAMatchBringsTheWholeMatchIntoViewSideways) {
    TArticleWindow* w = SearchAndRead("zebra", "Zebras");
    ASSERT_NE(w, nullptr) << H.Screen();
    struct Case {
        const char* Name;
        uint16_t Key;       // 0: the Find dialog with Phrase
        const char* Phrase; // typed into it
        int Line;
        int Column;       // the text's first column shown
        TMatchSpan Match; // the current match's cells in its line
    } cases[] = {
        {"Read at the hit: right of the view", 0xFFFF, nullptr, 5, 104 - ViewerWidth, {99, 104}},
        {"n: fits in the first columns, back there", KeyCodeOfChar('n'), nullptr, 10, 0, {60, 65}},
        {"F3: at the last column", kbF3, nullptr, 15, 200 - ViewerWidth, {195, 200}},
        {"n: left of the view", KeyCodeOfChar('n'), nullptr, 20, 100, {100, 105}},
        {"n: already in view, nothing moves sideways",
         KeyCodeOfChar('n'),
         nullptr,
         25,
         100,
         {120, 125}},
        {"N: in view", KeyCodeOfChar('N'), nullptr, 20, 100, {100, 105}},
        {"Shift-F3: right of the view", kbShiftF3, nullptr, 15, 200 - ViewerWidth, {195, 200}},
        {"Find: wider than the window, from its start", 0, nullptr, 40, 20, {20, 110}},
    };
    const std::string wide = Repeat('q', 90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Key == 0) {
            Press('/');
            H.Text(wide);
            H.Key(kbEnter);
        } else if (c.Key != 0xFFFF) {
            H.Key(c.Key);
        }
        H.RunUntilIdle();
        EXPECT_EQ(Top(w), c.Line);
        EXPECT_EQ(Column(w), c.Column);
        EXPECT_EQ(w->Viewer->CurrentLine(), c.Line);
        EXPECT_EQ(w->Viewer->CurrentSpan(), c.Match);
        // What of the match the window can show, in the current match's look.
        const int shownEnd = std::min(static_cast<int>(c.Match.End), c.Column + ViewerWidth);
        EXPECT_EQ(ColumnsIn(w, c.Line, CurrentAttr),
                  Range(static_cast<int>(c.Match.Start), shownEnd))
            << H.Screen();
    }
    // A hand scroll sideways is left as it is by what does not move to a match.
    H.Key(kbHome);
    H.Key(kbDown);
    H.RunUntilIdle();
    EXPECT_EQ(Column(w), 0);
}

TEST_F(PagerTest, TheCurrentMatchMovesVisiblyInTheLastScreen) {
    TArticleWindow* w = SearchAndRead("zebra", "Zebras");
    ASSERT_NE(w, nullptr) << H.Screen();
    H.Key(kbCtrlPgDn);
    H.RunUntilIdle();
    const int last = 80 - ViewerHeight;
    ASSERT_EQ(Top(w), last);
    // The current match stays where n left it; the other matches keep the marks' look.
    struct Case {
        const char* Name;
        char Key;
        int Line;
        std::vector<int> Current;
        int Beeps;
    } cases[] = {
        {"n from the last screen's top", 'n', 70, Range(0, 5), 0},
        {"n", 'n', 72, Range(8, 13), 0},
        {"n", 'n', 75, Range(0, 5), 0}, // the first of the line's two
        {"N", 'N', 72, Range(8, 13), 0},
        {"N", 'N', 70, Range(0, 5), 0},
    };
    const int beeps = H.Backend.BeepCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Press(c.Key);
        H.RunUntilIdle();
        EXPECT_EQ(Top(w), last);
        EXPECT_EQ(w->Viewer->CurrentLine(), c.Line);
        for (int line : {70, 72, 75}) {
            SCOPED_TRACE(line);
            EXPECT_EQ(ColumnsIn(w, line, CurrentAttr),
                      line == c.Line ? c.Current : std::vector<int>{});
        }
        EXPECT_EQ(H.Backend.BeepCount - beeps, c.Beeps);
    }
    // Line 70's second match is only marked.
    EXPECT_EQ(ColumnsIn(w, 70, MarkAttr), Range(11, 16));
    // Past the last one: the first match again, with the bell.
    Press('n');
    Press('n');
    Press('n');
    H.RunUntilIdle();
    EXPECT_EQ(w->Viewer->CurrentLine(), 5);
    EXPECT_EQ(Top(w), 5);
    EXPECT_EQ(H.Backend.BeepCount - beeps, 1);
    // A new phrase has no current match until a move.
    Do([w] { w->Viewer->SetPhrase("row"); });
    EXPECT_EQ(w->Viewer->CurrentLine(), -1);
}

TEST_F(PagerTest, TheStatusLineSaysWhereTheFrontWindowIs) {
    EXPECT_EQ(StatusEnd(), "Alt-X Exit");
    TArticleWindow* w = Open(Catalogued("Hundred"));
    ASSERT_NE(w, nullptr);
    const std::string left = Status().substr(0, 12);
    struct Case {
        const char* Name;
        uint16_t Key;
        std::string Shown;
    } cases[] = {
        {"opened", 0, "Line 1/100 21%"},
        {"PgDn", kbPgDn, "Line 21/100 41%"},
        {"Down", kbDown, "Line 22/100 42%"},
        {"the wheel", 1, "Line 25/100 45%"},
        {"Space", kbSpace, "Line 45/100 65%"},
        {"G", KeyCodeOfChar('G'), "Line 80/100 100%"},
        {"b", KeyCodeOfChar('b'), "Line 60/100 80%"},
        {"g", KeyCodeOfChar('g'), "Line 1/100 21%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Key == 1)
            H.Wheel({40, 10}, 1);
        else if (c.Key != 0)
            H.Key(c.Key);
        H.RunUntilIdle();
        EXPECT_EQ(StatusEnd(), c.Shown) << Status();
        // Right-aligned, one blank from the edge; the items stay where they were.
        EXPECT_EQ(Status().size() - Status().find(c.Shown), c.Shown.size() + 1);
        EXPECT_EQ(Status().substr(0, 12), left);
    }
    // F3 Next comes in front of it without moving anything else.
    TArticleWindow* found = SearchAndRead("zebra", "Zebras");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Status().substr(0, 12), left);
    EXPECT_NE(Status().find("F3 Next"), std::string::npos);
    EXPECT_EQ(StatusEnd(), "Line 6/80 32%");
    // A dialog in front, then the other window, then none.
    H.Command(cmWindowList);
    H.RunUntilIdle();
    EXPECT_EQ(Status().find("Line "), std::string::npos) << Status();
    H.Key(kbEsc);
    H.Key(kbF6);
    H.RunUntilIdle();
    ASSERT_EQ(Front<TArticleWindow>(), w);
    EXPECT_EQ(StatusEnd(), "Line 1/100 21%");
    H.Key(kbEsc);
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(StatusEnd(), "Alt-X Exit");
}

TEST_F(PagerTest, ANarrowStatusLineShowsThePositionWithoutTheShareOrNotAtAll) {
    TArticleWindow* w = Open(Catalogued("Hundred"));
    ASSERT_NE(w, nullptr);
    struct Case {
        int Width;
        std::string Shown;
    } cases[] = {{80, "Line 1/100 21%"}, {27, "Line 1/100"}, {22, "Alt-X Exit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        H.Resize({c.Width, 25});
        H.RunUntilIdle();
        EXPECT_EQ(StatusEnd(), c.Shown) << Status();
    }
}

TEST(LinePosition, TextAndBrief) {
    struct Case {
        int Top, Bottom, Count;
        bool Loading;
        const char* Text;
        const char* Brief;
    } cases[] = {
        {0, 21, 304150, false, "Line 1/304150 0%", "Line 1/304150"},
        {1233, 1254, 304150, false, "Line 1234/304150 0%", "Line 1234/304150"},
        {304129, 304150, 304150, false, "Line 304130/304150 100%", "Line 304130/304150"},
        {0, 21, 5, false, "Line 1/5 100%", "Line 1/5"}, // a text shorter than the window
        {0, 21, 0, false, "Line 0/0", "Line 0/0"},
        {40, 61, 512, true, "Line 41", "Line 41"}, // the count is not known yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const TLinePosition p(c.Top, c.Bottom, c.Count, c.Loading);
        EXPECT_EQ(p.Text(), c.Text);
        EXPECT_EQ(p.Brief(), c.Brief);
    }
}

TEST_F(PagerTest, GoToLinePutsTheLineAtTheTop) {
    TArticleWindow* w = Open(Catalogued("Hundred"));
    ASSERT_NE(w, nullptr);
    H.Key(kbPgDn);
    H.Key(kbRight); // a column that stays
    H.Key(kbCtrlG);
    H.RunUntilIdle();
    TGoToLineDialog* d = Front<TGoToLineDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    EXPECT_TRUE(H.Contains(" Go to Line ")) << H.Screen();
    EXPECT_TRUE(H.Contains("Line number, 1 to 100")) << H.Screen();
    EXPECT_EQ(d->Number->GetText(), "21"); // the top line, selected: typing replaces it
    EXPECT_TRUE(d->Number->GetState(sfFocused));
    H.Text("50");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(Front<TArticleWindow>(), w);
    EXPECT_EQ(Top(w), 49);
    EXPECT_EQ(Column(w), 1);
    EXPECT_EQ(ViewerRow(0).substr(0, 12), "ext line 50 ");

    // Past the last screen: as far as the text scrolls. Then the menu item, and Cancel.
    H.Key(kbCtrlG);
    H.Text(" 95 ");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(Top(w), 100 - ViewerHeight);
    H.Key(kbAltW);
    H.RunUntilIdle();
    const TPoint item = H.Find("Go to line...");
    ASSERT_GE(item.Y, 0) << H.Screen();
    EXPECT_NE(H.Row(item.Y).find("Ctrl-G"), std::string::npos);
    EXPECT_EQ(H.Find("Find next").Y + 1, item.Y);
    H.Key(KeyCodeOfChar('g'));
    H.RunUntilIdle();
    ASSERT_NE(Front<TGoToLineDialog>(), nullptr) << H.Screen();
    H.Text("3");
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(Top(w), 100 - ViewerHeight);

    // Its own history, most recent first.
    H.Key(kbCtrlG);
    H.RunUntilIdle();
    d = Front<TGoToLineDialog>();
    ASSERT_NE(d, nullptr);
    H.Key(kbDown);
    H.RunUntilIdle();
    EXPECT_NE(dynamic_cast<THistoryWindow*>(d->Current), nullptr) << H.Screen();
    H.Key(kbDown);
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(d->Number->GetText(), "50");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(Top(w), 49);
    EXPECT_EQ(App->History.HistoryCount(hiGoToLine), 2);
    EXPECT_EQ(App->History.HistoryCount(hiFindPhrase), 0);
}

TEST_F(PagerTest, GoToLineTellsAnythingButALineNumberInABox) {
    TArticleWindow* w = Open(Catalogued("Hundred"));
    ASSERT_NE(w, nullptr);
    H.Key(kbPgDn);
    H.Key(kbCtrlG);
    H.RunUntilIdle();
    TGoToLineDialog* d = Front<TGoToLineDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    for (const char* typed : {"0", "101", "abc", "", "-5", "+5", "1 2", "5x", "99999999999"}) {
        SCOPED_TRACE(typed);
        H.Key(kbEnd);
        for (int i = 0; i < 12; ++i)
            H.Key(kbBack);
        H.Text(typed);
        H.Key(kbEnter);
        H.RunUntilIdle();
        EXPECT_TRUE(H.Contains("Give a line number from 1 to 100.")) << H.Screen();
        H.Key(kbEnter); // the box's OK: back in the dialog, which is still open
        H.RunUntilIdle();
        EXPECT_EQ(Front<TGoToLineDialog>(), d) << H.Screen();
        EXPECT_EQ(Top(w), 20);
    }
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(Front<TArticleWindow>(), w);
    EXPECT_EQ(Top(w), 20);
    EXPECT_EQ(App->History.HistoryCount(hiGoToLine), 0);

    // A text without lines has no line to go to: the dialog says so and so does the box.
    TArticleWindow* empty = Open(Catalogued("Empty"));
    ASSERT_NE(empty, nullptr);
    H.Key(kbCtrlG);
    H.RunUntilIdle();
    TGoToLineDialog* none = Front<TGoToLineDialog>();
    ASSERT_NE(none, nullptr) << H.Screen();
    EXPECT_TRUE(H.Contains("Line number (there is none)")) << H.Screen();
    EXPECT_EQ(none->Number->GetText(), "");
    H.Text("1");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("This article has no lines.")) << H.Screen();
    H.Key(kbEnter);
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(Front<TArticleWindow>(), empty);
    EXPECT_EQ(StatusEnd(), "Line 0/0");
}

TEST(LineNumber, OnlyANumberOfALineIsOne) {
    struct Case {
        const char* Typed;
        int Count;
        int Number; // 0: none
    } cases[] = {{"1", 100, 1},   {"100", 100, 100},
                 {" 7 ", 100, 7}, {"007", 100, 7},
                 {"0", 100, 0},   {"101", 100, 0},
                 {"", 100, 0},    {"  ", 100, 0},
                 {"-1", 100, 0},  {"+1", 100, 0},
                 {"1e2", 100, 0}, {"0x10", 100, 0},
                 {"1", 0, 0},     {"99999999999999999999", 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(ParseLineNumber(c.Typed, c.Count).value_or(0), c.Number);
    }
    EXPECT_EQ(LineNumberRangeText(304150), "Give a line number from 1 to 304150.");
    EXPECT_EQ(LineNumberRangeText(0), "This article has no lines.");
}

TEST_F(PagerTest, PagerKeysScrollAsTheirPcKeysDoAndStayLettersInAnInputLine) {
    TArticleWindow* w = Open(Catalogued("Hundred"));
    ASSERT_NE(w, nullptr);
    H.Key(kbRight);
    struct Case {
        const char* Name;
        uint16_t Key;
        uint16_t Same; // the key it stands for
    } cases[] = {
        {"Space", kbSpace, kbPgDn},
        {"Space again", kbSpace, kbPgDn},
        {"b", KeyCodeOfChar('b'), kbPgUp},
        {"G", KeyCodeOfChar('G'), kbCtrlPgDn},
        {"Space at the end", kbSpace, kbPgDn},
        {"b", KeyCodeOfChar('b'), kbPgUp},
        {"g", KeyCodeOfChar('g'), kbCtrlPgUp},
        {"b at the top", KeyCodeOfChar('b'), kbPgUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        H.RunUntilIdle();
        const TPoint before = w->Viewer->Delta;
        H.Key(c.Same);
        H.RunUntilIdle();
        const TPoint expected = w->Viewer->Delta;
        Do([w, before] { w->Viewer->ScrollTo(before.X, before.Y); });
        H.Key(c.Key);
        H.RunUntilIdle();
        EXPECT_EQ(w->Viewer->Delta, expected);
        EXPECT_EQ(w->Viewer->Delta.X, 1); // the column stays
    }
    // Typed into the Find dialog they are letters and nothing scrolls.
    H.Key(kbPgDn);
    H.RunUntilIdle();
    const TPoint at = w->Viewer->Delta;
    Press('/');
    H.RunUntilIdle();
    TFindDialog* d = Front<TFindDialog>();
    ASSERT_NE(d, nullptr);
    H.Text("bg G");
    H.RunUntilIdle();
    EXPECT_EQ(d->Phrase->GetText(), "bg G");
    EXPECT_EQ(w->Viewer->Delta, at);
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(w->Viewer->Delta, at);
}

TEST_F(PagerTest, FindNextIsOfferedOnlyWhileTheTextHoldsAMatch) {
    auto shown = [this] { return Status().find("F3 Next") != std::string::npos; };
    // A title hit whose text does not hold the phrase: the window opens marked with nothing.
    TArticleWindow* title = SearchAndRead("zebra crossing", "Zebra Crossing", false);
    ASSERT_NE(title, nullptr) << H.Screen();
    EXPECT_TRUE(title->Viewer->Find.HasPhrase());
    EXPECT_FALSE(title->Viewer->HasMatch());
    EXPECT_FALSE(shown()) << Status();
    EXPECT_FALSE(App->CommandEnabled(cmFindNext));
    EXPECT_TRUE(App->CommandEnabled(cmFind));
    // Its Window menu dims Find next; F3 still rings as n does.
    H.Key(kbAltW);
    H.RunUntilIdle();
    const TPoint item = H.Find("Find next");
    ASSERT_GE(item.Y, 0) << H.Screen();
    EXPECT_EQ(H.AttrAt(item.X, item.Y), 0x78) << H.Screen();
    H.Key(kbEsc);
    H.RunUntilIdle();
    const int beeps = H.Backend.BeepCount;
    H.Key(kbF3);
    H.RunUntilIdle();
    EXPECT_EQ(H.Backend.BeepCount, beeps + 1);

    // A phrase the text holds brings both; an empty one takes them away.
    Press('/');
    H.Text("such");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_TRUE(shown()) << Status();
    EXPECT_TRUE(App->CommandEnabled(cmFindNext));
    Press('/');
    H.Key(kbBack);
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_FALSE(shown()) << Status();
    EXPECT_FALSE(App->CommandEnabled(cmFindNext));
}

} // namespace
