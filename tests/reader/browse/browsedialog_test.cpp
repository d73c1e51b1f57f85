// The Browse Index dialog in the reader on the memory backend: layout, focus following, the
// info pane, and Read, Extract and Done.
#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

#include "build_settings.h"
#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/label.h"
#include "framework/views/scrollbar.h"
#include "reader/app/commands.h"
#include "reader/app/readerapp.h"
#include "reader/articles/articlewindow.h"
#include "reader/browse/browsedialog.h"
#include "reader/browse/selection.h"
#include "support/dialoglayout.h"
#include "support/reader.h"
#include "support/views.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

// Runs the Browse Index dialog in the reader on an issue written by the fixture, sending keys and
// clicks and reading back the screen, the windows and the files. The focused department fills the
// topic list, the focused topic sets the info pane, and the pane sets the dialog's Selection. Read
// opens the article in focus in a window, and Extract writes it to a file. ExpectPaneShows checks
// pane text and Selection together, because the two must not drift apart. The last test builds the
// dialog without the reader, to show that the selection does not wait for drawing.
constexpr uint8_t InfoPaneAttr = 0x13; // entry 30 of the gray dialog in the colour palette
// The pane spans columns 45 to 71 of the dialog, the right edge excluded: 71 - 45 = 26.
constexpr int PaneWidth = 26;

// 1000 lines of 68 characters: 70,000 bytes, stored as they stand.
std::string LongBody() {
    std::string body;
    for (int i = 0; i < 1000; ++i) {
        std::string line = "Letter line " + std::to_string(i);
        // Dots fill the line to 68 characters; with the line end that makes 70 bytes, and 1000
        // lines make the 70,000.
        line.resize(68, '.');
        body += line + "\r\n";
    }
    return body;
}

// A list row: the item text one cell in from the left edge.
std::string Item(const std::string& text, size_t width) {
    // The width counts the leading blank, so it is the full width of the list.
    return Padded(" " + text, width);
}

struct BrowseTest : TReaderFixture {
    void SetUp() override {
        // The issue is written before the base class sets up the reader. The call is made here and
        // not in a constructor, so the override in EmptyBrowseTest takes effect.
        WriteMagazine();
        TReaderFixture::SetUp();
    }
    virtual void WriteMagazine() {
        // Departments are numbered as they first appear: Hardware 1, Software 2, Letters 3. The
        // last argument gives the order of the articles within a department.
        TArticleSource letter = Article("Long Letter", "Letters", "Ed Fox", LongBody(), 1);
        // Without scrambling and packing, the length in the catalogue is that of the text, 70,000,
        // which a later test relies on.
        letter.Scramble = letter.Pack = false;
        M.WriteIssue("ISSUE1.QWI",
                     {Article("Disk Care", "Hardware", "Ann Smith",
                              "Keep disks away from magnets.\r\nStore them upright.\r\n", 1),
                      Article("Modems", "Hardware", "Bob Jones", "Modems hum.\r\n", 2),
                      Article("Printers", "Hardware", "Cy Young", "Printers jam.\r\n", 3),
                      Article("Editors", "Software", "Bartholomew Q. Longername",
                              "Editors edit text.\r\nSecond line.\r\n", 1),
                      Article("Compilers", "Software", "Di Evans", "Compilers compile.\r\n", 2),
                      letter});
        M.Load();
    }

