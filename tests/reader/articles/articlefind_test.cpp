// Finding a phrase in article windows: a window read from Located Articles opens at its match
// with every match marked; n, N, F3 and Shift-F3 move between matches; the Find dialog; the
// menu items, the status line and the palette entry of the marks; windows from Browse Index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/terminal/pcattr.h"
#include "framework/views/apppalette.h"
#include "framework/views/desktop.h"
#include "framework/views/historyicon.h"
#include "framework/views/inputline.h"
#include "framework/views/msgbox.h"
#include "reader/app/commands.h"
#include "reader/articles/articlewindow.h"
#include "reader/articles/finddialog.h"
#include "reader/search/locateddialog.h"
#include "reader/search/searchdialog.h"
#include "support/reader.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

constexpr int ViewerHeight = 21;
constexpr uint8_t TextAttr = 0x1E;    // scroller text in a blue window, colour table
constexpr uint8_t MarkAttr = 0x70;    // the reader's entry 64, colour table
constexpr uint8_t CurrentAttr = 0xE9; // its entry 65, the match moved to

// 60 lines; "heat" stands in lines 10 (twice, once at the line's end), 30 and 55.
std::vector<std::string> HeatLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i)
        lines.push_back("Line " + std::to_string(i));
    lines[10] = "Heat at first, then more heat";
    lines[30] = "  the sum of it: HEAT";
    lines[55] = "heated";
    return lines;
}

class ArticleFindTest : public TReaderFixture {
  protected:
    void SetUp() override {
        TReaderFixture::SetUp();
        LoadIssue({Article("Stoves", "Home", "Ann Cole", CrLfLines(HeatLines())),
                   Article("Heat Pumps", "Home", "Bo Dean", CrLfLines({"Pumps.", "A heat pump."})),
                   Article("Fans", "Home", "Cy Ford", CrLfLines({"Air moves."}))});
    }

    // Reads the hit of Stoves unless another title is given.
    TArticleWindow* SearchAndRead(const std::string& phrase, const std::string& title = "Stoves",
                                  bool bodyOnly = true) {
        return TReaderFixture::SearchAndRead(phrase, title, bodyOnly);
    }
    int Top(const TArticleWindow* w) const { return w->Viewer->Delta.Y; }
    // The attribute of column x of text line `line` while the window's top line is top.
    uint8_t LineAttr(const TArticleWindow* w, int line, int x) const {
        return H.AttrAt(1 + x, 2 + line - Top(w));
    }
    // The columns of a shown line drawn as marks (the current match among them).
    std::vector<int> MarkedColumns(const TArticleWindow* w, int line) const {
        std::vector<int> columns;
        for (int x = 0; x < 78; ++x)
            if (LineAttr(w, line, x) == MarkAttr || LineAttr(w, line, x) == CurrentAttr)
                columns.push_back(x);
        return columns;
    }
    // Those drawn as the current match.
    std::vector<int> CurrentColumns(const TArticleWindow* w, int line) const {
        std::vector<int> columns;
        for (int x = 0; x < 78; ++x)
            if (LineAttr(w, line, x) == CurrentAttr) columns.push_back(x);
        return columns;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int x = from; x < to; ++x)
            r.push_back(x);
        return r;
    }
    std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) const {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    bool StatusShowsF3() const { return H.Row(24).find("F3 Next") != std::string::npos; }
};

TEST_F(ArticleFindTest, ABodyHitOpensAtItsLineAndAFieldHitAtTheTop) {
    // "heat" is in the title of Heat Pumps, so only a body hit opens further down.
    TArticleWindow* w = SearchAndRead("heat");
    ASSERT_NE(w, nullptr) << H.Screen();
    EXPECT_EQ(w->Title(), "Stoves");
    EXPECT_EQ(Top(w), 10);
    EXPECT_EQ(ViewerRow(0).substr(0, 13), "Heat at first");
    EXPECT_EQ(w->Viewer->Find.Phrase(), "heat");
    EXPECT_EQ(w->Viewer->Find.MatchLines(), (std::vector<int>{10, 30, 55}));

    // The title hit of Heat Pumps: the top, with its body's match still marked.
    TArticleWindow* pumps = SearchAndRead("heat", "Heat Pumps", false);
    ASSERT_NE(pumps, nullptr) << H.Screen();
    EXPECT_EQ(pumps->Title(), "Heat Pumps");
    EXPECT_EQ(Top(pumps), 0);
    EXPECT_EQ(MarkedColumns(pumps, 1), Range(2, 6));
    // Each window keeps its own phrase: the first is as it was.
    EXPECT_EQ(Top(w), 10);
    EXPECT_EQ(w->Viewer->Find.MatchLines().size(), 3u);
}

