// The statistics reports in the reader on the memory backend: each command's dialog, its
// rows in order, its focus, and every way of closing it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/stats/statrows.h"
#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/dialog.h"
#include "framework/views/listbox.h"
#include "reader/app/commands.h"
#include "reader/app/readerapp.h"
#include "support/cataloguefill.h"
#include "support/reader.h"
#include "support/views.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

// The 75 x 11 report centred on the 80 x 23 desktop, which starts on screen row 1; its list
// shows five rows from (3, 2) of the dialog, each text one cell in.
constexpr TPoint ReportAt{2, 7};
// The report stands at column (80 - 75) / 2 = 2 and row 1 + (23 - 11) / 2 = 7, so the list's text
// starts at column 6 and its first row is screen row 9.
constexpr int ListLeft = ReportAt.X + 3 + 1, ListTop = ReportAt.Y + 2, ListRows = 5;
// The list runs from column 3 of the dialog to the scroll bar at column 70, 67 cells, less the one
// before the text.
constexpr int ListTextWidth = 66;
// The 35 x 9 Misc Statistics box.
constexpr TPoint MiscAt{22, 8};

constexpr uint8_t FocusedRowAttr = 0x2F, RowAttr = 0x30; // the list's entries in the gray dialog

const std::string LongDepartment = "Departmental Announcements And Long Names"; // 41 characters

// A catalogue filled in memory: no files are read.
struct StatsReportTest : TReaderFixture {
    // The department without articles is there on purpose: the department report leaves it out,
    // while Misc Statistics counts it among its 4 departments. The sums add up to 42351 + 20000 +
    // 12445 = 74796 bytes.
    void SetUp() override {
        // News 42351, the long name 20000, Reviews 12445; issues A 42446, the long file
        // name 20000, B 12350; Ann 42345, Cy 20000, Bob 12346, no author 105.
        Catalogue = FilledCatalogue({
            {"News", {{"Ann", "A.QWI", 30000}, {"", "B.QWI", 5}, {"Bob", "A.QWI", 12346}}},
            {"Empty", {}},
            {"Reviews", {{"Ann", "B.QWI", 12345}, {"", "A.QWI", 100}}},
            {LongDepartment, {{"Cy", "MAGAZINE-ISSUE-07.QWI", 20000}}},
        });
        TReaderFixture::SetUp();
    }
    // Null when no dialog is open, which the tests use to see that one has closed.
    TDialog* OpenDialog() const { return dynamic_cast<TDialog*>(H.Program->DeskTop->Current); }
    // The text of the report's list row: its entry starts one cell in.
    std::string ListRow(int row) const {
        // Needs an open report, since it looks for the list inside the current dialog.
        return H.ViewRow(NthView<TListBox>(OpenDialog()), row).substr(1);
    }
};

struct TReport {
    const char* Name;
    uint16_t Command;
    std::string Title;
    std::vector<TStatRow> Rows;
};

// The rows expected from the catalogue of SetUp: name, number of articles, sum. The order follows
// the sum and not the number, so the long department with 1 article comes before Reviews with 2.
// Articles without an author are gathered under "Unlisted": 5 + 100 = 105.
std::vector<TReport> ListReports() {
    return {
        {"departments",
         cmDeptStats,
         "Department Statistics",
         {{"News", 3, 42351}, {LongDepartment, 1, 20000}, {"Reviews", 2, 12445}}},
        {"issues",
         cmIssueStats,
         "Issue Statistics",
         {{"A.QWI", 3, 42446}, {"MAGAZINE-ISSUE-07.QWI", 1, 20000}, {"B.QWI", 2, 12350}}},
        {"authors",
         cmAuthorStats,
         "Author Statistics",
         {{"Ann", 2, 42345}, {"Cy", 1, 20000}, {"Bob", 1, 12346}, {"Unlisted", 2, 105}}},
    };
}

