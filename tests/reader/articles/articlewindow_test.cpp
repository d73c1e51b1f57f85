// Article windows on the reader's desktop: slots and numbers, the text and its scrolling, the
// body outcomes, unopenable data files, titles, and the idle rule for Tile and Cascade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/body/bodyread.h"
#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/scrollbar.h"
#include "reader/app/commands.h"
#include "reader/articles/articlewindow.h"
#include "reader/articles/windowslots.h"
#include "support/reader.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

// The viewer of a window covering the 80 x 25 screen's desktop: 78 x 21 cells.
constexpr int ViewerWidth = 78, ViewerHeight = 21;
// Scroller normal text in a blue window, colour table: yellow on blue.
constexpr uint8_t TextAttr = 0x1E;

std::vector<std::string> NumberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("Line " + std::to_string(i));
    return lines;
}

// 200 characters whose every tenth one tells its position: "000000000X100000000X...".
std::string LongLine(size_t length) {
    // The digit is the hundreds of the index: columns 0 to 99 are ten blocks of "000000000X",
    // columns 100 to 199 ten of "111111111X". A cut at column 122 therefore starts with seven 1s
    // and then an X, and column 199 is an X.
    std::string line;
    for (size_t i = 0; i < length; ++i)
        line += static_cast<char>(i % 10 == 9 ? 'X' : '0' + (i / 100) % 10);
    return line;
}

// The width must not be negative, since the cast would turn it into a huge length. Callers
// subtract a text's length from ViewerWidth, so that text has to fit in one row.
std::string Blank(int width) {
    return std::string(static_cast<size_t>(width), ' ');
}

using ArticleWindowTest = TReaderFixture;

// The viewer lies inside the frame and the desktop starts on screen row 1, so viewer cell (x, y)
// is screen cell (1 + x, 2 + y). TRect(1, 1, 79, 22) excludes its right and bottom edges, which
// gives the 78 x 21 cells.
TEST_F(ArticleWindowTest, CoversTheDeskTopWithItsSlotNumberAndText) {
    LoadIssue({Article("Hello", "News", "A. Writer", CrLfLines({"First line", "", "Third line"}))});
    TArticleWindow* w = Open(Catalogued("Hello"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetBounds(), App->DeskTop->GetExtent());
    EXPECT_EQ(w->SlotNumber, 1);
    EXPECT_EQ(w->Number, 1);
    EXPECT_NE(w->Options & ofTileable, 0);
    EXPECT_TRUE(w->GetState(sfShadow));
    EXPECT_EQ(App->DeskTop->Current, w);
    ASSERT_NE(w->Viewer, nullptr);
    EXPECT_EQ(w->Viewer->GetBounds(), TRect(1, 1, 79, 22));
    EXPECT_TRUE(w->Viewer->Valid(cmClose));
    EXPECT_TRUE(w->Viewer->Valid(cmQuit));
    EXPECT_TRUE(App->WindowSlots.WindowSlot(1).InUse);
    EXPECT_EQ(App->WindowSlots.WindowSlot(1).SlotTitle, "Hello");

    // The empty string between two line ends has to survive as a line of its own; if it were
    // dropped, "Third line" would move up to row 1.
    ASSERT_EQ(w->Viewer->Lines().GetCount(), 3);
    EXPECT_EQ(w->Viewer->Lines().LineAt(1), "");
    EXPECT_EQ(ViewerRow(0), "First line" + Blank(ViewerWidth - 10));
    EXPECT_EQ(ViewerRow(1), Blank(ViewerWidth));
    EXPECT_EQ(ViewerRow(2), "Third line" + Blank(ViewerWidth - 10));
    for (int y = 3; y < ViewerHeight; ++y)
        EXPECT_EQ(ViewerRow(y), Blank(ViewerWidth)) << "row " << y;
    // Text and blanks in the scroller's normal colour.
    EXPECT_EQ(H.AttrAt(1, 2), TextAttr);
    // Column 40 is past the ten characters of "First line", and (78, 22) is the viewer's last
    // cell, below all the text: both show that the blanks are painted too.
    EXPECT_EQ(H.AttrAt(40, 2), TextAttr);
    EXPECT_EQ(H.AttrAt(78, 22), TextAttr);
    // The frame shows the title and the number.
    EXPECT_NE(H.Row(1).find(" Hello "), std::string::npos) << H.Screen();
    // The title holds no digit, so it cannot be the source of the 1.
    EXPECT_NE(H.Row(1).find('1'), std::string::npos);
}

// A refused open must leave no trace but the bell: the same views in the same order and an
// identical screen. The beep count is taken after the slots are filled, so only later bells count.
TEST_F(ArticleWindowTest, FiftyOpenThenTheNextOneOnlyRingsTheBell) {
    LoadIssue({Article("Same", "News", "A. Writer", CrLfLines({"text"}))});
    const TArticle article = Catalogued("Same");
    Do([this, &article] {
        for (int i = 0; i < MaxWindowSlots; ++i)
            TArticleWindow::Open(*App, App->WindowSlots, Catalogue, article);
    });
    ASSERT_EQ(ArticleWindows().size(), static_cast<size_t>(MaxWindowSlots));
    const std::vector<TView*> before = DeskTopViews();
    const std::string screen = H.Screen();
    const int beeps = H.Backend.BeepCount;

    EXPECT_EQ(Open(article), nullptr);
    EXPECT_EQ(H.Backend.BeepCount, beeps + 1);
    EXPECT_EQ(DeskTopViews(), before);
    EXPECT_EQ(H.Screen(), screen);

    // Closing window 20 gives its number to the next one.
    TArticleWindow* twenty = nullptr;
    // Looks the window up by its slot number, so the test does not depend on the order in which
    // ArticleWindows lists them.
    for (TArticleWindow* w : ArticleWindows())
        if (w->SlotNumber == 20) twenty = w;
    ASSERT_NE(twenty, nullptr);
    Do([twenty] { twenty->Close(); });
    EXPECT_FALSE(App->WindowSlots.WindowSlot(20).InUse);
    TArticleWindow* again = Open(article);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->SlotNumber, 20);
    // Still one bell in all: the open that found the freed slot made no sound.
    EXPECT_EQ(H.Backend.BeepCount, beeps + 1);
}