TEST_F(ArticleFindTest, AMatchNearTheEndOpensAsFarDownAsTheTextScrolls) {
    // Only line 55 holds "heated": the window cannot scroll it to the top.
    TArticleWindow* w = SearchAndRead("HEATED");
    ASSERT_NE(w, nullptr) << H.Screen();
    EXPECT_EQ(Top(w), 60 - ViewerHeight);
    EXPECT_EQ(MarkedColumns(w, 55), Range(0, 6));
}

TEST_F(ArticleFindTest, ExactlyTheMatchCellsAreMarked) {
    TArticleWindow* w = SearchAndRead("heat");
    ASSERT_NE(w, nullptr) << H.Screen();
    // Two matches on line 10, the second at the line's end; line 30's in capitals.
    EXPECT_EQ(MarkedColumns(w, 10), Join(Range(0, 4), Range(25, 29)));
    EXPECT_EQ(MarkedColumns(w, 30), Range(17, 21));
    EXPECT_EQ(LineAttr(w, 10, 4), TextAttr);
    EXPECT_EQ(LineAttr(w, 10, 29), TextAttr); // the blank after the line
    EXPECT_EQ(LineAttr(w, 30, 16), TextAttr);
    for (int line : {11, 12, 20, 29})
        EXPECT_EQ(MarkedColumns(w, line), std::vector<int>{}) << "line " << line;
    // Scrolled sideways the marks move with their text.
    H.Key(kbRight);
    H.RunUntilIdle();
    ASSERT_EQ(w->Viewer->Delta.X, 1);
    EXPECT_EQ(MarkedColumns(w, 10), Join(Range(0, 3), Range(24, 28)));
}

TEST_F(ArticleFindTest, NextAndPreviousWrapWithTheBell) {
    TArticleWindow* w = SearchAndRead("heat");
    ASSERT_NE(w, nullptr) << H.Screen();
    const int bottom = 60 - ViewerHeight;
    struct Case {
        const char* Name;
        uint16_t Key;
        int Top;
        int Beeps; // bells so far
    } cases[] = {
        {"n", KeyCodeOfChar('n'), 30, 0},
        {"F3", kbF3, bottom, 0}, // line 55 as far up as it goes
        {"n past the last", KeyCodeOfChar('n'), 10, 1},
        {"N past the first", KeyCodeOfChar('N'), bottom, 2},
        {"Shift-F3", kbShiftF3, 30, 2},
        {"N", KeyCodeOfChar('N'), 10, 2},
        {"F3 again", kbF3, 30, 2},
    };
    const int beeps = H.Backend.BeepCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        H.Key(c.Key);
        H.RunUntilIdle();
        EXPECT_EQ(Top(w), c.Top);
        EXPECT_EQ(H.Backend.BeepCount - beeps, c.Beeps);
    }
    // Scrolled away by hand, the next match is the one below the top line.
    for (int i = 0; i < 5; ++i)
        H.Key(kbUp);
    H.Key(KeyCodeOfChar('n'));
    H.RunUntilIdle();
    EXPECT_EQ(Top(w), 30);
}

TEST_F(ArticleFindTest, WithoutAMatchNothingMovesAndTheBellSounds) {
    TArticleWindow* w = Open(Catalogued("Fans")); // as Browse Index opens it: no phrase
    ASSERT_NE(w, nullptr);
    for (uint16_t key :
         std::vector<uint16_t>{KeyCodeOfChar('n'), KeyCodeOfChar('N'), kbF3, kbShiftF3}) {
        const int beeps = H.Backend.BeepCount;
        H.Key(key);
        H.RunUntilIdle();
        EXPECT_EQ(H.Backend.BeepCount, beeps + 1) << key;
        EXPECT_EQ(Top(w), 0);
    }
}

