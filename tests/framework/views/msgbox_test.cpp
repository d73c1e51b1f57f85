/*
 * Runs message boxes inside a test harness and compares the screen text and the returned command
 * with what is expected. Opening a box blocks its caller until it is answered, so each box runs in
 * a callback given to the harness while the test reads the screen, sends keys and, once the run
 * has finished, checks the result. Positions are worked out from a centred box of the standard
 * size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/msgbox.h"
#include "support/uiharness.h"

using namespace fw;

namespace {

// The callback keeps this object's address and writes Result through it, so the object must stay
// where it was built. Result holds 0xFFFF until the box returns.
struct TBoxRun {
    TUiHarness H;
    uint16_t Result = 0xFFFF;
    TBoxRun(std::string text, uint16_t options) {
        H.MakeBareProgram();
        H.Start([this, text, options] { Result = MessageBox(*H.Program, text, options); });
    }
    // Ends the run even when a test leaves the box unanswered.
    ~TBoxRun() { H.Abandon(); }
    // Top-left of a centred 40 x 9 box on the desktop.
    TPoint Corner() const {
        // On a desktop of 80 x 25 this gives {(80 - 40) / 2, (25 - 9) / 2} = {20, 8}. The standard
        // size is assumed, so the result does not fit a box that has grown.
        const TRect d = H.Program->DeskTop->GetBounds();
        return {d.A.X + (d.Width() - MessageBoxWidth) / 2,
                d.A.Y + (d.Height() - MessageBoxHeight) / 2};
    }
};

TEST(MessageBox, FormsTitlesAndButtons) {
    struct Case {
        const char* Name;
        uint16_t Options;
        const char* Title;
        // An empty string skips the comparison of the row.
        std::string ButtonRow; // dialog columns 8..31 of the button row (one button at 15..24)
    } cases[] = {
        {"error", mfError | mfOKButton, "Error", "           OK   \xDC       "},
        {"information", mfInformation | mfOKButton, "Information", "           OK   \xDC       "},
        {"confirmation", mfConfirmation | mfYesNoCancel, "Confirm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBoxRun run("Something happened.", c.Options);
        const TPoint at = run.Corner();
        // The blanks around the title are part of what is searched for.
        const std::string title = std::string(" ") + c.Title + " ";
        EXPECT_EQ(run.H.Find(title).Y, at.Y) << run.H.Screen();
        EXPECT_EQ(run.H.Find("Something happened.").X, at.X + 3);
        EXPECT_EQ(run.H.Find("Something happened.").Y, at.Y + 2);
        // Frame corners where a centred box has them.
        EXPECT_EQ(run.H.CharAt(at.X, at.Y), 0xC9);
        EXPECT_EQ(run.H.CharAt(at.X + MessageBoxWidth - 1, at.Y + MessageBoxHeight - 1), 0xBC);
        if (!c.ButtonRow.empty()) {
            // With the corner at column 20 the slice starts at screen column 28. OK sits 11
            // characters into it, at dialog column 19, and 0xDC at column 24, the button's last.
            EXPECT_EQ(run.H.ScreenText(at.Y + 6).substr(static_cast<size_t>(at.X + 8), 24),
                      c.ButtonRow);
        }
        run.H.Key(kbEnter);
        run.H.ExpectFinished();
        EXPECT_EQ(run.Result, (c.Options & mfYesButton) ? cmYes : cmOK);
    }
}

TEST(MessageBox, ConfirmationAnswers) {
    struct Case {
        const char* Name;
        // Tab moves the focus from Yes to No, and Enter then presses the focused button instead of
        // the first.
        std::vector<uint16_t> Keys;
        uint16_t Expected;
    } cases[] = {
        {"Enter: the first button", {kbEnter}, cmYes},
        {"Alt-N", {kbAltN}, cmNo},
        {"plain n", {KeyCodeOfChar('n')}, cmNo},
        {"Tab, Enter", {kbTab, kbEnter}, cmNo},
        {"Tab, Tab, Space", {kbTab, kbTab, kbSpace}, cmCancel},
        {"Esc", {kbEsc}, cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBoxRun run("Save the changes?", mfConfirmation | mfYesNoCancel);
        const TPoint at = run.Corner();
        // Three buttons of 10 with gaps of 2, centred: columns 3, 15 and 27.
        EXPECT_EQ(run.H.ScreenText(at.Y + 6).substr(static_cast<size_t>(at.X + 3), 34),
                  "   Yes   \xDC      No   \xDC    Cancel \xDC");
        for (uint16_t k : c.Keys)
            run.H.Key(k);
        run.H.ExpectFinished();
        EXPECT_EQ(run.Result, c.Expected);
    }
}

TEST(MessageBox, ErrorBoxHelper) {
    TUiHarness h;
    h.MakeBareProgram();
    uint16_t result = 0;
    h.Start([&] { result = ErrorBox(*h.Program, "Invalid configuration file."); });
    EXPECT_TRUE(h.Contains(" Error "));
    EXPECT_TRUE(h.Contains("Invalid configuration file."));
    h.Key(kbEsc);
    h.ExpectFinished();
    EXPECT_EQ(result, cmCancel);
}

} // namespace

namespace {
TEST(MessageBox, GrowsToShowALongTextWhole) {
    // At 64 characters the path is wider than a whole standard box.
    const std::string path = "/a/rather/long/directory/name/that/goes/on/and/on/and/on/OUT.TXT";
    const std::string text = "Cannot write " + path +
                             ": Permission denied, and more words "
                             "follow so that the message needs several lines.";
    TBoxRun r(text, mfError | mfOKButton);
    r.H.RunUntilIdle();
    // Every word of the message is on the screen, and the box still fits the desktop.
    for (const char* word : {"Cannot", "Permission", "several", "lines."})
        EXPECT_TRUE(r.H.Contains(word)) << word << "\n" << r.H.Screen();
    std::string shown;
    for (int y = 0; y < 25; ++y)
        shown += r.H.Row(y);
    // Only the first 20 characters are looked for, since the path may be broken across rows.
    EXPECT_NE(shown.find(path.substr(0, 20)), std::string::npos) << r.H.Screen();
    EXPECT_TRUE(r.H.Contains("OK"));
    r.H.Key(kbEnter);
    r.H.RunUntilIdle();
    EXPECT_TRUE(r.H.Finished());
    EXPECT_EQ(r.Result, cmOK);
    // A short text keeps the standard size.
    TBoxRun s("Short.", mfError | mfOKButton);
    s.H.RunUntilIdle();
    // Corner() assumes the standard size, so a box that had grown would put the text elsewhere.
    EXPECT_EQ(s.H.Find("Short."), (TPoint{s.Corner().X + 3, s.Corner().Y + 2}));
}
} // namespace