TEST_F(StatsReportTest, EachReportListsItsRowsLargestSumFirstFocusedOnTheFirst) {
    for (const TReport& report : ListReports()) {
        SCOPED_TRACE(report.Name);
        H.Command(report.Command);
        H.RunUntilIdle();
        const std::string title = " " + report.Title + " ";
        // The title is centred together with the space on either side of it. " Department
        // Statistics " has 23 characters, so it starts (75 - 23) / 2 = 26 cells into the dialog,
        // at screen column 28.
        ASSERT_EQ(H.Find(title),
                  (TPoint{ReportAt.X + (75 - static_cast<int>(title.size())) / 2, ReportAt.Y}))
            << H.Screen();
        for (int i = 0; i < ListRows; ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            const size_t at = static_cast<size_t>(i);
            // Rows beyond the data must be blank: two of the five for departments and issues, one
            // for authors.
            const std::string text = at < report.Rows.size() ? report.Rows[at].Text() : "";
            EXPECT_EQ(ListRow(i), Padded(text, ListTextWidth));
            EXPECT_EQ(H.AttrAt(ListLeft, ListTop + i), i == 0 ? FocusedRowAttr : RowAttr);
        }
        EXPECT_EQ(H.Find("Done"), (TPoint{ReportAt.X + 32 + 3, ReportAt.Y + 8}));
        // The scroll bar stands right of the list, over its five rows.
        EXPECT_NE(H.AttrAt(ReportAt.X + 70, ListTop), RowAttr);
        EXPECT_EQ(H.AttrAt(ReportAt.X + 70, ListTop), H.AttrAt(ReportAt.X + 70, ListTop + 4));

        TDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        // The list itself must be the dialog's current view, so that the arrow keys work as soon
        // as the report opens.
        auto* list = dynamic_cast<TListBox*>(dialog->Current);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Focused, 0);
        EXPECT_EQ(list->Range, static_cast<int>(report.Rows.size()));
        H.Key(kbEsc);
        H.RunUntilIdle();
        EXPECT_EQ(OpenDialog(), nullptr);
    }
}

TEST_F(StatsReportTest, TheListScrollsThroughRowsBeyondItsFive) {
    std::vector<TFilledDepartment> departments;
    // Sums of 100 to 700 in rising order, so the report must turn them round: Dept 7 first, Dept 1
    // last.
    for (int d = 1; d <= 7; ++d)
        departments.push_back(
            {"Dept " + std::to_string(d), {{"", "A.QWI", static_cast<uint32_t>(100 * d)}}});
    // The catalogue can be replaced after SetUp because the command counts it when the report
    // opens.
    Catalogue = FilledCatalogue(departments);
    H.Command(cmDeptStats);
    H.RunUntilIdle();
    EXPECT_EQ(ListRow(0).substr(0, 6), "Dept 7");
    // Six steps go from row 0 to row 6, the last of seven. Five rows fit, so the list then starts
    // at row 2, which is Dept 5, and Dept 1 stands focused at the bottom.
    for (int i = 0; i < 6; ++i)
        H.Key(kbDown);
    H.RunUntilIdle();
    EXPECT_EQ(ListRow(4), Padded(StatRowText("Dept 1", 1, 100), ListTextWidth)) << H.Screen();
    EXPECT_EQ(ListRow(0).substr(0, 6), "Dept 5");
    EXPECT_EQ(H.AttrAt(ListLeft, ListTop + 4), FocusedRowAttr);
}

struct TWayOut {
    const char* Name;
    // Each way gets both places, because the boxes differ in where they and their Done buttons
    // stand; the ways that use a key ignore them.
    std::function<void(TUiHarness&, TPoint dialogAt, TPoint doneAt)> Close;
};

std::vector<TWayOut> WaysOut() {
    return {
        {"Enter", [](TUiHarness& H, TPoint, TPoint) { H.Key(kbEnter); }},
        {"Esc", [](TUiHarness& H, TPoint, TPoint) { H.Key(kbEsc); }},
        {"close icon",
         [](TUiHarness& H, TPoint at, TPoint) {
             // Three cells into the top row of the frame, on the close icon.
             H.Click({at.X + 3, at.Y});
         }},
        {"Done button", [](TUiHarness& H, TPoint, TPoint done) { H.Click(done); }},
        {"Done by its hot key", [](TUiHarness& H, TPoint, TPoint) { H.Key(kbAltD); }},
    };
}

