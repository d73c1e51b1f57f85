/*
 * Runs a list box and its scroll bar in a dialog and checks focus, scrolling, drawing and
 * selection broadcasts under keys and mouse. TListRun wires it up: the list shows numbered items,
 * TRecordingListBox logs the focus changes and TListDialog counts the selections. Tests send
 * input, let the program go idle, then compare Focused and, where it matters, TopItem, the bar or
 * the screen. Focus and bar are tied both ways: moving the focus sets the bar's value, and
 * clicking the bar moves the focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/listbox.h"
#include "framework/views/scrollbar.h"
#include "support/dialogrun.h"

using namespace fw;

namespace {

// Labels count from 0, so an item's label matches its index; the drawing tests rely on that.
struct TItems : TCollection<std::string> {
    explicit TItems(int n) : TCollection<std::string>(n, 10) {
        for (int i = 0; i < n; ++i)
            Insert(new std::string("Item " + std::to_string(i)));
    }
};

// Counts the selections its lists broadcast.
class TListDialog : public TDialog {
  public:
    TListDialog() : TDialog(TRect(0, 0, 50, 14), "Lists") {}
    // The base class goes first, and event.What is read afterwards, so a broadcast cleared on the
    // way would not be counted.
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.What == evBroadcast && event.Message.Command == cmListItemSelected) ++Selections;
    }
    int Selections = 0;
};

// Records every focus change, as the reader's lists do.
class TRecordingListBox : public TListBox {
  public:
    using TListBox::TListBox;
    // Logs the index asked for, after the base class has acted on it, rather than reading Focused
    // back.
    void FocusItem(int item) override {
        TListBox::FocusItem(item);
        Changes.push_back(item);
    }
    std::vector<int> Changes;
};

// Items is declared first and so destroyed last: the collection the list points at is still there
// while Run is torn down. D must likewise come before Run, which is built from it.
struct TListRun {
    TItems Items;
    TListDialog* D = new TListDialog();
    TScrollBar* Bar;
    TRecordingListBox* List;
    TDialogRun Run;
    TListRun(int count, int cols = 1, int rows = 5)
        : Items(count), Bar(new TScrollBar(TRect(40, 2, 41, 2 + rows))),
          List(new TRecordingListBox(TRect(3, 2, 40, 2 + rows), cols, Bar)), Run(D) {
        D->Insert(Bar);
        D->Insert(List);
        List->NewList(&Items);
        D->SelectNext(true);
        Run.Start();
    }
    // Presses the keys and lets the list act on them.
    void Keys(const std::vector<uint16_t>& keys) {
        for (uint16_t k : keys)
            Run.H.Key(k);
        Run.H.RunUntilIdle();
    }
};

TEST(ListViewer, KeyboardNavigation) {
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        // Top moves no further than the focus needs. Six Downs focus item 6, and a page of five
        // rows that ends there starts at 6 - 4 = 2.
        int Focused, Top;
        // Columns fill downwards, so with five rows Right adds 5. Two Rights reach item 10,
        // outside the visible 0 to 9, and Top advances by a whole column to 5. Left then returns
        // to 5, which is still visible, so Top stays.
        int Cols = 1;
        int Selections = 0;
    } cases[] = {
        {"starts on the first item", {}, 0, 0},
        {"Down x3", {kbDown, kbDown, kbDown}, 3, 0},
        {"Down past the page scrolls", {kbDown, kbDown, kbDown, kbDown, kbDown, kbDown}, 6, 2},
        {"Up at the top stays", {kbUp}, 0, 0},
        {"PgDn", {kbPgDn}, 5, 1},
        {"PgDn, PgUp", {kbPgDn, kbPgUp}, 0, 0},
        {"End: last visible", {kbEnd}, 4, 0},
        {"Ctrl-PgDn: last item", {kbCtrlPgDn}, 49, 45},
        {"Ctrl-PgDn, Home: first visible", {kbCtrlPgDn, kbHome}, 45, 45},
        {"Ctrl-PgDn, Down stays", {kbCtrlPgDn, kbDown}, 49, 45},
        {"Ctrl-PgDn, Ctrl-PgUp", {kbCtrlPgDn, kbCtrlPgUp}, 0, 0},
        {"two columns: Right moves a column", {kbRight}, 5, 0, 2},
        {"two columns: PgDn moves both columns", {kbPgDn}, 10, 5, 2},
        {"two columns: Right off the page", {kbRight, kbRight}, 10, 5, 2},
        {"two columns: Left back", {kbRight, kbRight, kbLeft}, 5, 5, 2},
        {"one column: Right and Left move nothing", {kbDown, kbRight, kbLeft}, 1, 0},
        {"Space selects the focused item", {kbDown, KeyCodeOfChar(' ')}, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TListRun r(50, c.Cols);
        r.Keys(c.Keys);
        EXPECT_EQ(r.List->Focused, c.Focused);
        EXPECT_EQ(r.List->TopItem, c.Top);
        // The bar follows the focus, not the top item: after Ctrl-PgDn it stands at 49 while
        // TopItem is 45.
        EXPECT_EQ(r.Bar->Value, c.Focused);
        EXPECT_EQ(r.D->Selections, c.Selections);
        if (!c.Keys.empty()) {
            ASSERT_FALSE(r.List->Changes.empty());
            // Earlier entries are left open. The last one shows that the index finally asked for
            // was already within the range, even for Up on item 0.
            EXPECT_EQ(r.List->Changes.back(), c.Focused);
        }
    }
}

TEST(ListViewer, DrawsTheVisibleItemsWithTheFocusedOneLit) {
    TListRun r(50);
    r.Run.H.Key(kbCtrlPgDn);
    r.Run.H.RunUntilIdle();
    // Fifty items in five rows leave 45 to 49 on the last page, each drawn after a blank cell. Row
    // 4 therefore holds the focused item, 49.
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(r.Run.Text(r.List, 0, y, 9), " Item " + std::to_string(45 + y) + " ");
    EXPECT_EQ(r.Run.Attr(r.List, 1, 4), ListFocusedAttr);
    EXPECT_EQ(r.Run.Attr(r.List, 1, 3), ListNormalAttr);
}

TEST(ListViewer, EmptyListAndRangeChanges) {
    TListRun r(50);
    // Starting from item 49 with the list scrolled to 45 means the shorter list has to reset both
    // focus and scrolling.
    r.Run.H.Key(kbCtrlPgDn);
    r.Run.H.RunUntilIdle();
    TItems few(3);
    r.List->NewList(&few);
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.List->Range, 3);
    EXPECT_EQ(r.List->Focused, 0);
    EXPECT_EQ(r.Run.Text(r.List, 0, 2, 8), " Item 2 ");
    // Row 3 showed an item of the old list and must be blanked now that there are only three.
    EXPECT_EQ(r.Run.Text(r.List, 0, 3, 8), "        ");
    // A null list is allowed: it draws as empty, and Down leaves the focus at 0.
    r.List->NewList(nullptr);
    r.Run.H.Key(kbDown);
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.Run.Text(r.List, 0, 0, 9), " <empty> ");
    EXPECT_EQ(r.List->Focused, 0);
    r.List->SetRange(2); // a shrinking range pulls the focus in
    r.List->NewList(&few);
    // Set directly, past FocusItem, to put the focus on an index that the next SetRange makes
    // invalid. With one item left, both the focus and the bar's maximum must be 0.
    r.List->Focused = 2;
    r.List->SetRange(1);
    EXPECT_EQ(r.List->Focused, 0);
    EXPECT_EQ(r.Bar->MaxVal, 0);
}

TEST(ListViewer, Mouse) {
    struct Case {
        const char* Name;
        int Action; // 0 click, 1 double click, 2 drag, 3 wheel down, 4 click below the items
        int Focused;
        int Selections;
    } cases[] = {
        {"click focuses", 0, 2, 0},
        {"double click selects", 1, 2, 1},
        {"drag follows", 2, 4, 0},
        {"wheel moves the focus", 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TListRun r(50);
        // The list is unscrolled, so row 2 is item 2.
        const TPoint row2 = TDialogRun::At(r.List, 3, 2);
        switch (c.Action) {
        case 0:
            r.Run.H.Click(row2);
            break;
        case 1:
            r.Run.H.DoubleClick(row2);
            break;
        case 2:
            r.Run.H.Drag(TDialogRun::At(r.List, 3, 0), TDialogRun::At(r.List, 3, 4));
            break;
        case 3:
            // One wheel step moves the focus by three from item 0; the row under the pointer, 2,
            // does not count.
            r.Run.H.Wheel(row2, 1);
            break;
        default:
            break;
        }
        r.Run.H.RunUntilIdle();
        EXPECT_EQ(r.List->Focused, c.Focused);
        EXPECT_EQ(r.D->Selections, c.Selections);
    }
}

// Held outside the list, the mouse keeps moving the focus that way.
TEST(ListViewer, HeldOutsideTheListKeepsScrolling) {
    struct Case {
        const char* Name;
        int Cols;
        std::vector<uint16_t> Keys;
        TPoint From, To; // in the list's cells
        bool Forward;
        // A lower bound, because the number of repeats depends on timing. In two columns each
        // sideways step is five items, so 10 means at least two steps.
        int AtLeast; // how far the focus gets from where it was
    } cases[] = {
        {"one column, below", 1, {}, {3, 0}, {3, 6}, true, 2},
        {"one column, above", 1, {kbCtrlPgDn}, {3, 4}, {3, -1}, false, 2},
        {"two columns, right of them", 2, {}, {3, 0}, {45, 0}, true, 10},
        {"two columns, left of them", 2, {kbCtrlPgDn}, {20, 4}, {-3, 4}, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TListRun r(50, c.Cols);
        r.Keys(c.Keys);
        r.Run.H.Press(TDialogRun::At(r.List, c.From.X, c.From.Y));
        r.Run.H.RunUntilIdle();
        // Taken after the press, which focuses the item under it, so that only movement caused by
        // holding is measured.
        const int before = r.List->Focused;
        r.Run.H.Move(TDialogRun::At(r.List, c.To.X, c.To.Y));
        // The pointer rests outside with the button down, so going on past the first step has to
        // come from time passing, not from new mouse moves.
        r.Run.H.Wait(1000);
        r.Run.H.Release(TDialogRun::At(r.List, c.To.X, c.To.Y));
        r.Run.H.RunUntilIdle();
        const int moved = c.Forward ? r.List->Focused - before : before - r.List->Focused;
        EXPECT_GE(moved, c.AtLeast) << "from " << before << " to " << r.List->Focused;
    }
}

TEST(ListViewer, ClickBelowTheLastItemFocusesTheLast) {
    TListRun r(3);
    // Three items fill rows 0 to 2, so row 4 is inside the list but has no item.
    r.Run.H.Click(TDialogRun::At(r.List, 3, 4));
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.List->Focused, 2);
}

TEST(ListViewer, ScrollBarMovesTheFocus) {
    TListRun r(50);
    // The bar's down arrow, then a page below the thumb.
    r.Run.H.Click(TDialogRun::At(r.Bar, 0, 4));
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.List->Focused, 1);
    // Near the start of the range the thumb is at the top of the bar, so cell 3, just above the
    // arrow, pages down from item 1.
    r.Run.H.Click(TDialogRun::At(r.Bar, 0, 3));
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.List->Focused, 1 + r.Bar->PgStep);
    // The list must also scroll along: the focused item has to lie within the five rows from
    // TopItem.
    EXPECT_GE(r.List->Focused, r.List->TopItem);
    EXPECT_LT(r.List->Focused, r.List->TopItem + 5);
}

} // namespace