    // Returns null, with a failure recorded, when another view is current, so a caller checks the
    // pointer before using it.
    TBrowseDialog* OpenBrowse() {
        H.Command(cmBrowseIndex);
        H.RunUntilIdle();
        auto* d = dynamic_cast<TBrowseDialog*>(H.Program->DeskTop->Current);
        EXPECT_NE(d, nullptr) << H.Screen();
        return d;
    }
    // The pane's three rows as the screen shows them.
    std::string PaneRow(TBrowseDialog* d, int y) const {
        return H.ViewText(NthView<TArticleInfoPane>(d), 0, y, PaneWidth);
    }
    std::string ListRow(TListViewer* list, int y) const { return H.ViewRow(*list, y); }
    // Both numbers count from 1. The length comes from the catalogue, so it holds for bodies
    // however they are stored.
    std::string LengthOf(int department, int article) const {
        return std::to_string(M.Catalogue.Department(department).Article(article).Body.Length);
    }
    // The label " Author: " takes 9 of the 26 cells and leaves 17 for the name. A longer one is
    // cut: "Bartholomew Q. Longername" shows as "Bartholomew Q. Lo".
    void ExpectPaneShows(TBrowseDialog* d, const std::string& author, int department, int article) {
        EXPECT_EQ(PaneRow(d, 0), Padded(" Author: " + author, PaneWidth).substr(0, PaneWidth))
            << H.Screen();
        EXPECT_EQ(PaneRow(d, 1), Padded("   Date: 05/94", PaneWidth));
        EXPECT_EQ(PaneRow(d, 2), Padded(" Length: " + LengthOf(department, article), PaneWidth));
        EXPECT_EQ(d->Selection.SelectedDepartment(), department);
        EXPECT_EQ(d->Selection.SelectedArticle(), article);
    }
    // Enter on the file dialog with a name, then closes the completion box.
    void ExtractTo(const std::string& name) {
        ASSERT_TRUE(H.Contains(" Extract to File ")) << H.Screen();
        // The name field has the focus when the file dialog opens, so the text can be typed
        // straight away.
        H.Text(name);
        H.Key(kbEnter);
        H.RunUntilIdle();
        ASSERT_TRUE(H.Contains("Extraction Completed!")) << H.Screen();
        H.Key(kbEnter);
        H.RunUntilIdle();
    }
    // Gives the whole expected file: title, author, then the text between two notice lines. The
    // lines argument ends with its own line end, so the one added after it makes the blank line
    // before the second notice.
    static std::string ExtractedText(const std::string& title, const std::string& author,
                                     const std::string& lines) {
        return "   Title: " + title + "\r\n  Author: " + author + "\r\n\r\n" + NoticeLine +
               "\r\n\r\n" + lines + "\r\n" + NoticeLine + "\r\n";
    }
};

TEST_F(BrowseTest, OpensWithTheTabledLayout) {
    TBrowseDialog* d = OpenBrowse();
    ASSERT_NE(d, nullptr);
    // The width leaves (80 - 74) / 2 = 3 columns on the left. The height leaves (23 - 20) / 2 = 1
    // row above, rounded down, and the menu bar adds one more, which gives the origin {3, 2}.
    EXPECT_EQ(d->Size, (TPoint{74, 20}));
    // Centred on the 80 x 23 desktop below the menu bar.
    EXPECT_EQ(d->MakeGlobal({0, 0}), (TPoint{3, 2}));
    EXPECT_TRUE(H.Contains(" Browse Index ")) << H.Screen();
    // Right and bottom edges are excluded: TRect(3, 3, 40, 8) is 37 cells wide and its scroll bar
    // starts at column 40. The topic list is 70 - 3 = 67 wide. Other tests pass these widths to
    // Item.
    ExpectLayout(*d, {
                         {typeid(TScrollBar).name(), TRect(40, 3, 41, 8), ""},
                         {typeid(TDepartmentList).name(), TRect(3, 3, 40, 8), ""},
                         {typeid(TLabel).name(), TRect(2, 2, 13, 3), "~D~epartment"},
                         {typeid(TArticleInfoPane).name(), TRect(45, 3, 71, 6), ""},
                         {typeid(TScrollBar).name(), TRect(70, 10, 71, 16), ""},
                         {typeid(TTopicList).name(), TRect(3, 10, 70, 16), ""},
                         {typeid(TLabel).name(), TRect(3, 9, 12, 10), "~T~opic"},
                         {typeid(TButton).name(), TRect(37, 17, 47, 19), "~R~ead"},
                         {typeid(TButton).name(), TRect(49, 17, 59, 19), "~E~xtract"},
                         {typeid(TButton).name(), TRect(61, 17, 71, 19), "Done"},
                     });
    // Read ends the dialog with cmOK and Done with cmCancel. The buttons stand here in the order
    // in which NthView counts them, so index 1 is Extract and index 2 is Done in the mouse cases
    // below.
    const uint16_t commands[] = {cmOK, cmExtract, cmCancel};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(NthView<TButton>(d, i).Command, commands[i]);
    EXPECT_TRUE(NthView<TButton>(d, 0).Flags & bfDefault);
    // Index 0 is the label or bar of the department list and index 1 that of the topic list; a
    // swapped pair would send the focus or the scrolling to the wrong list.
    EXPECT_EQ(NthView<TLabel>(d, 0).Link, d->DepartmentList);
    EXPECT_EQ(NthView<TLabel>(d, 1).Link, &NthView<TTopicList>(d));
    EXPECT_EQ(d->DepartmentList->VScrollBar, &NthView<TScrollBar>(d, 0));
    EXPECT_EQ(NthView<TTopicList>(d).VScrollBar, &NthView<TScrollBar>(d, 1));
    EXPECT_EQ(d->DepartmentList->HScrollBar, nullptr);
}