TEST_F(ArticleFindTest, FindMovesToTheFirstMatchAtOrAfterTheTopAndMarksThemAll) {
    TArticleWindow* w = Open(Catalogued("Stoves"));
    ASSERT_NE(w, nullptr);
    H.Key(kbPgDn); // top line 20: the match of line 10 is above it
    H.RunUntilIdle();
    ASSERT_EQ(Top(w), 20);
    H.Key(KeyCodeOfChar('/'));
    H.RunUntilIdle();
    TFindDialog* d = Front<TFindDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    EXPECT_TRUE(H.Contains(" Find ")) << H.Screen();
    EXPECT_EQ(d->Phrase->MaxLen, 128);
    EXPECT_EQ(d->Phrase->GetText(), "");
    EXPECT_TRUE(d->Phrase->GetState(sfFocused));
    const int beeps = H.Backend.BeepCount;
    H.Text("Heat");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(Front<TArticleWindow>(), w);
    EXPECT_EQ(Top(w), 30);
    EXPECT_EQ(H.Backend.BeepCount, beeps);
    EXPECT_EQ(MarkedColumns(w, 30), Range(17, 21));
    EXPECT_TRUE(StatusShowsF3()) << H.Row(24);

    // Ctrl-F opens it with the window's phrase; a word of the text moves there.
    H.Key(kbCtrlF);
    H.RunUntilIdle();
    d = Front<TFindDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    EXPECT_EQ(d->Phrase->GetText(), "Heat");
    H.Text("line 4"); // typing replaces the selected phrase
    H.Key(kbEnter);
    H.RunUntilIdle();
    // "Line 4" first stands in line 40 below the top, which scrolls only as far as 39.
    EXPECT_EQ(Top(w), 60 - ViewerHeight);
    EXPECT_EQ(MarkedColumns(w, 40), Range(0, 6));
    EXPECT_EQ(MarkedColumns(w, 30), std::vector<int>{});
}

TEST_F(ArticleFindTest, APhraseNotInTheArticleSaysSoAndChangesNothing) {
    TArticleWindow* w = SearchAndRead("heat");
    ASSERT_NE(w, nullptr) << H.Screen();
    H.Key(KeyCodeOfChar('n'));
    H.RunUntilIdle();
    ASSERT_EQ(Top(w), 30);
    H.Key(KeyCodeOfChar('/'));
    H.RunUntilIdle();
    TFindDialog* d = Front<TFindDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    EXPECT_EQ(d->Phrase->GetText(), "heat"); // the search phrase
    H.Text("frost");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Phrase not found.")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(Front<TArticleWindow>(), w);
    EXPECT_EQ(Top(w), 30);
    EXPECT_EQ(w->Viewer->Find.Phrase(), "heat");
    EXPECT_EQ(MarkedColumns(w, 30), Range(17, 21));

    // Cancel changes nothing either; OK with nothing typed takes the marks away.
    H.Key(KeyCodeOfChar('/'));
    H.Text("frost");
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(w->Viewer->Find.Phrase(), "heat");
    H.Key(KeyCodeOfChar('/'));
    H.Key(kbBack);
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_FALSE(w->Viewer->Find.HasPhrase());
    EXPECT_EQ(MarkedColumns(w, 30), std::vector<int>{});
    EXPECT_EQ(Top(w), 30);
    EXPECT_FALSE(StatusShowsF3()) << H.Row(24);
}

TEST_F(ArticleFindTest, TheDialogOffersThePhrasesFoundBefore) {
    TArticleWindow* w = Open(Catalogued("Stoves"));
    ASSERT_NE(w, nullptr);
    for (const char* phrase : {"line 3", "sum"}) {
        H.Key(KeyCodeOfChar('/'));
        H.Text(phrase);
        H.Key(kbEnter);
        H.RunUntilIdle();
    }
    H.Key(KeyCodeOfChar('/'));
    H.RunUntilIdle();
    TFindDialog* d = Front<TFindDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    H.Key(kbDown); // the list of earlier phrases, most recent first
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("sum")) << H.Screen();
    EXPECT_TRUE(H.Contains("line 3")) << H.Screen();
    H.Key(kbDown);
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(d->Phrase->GetText(), "line 3");
    // A click on the icon opens it too; Esc leaves the input line as it was.
    H.Click(d->History->MakeGlobal({1, 0}));
    H.RunUntilIdle();
    EXPECT_NE(dynamic_cast<THistoryWindow*>(d->Current), nullptr) << H.Screen();
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(d->Current, d->Phrase);
    EXPECT_EQ(Front<TFindDialog>(), d);
    EXPECT_EQ(d->Phrase->GetText(), "line 3");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(Top(w), 31); // the first "Line 3" at or after the top line, 30
    EXPECT_EQ(App->History.HistoryCount(hiFindPhrase), 2);
}

