// The Window List dialog: titles in slot order, OK brings the chosen window to the front,
// every other way out leaves the desktop as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "reader/app/commands.h"
#include "reader/articles/windowlist.h"
#include "reader/articles/windowslots.h"
#include "support/reader.h"
#include "support/views.h"

using namespace fw;
using namespace reader;

namespace {

// The dialog (55 x 12) centred on the 80 x 23 desktop, which starts on screen row 1.
constexpr TPoint DialogAt{12, 6};
// The list's first text cell and its rows.
constexpr TPoint ListText{DialogAt.X + 4, DialogAt.Y + 3};
// The viewer is 38 cells wide and its text starts one cell in, which leaves 37 cells for a title.
constexpr int ListRows = 7, ListTextWidth = 37;

// Drives the dialog through the running reader. A test calls OpenThree, then ShowList, and reads
// rows with ListRow or sends keys and clicks, running until idle before it checks the result. List
// and ListRow need the dialog open and Front needs it closed, since they all start from the
// desktop's current view.
struct WindowListTest : TReaderFixture {
    // Three windows, slots 1..3, with window 2 brought to the front.
    void OpenThree() {
        LoadIssue({Article("Alpha", "News", "A. Writer", CrLfLines({"a"})),
                   Article("Beta", "News", "A. Writer", CrLfLines({"b"})),
                   Article("Gamma", "News", "A. Writer", CrLfLines({"g"}))});
        // Slots are given out from the lowest free number, so this order puts Alpha in 1, Beta in
        // 2 and Gamma in 3.
        for (const char* title : {"Alpha", "Beta", "Gamma"})
            ASSERT_NE(Open(Catalogued(title)), nullptr);
        // Bringing 2 forward makes the stacking order 2, 3, 1, so a list that followed it instead
        // of the slots would be noticed.
        H.Key(kbAlt2);
        H.RunUntilIdle();
        ASSERT_EQ(Front()->SlotNumber, 2);
    }
    // The cast gives null for a dialog or a plain TWindow, which is recorded as a failure.
    TArticleWindow* Front() const {
        auto* w = dynamic_cast<TArticleWindow*>(App->DeskTop->Current);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Leaves the dialog open: the keys sent next go to it, and the test has to end it before
    // looking at the windows again.
    void ShowList() {
        H.Key(kbAlt0);
        H.RunUntilIdle();
        ASSERT_TRUE(H.Contains("Window List")) << H.Screen();
    }
    // The dialog's list of windows, while it runs.
    TWindowListViewer& List() const {
        return NthView<TWindowListViewer>(dynamic_cast<TGroup*>(App->DeskTop->Current));
    }
    // The text of list row i: its entry starts one cell in.
    std::string ListRow(int i) const { return H.ViewRow(List(), i).substr(1); }
    // The subtraction is unsigned, so s may hold at most 37 characters; "Alpha" gets 32 blanks.
    static std::string Padded(const std::string& s) {
        return s + std::string(ListTextWidth - s.size(), ' ');
    }
};

TEST_F(WindowListTest, ShowsTheDialogWithTheTitlesInSlotOrder) {
    OpenThree();
    ShowList();
    EXPECT_EQ(H.Find("Window List").Y, DialogAt.Y);
    EXPECT_EQ(H.Find("Windows"), (TPoint{DialogAt.X + 4, DialogAt.Y + 2}));
    EXPECT_EQ(H.Find("Ok").Y, DialogAt.Y + 3);
    EXPECT_EQ(H.Find("Cancel").Y, DialogAt.Y + 5);
    // Cell {1, 0} skips the leading blank of row 0; on screen it is 12 + 4 = 16 across and 6 + 3 =
    // 9 down.
    EXPECT_EQ(List().MakeGlobal({1, 0}), ListText);
    // Slot order, not the stacking order (2, 3, 1 from the front).
    EXPECT_EQ(ListRow(0), Padded("Alpha"));
    EXPECT_EQ(ListRow(1), Padded("Beta"));
    EXPECT_EQ(ListRow(2), Padded("Gamma"));
    for (int i = 3; i < ListRows; ++i)
        EXPECT_EQ(ListRow(i), Padded("")) << "row " << i;
    H.Key(kbEsc);
    H.RunUntilIdle();

    // A closed window leaves the list.
    H.Key(kbAltF3);
    H.RunUntilIdle();
    // Beta was in front, so Alt-F3 freed slot 2. The list closes the gap, and row 1 now stands for
    // slot 3.
    ASSERT_FALSE(App->WindowSlots.WindowSlot(2).InUse);
    ShowList();
    EXPECT_EQ(ListRow(0), Padded("Alpha"));
    EXPECT_EQ(ListRow(1), Padded("Gamma"));
    EXPECT_EQ(ListRow(2), Padded(""));
    H.Key(kbEsc);
    H.RunUntilIdle();
}

TEST_F(WindowListTest, OkBringsTheChosenWindowToTheFront) {
    OpenThree();
    // Keys count from the first row, where the focus starts at each opening whichever window is in
    // front: Down, Down, Up ends on row 1, which is slot 2.
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        int Front;
    } cases[] = {
        {"first item, Enter", {kbEnter}, 1},
        {"second item", {kbDown, kbEnter}, 2},
        {"third item", {kbDown, kbDown, kbEnter}, 3},
        {"past the end stays on the last", {kbDown, kbDown, kbDown, kbDown, kbEnter}, 3},
        {"back up", {kbDown, kbDown, kbUp, kbEnter}, 2},
        {"OK button by Tab and Enter", {kbDown, kbTab, kbEnter}, 2},
        {"OK by its hot key", {kbDown, kbDown, kbAltO}, 3},
        {"Ctrl-PgUp to the first", {kbDown, kbDown, kbCtrlPgUp, kbEnter}, 1},
    };
    // The cases share one desktop, so each starts with the window that the case before it brought
    // forward.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ShowList();
        for (uint16_t key : c.Keys)
            H.Key(key);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains("Window List")) << H.Screen();
        EXPECT_EQ(Front()->SlotNumber, c.Front);
        // Being current is not enough: the window must also be first in the stacking order.
        EXPECT_EQ(App->DeskTop->First(), Front());
        EXPECT_TRUE(Front()->GetState(sfActive));
        // The stacking order does not change the list.
        ShowList();
        EXPECT_EQ(ListRow(0), Padded("Alpha"));
        H.Key(kbEsc);
        H.RunUntilIdle();
    }
}