TEST_F(BrowseTest, OpensOnTheFirstDepartmentAndItsFirstTopic) {
    TBrowseDialog* d = OpenBrowse();
    ASSERT_NE(d, nullptr);
    TDepartmentList* departments = d->DepartmentList;
    TTopicList* topics = &NthView<TTopicList>(d);
    EXPECT_TRUE(departments->GetState(sfFocused));
    EXPECT_EQ(departments->Range, 3);
    EXPECT_EQ(departments->Focused, 0);
    EXPECT_EQ(ListRow(departments, 0), Item("Hardware", 37));
    EXPECT_EQ(ListRow(departments, 1), Item("Software", 37));
    EXPECT_EQ(ListRow(departments, 2), Item("Letters", 37));
    EXPECT_EQ(topics->Range, 3);
    EXPECT_EQ(topics->Focused, 0);
    EXPECT_EQ(ListRow(topics, 0), Item("Disk Care", 67));
    EXPECT_EQ(ListRow(topics, 2), Item("Printers", 67));
    ExpectPaneShows(d, "Ann Smith", 1, 1);
    // Checks the attribute of all 26 x 3 cells, so that blank cells after the text are covered
    // too.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < PaneWidth; ++x) {
            const TPoint p = NthView<TArticleInfoPane>(d).MakeGlobal({x, y});
            ASSERT_EQ(H.AttrAt(p.X, p.Y), InfoPaneAttr) << x << "," << y;
        }
    // Read at once opens department 1, article 1.
    H.Key(kbEnter);
    H.RunUntilIdle();
    ASSERT_EQ(ArticleWindows().size(), 1u) << H.Screen();
    EXPECT_TRUE(H.Contains("Disk Care"));
    // Column 0 is the window frame, so the text starts at column 1; the first line has 29
    // characters.
    EXPECT_EQ(H.Row(2).substr(1, 29), "Keep disks away from magnets.") << H.Screen();
    EXPECT_EQ(H.Row(3).substr(1, 19), "Store them upright.");
}

TEST_F(BrowseTest, TopicsAndPaneFollowTheDepartmentFocus) {
    TBrowseDialog* d = OpenBrowse();
    ASSERT_NE(d, nullptr);
    TTopicList* topics = &NthView<TTopicList>(d);
    // First move the topic focus away, so that a department change visibly resets it.
    H.Key(kbTab);
    H.Key(kbDown);
    H.Key(kbDown);
    H.RunUntilIdle();
    EXPECT_EQ(topics->Focused, 2);
    ExpectPaneShows(d, "Cy Young", 1, 3);
    // The topic focus stays at index 2 while the department list takes over. Software has just two
    // topics, so an index carried over would lie past its end.
    H.Key(kbShiftTab);
    // The cases build on each other: the focus walks from department 1 to 2, 3, back to 2 and with
    // Home to 1. Count is the number of topics expected there.
    struct Case {
        uint16_t Key;
        int Department;
        int Count;
        const char* FirstTitle;
        const char* Author;
    } cases[] = {
        {kbDown, 2, 2, "Editors", "Bartholomew Q. Longername"},
        {kbDown, 3, 1, "Long Letter", "Ed Fox"},
        {kbUp, 2, 2, "Editors", "Bartholomew Q. Longername"},
        {kbHome, 1, 3, "Disk Care", "Ann Smith"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Department);
        H.Key(c.Key);
        H.RunUntilIdle();
        // List indexes count from 0 and department numbers from 1.
        EXPECT_EQ(d->DepartmentList->Focused, c.Department - 1);
        EXPECT_EQ(topics->Range, c.Count);
        EXPECT_EQ(topics->Focused, 0);
        EXPECT_EQ(topics->TopItem, 0);
        EXPECT_EQ(ListRow(topics, 0), Item(c.FirstTitle, 67));
        ExpectPaneShows(d, c.Author, c.Department, 1);
    }
    // A click on a department row focuses it just the same.
    H.Click(d->DepartmentList->MakeGlobal({2, 1}));
    // Row 1 of the list is Software; the last case left the focus on Hardware, so the click has
    // something to change.
    H.RunUntilIdle();
    EXPECT_EQ(topics->Range, 2);
    ExpectPaneShows(d, "Bartholomew Q. Longername", 2, 1);
}