TEST_F(StatsReportTest, EveryWayOutClosesEveryReport) {
    struct TBox {
        uint16_t Command;
        const char* Title;
        TPoint At;
        TPoint Done; // a cell of the Done button
    } boxes[] = {
        {cmDeptStats, " Department Statistics ", ReportAt, {ReportAt.X + 36, ReportAt.Y + 8}},
        {cmIssueStats, " Issue Statistics ", ReportAt, {ReportAt.X + 36, ReportAt.Y + 8}},
        {cmAuthorStats, " Author Statistics ", ReportAt, {ReportAt.X + 36, ReportAt.Y + 8}},
        {cmMiscStats, " Misc Statistics ", MiscAt, {MiscAt.X + 16, MiscAt.Y + 6}},
    };
    for (const TBox& box : boxes) {
        for (const TWayOut& way : WaysOut()) {
            SCOPED_TRACE(std::string(box.Title) + "by " + way.Name);
            H.Command(box.Command);
            H.RunUntilIdle();
            // Only the row is compared, as the column depends on the title's length. ASSERT stops
            // here because closing a box that did not open would send the key or click elsewhere.
            ASSERT_EQ(H.Find(box.Title).Y, box.At.Y) << H.Screen();
            way.Close(H, box.At, box.Done);
            H.RunUntilIdle();
            EXPECT_FALSE(H.Contains(box.Title)) << H.Screen();
            EXPECT_EQ(OpenDialog(), nullptr);
            EXPECT_EQ(H.Program->DeskTop->Children().size(), 1u); // the background alone
            // Closing a report must not end the program: the same one runs on through every box
            // and way out.
            EXPECT_FALSE(H.Finished());
        }
    }
}

TEST_F(StatsReportTest, MiscStatisticsShowsTheThreeTotalsRightAligned) {
    struct Case {
        const char* Name;
        std::function<void()> Fill;
        std::vector<std::string> Lines;
    } cases[] = {
        {"the catalogue",
         [] {},
         {"Total Departments...:      4", "Total Articles......:      6",
          "Total Bytes.........:  74796"}},
        {"an empty catalogue",
         [this] { Catalogue = TCatalogue(); },
         {"Total Departments...:      0", "Total Articles......:      0",
          "Total Bytes.........:      0"}},
        // The widest figure the 30 columns hold.
        {"an eight-digit sum",
         [this] {
             // 50000000 + 49999999 = 99999999. A figure normally takes six columns after the colon
             // and a space; eight digits run past that and fill the line exactly: 21 + 1 + 8 = 30.
             Catalogue = FilledCatalogue(
                 {{"Archive", {{"", "BIG.QWI", 50000000}, {"", "BIG.QWI", 49999999}}}});
         },
         {"Total Departments...:      1", "Total Articles......:      2",
          "Total Bytes.........: 99999999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Fill(); // each command recounts the catalogue
        H.Command(cmMiscStats);
        H.RunUntilIdle();
        ASSERT_EQ(H.Find(" Misc Statistics ").Y, MiscAt.Y) << H.Screen();
        for (size_t i = 0; i < c.Lines.size(); ++i)
            EXPECT_EQ(H.Row(MiscAt.Y + 2 + static_cast<int>(i)).substr(MiscAt.X + 3, 30),
                      Padded(c.Lines[i], 30));
        TDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        // This box has no list, so the focus is on Done.
        auto* done = dynamic_cast<TButton*>(dialog->Current);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->Title, "~D~one");
        EXPECT_EQ(H.Find("Done"), (TPoint{MiscAt.X + 12 + 3, MiscAt.Y + 6}));
        H.Key(kbEnter);
        H.RunUntilIdle();
    }
}

TEST_F(StatsReportTest, OnAnEmptyCatalogueTheListsAreEmpty) {
    Catalogue = TCatalogue();
    for (const TReport& report : ListReports()) {
        SCOPED_TRACE(report.Name);
        H.Command(report.Command);
        H.RunUntilIdle();
        ASSERT_TRUE(H.Contains(" " + report.Title + " ")) << H.Screen();
        // Only text with "Articles;" in it is refused; the rows need not be blank.
        for (int i = 0; i < ListRows; ++i)
            EXPECT_EQ(ListRow(i).find("Articles;"), std::string::npos);
        TDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        auto* list = dynamic_cast<TListBox*>(dialog->Current);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Range, 0);
        // Enter must close the report even though the focused list has no row to choose.
        H.Key(kbEnter);
        H.RunUntilIdle();
        EXPECT_EQ(OpenDialog(), nullptr);
    }
}

} // namespace