TEST_F(ArticleWindowTest, ClosingThreeOfFiveThenOpeningTwoGivesThreeAndSix) {
    LoadIssue({Article("Same", "News", "A. Writer", CrLfLines({"text"}))});
    const TArticle article = Catalogued("Same");
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(Open(article)->SlotNumber, i);
    // Alt-F3 closes the window in front, so Alt-3 has to come first; without it the window opened
    // last, number 5, would go instead.
    H.Key(kbAlt3);  // window 3 to the front
    H.Key(kbAltF3); // and closed through the status line
    H.RunUntilIdle();
    ASSERT_EQ(ArticleWindows().size(), 4u);
    EXPECT_FALSE(App->WindowSlots.WindowSlot(3).InUse);
    for (TArticleWindow* w : ArticleWindows())
        EXPECT_NE(w->SlotNumber, 3);
    // The lowest free number is given: with 1, 2, 4 and 5 in use that is 3, and once 1 to 5 are
    // all taken again it is 6.
    EXPECT_EQ(Open(article)->SlotNumber, 3);
    EXPECT_EQ(Open(article)->SlotNumber, 6);
}

TEST_F(ArticleWindowTest, TheSameArticleTwiceGivesTwoIndependentWindows) {
    LoadIssue({Article("Twice", "News", "A. Writer", CrLfLines(NumberedLines(50)))});
    TArticleWindow* first = Open(Catalogued("Twice"));
    TArticleWindow* second = Open(Catalogued("Twice"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->SlotNumber, 1);
    EXPECT_EQ(second->SlotNumber, 2);
    // Different addresses mean that each window holds its own copy of the text, not a shared one.
    EXPECT_NE(&first->Viewer->Lines(), &second->Viewer->Lines());
    EXPECT_EQ(second->Viewer->Lines().GetCount(), 50);

    H.Key(kbDown); // the front window, the second, scrolls
    H.Key(kbDown);
    H.RunUntilIdle();
    EXPECT_EQ(second->Viewer->Delta, (TPoint{0, 2}));
    EXPECT_EQ(first->Viewer->Delta, (TPoint{0, 0}));
    EXPECT_EQ(ViewerRow(0).substr(0, 7), "Line 3 ");
}

// Keys and the wheel that would scroll any text.
void TryToScroll(TUiHarness& H) {
    // Every key here goes down or right. The windows tried start at (0, 0), where a move up or
    // left could not show anything.
    for (uint16_t key : {kbDown, kbPgDn, kbCtrlPgDn, kbRight, kbEnd, kbCtrlRight})
        H.Key(key);
    H.Wheel({40, 10}, +1);
    H.RunUntilIdle();
}

TEST_F(ArticleWindowTest, BodiesThatCannotBeShownOpenAWindowThatDoesNotScroll) {
    LoadIssue({Article("Empty", "News", "A. Writer", ""),
               Article("Body", "News", "A. Writer", CrLfLines(NumberedLines(40)))});
    // A packed stream of runs that would expand past the limit the body pipeline allows.
    std::vector<uint8_t> runs;
    // Two bytes make one run, counted here as 127 characters. The integer division drops a
    // remainder of up to 126, which the first extra run covers, and the second goes clearly past
    // the limit. With a limit of 1000 it would be 7 + 2 = 9 runs, 18 bytes, for 1143 characters.
    while (runs.size() < 2 * (MaxExpandedLength / 127 + 2)) {
        runs.push_back(255);
        runs.push_back('x');
    }
    Dir.Write("HUGE.QWI", runs);

    // A null Change leaves the article as catalogued. Lines is the exact text expected in the
    // window: a message for two of the cases, and nothing at all for the empty body, the short
    // read and the bad offset.
    struct Case {
        const char* Name;
        const char* Title;
        std::function<void(TArticle&)> Change;
        std::vector<std::string> Lines;
    } cases[] = {
        {"no lines", "Empty", nullptr, {}},
        {"checksum failure",
         "Body",
         [](TArticle& a) { a.Body.Checksum += 1; },
         {"Checksum error while reading article"}},
        {"short read", "Body", [](TArticle& a) { a.Body.Length += 100000; }, {}},
        {"offset past the end", "Body", [](TArticle& a) { a.Body.Offset = 1u << 30; }, {}},
        {"damaged packing",
         "Body",
         [&runs](TArticle& a) {
             // Clears the whole article first, so that the offset, length and checksum that belong
             // to the old body are not applied to HUGE.QWI.
             a = {};
             a.Title = "Body";
             a.Body.FileName = "HUGE.QWI";
             a.Body.Length = static_cast<uint32_t>(runs.size());
             a.Body.Packed = true;
         },
         {"This article is damaged and cannot be shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A copy, so the change made for one case reaches neither the catalogue nor the next case.
        TArticle article = Catalogued(c.Title);
        if (c.Change) c.Change(article);
        TArticleWindow* w = Open(article);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Viewer->Lines().GetCount(), static_cast<int>(c.Lines.size()));
        for (size_t i = 0; i < c.Lines.size(); ++i) {
            EXPECT_EQ(w->Viewer->Lines().LineAt(static_cast<int>(i)), c.Lines[i]);
            EXPECT_EQ(ViewerRow(static_cast<int>(i)),
                      c.Lines[i] + Blank(ViewerWidth - static_cast<int>(c.Lines[i].size())));
        }
        // The limit is zero even when a message line is shown, which is what keeps the keys and
        // the wheel below from moving it.
        EXPECT_EQ(w->Viewer->Limit, (TPoint{0, 0}));
        TryToScroll(H);
        EXPECT_EQ(w->Viewer->Delta, (TPoint{0, 0}));
        // The row right after the last expected line is blank; for the cases without lines that is
        // row 0.
        EXPECT_EQ(ViewerRow(static_cast<int>(c.Lines.size())), Blank(ViewerWidth));
        Do([w] { w->Close(); });
        EXPECT_TRUE(ArticleWindows().empty());
    }
}

TEST_F(ArticleWindowTest, AnUnopenableDataFileShowsTheErrorBoxAndOpensNothing) {
    LoadIssue({Article("Good", "News", "A. Writer", CrLfLines({"good text"}))});
    // A directory under a data file's name does exist, so it must give its own reason and not the
    // one for a missing file.
    std::filesystem::create_directory(Dir.Path / "FOLDER.QWI");
    struct Case {
        const char* FileName;
        const char* Reason;
    } cases[] = {
        {"GONE.QWI", "File not found."},
        {"FOLDER.QWI", "it is a directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FileName);
        TArticle article = Catalogued("Good");
        article.Body.FileName = c.FileName;
        const std::vector<TView*> before = DeskTopViews();
        // The result is not looked at here because the error box is still up; Opened is checked
        // after Enter has closed it.
        Open(article);
        // The box waits for its OK.
        EXPECT_EQ(H.BoxText("Error"), "Cannot open " + Dir.File(c.FileName) + ": " + c.Reason)
            << H.Screen();
        H.Key(kbEnter);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains("Cannot open")) << H.Screen();
        EXPECT_EQ(Opened, nullptr);
        EXPECT_EQ(DeskTopViews(), before);
        // A slot kept by a failed open would show up here, and would make the good window at the
        // end number 2.
        EXPECT_FALSE(App->WindowSlots.WindowSlot(1).InUse);
        EXPECT_FALSE(H.Finished());
    }
    // The program goes on, and the freed slot is the next one given.
    TArticleWindow* good = Open(Catalogued("Good"));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->SlotNumber, 1);
    EXPECT_EQ(ViewerRow(0).substr(0, 10), "good text ");
}

TEST_F(ArticleWindowTest, ScrollingStopsAtTheEndsOfTheText) {
    std::vector<std::string> lines = NumberedLines(100);
    lines[49] = LongLine(200);
    LoadIssue({Article("Long", "News", "A. Writer", CrLfLines(lines)),
               Article("Narrow", "News", "A. Writer", CrLfLines(NumberedLines(5)))});

    TArticleWindow* narrow = Open(Catalogued("Narrow"));
    ASSERT_NE(narrow, nullptr);
    // At least 80 columns wide, whatever the lines.
    EXPECT_EQ(narrow->Viewer->Limit, (TPoint{80, 5}));
    // The limit of 80 columns leaves 80 - 78 = 2 to scroll sideways although the lines are only 6
    // characters long. Five lines fit in 21 rows, so nothing scrolls down.
    H.Key(kbEnd);
    H.Key(kbCtrlPgDn);
    H.RunUntilIdle();
    EXPECT_EQ(narrow->Viewer->Delta, (TPoint{80 - ViewerWidth, 0}));
    for (int y = 5; y < ViewerHeight; ++y)
        EXPECT_EQ(ViewerRow(y), Blank(ViewerWidth)) << "row " << y;
    Do([narrow] { narrow->Close(); });

    TArticleWindow* w = Open(Catalogued("Long"));
    ASSERT_NE(w, nullptr);
    TArticleViewer& v = *w->Viewer;
    EXPECT_EQ(v.Limit, (TPoint{200, 100}));

    // The steps build on each other, each starting where the one before ended. A page is one row
    // less than the viewer: 3 + 20 = 23. The furthest positions are 200 - 78 = 122 across and 100
    // - 21 = 79 down, and further keys leave them as they are.
    struct Step {
        std::vector<uint16_t> Keys;
        TPoint Delta;
    } steps[] = {
        {{kbDown, kbDown, kbDown}, {0, 3}},
        {{kbPgDn}, {0, 3 + ViewerHeight - 1}},
        {{kbCtrlPgDn}, {0, 100 - ViewerHeight}},
        {{kbDown, kbPgDn}, {0, 100 - ViewerHeight}},
        {{kbRight}, {1, 100 - ViewerHeight}},
        {{kbEnd}, {200 - ViewerWidth, 100 - ViewerHeight}},
        {{kbRight, kbCtrlRight}, {200 - ViewerWidth, 100 - ViewerHeight}},
        {{kbHome, kbCtrlPgUp}, {0, 0}},
        {{kbUp, kbLeft}, {0, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "to " << step.Delta.X << "," << step.Delta.Y);
        for (uint16_t key : step.Keys)
            H.Key(key);
        H.RunUntilIdle();
        EXPECT_EQ(v.Delta, step.Delta);
    }

    // At the bottom the last line stands on the last row.
    H.Key(kbCtrlPgDn);
    H.RunUntilIdle();
    EXPECT_EQ(ViewerRow(ViewerHeight - 1).substr(0, 9), "Line 100 ");
    // Every character of the 200-character line can be brought into view.
    for (int i = 0; i < 100 - ViewerHeight - 40; ++i)
        H.Key(kbUp);
    H.Key(kbEnd);
    H.RunUntilIdle();
    // From the bottom, 79, the loop went up 100 - 21 - 40 = 39 lines, to 40. The long line at
    // index 49 is then on viewer row 9.
    ASSERT_EQ(v.Delta, (TPoint{200 - ViewerWidth, 40}));
    const int row = 49 - v.Delta.Y;
    EXPECT_EQ(ViewerRow(row), LongLine(200).substr(200 - ViewerWidth));
    EXPECT_EQ(H.CharAt(ViewerWidth, 2 + row), 'X'); // column 200, at the right edge
    // The bars follow.
    EXPECT_EQ(v.HScrollBar->Value, 200 - ViewerWidth);
    EXPECT_EQ(v.HScrollBar->MaxVal, 200 - ViewerWidth);
    EXPECT_EQ(v.VScrollBar->MaxVal, 100 - ViewerHeight);
}

TEST_F(ArticleWindowTest, TheWheelScrollsTheText) {
    LoadIssue({Article("Wheel", "News", "A. Writer", CrLfLines(NumberedLines(30)))});
    TArticleWindow* w = Open(Catalogued("Wheel"));
    ASSERT_NE(w, nullptr);
    // A notch moves three lines, and 30 lines in 21 rows leave 9 to scroll, so the fourth notch
    // down and the fourth up change nothing.
    struct Step {
        int Direction;
        int Top;
    } steps[] = {{+1, 3}, {+1, 6}, {+1, 9}, {+1, 9}, {-1, 6}, {-1, 3}, {-1, 0}, {-1, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Top);
        H.Wheel({40, 12}, step.Direction);
        H.RunUntilIdle();
        EXPECT_EQ(w->Viewer->Delta.Y, step.Top);
        const std::string top = "Line " + std::to_string(step.Top + 1) + " ";
        EXPECT_EQ(ViewerRow(0).substr(0, top.size()), top);
    }
}

TEST_F(ArticleWindowTest, TitlesAreCutToEightyInTheFrameAndSixtyInTheSlot) {
    LoadIssue({Article("Short", "News", "A. Writer", CrLfLines({"text"}))});
    std::string title;
    // 90 characters, longer than both limits, so each cut really takes something away.
    for (int i = 0; i < 90; ++i)
        title += static_cast<char>('A' + i % 26);
    TArticleWindow* w = OpenTitled(Catalogued("Short"), title);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), title.substr(0, 80));
    EXPECT_EQ(App->WindowSlots.WindowSlot(1).SlotTitle, title.substr(0, 60));
    // The frame shows as much of it as fits between its icons.
    EXPECT_NE(H.Row(1).find(title.substr(0, 30)), std::string::npos) << H.Screen();
}