TEST_F(BrowseTest, PaneFollowsTheTopicFocus) {
    TBrowseDialog* d = OpenBrowse();
    ASSERT_NE(d, nullptr);
    H.Key(kbTab);
    H.RunUntilIdle();
    EXPECT_TRUE(NthView<TTopicList>(d).GetState(sfFocused));
    // The second Down to article 3 is on purpose: at the end of the list the focus stays, and so
    // must the pane.
    struct Case {
        uint16_t Key;
        int Article;
        const char* Author;
    } cases[] = {{kbDown, 2, "Bob Jones"},
                 {kbDown, 3, "Cy Young"},
                 {kbDown, 3, "Cy Young"},
                 {kbUp, 2, "Bob Jones"},
                 {kbHome, 1, "Ann Smith"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Article);
        H.Key(c.Key);
        H.RunUntilIdle();
        ExpectPaneShows(d, c.Author, 1, c.Article);
    }
}

TEST_F(BrowseTest, LongAuthorIsCutAtThePaneEdgeAndLengthIsShownWhole) {
    TBrowseDialog* d = OpenBrowse();
    ASSERT_NE(d, nullptr);
    H.Key(kbDown);
    H.RunUntilIdle();
    EXPECT_EQ(PaneRow(d, 0), " Author: Bartholomew Q. Lo");
    // The cell beyond the pane belongs to the dialog again.
    const TPoint beyond = NthView<TArticleInfoPane>(d).MakeGlobal({PaneWidth, 0});
    // The name is longer than the pane, so a missing cut would put its next letter, "n", in this
    // cell.
    EXPECT_EQ(H.CharAt(beyond.X, beyond.Y), ' ');
    EXPECT_NE(H.AttrAt(beyond.X, beyond.Y), InfoPaneAttr);
    H.Key(kbDown);
    H.RunUntilIdle();
    // 70,000 does not fit in 16 bits; a length cut to that size would show as 70,000 - 65,536 =
    // 4464.
    ASSERT_EQ(M.Catalogue.Department(3).Article(1).Body.Length, 70000u);
    EXPECT_EQ(PaneRow(d, 2), Padded(" Length: 70000", PaneWidth));
}

TEST_F(BrowseTest, ReadOpensTheArticleThePaneShowsFromEitherList) {
    // Each case opens a new dialog, so its keys count from the first department and its first
    // topic. In the last one Down picks Software, Tab goes to the topics and Down reaches
    // Compilers.
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        const char* Title;
        const char* FirstLine;
    } cases[] = {
        {"department list, Enter", {kbDown, kbEnter}, "Editors", "Editors edit text."},
        {"department list, Alt-R", {kbDown, kbDown, kbAltR}, "Long Letter", "Letter line 0...."},
        {"topic list, Enter", {kbTab, kbDown, kbEnter}, "Modems", "Modems hum."},
        {"topic list after a department change",
         {kbDown, kbTab, kbDown, kbAltR},
         "Compilers",
         "Compilers compile."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(OpenBrowse(), nullptr);
        // All keys at once: the pane has drawn each article before the next key comes.
        for (uint16_t k : c.Keys)
            H.Key(k);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains(" Browse Index ")) << H.Screen();
        ASSERT_FALSE(ArticleWindows().empty()) << H.Screen();
        EXPECT_EQ(ArticleWindows().front()->Title(), c.Title);
        // Only the start of the row is compared, as long as FirstLine, so a prefix of the long
        // line is enough.
        EXPECT_EQ(H.Row(2).substr(1, strlen(c.FirstLine)), c.FirstLine) << H.Screen();
        // Closing the article brings the next case back to a desktop without article windows.
        H.Command(cmClose);
        H.RunUntilIdle();
        EXPECT_TRUE(ArticleWindows().empty());
    }
}

