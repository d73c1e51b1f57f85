// The Search dialog, the progress box and the Located Articles dialog in the reader on the
// memory backend.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <typeinfo>

#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/checkboxes.h"
#include "framework/views/desktop.h"
#include "framework/views/frame.h"
#include "framework/views/inputline.h"
#include "framework/views/label.h"
#include "framework/views/scrollbar.h"
#include "reader/app/commands.h"
#include "reader/app/readerapp.h"
#include "reader/articles/articlewindow.h"
#include "reader/search/locateddialog.h"
#include "reader/search/progressbox.h"
#include "reader/search/runsearch.h"
#include "reader/search/searchdialog.h"
#include "support/dialoglayout.h"
#include "support/reader.h"
#include "support/views.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

constexpr uint8_t InfoPaneAttr = 0x13; // entry 30 of the gray dialog in the colour palette
// The pane spans columns 3 to 72 of the Located Articles dialog, so a row of it is 72 - 3 = 69
// cells; the expected texts are cut or padded to this width.
constexpr int PaneWidth = 69;

// A body line longer than the pane once its leading spaces are gone.
const std::string LongLine =
    "   Store them upright, away from heat and damp, and never in a hot car in the summer.";

// Article() takes no keywords or order key, so both are set on its result. In the first issue the
// keys start again at 1 in each department.
TArticleSource Keyed(const std::string& title, const std::string& department,
                     const std::string& author, const std::string& keywords, uint16_t key,
                     const std::string& body) {
    TArticleSource s = Article(title, department, author, body);
    s.Keywords = keywords;
    s.OrderKey = key;
    return s;
}

struct SearchUiTest : TReaderFixture {
    void SetUp() override {
        // The phrase "heat" hits four of these five articles, each through a different field: Disk
        // Care in its body, Modems in the author's name (Heath) as well as in the body, Heat Sinks
        // in the title, Editors in the keywords. Compilers holds it nowhere. The expected titles,
        // notes and ranges below all rest on this, so changing a text here changes several tests.
        M.WriteIssue(
            "ISSUE1.QWI",
            {Keyed("Disk Care", "Hardware", "Ann Smith", "disks", 1,
                   "Keep disks dry.\r\n" + LongLine + "\r\n\r\n  Last line.\r\n"),
             Keyed("Modems", "Hardware", "Heath Bell", "modems", 2, "Modems get hot: heat.\r\n"),
             Keyed("Heat Sinks", "Hardware", "Cy Young", "chips", 3, "Fins.\r\n"),
             Keyed("Editors", "Software", "Di Evans", "text, heat", 1, "Edit.\r\n"),
             Keyed("Compilers", "Software", "Ed Fox", "code", 2, "Compile.\r\n")});
        M.Load();
        TReaderFixture::SetUp();
    }

    // Gives null both when the desktop has no current view and when that view is of another type,
    // so a caller has to check the result before using it.
    template <class T> T* Current() const { return dynamic_cast<T*>(H.Program->DeskTop->Current); }
    // The failure is reported with EXPECT, since a fatal ASSERT cannot stand in a function that
    // returns a value. The caller still gets the null pointer and must stop on its own.
    TSearchDialog* OpenSearch() {
        H.Command(cmSearch);
        H.RunUntilIdle();
        auto* d = Current<TSearchDialog>();
        EXPECT_NE(d, nullptr) << H.Screen();
        return d;
    }
    // A second issue whose two bodies hold "heat", in the catalogue.
    void WriteSecondIssue() {
        M.WriteIssue("ISSUE2.QWI", {Keyed("Heaters", "Hardware", "Fay", "warm", 9, "heat\r\n"),
                                    Keyed("Linkers", "Software", "Gus", "link", 9, "heat\r\n")});
        // Loaded while the file is still an ordinary one: the tests remove or replace it only
        // afterwards, which leaves a catalogue that lists two articles whose bodies cannot be
        // read.
        M.Load();
    }
    // Searches the bodies alone for "heat", up to the first box that shows.
    void SearchBodiesForHeat() {
        // A failed ASSERT here leaves this helper, not the test that called it; the test then goes
        // on and fails at its own checks of the screen.
        ASSERT_NE(OpenSearch(), nullptr);
        H.Text("heat");
        // All four boxes start marked, so each of these keys clears one: keywords, author name and
        // article title go, and the body stays. The phrase is typed before them, while the input
        // line has the focus.
        H.Key(kbAltK);
        H.Key(kbAltA);
        H.Key(kbAltT);
        H.Key(kbEnter);
        H.RunUntilIdle();
    }
    // Searches for phrase; unmark lists the Alt keys of the check boxes to clear first.
    TLocatedDialog* Search(const std::string& phrase, std::vector<uint16_t> unmark = {}) {
        // The phrase goes in first because the dialog opens with its input line focused. The
        // result is null when something other than the Located Articles dialog comes up, such as
        // the box for no hits or the error box, so callers assert on it.
        if (OpenSearch() == nullptr) return nullptr;
        H.Text(phrase);
        for (uint16_t k : unmark)
            H.Key(k);
        H.Key(kbEnter);
        H.RunUntilIdle();
        return Current<TLocatedDialog>();
    }
    std::string PaneRow(TLocatedDialog* d, int y) const {
        // The row counts from the top of the pane, not of the dialog or the screen: 0 to 2 for its
        // three rows.
        return H.ViewText(*d->Pane, 0, y, PaneWidth);
    }
    std::string ListRow(TLocatedDialog* d, int y) const { return H.ViewRow(*d->List, y); }
};