TEST_F(ArticleWindowTest, TileAndCascadeFollowArticleWindowsAtTheNextIdleMoment) {
    LoadIssue({Article("One", "News", "A. Writer", CrLfLines({"text"}))});
    EXPECT_FALSE(App->CommandEnabled(cmTile));
    EXPECT_FALSE(App->CommandEnabled(cmCascade));
    TArticleWindow* first = Open(Catalogued("One"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(App->CommandEnabled(cmTile));
    EXPECT_TRUE(App->CommandEnabled(cmCascade));
    ASSERT_NE(Open(Catalogued("One")), nullptr);

    H.Key(kbEsc); // the status line's close, for the front window
    H.RunUntilIdle();
    ASSERT_EQ(ArticleWindows().size(), 1u);
    // One article window is left, which is enough to keep the commands on; they go off only after
    // the last one has closed and the program has been idle.
    EXPECT_TRUE(App->CommandEnabled(cmTile));
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_TRUE(ArticleWindows().empty());
    EXPECT_FALSE(App->CommandEnabled(cmTile));
    EXPECT_FALSE(App->CommandEnabled(cmCascade));
    EXPECT_FALSE(App->WindowSlots.WindowSlot(1).InUse);
    EXPECT_FALSE(App->WindowSlots.WindowSlot(2).InUse);
}

TEST_F(ArticleWindowTest, TheBarsComeBackInLineWithTheLimitWhenTheViewerIsShownAgain) {
    LoadIssue({Article("Lines", "News", "A. Writer", CrLfLines(NumberedLines(60)))});
    TArticleWindow* first = Open(Catalogued("Lines"));
    ASSERT_NE(Open(Catalogued("Lines")), nullptr);
    // Something put the behind window's bar out of line with its text.
    first->Viewer->VScrollBar->SetParams(0, 0, 5, 1, 1);
    H.Key(kbAlt1);
    H.RunUntilIdle();
    ASSERT_EQ(App->DeskTop->Current, first);
    // The range is worked out again from the text when the window comes to the front: 60 - 21 =
    // 39, with a page of 20.
    EXPECT_EQ(first->Viewer->VScrollBar->MaxVal, 60 - ViewerHeight);
    EXPECT_EQ(first->Viewer->VScrollBar->PgStep, ViewerHeight - 1);
    // Scrolling to the end shows that the repaired range is in use: a bar still holding the values
    // set above would stop the text short.
    H.Key(kbCtrlPgDn);
    H.RunUntilIdle();
    EXPECT_EQ(first->Viewer->Delta.Y, 60 - ViewerHeight);
}

// Opened while the terminal is too small for a window, it is built at its minimum size
// (clipped), so that its frame, bars and text keep their places when the terminal grows.
TEST_F(ArticleWindowTest, OpenedOnATinyTerminalItFitsTheDeskTopOnceItGrows) {
    struct Case {
        TPoint Small;
    } cases[] = {{{1, 25}}, {{2, 25}}, {{17, 25}}, {{80, 4}}, {{1, 3}}};
    LoadIssue({Article("Tiny", "News", "A. Writer", CrLfLines(NumberedLines(40)))});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Small.X << " x " << c.Small.Y);
        // The terminal has to shrink before the window is opened, since the test is about a window
        // built without room and not one that was squeezed later.
        H.Resize(c.Small);
        H.RunUntilIdle();
        TArticleWindow* w = Open(Catalogued("Tiny"));
        ASSERT_NE(w, nullptr);
        H.Resize({80, 25});
        H.RunUntilIdle();
        EXPECT_EQ(w->GetBounds(), App->DeskTop->GetExtent());
        EXPECT_EQ(w->Viewer->GetBounds(), TRect(1, 1, 79, 22));
        EXPECT_EQ(static_cast<TView*>(w->Viewer->HScrollBar)->GetBounds(), TRect(2, 22, 78, 23));
        EXPECT_EQ(static_cast<TView*>(w->Viewer->VScrollBar)->GetBounds(), TRect(79, 1, 80, 22));
        EXPECT_EQ(ViewerRow(0), "Line 1" + Blank(ViewerWidth - 6)) << H.Screen();
        // The vertical bar, not the text, is in the last column.
        EXPECT_EQ(H.CharAt(79, 2), 0x1E) << H.Screen();
        // Each size starts without the window of the one before, so the rows read from the screen
        // belong to the new one.
        Do([w] { w->Close(); });
    }
}