TEST_F(BrowseTest, KeysTypedAheadActOnTheArticleFocusedNotTheOneDrawn) {
    // Opening the dialog by its menu keys and choosing in the same burst: nothing is drawn
    // before the last key, so only the focus can say which article is meant.
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        const char* Title;
    } cases[] = {
        {"Read at once", {kbEnter}, "Disk Care"},
        {"next department", {kbDown, kbEnter}, "Editors"},
        {"topic of another department", {kbDown, kbTab, kbDown, kbAltR}, "Compilers"},
        {"back to the first department",
         {kbDown, kbDown, kbHome, kbTab, kbEnd, kbEnter},
         "Printers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Here Alt-R opens the menu, because the dialog is not there yet. Once it is open the same
        // key means Read, as at the end of the third case. No run until idle may come between the
        // keys, or the dialog would be drawn and the test would lose its point.
        H.Key(kbAltR);
        H.Text("b");
        for (uint16_t k : c.Keys)
            H.Key(k);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains(" Browse Index ")) << H.Screen();
        ASSERT_EQ(ArticleWindows().size(), 1u) << H.Screen();
        EXPECT_EQ(ArticleWindows().front()->Title(), c.Title);
        H.Command(cmClose);
        H.RunUntilIdle();
        EXPECT_TRUE(ArticleWindows().empty());
    }
    // Extract typed ahead writes the article focused.
    H.Key(kbAltR);
    H.Text("b");
    // Down, Tab, Down focuses Compilers, the second topic of Software, before Alt-E is handled.
    H.Key(kbDown);
    H.Key(kbTab);
    H.Key(kbDown);
    H.Key(kbAltE);
    H.RunUntilIdle();
    ExtractTo("TYPED.TXT");
    EXPECT_EQ(M.ReadFile("TYPED.TXT"),
              ExtractedText("Compilers", "Di Evans", "Compilers compile.\r\n"));
}

// The file is compared as a whole, so a wrong article, a missing notice or a changed line end
// fails. Extract must also close the dialog without opening an article window.
TEST_F(BrowseTest, ExtractWritesTheArticleThePaneShowsFromEitherList) {
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        std::string File;
        std::string Expected;
    } cases[] = {
        {"department list",
         {kbDown, kbAltE},
         "EDITORS.TXT",
         ExtractedText("Editors", "Bartholomew Q. Longername",
                       "Editors edit text.\r\nSecond line.\r\n")},
        {"topic list",
         {kbTab, kbDown, kbDown, kbAltE},
         "PRINTERS.TXT",
         ExtractedText("Printers", "Cy Young", "Printers jam.\r\n")},
        {"Extract button by mouse",
         {},
         "DISK.TXT",
         ExtractedText("Disk Care", "Ann Smith",
                       "Keep disks away from magnets.\r\nStore them upright.\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBrowseDialog* d = OpenBrowse();
        ASSERT_NE(d, nullptr);
        for (uint16_t k : c.Keys)
            H.Key(k);
        // A case without keys stands for the mouse: button 1 is Extract, and the first article is
        // still focused.
        if (c.Keys.empty()) H.Click(NthView<TButton>(d, 1).MakeGlobal({3, 0}));
        H.RunUntilIdle();
        ExtractTo(c.File);
        EXPECT_EQ(M.ReadFile(c.File), c.Expected);
        EXPECT_TRUE(ArticleWindows().empty());
        EXPECT_FALSE(H.Contains(" Browse Index "));
    }
}

TEST_F(BrowseTest, DoneEscAndCloseIconLeaveNothingBehind) {
    struct Case {
        const char* Name;
        uint16_t Key;
        int Button; // -1: the close icon; 0: none
    } cases[] = {{"Esc", kbEsc, 0}, {"Done button", 0, 2}, {"close icon", 0, -1}};
    // The directory is listed before the dialog opens, so a file made on the way out would be
    // noticed.
    const std::vector<std::string> files = M.Entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBrowseDialog* d = OpenBrowse();
        ASSERT_NE(d, nullptr);
        H.Key(kbDown);
        // A zero in Key or Button means that this way out is not used, so each case takes exactly
        // one of the three.
        if (c.Key != 0) H.Key(c.Key);
        if (c.Button > 0) H.Click(NthView<TButton>(d, c.Button).MakeGlobal({3, 0}));
        if (c.Button < 0) H.Click(d->MakeGlobal({3, 0}));
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains(" Browse Index ")) << H.Screen();
        EXPECT_TRUE(ArticleWindows().empty());
        EXPECT_FALSE(H.Contains(" Extract to File "));
        EXPECT_EQ(M.Entries(), files);
        EXPECT_FALSE(H.Finished());
    }
}