TEST_F(SearchUiTest, SearchDialogOpensWithTheTabledLayout) {
    TSearchDialog* d = OpenSearch();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Size, (TPoint{33, 14}));
    EXPECT_TRUE(H.Contains(" Search for phrase ")) << H.Screen();
    ExpectLayout(*d, {
                         {typeid(TInputLine).name(), TRect(3, 3, 30, 4), ""},
                         {typeid(TLabel).name(), TRect(3, 2, 30, 3), "Search Phrase"},
                         {typeid(TCheckBoxes).name(), TRect(3, 6, 30, 10), ""},
                         {typeid(TLabel).name(), TRect(3, 5, 30, 6), "Search in"},
                         {typeid(TButton).name(), TRect(5, 11, 15, 13), "~O~k"},
                         {typeid(TButton).name(), TRect(18, 11, 28, 13), "~C~ancel"},
                     });
    EXPECT_EQ(d->SearchIn->Items, (std::vector<std::string>{"~K~eywords", "~A~uthor Name",
                                                            "Article ~T~itle", "Article ~B~ody"}));
    // One bit for each of the four boxes, all marked: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(d->SearchIn->Value, 15);
    EXPECT_EQ(d->Phrase->MaxLen, 128);
    EXPECT_EQ(d->Phrase->GetText(), "");
    EXPECT_TRUE(d->Phrase->GetState(sfFocused));
    EXPECT_EQ(NthView<TButton>(d, 0).Command, cmOK);
    EXPECT_TRUE(NthView<TButton>(d, 0).Flags & bfDefault);
    EXPECT_EQ(NthView<TButton>(d, 1).Command, cmCancel);
    // The labels are compared by the view they point to, since the layout check covers only type,
    // place and text.
    EXPECT_EQ(NthView<TLabel>(d, 0).Link, d->Phrase);
    EXPECT_EQ(NthView<TLabel>(d, 1).Link, d->SearchIn);
}

TEST_F(SearchUiTest, CancelEscAndCloseIconSearchNothing) {
    struct Case {
        const char* Name;
        int Way; // 0 Esc, 1 Cancel button, 2 close icon
    } cases[] = {{"Esc", 0}, {"Cancel", 1}, {"close icon", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSearchDialog* d = OpenSearch();
        ASSERT_NE(d, nullptr);
        // A phrase that would find four articles, so that a search started by mistake would show
        // its dialog instead of passing unseen.
        H.Text("heat");
        if (c.Way == 0) H.Key(kbEsc);
        // Button 1 is Cancel, the second in the dialog's order; the point lies on its top row,
        // three cells in.
        if (c.Way == 1) H.Click(NthView<TButton>(d, 1).MakeGlobal({3, 0}));
        // Row 0 of the dialog is its frame, and the close icon covers column 3 there.
        if (c.Way == 2) H.Click(d->MakeGlobal({3, 0}));
        H.RunUntilIdle();
        EXPECT_EQ(H.Program->DeskTop->Current, nullptr) << H.Screen();
        EXPECT_FALSE(H.Contains("Located Articles"));
        EXPECT_FALSE(H.Contains("Nothing Found!"));
    }
    // Nothing is carried over to the next search.
    TSearchDialog* d = OpenSearch();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Phrase->GetText(), "");
}

