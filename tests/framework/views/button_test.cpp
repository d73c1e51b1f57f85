/*
 * Feeds keys, clicks, mouse drags and commands to dialogs and checks the command that ends them,
 * the focus, and the text and attributes on the screen. Most tests build a dialog, hand it to
 * TDialogRun, call Start, send input through run.H and take the closing command from Finish. Where
 * a test inspects a dialog after sending it input, it calls RunUntilIdle first, so that the input
 * has been handled. The button tests share the dialog of MakeButtons and depend on its insertion
 * order and coordinates, so a change there shifts their Tab counts and columns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/checkboxes.h"
#include "framework/views/inputline.h"
#include "framework/views/label.h"
#include "framework/views/screen.h"
#include "support/dialogrun.h"

using namespace fw;

namespace {

// A command of the tests' own that does not close the dialog, unlike cmOK, cmYes and cmCancel.
constexpr uint16_t cmMore = 150;

// Records the commands that reach it.
class TRecordingDialog : public TDialog {
  public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override {
        // Noted before the base class gets the event, so the record does not depend on what
        // TDialog does with it.
        if (event.What == evCommand) Seen.push_back(event.Message.Command);
        TDialog::HandleEvent(event);
    }
    // In order of arrival with repeats kept, so back() is the latest command.
    std::vector<uint16_t> Seen;
};

// Plain pointers that free nothing: a test that gives D to no TDialogRun must see to its deletion
// itself.
struct TButtons {
    TRecordingDialog* D;
    TCheckBoxes* Boxes;
    TButton *Ok, *Yes, *Cancel, *More;
};

// Check boxes first (they take no text), then OK (default), Yes, Cancel, More.
TButtons MakeButtons() {
    TButtons b;
    b.D = new TRecordingDialog(TRect(0, 0, 50, 12), "Buttons");
    b.Boxes = new TCheckBoxes(TRect(2, 2, 20, 3), {"~R~ed"});
    b.D->Insert(b.Boxes);
    // Each button is 10 columns by 2 rows; the second row and the last column hold the shadow.
    b.Ok = new TButton(TRect(2, 8, 12, 10), "O~K~", cmOK, bfDefault);
    b.Yes = new TButton(TRect(13, 8, 23, 10), "~Y~es", cmYes, bfNormal);
    b.Cancel = new TButton(TRect(24, 8, 34, 10), "~C~ancel", cmCancel, bfNormal);
    b.More = new TButton(TRect(35, 8, 45, 10), "~M~ore", cmMore, bfNormal);
    // Insertion order is Tab order: from the boxes one Tab reaches OK, two Yes, three Cancel, four
    // More, and the fifth comes back to the boxes.
    for (TButton* p : {b.Ok, b.Yes, b.Cancel, b.More})
        b.D->Insert(p);
    // Leaves the focus on the check boxes, the point from which the tests count their Tabs.
    b.D->SelectNext(true);
    return b;
}

// Each case must end the dialog by itself, as nothing else is sent before Finish. In the Shift-Tab
// case Enter presses More, whose command leaves the dialog open, so the Esc after it gives
// cmCancel; had Enter gone to the default button, the result would be cmOK.
TEST(Button, KeysAndCommandsEndTheDialog) {
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        uint16_t Command; // 0: none
        int ClickX;       // dialog column to click on row 0 (0: none)
        uint16_t Expected;
    } cases[] = {
        {"Enter presses the default button", {kbEnter}, 0, 0, cmOK},
        {"Esc cancels", {kbEsc}, 0, 0, cmCancel},
        {"cmClose cancels", {}, cmClose, 0, cmCancel},
        {"the close icon cancels", {}, 0, 3, cmCancel},
        {"Alt hot key", {kbAltY}, 0, 0, cmYes},
        {"plain hot letter outside a text field", {KeyCodeOfChar('c')}, 0, 0, cmCancel},
        {"Tab to Yes, Enter presses the focused button", {kbTab, kbTab, kbEnter}, 0, 0, cmYes},
        {"Tab to Cancel, Space", {kbTab, kbTab, kbTab, kbSpace}, 0, 0, cmCancel},
        {"Tab to OK, Enter", {kbTab, kbEnter}, 0, 0, cmOK},
        {"Tab around back to the boxes, Enter: default again",
         {kbTab, kbTab, kbTab, kbTab, kbTab, kbEnter},
         0,
         0,
         cmOK},
        {"Shift-Tab from the boxes to More, Enter", {kbShiftTab, kbEnter, kbEsc}, 0, 0, cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new dialog for each case, because the one before has been closed by its run.
        TButtons b = MakeButtons();
        TDialogRun run(b.D);
        run.Start();
        for (uint16_t k : c.Keys)
            run.H.Key(k);
        if (c.Command != 0) run.H.Command(c.Command);
        if (c.ClickX != 0) run.H.Click(run.At(c.ClickX, 0));
        EXPECT_EQ(run.Finish(), c.Expected) << run.H.Screen();
    }
}

TEST(Button, OtherCommandsTravelWithoutEndingTheDialog) {
    TButtons b = MakeButtons();
    TDialogRun run(b.D);
    run.Start();
    run.H.Key(kbAltM);
    run.H.RunUntilIdle();
    EXPECT_FALSE(run.H.Finished());
    // ASSERT rather than EXPECT: back() on an empty vector is undefined.
    ASSERT_FALSE(b.D->Seen.empty());
    EXPECT_EQ(b.D->Seen.back(), cmMore);
    run.H.Key(kbEsc);
    EXPECT_EQ(run.Finish(), cmCancel);
}

// Attribute of a button's title text: OK at column 4, Yes at 4 ('e'), Cancel at 3 ('a').
uint8_t Face(const TDialogRun& run, const TButton* b, int x) {
    // The columns named above avoid the hot letters (K, Y and C), so a separate colour for those
    // cannot affect the comparison.
    return run.Attr(b, x, 0);
}

TEST(Button, DefaultLookMovesToTheFocusedButtonAndBack) {
    // With the focus on the boxes, at 0 and 5 Tabs, Enter would press OK, so OK has the default
    // look. One Tab focuses OK itself, which then looks selected; on Yes or Cancel the focused
    // button takes over Enter and OK looks normal.
    struct Case {
        int Tabs;
        uint8_t Ok, Yes, Cancel;
    } cases[] = {
        {0, ButtonDefaultAttr, ButtonNormalAttr, ButtonNormalAttr},
        {1, ButtonSelectedAttr, ButtonNormalAttr, ButtonNormalAttr},
        {2, ButtonNormalAttr, ButtonSelectedAttr, ButtonNormalAttr},
        {3, ButtonNormalAttr, ButtonNormalAttr, ButtonSelectedAttr},
        {5, ButtonDefaultAttr, ButtonNormalAttr, ButtonNormalAttr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tabs);
        TButtons b = MakeButtons();
        TDialogRun run(b.D);
        run.Start();
        for (int i = 0; i < c.Tabs; ++i)
            run.H.Key(kbTab);
        run.H.RunUntilIdle();
        EXPECT_EQ(Face(run, b.Ok, 4), c.Ok) << run.H.Screen();
        EXPECT_EQ(Face(run, b.Yes, 4), c.Yes);
        EXPECT_EQ(Face(run, b.Cancel, 3), c.Cancel);
    }
}

TEST(Button, DrawsTitleCentredWithShadow) {
    TButtons b = MakeButtons();
    TDialogRun run(b.D);
    run.Start();
    // The title starts at (10 - length) / 2: OK at column 4, Cancel at column 2. Column 9 is the
    // shadow's lower half block.
    EXPECT_EQ(run.Text(b.Ok, 0, 0, 10), "    OK   \xDC");
    // The shadow below starts two columns in and consists of upper half blocks, which join the
    // lower half block at the right edge.
    EXPECT_EQ(run.Text(b.Ok, 0, 1, 10), "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
    EXPECT_EQ(run.Attr(b.Ok, 9, 0), ButtonShadowAttr);
    EXPECT_EQ(run.Text(b.Cancel, 0, 0, 10), "  Cancel \xDC");
}

// The place of the release decides, not the way there: leaving the face and coming back still
// fires. In the cases with an empty Path no move is sent, so the button has to go by the position
// of the release itself. Column 9 is shadow and does not count as face.
TEST(Button, MousePressFiresOnlyWhenReleasedOnTheFace) {
    struct Case {
        const char* Name;
        std::vector<TPoint> Path; // button-local points after the press at (4, 0)
        TPoint ReleaseAt;
        bool Fires;
    } cases[] = {
        {"release inside", {}, {5, 0}, true},
        {"dragged out and released outside", {{4, 3}}, {4, 3}, false},
        {"out and back in", {{20, 0}, {3, 0}}, {3, 0}, true},
        {"released outside without moving", {}, {4, 4}, false},
        {"released on the shadow", {}, {9, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TButtons b = MakeButtons();
        TDialogRun run(b.D);
        run.Start();
        run.H.Press(run.At(b.Yes, 4, 0));
        for (TPoint p : c.Path)
            run.H.Move(run.At(b.Yes, p.X, p.Y));
        run.H.Release(run.At(b.Yes, c.ReleaseAt.X, c.ReleaseAt.Y));
        run.H.RunUntilIdle();
        EXPECT_EQ(run.H.Finished(), c.Fires);
        // A press that did not fire leaves the dialog open, so Esc has to end it before Finish.
        if (!c.Fires) run.H.Key(kbEsc);
        EXPECT_EQ(run.Finish(), c.Fires ? cmYes : cmCancel);
    }
}

// The screen image as drawn, before it is presented.
std::string ImageText(const TView* v, int x, int y, int w) {
    // The image is stored row by row: on a screen 80 wide, global column 15 of row 9 is index 9 *
    // 80 + 15 = 735. Nothing checks the range, so x + w must stay within the row or the text runs
    // on into the next one.
    const TScreen& screen = v->Program()->Screen;
    const TPoint p = v->MakeGlobal({x, y});
    std::string s;
    for (int i = 0; i < w; ++i)
        s += static_cast<char>(screen.Image[static_cast<size_t>(p.Y * screen.Size.X + p.X + i)].Ch);
    return s;
}
uint8_t ImageAttr(const TView* v, int x, int y) {
    const TScreen& screen = v->Program()->Screen;
    const TPoint p = v->MakeGlobal({x, y});
    return screen.Image[static_cast<size_t>(p.Y * screen.Size.X + p.X)].Attr;
}

TEST(Button, PressedLookShiftsTheFaceOverItsShadow) {
    TButtons b = MakeButtons();
    TDialogRun run(b.D);
    run.Start();
    // Called directly, without a mouse press, and read from the image at once, before the program
    // runs again.
    b.Yes->DrawState(true);
    EXPECT_EQ(ImageAttr(b.Yes, 1, 0), ButtonShadowAttr);
    EXPECT_EQ(ImageAttr(b.Yes, 2, 0), ButtonNormalAttr);
    // Pressed, the title moves one column right, from 3 to 4, and the half blocks of the shadow
    // disappear from both rows.
    EXPECT_EQ(ImageText(b.Yes, 0, 0, 10), "    Yes   ");
    EXPECT_EQ(ImageText(b.Yes, 0, 1, 10), "          ");
    b.Yes->DrawState(false);
    EXPECT_EQ(ImageAttr(b.Yes, 1, 0), ButtonNormalAttr);
    EXPECT_EQ(ImageText(b.Yes, 0, 0, 10), "   Yes   \xDC");
    EXPECT_EQ(ImageText(b.Yes, 0, 1, 10), "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
}

TEST(Button, DisabledCommandDisablesTheButton) {
    TButtons b = MakeButtons();
    TDialogRun run(b.D);
    // Disabled before Start, so the button must already show it when the run begins, with no idle
    // step in between.
    run.H.Program->DisableCommand(cmMore);
    run.Start();
    EXPECT_TRUE(b.More->GetState(sfDisabled));
    run.H.Key(kbAltM);
    // Neither the hot key nor the click may send cmMore; the dialog stays open for the Esc that
    // follows.
    run.H.Click(run.At(b.More, 4, 0));
    run.H.Key(kbEsc);
    EXPECT_EQ(run.Finish(), cmCancel);
    for (uint16_t c : b.D->Seen)
        EXPECT_NE(c, cmMore);
}

// Built outside any program, a button learns its program's command set when its dialog
// joins the desktop, before any idle step could tell it; taken out again, it keeps its state.
TEST(Button, AButtonJoiningAProgramTakesItsCommandSet) {
    TUiHarness h;
    TProgram& app = h.MakeBareProgram();
    app.DisableCommand(cmMore);
    TButtons b = MakeButtons();
    // No TDialogRun takes this dialog, so the test owns it; the desktop only gets the bare
    // pointer.
    std::unique_ptr<TDialog> dialog(b.D);
    EXPECT_FALSE(b.More->GetState(sfDisabled));
    EXPECT_TRUE(b.More->CommandEnabled(cmMore)); // no program: nothing is disabled
    app.DeskTop->Insert(dialog.get());
    EXPECT_TRUE(b.More->GetState(sfDisabled));
    EXPECT_FALSE(b.Yes->GetState(sfDisabled));
    app.DeskTop->Remove(dialog.get());
    b.More->DisableCommand(cmYes); // outside a program this changes nothing
    EXPECT_TRUE(app.CommandEnabled(cmYes));
    // Enabled while the dialog is out of the program: the button can learn of it only from the
    // next Insert.
    app.EnableCommand(cmMore);
    app.DeskTop->Insert(dialog.get());
    EXPECT_FALSE(b.More->GetState(sfDisabled));
    // Taken out before the unique_ptr frees the dialog at the end of the scope, so the desktop is
    // not left holding it.
    app.DeskTop->Remove(dialog.get());
}

TEST(Label, HotKeysAndClicksFocusTheLinkedView) {
    // A plain letter works as a hot key only where the focused view takes no text: o goes into the
    // input line, while n pressed on the boxes moves the focus and is not typed.
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        int ClickLabel; // 0 none, 1 the name label, 2 the boxes label
        int Focused;    // 1 input line, 2 check boxes
        std::string Typed;
    } cases[] = {
        {"starts on the input line", {}, 0, 1, ""},
        {"Alt-O from the input line", {kbAltO}, 0, 2, ""},
        {"plain o is typed into the input line", {KeyCodeOfChar('o')}, 0, 1, "o"},
        {"plain n from the boxes", {kbAltO, KeyCodeOfChar('n')}, 0, 1, ""},
        {"Alt-N from the boxes", {kbAltO, kbAltN}, 0, 1, ""},
        {"click on the boxes label", {}, 2, 2, ""},
        {"click on the name label", {kbAltO}, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* d = new TDialog(TRect(0, 0, 40, 10), "Labels");
        auto* input = new TInputLine(TRect(3, 2, 30, 3), 20);
        d->Insert(input);
        auto* nameLabel = new TLabel(TRect(2, 1, 10, 2), "~N~ame", input);
        d->Insert(nameLabel);
        auto* boxes = new TCheckBoxes(TRect(3, 5, 30, 6), {"~R~ed"});
        d->Insert(boxes);
        auto* boxesLabel = new TLabel(TRect(2, 4, 12, 5), "~O~ptions", boxes);
        d->Insert(boxesLabel);
        // Starts on the input line, the first selectable view inserted.
        d->SelectNext(true);
        TDialogRun run(d);
        run.Start();
        for (uint16_t k : c.Keys)
            run.H.Key(k);
        if (c.ClickLabel == 1) run.H.Click(run.At(nameLabel, 2, 0));
        if (c.ClickLabel == 2) run.H.Click(run.At(boxesLabel, 2, 0));
        run.H.RunUntilIdle();
        EXPECT_EQ(input->GetState(sfFocused), c.Focused == 1);
        EXPECT_EQ(boxes->GetState(sfFocused), c.Focused == 2);
        EXPECT_EQ(input->GetText(), c.Typed);
        // The label of the focused view is lit; the other is not.
        EXPECT_EQ(run.Attr(nameLabel, 2, 0), c.Focused == 1 ? LabelLitAttr : LabelNormalAttr);
        EXPECT_EQ(run.Attr(boxesLabel, 2, 0), c.Focused == 2 ? LabelLitAttr : LabelNormalAttr);
        // Column 1 is the hot letter O, which has its own attribute both lit and unlit; column 2,
        // checked above, is ordinary label text.
        EXPECT_EQ(run.Attr(boxesLabel, 1, 0), c.Focused == 2 ? 0x7E : LabelShortcutAttr);
        // Moving the focus by label must not tick a box.
        EXPECT_EQ(boxes->Value, 0);
    }
}

TEST(Dialog, ValidViewDestroysARefusedView) {
    // Static because a local class cannot use its function's automatic variables; it is reset
    // below since it would keep its count if the test were repeated in one process.
    static int destroyed = 0;
    class TRefusing : public TDialog {
      public:
        TRefusing(bool ok) : TDialog(TRect(0, 0, 20, 6), "R"), Ok(ok) {}
        ~TRefusing() override { ++destroyed; }
        // Refuses cmValid alone, the command ValidView asks about, and only when Ok is false.
        bool Valid(uint16_t command) override { return command != cmValid || Ok; }
        bool Ok;
    };
    destroyed = 0;
    EXPECT_EQ(ValidView(new TRefusing(false)), nullptr);
    EXPECT_EQ(destroyed, 1);
    TView* kept = ValidView(new TRefusing(true));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(destroyed, 1);
    // An accepted view is handed back undestroyed, so the test deletes it.
    delete kept;
}

TEST(Dialog, CentredOnTheDesktopWithGrayPalette) {
    auto* d = new TDialog(TRect(0, 0, 40, 10), "Centred");
    TDialogRun run(d);
    run.Start();
    const TRect desk = run.H.Program->DeskTop->GetBounds();
    // Built at 0,0 and moved when it is run. The division drops a half: a desktop 23 rows high
    // would put it at (23 - 10) / 2 = 6.
    EXPECT_EQ(d->Origin.X, (desk.Width() - 40) / 2);
    EXPECT_EQ(d->Origin.Y, (desk.Height() - 10) / 2);
    // The title with its two blanks is 9 wide, so it starts at (40 - 9) / 2 = 15.
    EXPECT_EQ(run.Text(d, 15, 0, 9), " Centred ");
    EXPECT_EQ(d->MapColor(30), InfoPaneAttr);
    EXPECT_EQ(d->MapColor(33), ErrorAttr);
}

} // namespace