TEST_F(BrowseTest, MissingDataFileShowsABoxAndTheProgramGoesOn) {
    // The catalogue was loaded during set-up, so the dialog still opens and lists the articles;
    // the file is needed only when a body is read.
    std::filesystem::remove(M.FilePath("ISSUE1.QWI"));
    struct Case {
        const char* Name;
        uint16_t Key;
    } cases[] = {{"Read", kbEnter}, {"Extract", kbAltE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(OpenBrowse(), nullptr);
        H.Key(c.Key);
        H.RunUntilIdle();
        // Extract asks for the file name first, so the error box comes only after a name is
        // entered. Read shows it at once.
        if (c.Key == kbAltE) {
            ASSERT_TRUE(H.Contains(" Extract to File ")) << H.Screen();
            H.Text("OUT.TXT");
            H.Key(kbEnter);
            H.RunUntilIdle();
        }
        EXPECT_TRUE(H.Contains(" Error ")) << H.Screen();
        EXPECT_TRUE(H.Contains("/ISSUE1.QWI:")) << H.Screen();
        H.Key(kbEnter);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains(" Error "));
        EXPECT_TRUE(ArticleWindows().empty());
        // The issue was the only file and is gone, so an empty directory shows that the failed
        // Extract left no OUT.TXT.
        EXPECT_TRUE(M.Entries().empty());
        EXPECT_FALSE(H.Finished());
    }
}

// Loads a magazine with no issue written, which gives a catalogue without departments.
struct EmptyBrowseTest : BrowseTest {
    void WriteMagazine() override { M.Load(); }
};

TEST_F(EmptyBrowseTest, BothListsAreEmptyAndReadOrExtractDoNothing) {
    for (uint16_t ending : {kbEnter, kbAltE}) {
        SCOPED_TRACE(ending == kbEnter ? "Read" : "Extract");
        TBrowseDialog* d = OpenBrowse();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->DepartmentList->Range, 0);
        EXPECT_EQ(NthView<TTopicList>(d).Range, 0);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(PaneRow(d, y), std::string(PaneWidth, ' '));
        EXPECT_FALSE(d->Selection.HasArticle());
        // Department numbers start at 1, so 0 stands for nothing selected.
        EXPECT_EQ(d->Selection.SelectedDepartment(), 0);
        H.Key(kbDown);
        H.Key(ending);
        H.RunUntilIdle();
        // Both commands still end the dialog, but with no article selected neither a window nor
        // the file dialog follows.
        EXPECT_FALSE(H.Contains(" Browse Index ")) << H.Screen();
        EXPECT_FALSE(H.Contains(" Extract to File ")) << H.Screen();
        EXPECT_TRUE(ArticleWindows().empty());
    }
}

} // namespace

TEST(BrowseDialogBuild, PaneSelectsWhatItIsGivenBeforeAnythingIsDrawn) {
    TMagazine m;
    m.WriteIssue("A.QWI",
                 {Article("One", "Dept", "Au", "x\r\n"), Article("Two", "Dept", "Au", "y\r\n")});
    m.Load();
    TSelection selection(m.Catalogue);
    TBrowseDialog dialog(BuildDepartmentTree(m.Catalogue), selection);
    TArticleInfoPane* pane = nullptr;
    // With no reader to ask, the pane is found by its type among the dialog's children.
    for (TView* v : dialog.Children())
        if (auto* p = dynamic_cast<TArticleInfoPane*>(v)) pane = p;
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Department, 1);
    EXPECT_EQ(pane->Article, 1);
    // Not on the screen, never drawn: the first article is selected all the same.
    EXPECT_TRUE(selection.HasArticle());
    // The dialog works on the caller's selection, so the choice made by its constructor can be
    // read here.
    EXPECT_EQ(selection.SelectedDepartment(), 1);
    EXPECT_EQ(selection.SelectedArticle(), 1);
    // SetArticle passes the pair on at once, with no event or drawing in between.
    pane->SetArticle(1, 2);
    EXPECT_EQ(selection.SelectedArticle(), 2);
    // A pair naming no article blanks the pane and keeps the last article selected.
    pane->SetArticle(1, 3);
    // Dept has two articles, so {1, 3} names none and the selection stays at {1, 2}.
    EXPECT_EQ(selection.SelectedDepartment(), 1);
    EXPECT_EQ(selection.SelectedArticle(), 2);
}
