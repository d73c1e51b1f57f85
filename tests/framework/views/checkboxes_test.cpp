/*
 * Runs a check box cluster and a scroll bar inside real dialogs and compares both their values and
 * their drawn cells with what is expected. Each test builds a dialog, sets its controls up, hands
 * it to a TDialogRun and calls Start; keys and clicks then go in through the harness, and
 * RunUntilIdle lets them take effect before anything is checked. The scroll bar tests use a dialog
 * that also records the value carried by each change broadcast.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/checkboxes.h"
#include "framework/views/scrollbar.h"
#include "support/dialogrun.h"

using namespace fw;

namespace {

TEST(CheckBoxes, KeysAndClicksToggleBits) {
    struct Case {
        const char* Name;
        // Bit i stands for row i, so 5 marks the first and third boxes and 7 marks all three.
        uint16_t Initial;
        std::vector<uint16_t> Keys;
        int ClickRow; // -1: none
        uint16_t Expected;
        int Sel;
    } cases[] = {
        {"Space toggles the first", 0, {kbSpace}, -1, 0x1, 0},
        {"Down, Space toggles the second", 0, {kbDown, kbSpace}, -1, 0x2, 1},
        {"Up wraps to the last", 0, {kbUp, kbSpace}, -1, 0x4, 2},
        {"Space twice is off again", 5, {kbSpace, kbSpace}, -1, 0x5, 0},
        {"Alt hot key toggles and moves", 0, {kbAltB}, -1, 0x4, 2},
        {"plain hot letter when focused", 1, {KeyCodeOfChar('g')}, -1, 0x3, 1},
        {"click toggles", 0, {}, 1, 0x2, 1},
        {"click on a marked box clears it", 7, {}, 2, 0x3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* d = new TDialog(TRect(0, 0, 40, 10), "Boxes");
        auto* boxes = new TCheckBoxes(TRect(3, 2, 30, 5), {"~R~ed", "~G~reen", "~B~lue"});
        d->Insert(boxes);
        d->Insert(new TButton(TRect(3, 6, 13, 8), "O~K~", cmOK, bfDefault));
        boxes->SetData(&c.Initial);
        // The dialog also holds a button, so the focus has to be put on the boxes; Space and the
        // arrows would otherwise not reach them.
        d->SelectNext(true);
        TDialogRun run(d);
        run.Start();
        for (uint16_t k : c.Keys)
            run.H.Key(k);
        // Column 8 lies in the caption, past the five columns of the mark, so the click shows that
        // the text toggles the box too.
        if (c.ClickRow >= 0) run.H.Click(TDialogRun::At(boxes, 8, c.ClickRow));
        run.H.RunUntilIdle();
        // No case expects 0xFFFF, so a GetData that wrote nothing would fail the comparison.
        uint16_t value = 0xFFFF;
        // The variable has room for two bytes; another size stops the test before GetData writes
        // into it.
        ASSERT_EQ(boxes->DataSize(), 2u);
        boxes->GetData(&value);
        EXPECT_EQ(value, c.Expected);
        EXPECT_EQ(boxes->Sel, c.Sel);
        // Expected 0x3, for example, gives marks on rows 0 and 1 and a blank on row 2.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(run.Text(boxes, 0, i, 5), (c.Expected >> i) & 1 ? " [X] " : " [ ] ") << i;
        // The focused item is drawn in the selected colour.
        EXPECT_EQ(run.Attr(boxes, 1, c.Sel), ClusterSelectedAttr);
        // Picks a row other than the selected one, wrapping at the end: with Sel 2 it looks at row
        // 0.
        EXPECT_EQ(run.Attr(boxes, 1, (c.Sel + 1) % 3), ClusterNormalAttr);
    }
}

TEST(CheckBoxes, DrawsItemsWithHotKeys) {
    auto* d = new TDialog(TRect(0, 0, 40, 10), "Boxes");
    auto* boxes = new TCheckBoxes(TRect(3, 2, 30, 3), {"~R~everse mouse buttons"});
    d->Insert(boxes);
    TDialogRun run(d);
    run.Start();
    // The text fills the whole view: 5 columns of mark, 21 of caption and a trailing blank make
    // 27. The tildes take no column, which puts the hot letter at column 5.
    EXPECT_EQ(run.Text(boxes, 0, 0, 27), " [ ] Reverse mouse buttons ");
    EXPECT_EQ(run.Attr(boxes, 5, 0), 0x3E);                // the hot letter
    EXPECT_EQ(run.Attr(boxes, 6, 0), ClusterSelectedAttr); // focused
}

// A scroll bar made selectable as a dialog control.
class TBarDialog : public TDialog {
  public:
    TBarDialog() : TDialog(TRect(0, 0, 34, 12), "Mouse options") {}
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.What == evBroadcast && event.Message.Command == cmScrollBarChanged) {
            // The sender is cast without a check, so whatever broadcasts this command in the
            // dialog must be a TScrollBar.
            Reported.push_back(static_cast<TScrollBar*>(event.Message.InfoPtr)->Value);
            ClearEvent(event);
        }
    }
    std::vector<int> Reported;
};

TEST(ScrollBarInDialog, StepsWithinItsRange) {
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        int Expected;
    } cases[] = {
        {"Right", {kbRight}, 9},
        {"Left", {kbLeft}, 7},
        {"PgDn: a page, kept within the range", {kbPgDn}, 20},
        {"PgUp", {kbPgUp}, 1},
        {"Ctrl-Right is a page", {kbCtrlRight}, 20},
        {"Home", {kbHome}, 1},
        {"End", {kbEnd}, 20},
        {"Left below the minimum", {kbHome, kbLeft}, 1},
        {"Right above the maximum", {kbEnd, kbRight}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* d = new TBarDialog();
        auto* bar = new TScrollBar(TRect(3, 4, 30, 5));
        // The range is 1 to 20 with a page of 20 and an arrow step of 1. From the 8 set below, a
        // page would reach 28 or -12, so it stops at 20 or 1.
        bar->SetParams(1, 1, 20, 20, 1);
        // Without this option SelectNext could not focus the bar, and the keys would go elsewhere.
        bar->Options |= ofSelectable;
        bar->SetValue(8);
        d->Insert(bar);
        d->Insert(new TButton(TRect(9, 9, 19, 11), "O~K~", cmOK, bfDefault));
        d->SelectNext(true);
        TDialogRun run(d);
        run.Start();
        ASSERT_TRUE(bar->GetState(sfFocused));
        for (uint16_t k : c.Keys)
            run.H.Key(k);
        run.H.RunUntilIdle();
        EXPECT_EQ(bar->Value, c.Expected);
        // Stops here on an empty list, since back() on an empty vector is undefined.
        ASSERT_FALSE(d->Reported.empty());
        EXPECT_EQ(d->Reported.back(), c.Expected);
    }
}

TEST(ScrollBarInDialog, MouseOnArrowsAndPages) {
    auto* d = new TBarDialog();
    auto* bar = new TScrollBar(TRect(3, 4, 30, 5));
    bar->SetParams(8, 1, 20, 20, 1);
    bar->Options |= ofSelectable;
    d->Insert(bar);
    TDialogRun run(d);
    run.Start();
    // The bar is 27 columns wide, so its arrows are at columns 0 and 26.
    run.H.Click(TDialogRun::At(bar, 0, 0));
    run.H.RunUntilIdle();
    EXPECT_EQ(bar->Value, 7);
    run.H.Click(TDialogRun::At(bar, 26, 0));
    run.H.RunUntilIdle();
    EXPECT_EQ(bar->Value, 8);
    // Held on the arrow: more steps as the auto-repeat comes.
    run.H.Press(TDialogRun::At(bar, 26, 0));
    run.H.Wait(1000);
    run.H.Release(TDialogRun::At(bar, 26, 0));
    run.H.RunUntilIdle();
    // Only a lower bound, as the number of repeats depends on timing; from 8, at least three steps
    // are needed.
    EXPECT_GT(bar->Value, 10);
    run.H.Click(TDialogRun::At(bar, 1, 0)); // page area left of the thumb
    run.H.RunUntilIdle();
    EXPECT_EQ(bar->Value, 1);
}

} // namespace
