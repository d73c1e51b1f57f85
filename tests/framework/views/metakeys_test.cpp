// Alt sent as 8-bit meta by a terminal in a UTF-8 locale: the same bytes are a typed
// character in an input line and Alt with a key everywhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/inputline.h"
#include "support/dialogrun.h"
#include "support/uiharness.h"

using namespace fw;

namespace {

// Takes the focus and records the keys that reach it.
class TKeyProbe : public TView {
  public:
    TKeyProbe(const TRect& bounds, bool takesText) : TView(bounds), Text(takesText) {
        Options |= ofSelectable;
    }
    bool TakesText() const override { return Text; }
    void HandleEvent(TEvent& event) override {
        TView::HandleEvent(event);
        if (event.What != evKeyDown) return;
        Seen.push_back({event.KeyDown.KeyCode, event.KeyDown.Shift});
        ClearEvent(event);
    }
    struct TSeen {
        uint16_t KeyCode, Shift;
    };
    std::vector<TSeen> Seen;

  private:
    bool Text;
};

using TSeen = TKeyProbe::TSeen;

TSeen Alt(uint16_t code) {
    return {code, kbAltShift};
}
TSeen Typed(uint16_t code) {
    return {code, 0};
}
TSeen Ch(char c) {
    return {KeyCodeOfChar(static_cast<uint8_t>(c)), 0};
}

std::string Describe(const std::vector<TSeen>& keys) {
    std::string text;
    for (const TSeen& k : keys) {
        char one[24];
        std::snprintf(one, sizeof one, "%04X/%02X ", k.KeyCode, k.Shift);
        text += one;
    }
    return text;
}

TEST(MetaKeys, TheFocusedViewGetsTheCharacterInTextAndTheAltKeyElsewhere) {
    struct Case {
        const char* Name;
        std::string Bytes;
        bool TakesText;
        std::vector<TSeen> Keys;
        int Bells = 0; // for characters the view's text cannot hold
    };
    const Case cases[] = {
        // Letters, both cases, at both ends of the alphabet.
        {"a acute outside", "\xc3\xa1", false, {Alt(kbAltA)}},
        {"a acute inside", "\xc3\xa1", true, {Typed(0x00A0)}},
        {"A acute outside", "\xc3\x81", false, {Alt(kbAltA)}},
        {"A acute inside has no PC character", "\xc3\x81", true, {}, 1},
        {"u acute outside is Alt-z", "\xc3\xba", false, {Alt(kbAltZ)}},
        {"u acute inside", "\xc3\xba", true, {Typed(0x00A3)}},
        {"U acute outside is Alt-Z", "\xc3\x9a", false, {Alt(kbAltZ)}},
        {"E acute outside is Alt-I", "\xc3\x89", false, {Alt(kbAltI)}},
        {"E acute inside", "\xc3\x89", true, {Typed(0x0090)}},
        {"o slash outside is Alt-x", "\xc3\xb8", false, {Alt(kbAltX)}},
        {"O slash outside is Alt-X", "\xc3\x98", false, {Alt(kbAltX)}},
        // Digits.
        {"degree outside is Alt-0", "\xc2\xb0", false, {Alt(kbAlt0)}},
        {"degree inside", "\xc2\xb0", true, {Typed(0x00F8)}},
        {"plus-minus outside is Alt-1", "\xc2\xb1", false, {Alt(kbAlt1)}},
        {"plus-minus inside", "\xc2\xb1", true, {Typed(0x00F1)}},
        {"superscript one outside is Alt-9", "\xc2\xb9", false, {Alt(kbAlt9)}},
        {"superscript one inside has no PC character", "\xc2\xb9", true, {}, 1},
        // A real o slash in a phrase: never Alt-X where text is typed.
        {"phrase with o slash inside", "s\xc3\xb8g", true, {Ch('s'), Ch('g')}, 1},
        {"phrase with o slash outside", "s\xc3\xb8g", false, {Ch('s'), Alt(kbAltX), Ch('g')}},
        {"phrase with e acute inside",
         "caf\xc3\xa9",
         true,
         {Ch('c'), Ch('a'), Ch('f'), Typed(0x82)}},
        // Characters with no letter or digit under bit 7, and Alt sent as ESC, are one thing.
        {"n tilde outside is Alt-q", "\xc3\xb1", false, {Alt(kbAltQ)}},
        {"pound outside", "\xc2\xa3", false, {Typed(0x009C)}},
        {"ESC x inside", "\x1bx", true, {Alt(kbAltX)}},
        {"ESC e acute outside", "\x1b\xc3\xa9", false, {Alt(0x0082)}},
        // Characters outside the PC character set: a bell each where text is typed.
        {"euro inside", "\xe2\x82\xac", true, {}, 1},
        {"euro outside is nothing", "\xe2\x82\xac", false, {}, 0},
        {"euros among letters inside",
         "1\xe2\x82\xac\xe2\x82\xac"
         "2\xe2\x82\xac",
         true,
         {Ch('1'), Ch('2')},
         3},
        {"a C1 control inside is no character", "\xc2\x85", true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TUiHarness h;
        h.MakeBareProgram();
        auto* probe = new TKeyProbe(TRect(1, 1, 10, 2), c.TakesText);
        h.Program->DeskTop->Insert(probe);
        ASSERT_EQ(h.Program->DeskTop->Current, probe);
        h.StartProgram();
        h.Typed(c.Bytes);
        h.RunUntilIdle();
        EXPECT_EQ(Describe(probe->Seen), Describe(c.Keys));
        EXPECT_EQ(h.Backend.BeepCount, c.Bells);
        h.Abandon();
    }
}

// An input line and a button "~O~K": i diaeresis is Alt-O.
struct TPhraseDialog {
    TInputLine* Input = new TInputLine(TRect(2, 2, 30, 3), 40);
    TButton* Ok = new TButton(TRect(2, 4, 12, 6), "~O~K", cmOK, bfDefault);
    TDialogRun Run{Make(Input, Ok)};
    static TDialog* Make(TInputLine* input, TButton* ok) {
        auto* d = new TDialog(TRect(0, 0, 40, 8), "Search");
        d->Insert(input);
        d->Insert(ok);
        d->SelectNext(true);
        return d;
    }
};

TEST(MetaKeys, AnInputLineTypesThemAndAButtonTakesThemAsItsHotKey) {
    TPhraseDialog d;
    ASSERT_EQ(d.Run.Dialog->Current, d.Input);
    d.Run.Start();
    d.Run.H.Typed("s\xc3\xb8g \xc3\xa9\xc3\xaf");
    d.Run.H.RunUntilIdle();
    EXPECT_FALSE(d.Run.H.Finished()) << "i diaeresis ended the dialog from the input line";
    EXPECT_EQ(d.Input->GetText(), "sg \x82\x8b");
    d.Run.H.Key(kbTab);
    d.Run.H.RunUntilIdle();
    EXPECT_EQ(d.Run.Dialog->Current, d.Ok) << d.Run.H.Screen();
    d.Run.H.Typed("\xc3\xaf");
    EXPECT_EQ(d.Run.Finish(), cmOK);
}

TEST(MetaKeys, OSlashOnTheDesktopIsAltXAndEndsTheProgram) {
    TUiHarness h;
    h.MakeProgram<TProgram>(); // the default status line: Alt-X quits
    h.StartProgram();
    h.Typed("\xc3\xb8");
    h.ExpectFinished();
}

} // namespace