// The phrase holds PC characters: each typed character outside them sounds the bell and is
// left out, and the search runs on the rest.
TEST_F(SearchUiTest, CharactersThePhraseCannotHoldSoundTheBellOneEach) {
    TSearchDialog* d = OpenSearch();
    ASSERT_NE(d, nullptr);
    // The three euro signs are refused, one beep each, while the e with an acute accent has a PC
    // character, 0x82, and is kept. The literal is split before "at" because a is a hexadecimal
    // digit and would be read as part of the escape before it; the expected text is split for the
    // same reason.
    H.Typed("he\xe2\x82\xac\xe2\x82\xac\xc3\xa9"
            "at\xe2\x82\xac");
    H.RunUntilIdle();
    EXPECT_EQ(H.Backend.BeepCount, 3);
    EXPECT_EQ(d->Phrase->GetText(), "he\x82"
                                    "at");
    // Three deletions take away t, a and the accented letter, leaving "he"; typing "at" makes it
    // "heat", a phrase with hits. The bell count must stay at 3 through all of this.
    H.Key(kbBack);
    H.Key(kbBack);
    H.Key(kbBack);
    H.Text("at");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(H.Backend.BeepCount, 3);
    EXPECT_NE(Current<TLocatedDialog>(), nullptr) << H.Screen();
}