TEST_F(WindowListTest, AClickOnOkChoosesTheFocusedTitle) {
    OpenThree();
    ShowList();
    H.Click({ListText.X + 2, ListText.Y + 2}); // Gamma
    H.Click(H.Find("Ok"));
    H.RunUntilIdle();
    EXPECT_FALSE(H.Contains("Window List"));
    EXPECT_EQ(Front()->SlotNumber, 3);
}

TEST_F(WindowListTest, EveryOtherWayOutLeavesTheDeskTopUnchanged) {
    OpenThree();
    struct Case {
        const char* Name;
        // A callback, because the place of the Cancel button can be looked up only while the
        // dialog is on the screen.
        std::function<void()> Leave;
    } cases[] = {
        {"Esc", [this] { H.Key(kbEsc); }},
        {"Cancel button", [this] { H.Click(H.Find("Cancel")); }},
        {"Cancel by its hot key", [this] { H.Key(kbAltC); }},
        {"Cancel by Tab, Tab, Enter",
         [this] {
             H.Key(kbTab);
             H.Key(kbTab);
             H.Key(kbEnter);
         }},
        {"close icon",
         [this] {
             H.Click({DialogAt.X + 3, DialogAt.Y});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Comparing the pointers in order catches a changed stacking order as well as a view left
        // behind.
        const std::vector<TView*> before = DeskTopViews();
        ShowList();
        H.Key(kbDown); // Gamma focused, then not chosen
        H.Key(kbDown);
        H.RunUntilIdle();
        c.Leave();
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains("Window List")) << H.Screen();
        EXPECT_EQ(DeskTopViews(), before);
        EXPECT_EQ(Front()->SlotNumber, 2);
    }
}

TEST_F(WindowListTest, WithNoWindowsTheListIsEmptyAndOkDoesNothing) {
    const std::vector<TView*> before = DeskTopViews();
    ShowList();
    EXPECT_EQ(ListRow(0), Padded("<empty>"));
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_FALSE(H.Contains("Window List"));
    EXPECT_EQ(DeskTopViews(), before);
    EXPECT_FALSE(H.Finished());
}

TEST_F(WindowListTest, ChoosingTheFrontWindowChangesNothing) {
    OpenThree();
    const std::vector<TView*> before = DeskTopViews();
    ShowList();
    H.Key(kbDown); // Beta, already in front
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(DeskTopViews(), before);
    EXPECT_EQ(Front()->SlotNumber, 2);
}

TEST_F(WindowListTest, LongTitlesAreCutToSixtyAndClippedToTheColumn) {
    LoadIssue({Article("Short", "News", "A. Writer", CrLfLines({"text"}))});
    std::string title;
    // The 75 letters are stored as 60, ending in 'h' (59 % 26 = 7), and the dialog shows 37 of
    // them, ending in 'k' (36 % 26 = 10).
    for (int i = 0; i < 75; ++i)
        title += static_cast<char>('a' + i % 26);
    ASSERT_NE(OpenTitled(Catalogued("Short"), title), nullptr);
    TWindowListViewer list(TRect(0, 0, 38, 7), nullptr, App->WindowSlots);
    EXPECT_EQ(list.Range, 1);
    // The second argument, 10, does not shorten the text; clipping to the column shows only in the
    // drawn row.
    EXPECT_EQ(list.GetText(0, 10), title.substr(0, 60));
    EXPECT_EQ(list.GetText(1, 10), "");
    EXPECT_EQ(list.GetText(-1, 10), "");
    ShowList();
    EXPECT_EQ(ListRow(0), title.substr(0, ListTextWidth));
    H.Key(kbEsc);
    H.RunUntilIdle();
}

TEST_F(WindowListTest, SelectWindowBySlotFindsArticleWindowsOnly) {
    OpenThree();
    // A numbered window that is not an article window is never chosen.
    auto* other = new TWindow(TRect(0, 0, 30, 10), "Other", 1);
    Do([this, other] { App->DeskTop->Insert(other); });
    ASSERT_EQ(App->DeskTop->Current, other);
    // A null Front means that the article window in that slot must come forward. The slots that
    // match nothing go first, while the other window is still current. Slot 1 is also that
    // window's own number, yet Alpha has to be chosen.
    struct Case {
        int Slot;
        TView* Front;
    } cases[] = {{7, other}, {0, other}, {1, nullptr}, {3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Slot);
        Do([this, &c] { SelectWindowBySlot(*App, c.Slot); });
        if (c.Front != nullptr) {
            EXPECT_EQ(App->DeskTop->Current, c.Front);
        } else {
            EXPECT_EQ(Front()->SlotNumber, c.Slot);
            EXPECT_EQ(App->DeskTop->First(), Front());
        }
    }
}

TEST(WindowSlotCountTest, UsedSlotsAreCountedInSlotOrder) {
    TWindowSlots slots;
    // Slots are marked directly and with gaps, so that index and slot number differ: index 1 is
    // slot 5. An index without a used slot gives 0, which is no valid slot number.
    for (int n : {2, 5, 6, 50})
        slots.WindowSlot(n).InUse = true;
    EXPECT_EQ(slots.CountUsedSlots(), 4);
    struct Case {
        int Index, Slot;
    } cases[] = {{0, 2}, {1, 5}, {2, 6}, {3, 50}, {4, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(slots.UsedSlotNumber(c.Index), c.Slot);
    }
    slots.ClearWindowSlots();
    EXPECT_EQ(slots.CountUsedSlots(), 0);
}

} // namespace