// The slots are the application's: the windows left open give theirs back while the table
// still exists, each seeing the others' slots still taken.
TEST_F(ArticleWindowTest, WindowsLeftOpenFreeTheirSlotsWhenTheProgramEnds) {
    class TWitnessWindow : public TArticleWindow {
      public:
        TWitnessWindow(TWindowSlots& slots, const TRect& r, const TBodyRef& body,
                       std::vector<int>& seen)
            : TArticleWindow(slots, r, body, "Witness"), Seen(seen) {}
        // A derived destructor's body runs before the base class's, so the window still counts its
        // own slot here.
        ~TWitnessWindow() override { Seen.push_back(Slots.CountUsedSlots()); }
        // Only a reference, so the vector must outlive the windows. That is why the test destroys
        // the program itself, while its local vector still exists.
        std::vector<int>& Seen;
    };
    LoadIssue({Article("Open", "News", "A. Writer", CrLfLines({"text"}))});
    std::vector<int> seen;
    const TArticle& article = Catalogued("Open");
    Do([this, &article, &seen] {
        for (int i = 1; i <= 3; ++i)
            App->InsertWindow(new TWitnessWindow(App->WindowSlots, App->DeskTop->GetExtent(),
                                                 Catalogue.OpenedBody(article.Body), seen));
    });
    ASSERT_EQ(ArticleWindows().size(), 3u);
    H.Command(cmQuit); // article windows never refuse it
    H.ExpectFinished();
    // Quitting ends the run but destroys no window: all three slots are still taken until the
    // program object goes.
    EXPECT_EQ(App->WindowSlots.CountUsedSlots(), 3);
    H.Program.reset(); // the desktop goes with the application
    // The first window destroyed sees all three slots, the next two and the last only its own. Any
    // other row of numbers would mean a slot freed too late or too early.
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
}

} // namespace