TEST_F(ArticleFindTest, FindItemsAreEnabledOnlyWithAnArticleWindowInFront) {
    struct Case {
        const char* Name;
        int Setup; // 0 empty desktop, 1 a window in front, 2 a dialog over it, 3 closed
        bool Enabled;
    } cases[] = {{"empty desktop", 0, false},
                 {"article window", 1, true},
                 {"dialog in front", 2, false},
                 {"window closed", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Setup == 1) Open(Catalogued("Fans"));
        if (c.Setup == 2) H.Command(cmWindowList);
        if (c.Setup == 3) {
            H.Key(kbEsc); // the list
            H.Key(kbEsc); // the window
        }
        H.RunUntilIdle();
        EXPECT_EQ(App->CommandEnabled(cmFind), c.Enabled);
        EXPECT_EQ(App->CommandEnabled(cmGoToLine), c.Enabled);
        // Fans has no phrase: nothing to move to.
        EXPECT_FALSE(App->CommandEnabled(cmFindNext));
    }
    // The Window menu lists both at its end.
    Open(Catalogued("Fans"));
    H.Key(kbAltW);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Find...")) << H.Screen();
    EXPECT_TRUE(H.Contains("Find next")) << H.Screen();
    const TPoint find = H.Find("Find...");
    EXPECT_GT(find.Y, H.Find("List").Y);
    EXPECT_EQ(H.Find("Find next").Y, find.Y + 1);
    EXPECT_NE(H.Row(find.Y).find('/'), std::string::npos);
    EXPECT_NE(H.Row(find.Y + 1).find("F3"), std::string::npos);
    H.Key(KeyCodeOfChar('f')); // its hot letter
    H.RunUntilIdle();
    EXPECT_NE(Front<TFindDialog>(), nullptr) << H.Screen();
    H.Key(kbEsc);
    H.RunUntilIdle();
}

TEST_F(ArticleFindTest, TheStatusLineShowsF3OnlyForAWindowWithAPhraseInFront) {
    EXPECT_FALSE(StatusShowsF3());
    TArticleWindow* plain = Open(Catalogued("Fans"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(StatusShowsF3()) << H.Row(24);
    TArticleWindow* found = SearchAndRead("heat");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(StatusShowsF3()) << H.Row(24);
    // Its F3 moves on as the key does.
    H.Click(H.Find("F3 Next"));
    H.RunUntilIdle();
    EXPECT_EQ(Top(found), 30);
    H.Key(kbF6); // the plain window to the front
    H.RunUntilIdle();
    ASSERT_EQ(Front<TArticleWindow>(), plain);
    EXPECT_FALSE(StatusShowsF3()) << H.Row(24);
    H.Key(kbF6);
    H.Key(kbEsc); // closing the window forgets its phrase
    H.RunUntilIdle();
    EXPECT_FALSE(StatusShowsF3()) << H.Row(24);
}

TEST_F(ArticleFindTest, BrowseIndexWindowsAreAsBefore) {
    TArticleWindow* w = Open(Catalogued("Stoves"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Top(w), 0);
    EXPECT_FALSE(w->Viewer->Find.HasPhrase());
    EXPECT_EQ(w->Viewer->HelpCtx, hcNoContext);
    for (int y = 0; y < ViewerHeight; ++y)
        for (int x = 0; x < 78; ++x)
            ASSERT_EQ(H.AttrAt(1 + x, 2 + y), TextAttr) << x << ", " << y;
}

TEST_F(ArticleFindTest, TheMarksHaveAnEntryOfTheirOwnThatReadsInEveryTable) {
    TArticleWindow* w = SearchAndRead("heat");
    ASSERT_NE(w, nullptr) << H.Screen();
    struct Case {
        const char* Name;
        uint16_t Palette;
    } cases[] = {
        {"colour", apColor}, {"black and white", apBlackWhite}, {"monochrome", apMonochrome}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Do([this, &c] {
            App->AppPalette = c.Palette;
            App->Redraw();
        });
        const uint8_t text = w->Viewer->MapColor(1);
        const uint8_t mark = w->Viewer->MapColor(3);
        const uint8_t current = w->Viewer->MapColor(4);
        EXPECT_EQ(mark, ReaderPalette(c.Palette)[64]);
        EXPECT_EQ(current, ReaderPalette(c.Palette)[65]);
        EXPECT_NE(mark, ErrorAttr);
        EXPECT_NE(current, ErrorAttr);
        // Line 10's first match is the one moved to, its second only marked.
        EXPECT_EQ(LineAttr(w, 10, 0), current);
        EXPECT_EQ(LineAttr(w, 10, 25), mark);
        EXPECT_EQ(LineAttr(w, 10, 5), text);
        // All three apart on terminals of 8 and 16 colours and on those without any.
        for (int colors : {16, 8, 0}) {
            EXPECT_NE(MapPcAttr(mark, colors), MapPcAttr(text, colors)) << colors;
            EXPECT_NE(MapPcAttr(current, colors), MapPcAttr(text, colors)) << colors;
            EXPECT_NE(MapPcAttr(current, colors), MapPcAttr(mark, colors)) << colors;
        }
        EXPECT_NE(MapPcAttr(mark, 0).Flags & tsReverse, MapPcAttr(text, 0).Flags & tsReverse);
    }
}

} // namespace