TEST_F(SearchUiTest, FirstFieldInTestOrderDecidesEachHit) {
    // Each hit's title, and its note (a field hit) or the line of the match (a body hit).
    const std::string diskLine = LongLine.substr(3, PaneWidth);
    // Modems is the case that tells the order apart: with all fields marked its author's name
    // decides and the pane shows the note, while with the body alone the same article shows its
    // matching line.
    struct Case {
        const char* Name;
        std::vector<uint16_t> Unmark;
        std::vector<std::string> Titles;
        std::vector<std::string> Shown;
    } cases[] = {
        {"all fields: an author hit hides the body hit",
         {},
         {"Disk Care", "Modems", "Heat Sinks", "Editors"},
         {diskLine, "Found in author name", "Found in article title", "Found in keywords"}},
        {"only the body",
         {kbAltK, kbAltA, kbAltT},
         {"Disk Care", "Modems"},
         {diskLine, "Modems get hot: heat."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The mixed case matches "heat", "Heat" and "Heath" alike, so this also checks that the
        // search ignores case.
        TLocatedDialog* d = Search("HeAt", c.Unmark);
        ASSERT_NE(d, nullptr) << H.Screen();
        EXPECT_EQ(d->List->Range, static_cast<int>(c.Titles.size()));
        for (size_t i = 0; i < c.Titles.size(); ++i) {
            SCOPED_TRACE(c.Titles[i]);
            // The list is 71 - 3 = 68 cells wide and its text starts one cell in.
            EXPECT_EQ(ListRow(d, static_cast<int>(i)), Padded(" " + c.Titles[i], 68));
            EXPECT_EQ(d->List->Focused, static_cast<int>(i));
            // A note stands on the pane's first row. The line of a body hit stands on the second,
            // below the line before it, and this holds for Modems too, whose match is the first
            // line of its body. The rfind from position 0 is a test for a prefix.
            const int row = c.Shown[i].rfind("Found in", 0) == 0 ? 0 : 1;
            EXPECT_EQ(PaneRow(d, row), Padded(c.Shown[i], PaneWidth)) << H.Screen();
            H.Key(kbDown);
            H.RunUntilIdle();
        }
        // The dialog has to be closed before the next case, which opens the Search dialog afresh.
        H.Key(kbEsc);
        H.RunUntilIdle();
    }
}

TEST_F(SearchUiTest, PaneShowsEachKindFromItsFirstNonSpaceCutAtItsWidth) {
    TLocatedDialog* d = Search("heat");
    ASSERT_NE(d, nullptr) << H.Screen();
    // The body hit: the line before, the line of the match, the (empty) line after.
    EXPECT_EQ(PaneRow(d, 0), Padded("Keep disks dry.", PaneWidth));
    // LongLine starts with three spaces and goes on for 82 characters. Without the spaces and cut
    // at 69, it ends in "car i"; the other 13 characters are not shown.
    EXPECT_EQ(PaneRow(d, 1), LongLine.substr(3, PaneWidth));
    EXPECT_EQ(PaneRow(d, 2), std::string(PaneWidth, ' '));
    // The attribute is checked in all 69 columns, and ASSERT stops at the first wrong cell rather
    // than reporting a whole row of them.
    for (int x = 0; x < PaneWidth; ++x) {
        const TPoint p = d->Pane->MakeGlobal({x, 1});
        ASSERT_EQ(H.AttrAt(p.X, p.Y), InfoPaneAttr) << x;
    }
    const char* notes[] = {"Found in author name", "Found in article title", "Found in keywords"};
    for (const char* note : notes) {
        SCOPED_TRACE(note);
        H.Key(kbDown);
        H.RunUntilIdle();
        EXPECT_EQ(PaneRow(d, 0), Padded(note, PaneWidth));
        // The first step down comes from a body hit, whose matching line filled this row; a note
        // must wipe it and not just write over the first row.
        EXPECT_EQ(PaneRow(d, 1), std::string(PaneWidth, ' '));
        EXPECT_EQ(PaneRow(d, 2), std::string(PaneWidth, ' '));
    }
}

TEST_F(SearchUiTest, LocatedDialogOpensWithTheTabledLayout) {
    TLocatedDialog* d = Search("heat");
    ASSERT_NE(d, nullptr) << H.Screen();
    EXPECT_EQ(d->Size, (TPoint{75, 18}));
    EXPECT_TRUE(H.Contains(" Located Articles "));
    ExpectLayout(*d, {
                         {typeid(TScrollBar).name(), TRect(71, 2, 72, 10), ""},
                         {typeid(TFoundInPane).name(), TRect(3, 11, 72, 14), ""},
                         {typeid(TLocatedList).name(), TRect(3, 2, 71, 10), ""},
                         {typeid(TButton).name(), TRect(20, 15, 30, 17), "~R~ead"},
                         {typeid(TButton).name(), TRect(32, 15, 42, 17), "~E~xtract"},
                         {typeid(TButton).name(), TRect(44, 15, 54, 17), "~C~ancel"},
                     });
    // Read carries cmOK and is the default button, which is why both Enter and its own key open
    // the focused article.
    const uint16_t commands[] = {cmOK, cmExtract, cmCancel};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(NthView<TButton>(d, i).Command, commands[i]);
    EXPECT_TRUE(NthView<TButton>(d, 0).Flags & bfDefault);
    EXPECT_TRUE(d->List->GetState(sfFocused));
    EXPECT_EQ(d->List->VScrollBar, &NthView<TScrollBar>(d));
    EXPECT_EQ(d->List->HScrollBar, nullptr);
}

TEST_F(SearchUiTest, ReadAndExtractActOnTheFocusedHit) {
    // Read at once opens the first article found.
    ASSERT_NE(Search("heat"), nullptr);
    H.Key(kbEnter);
    H.RunUntilIdle();
    ASSERT_EQ(ArticleWindows().size(), 1u) << H.Screen();
    EXPECT_EQ(ArticleWindows().front()->Title(), "Disk Care");
    EXPECT_FALSE(H.Contains(" Located Articles "));
    // The article's window is closed so that the next count of one window can mean only the
    // article opened next.
    H.Command(cmClose);
    H.RunUntilIdle();

    // Read of the second hit, by keys typed ahead of any drawing.
    ASSERT_NE(Search("heat"), nullptr);
    H.Key(kbDown);
    H.Key(kbAltR);
    H.RunUntilIdle();
    ASSERT_EQ(ArticleWindows().size(), 1u) << H.Screen();
    EXPECT_EQ(ArticleWindows().front()->Title(), "Modems");
    EXPECT_EQ(H.Row(2).substr(1, 21), "Modems get hot: heat.") << H.Screen();
    H.Command(cmClose);
    H.RunUntilIdle();

    // Extract of the fourth.
    TLocatedDialog* d = Search("heat");
    ASSERT_NE(d, nullptr);
    H.Key(kbDown);
    H.Key(kbDown);
    H.Key(kbDown);
    // Three steps down from the first hit reach the fourth, Editors. Button 1 is Extract, between
    // Read and Cancel.
    H.Click(NthView<TButton>(d, 1).MakeGlobal({3, 0}));
    H.RunUntilIdle();
    ASSERT_TRUE(H.Contains(" Extract to File ")) << H.Screen();
    H.Text("EDITORS.TXT");
    H.Key(kbEnter);
    H.RunUntilIdle();
    ASSERT_TRUE(H.Contains("Extraction Completed!")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    const std::string text = M.ReadFile("EDITORS.TXT");
    // The rfind from position 0 requires the file to begin with this heading, not just to hold it
    // somewhere.
    EXPECT_EQ(text.rfind("   Title: Editors\r\n  Author: Di Evans\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nEdit.\r\n"), std::string::npos) << text;
    EXPECT_TRUE(ArticleWindows().empty());
}

TEST_F(SearchUiTest, NothingFoundBox) {
    ASSERT_NE(OpenSearch(), nullptr);
    H.Text("quux");
    H.Key(kbEnter);
    H.RunUntilIdle();
    // The cast accepts any dialog, so it is the title below that tells this box from the Search
    // dialog or the results.
    auto* box = Current<TDialog>();
    ASSERT_NE(box, nullptr) << H.Screen();
    EXPECT_EQ(box->Title(), "Nothing Found!");
    EXPECT_EQ(box->Size, (TPoint{40, 10}));
    // Centred and wrapped in the 38 columns of its static text.
    EXPECT_TRUE(H.Contains("  No Items were found by the search   ")) << H.Screen();
    // The first line has 33 characters, which leaves 38 - 33 = 5 spaces: 2 before it and 3 after.
    // "operation." has 10 and gets 14 on either side.
    EXPECT_TRUE(H.Contains("              operation.              "));
    EXPECT_EQ(NthView<TButton>(box).GetBounds(), TRect(15, 7, 25, 9));
    EXPECT_EQ(NthView<TButton>(box).Title, "O~K");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(H.Program->DeskTop->Current, nullptr) << H.Screen();
    EXPECT_TRUE(ArticleWindows().empty());
}

TEST_F(SearchUiTest, UnreadableFileIsReportedOnceThenTheResultsFollow) {
    WriteSecondIssue();
    std::filesystem::remove(M.FilePath("ISSUE2.QWI"));
    SearchBodiesForHeat();
    EXPECT_TRUE(H.Contains(" Error ")) << H.Screen();
    // The message wraps inside the box and holds the path of a test directory, so the screen is
    // searched for pieces of it; the whole wording is checked on UnsearchedMessage directly.
    EXPECT_TRUE(H.Contains("2 articles could not be")) << H.Screen();
    EXPECT_TRUE(H.Contains("/ISSUE2.QWI:")) << H.Screen();
    // Two articles with the same file and the same reason give one sentence with a count, not one
    // sentence each.
    EXPECT_EQ(UnsearchedMessage({{1, 4, "ISSUE2.QWI", "Cannot open ISSUE2.QWI: File not found."},
                                 {2, 3, "ISSUE2.QWI", "Cannot open ISSUE2.QWI: File not found."}}),
              "2 articles could not be searched. Cannot open ISSUE2.QWI: File not found.");
    H.Key(kbEnter);
    H.RunUntilIdle();
    TLocatedDialog* d = Current<TLocatedDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    // Disk Care and Modems, both from the first issue: the unreadable file does not cost the user
    // the hits found elsewhere.
    EXPECT_EQ(d->List->Range, 2);
}

// An issue file that became a FIFO after loading is counted like a missing one, and is never
// opened: opening a FIFO to read it waits for a writer that never comes.
TEST_F(SearchUiTest, IssueFileThatBecameAFifoIsReportedNotOpened) {
    WriteSecondIssue();
    // mkfifo fails when the path exists, so the ordinary file has to go first.
    std::filesystem::remove(M.FilePath("ISSUE2.QWI"));
    ASSERT_EQ(::mkfifo(M.FilePath("ISSUE2.QWI").c_str(), 0666), 0);
    SearchBodiesForHeat();
    EXPECT_TRUE(H.Contains(" Error ")) << H.Screen();
    EXPECT_TRUE(H.Contains("2 articles could not be")) << H.Screen();
    EXPECT_TRUE(H.Contains("/ISSUE2.QWI:")) << H.Screen();
    EXPECT_EQ(UnsearchedMessage(
                  {{1, 4, "ISSUE2.QWI", "Cannot open ISSUE2.QWI: it is not a regular file."},
                   {2, 3, "ISSUE2.QWI", "Cannot open ISSUE2.QWI: it is not a regular file."}}),
              "2 articles could not be searched. Cannot open ISSUE2.QWI: it is not a regular "
              "file.");
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_NE(Current<TLocatedDialog>(), nullptr) << H.Screen();
}

// The progress box on its own: the rows, and how often the screen is brought up to date.
TEST(SearchProgress, RowsAndFlushes) {
    TUiHarness h;
    h.MakeBareProgram();
    std::vector<std::string> rows;
    int presentsAfterBurst = 0, presentsAfterWait = 0, presentsAfterFlush = 0;
    h.Start([&] {
        TSearchProgressBox box;
        h.Program->DeskTop->Insert(&box);
        // Taken after Insert, so that drawing the box for the first time is not counted among the
        // updates.
        const int before = h.Backend.PresentCount;
        box.ShowArticle(12, 64, 1600);
        box.ShowArticle(3, 7, 2);
        box.ShowArticle(3, 8, 2); // the same clock time: no present after the first
        presentsAfterBurst = h.Backend.PresentCount - before;
        // Exactly one interval: the next article must already be presented when the time is
        // reached, not only once it has passed.
        h.Backend.AdvanceClock(TSearchProgressBox::FlushIntervalMs);
        box.ShowArticle(3, 9, 2);
        presentsAfterWait = h.Backend.PresentCount - before;
        // The clock has not moved since the last present, so this one shows that Flush does not
        // wait for the interval.
        box.Flush();
        presentsAfterFlush = h.Backend.PresentCount - before;
        // The rows start at column 3 of a box 31 wide and leave 3 columns at the right: 31 - 3 - 3
        // = 25.
        const TPoint at = box.MakeGlobal({3, 2});
        for (int y = 0; y < 3; ++y)
            rows.push_back(h.ScreenText(at.Y + y).substr(static_cast<size_t>(at.X), 25));
        EXPECT_EQ(h.Backend.CellAt(at.X, at.Y).Attr, InfoPaneAttr);
        EXPECT_EQ(box.Size, (TPoint{31, 7}));
        EXPECT_EQ(box.Title(), "Searching...");
        // The box is a local of this function, so it leaves the desktop before its life ends.
        h.Program->DeskTop->Remove(&box);
    });
    h.ExpectFinished();
    EXPECT_EQ(presentsAfterBurst, 1);
    EXPECT_EQ(presentsAfterWait, 2);
    EXPECT_EQ(presentsAfterFlush, 3);
    // A shorter number wipes out the digits of a longer one.
    EXPECT_EQ(rows, (std::vector<std::string>{Padded(" Dept:  3", 25), Padded(" Topic: 9", 25),
                                              Padded(" Found: 2", 25)}));
}

// The hits are freed once the dialog is gone, whatever ended it.
TEST(LocatedArticles, HitsAreFreedWhateverEndsTheDialog) {
    TMagazine m;
    m.WriteIssue("A.QWI", {Article("One", "News", "Ann", "x\r\n")});
    m.Load();
    // The three keys stand for closing, the Cancel button and Read.
    for (uint16_t key : {kbEsc, kbAltC, kbEnter}) {
        SCOPED_TRACE(key);
        TUiHarness h;
        TProgram& app = h.MakeBareProgram();
        TWindowSlots slots;
        THitList hits = {{1, 1, hkAuthor, {}, {}, {}}};
        // The list is captured by reference, so the checks below see the caller's own list as the
        // dialog left it.
        h.Start([&] { RunLocatedArticles(app, slots, m.Catalogue, hits); });
        EXPECT_TRUE(h.Contains(" Located Articles ")) << h.Screen();
        h.Key(key);
        h.RunUntilIdle();
        EXPECT_TRUE(hits.empty());
        // Clearing a vector keeps its storage, so an empty list is not enough: a capacity of 0
        // shows that the memory was given back.
        EXPECT_EQ(hits.capacity(), 0u);
        h.Abandon();
    }
}

} // namespace
