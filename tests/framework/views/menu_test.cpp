#include <gtest/gtest.h>

#include <vector>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/menubar.h"
#include "framework/views/menubox.h"
#include "framework/views/statusline.h"
#include "support/uiharness.h"

using namespace fw;

namespace {

enum : uint16_t { cmAboutT = 150, cmBrowseT, cmSearchT, cmBwT, cmColorT, cmMouseT, cmHotT };

// Colour-palette attributes of the menu entries 2..7.
constexpr uint8_t Normal = 0x70, Disabled = 0x78, Shortcut = 0x74, Selected = 0x20,
                  SelectedDisabled = 0x28, ShortcutSelected = 0x24;

class TMenuApp : public TProgram {
  public:
    explicit TMenuApp(TBackend* backend)
        : TProgram(backend, TProgInit{&TMenuApp::MakeStatus, &TMenuApp::MakeMenu, &InitDeskTop}) {}
    static TMenuBar* MakeMenu(TRect r) {
        r.B.Y = r.A.Y + 1;
        return new TMenuBar(
            r, {{"~\xF0~", kbNoKey, {{"~A~bout", "", kbNoKey, cmAboutT}}},
                {"~R~ead",
                 kbAltR,
                 {{"~B~rowse", "", kbNoKey, cmBrowseT},
                  {"~S~earch", "", kbNoKey, cmSearchT},
                  {},
                  {"E~x~it", "Alt-X", kbAltX, cmQuit}}},
                {"~O~ptions",
                 kbAltO,
                 {{"~V~ideo Mode",
                   kbNoKey,
                   {{"~B~&W", "", kbNoKey, cmBwT}, {"~C~olor", "", kbNoKey, cmColorT}}},
                  {"~M~ouse", "F2", kbF2, cmMouseT}}}});
    }
    static TStatusLine* MakeStatus(TRect r) {
        r.A.Y = r.B.Y - 1;
        return new TStatusLine(
            r, {{0, 0xFFFF, {{"", kbF10, cmMenu}, {"~Alt-X~ Exit", kbAltX, cmQuit}}}});
    }
    void HandleEvent(TEvent& event) override {
        TProgram::HandleEvent(event);
        if (event.What == evCommand && event.Message.Command >= 100) {
            Commands.push_back(event.Message.Command);
            ClearEvent(event);
        }
    }
    std::vector<uint16_t> Commands;
};

struct TMenuFixture : ::testing::Test {
    TUiHarness H;
    TMenuApp* App = nullptr;
    void SetUp() override {
        App = &H.MakeProgram<TMenuApp>();
        H.StartProgram();
    }
    void TearDown() override {
        H.Key(kbAltX);
        H.ExpectFinished();
    }
    // The attribute of the first cell of text on the screen.
    uint8_t AttrOf(const char* text) {
        const TPoint p = H.Find(text);
        EXPECT_GE(p.X, 0) << text << " not on the screen\n" << H.Screen();
        return p.X >= 0 ? H.AttrAt(p.X, p.Y) : 0;
    }
};

TEST_F(TMenuFixture, BarShowsItemsWithHotCharactersInTheShortcutColour) {
    EXPECT_EQ(H.ScreenText(0).substr(0, 25),
              std::string("  \xF0  Read  Options") + std::string(7, ' '));
    struct Case {
        int X;
        uint8_t Ch, Attr;
    } cases[] = {{2, 0xF0, Shortcut}, {0, ' ', Normal},    {5, 'R', Shortcut},
                 {6, 'e', Normal},    {11, 'O', Shortcut}, {12, 'p', Normal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        EXPECT_EQ(H.CharAt(c.X, 0), c.Ch);
        EXPECT_EQ(H.AttrAt(c.X, 0), c.Attr);
    }
    EXPECT_EQ(H.ScreenText(24).substr(0, 13), " Alt-X Exit  ");
}

TEST_F(TMenuFixture, F10HighlightsTheBarWithoutOpeningABox) {
    H.Key(kbF10);
    H.RunUntilIdle();
    EXPECT_EQ(H.AttrAt(2, 0), ShortcutSelected); // the first item is current
    EXPECT_FALSE(H.Contains("About"));           // but no box yet
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(H.AttrAt(2, 0), Shortcut);
}

// One Esc leaves the menu, whether only the bar runs or a box dropped from it is open.
TEST_F(TMenuFixture, EscInABoxDroppedFromTheBarClosesTheWholeMenu) {
    struct Case {
        const char* Name;
        std::vector<uint16_t> Keys;
        const char* Shown; // an item of the open box
    } cases[] = {
        {"box opened from the bar", {kbF10, kbRight, kbDown}, "Browse"},
        {"box opened by its Alt key", {kbAltR}, "Browse"},
        {"system menu opened by Alt-Space", {kbAltSpace}, "About"},
        {"box reached with Left from another", {kbAltO, kbLeft}, "Browse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (uint16_t k : c.Keys)
            H.Key(k);
        H.RunUntilIdle();
        ASSERT_TRUE(H.Contains(c.Shown)) << H.Screen();
        H.Key(kbEsc);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains(c.Shown)) << H.Screen();
        EXPECT_FALSE(static_cast<TView*>(H.Program->MenuBar)->GetState(sfModal));
        for (int x : {2, 5, 11})
            EXPECT_EQ(H.AttrAt(x, 0), Shortcut) << "no bar item stays highlighted at " << x;
        EXPECT_TRUE(App->Commands.empty());
    }
}

TEST_F(TMenuFixture, AltLetterOpensTheBoxAndItemsAreChosenByKey) {
    struct Case {
        std::vector<uint16_t> Keys;
        uint16_t Command;
    } cases[] = {
        {{kbAltR, kbEnter}, cmBrowseT},
        {{kbAltR, kbDown, kbEnter}, cmSearchT},
        {{kbAltR, KeyCodeOfChar('s')}, cmSearchT},
        {{kbAltR, kbUp, kbUp, kbEnter}, cmSearchT}, // wraps to Exit, then up over the line
        {{kbAltR, kbDown, kbDown, kbDown, kbEnter}, cmBrowseT}, // down over the line, wraps
        {{kbAltR, kbEnd, kbDown, kbEnter}, cmBrowseT},          // Down on the last item wraps
        {{kbAltO, kbDown, kbRight, kbEnter}, cmAboutT}, // from the bar's last box to its first
        {{kbF10, kbLeft, kbRight, kbEnter, kbEnter}, cmAboutT}, // on the bar alone, both ways
        {{kbAltR, kbLeft, kbEnter}, cmAboutT},                  // left moves to the previous box
        {{kbAltO, kbEnd, kbEnter}, cmMouseT},
        {{kbF10, kbEnter, kbEnter}, cmAboutT},
        {{kbAltSpace, kbEnter}, cmAboutT},
        {{kbAltR, kbAltSpace, kbEnter}, cmAboutT}, // from another box
        {{kbAltR, kbDown, kbHome, kbEnter}, cmBrowseT},
        {{kbF10, KeyCodeOfChar('o'), kbEnter, kbEnter}, cmBwT}, // a bar item by its letter
        {{kbF10, kbF2}, cmMouseT},                              // a hot key while only the bar runs
        {{kbAltO, kbEnter, kbLeft, kbDown, kbEnter}, cmMouseT}, // Left closes only the nested box
        {{kbAltO, kbEnter, kbAltR, kbEnter}, cmBrowseT},        // Alt-letters reach the bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        App->Commands.clear();
        for (uint16_t k : c.Keys)
            H.Key(k);
        H.RunUntilIdle();
        EXPECT_EQ(App->Commands, std::vector<uint16_t>{c.Command}) << H.Screen();
        EXPECT_FALSE(H.Contains("Browse"));
    }
}

TEST_F(TMenuFixture, NestedSubmenuOpensInsideItsBoxAndEscClosesOnlyIt) {
    H.Key(kbAltO);
    H.Key(kbEnter); // ~V~ideo Mode
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Color")) << H.Screen();
    EXPECT_TRUE(H.Contains("Mouse"));
    const TPoint video = H.Find("Video Mode");
    ASSERT_GE(video.X, 0);
    EXPECT_EQ(H.CharAt(video.X + 11, video.Y), 0x10); // the submenu mark

    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_FALSE(H.Contains("Color"));
    EXPECT_TRUE(H.Contains("Mouse")); // its parent box stays open
    EXPECT_EQ(AttrOf("ideo Mode"), Selected) << "and keeps its current item";

    H.Key(kbRight); // opens the nested box again
    H.Key(KeyCodeOfChar('c'));
    H.RunUntilIdle();
    EXPECT_EQ(App->Commands, std::vector<uint16_t>{cmColorT});
    EXPECT_FALSE(H.Contains("Mouse"));
}

TEST_F(TMenuFixture, DisabledItemIsDimmedAndCannotBeChosen) {
    H.Program->DisableCommand(cmSearchT);
    H.Program->DisableCommand(cmMouseT);
    H.Key(kbAltR);
    H.RunUntilIdle();
    EXPECT_EQ(AttrOf("Search"), Disabled) << H.Screen();
    EXPECT_EQ(AttrOf("Browse"), ShortcutSelected);

    H.Key(kbDown); // onto the disabled item
    H.RunUntilIdle();
    EXPECT_EQ(AttrOf("Search"), SelectedDisabled);
    H.Key(kbEnter);
    H.Key(KeyCodeOfChar('s'));
    H.RunUntilIdle();
    EXPECT_TRUE(App->Commands.empty());
    EXPECT_TRUE(H.Contains("Search")); // still open
    H.Key(kbEsc);
    H.Key(kbF2); // the hot key of a disabled item does nothing
    H.RunUntilIdle();
    EXPECT_TRUE(App->Commands.empty());

    H.Program->EnableCommand(cmMouseT);
    H.Key(kbF2);
    H.RunUntilIdle();
    EXPECT_EQ(App->Commands, std::vector<uint16_t>{cmMouseT});
}

TEST_F(TMenuFixture, KeyTextIsShownAndHotKeyActsFromAnywhere) {
    H.Key(kbAltO);
    H.RunUntilIdle();
    const TPoint mouse = H.Find("Mouse");
    ASSERT_GE(mouse.X, 0);
    EXPECT_NE(H.ScreenText(mouse.Y).find("F2"), std::string::npos);
    H.Key(kbF2); // also while the box is open
    H.RunUntilIdle();
    EXPECT_EQ(App->Commands, std::vector<uint16_t>{cmMouseT});
    EXPECT_FALSE(H.Contains("Mouse"));
}

TEST_F(TMenuFixture, MouseOpensBoxesAndChoosesItems) {
    H.Click({6, 0}); // "Read"
    H.RunUntilIdle();
    const TPoint search = H.Find("Search");
    ASSERT_GE(search.X, 0) << H.Screen();
    H.Click(search);
    H.RunUntilIdle();
    EXPECT_EQ(App->Commands, std::vector<uint16_t>{cmSearchT});

    // Press on the bar, drag into the box, release on an item.
    App->Commands.clear();
    H.Drag({6, 0}, {search.X, search.Y - 1});
    H.RunUntilIdle();
    EXPECT_EQ(App->Commands, std::vector<uint16_t>{cmBrowseT});

    // A click outside every menu closes them.
    App->Commands.clear();
    H.Click({6, 0});
    H.Click({60, 15});
    H.RunUntilIdle();
    EXPECT_FALSE(H.Contains("Search"));
    EXPECT_TRUE(App->Commands.empty());
}

} // namespace

namespace {

// A click on the bar where it has no item ends the menu: the keys belong to the views again.
TEST_F(TMenuFixture, ClickOnTheBarBesideTheItemsEndsTheMenu) {
    struct Case {
        const char* Name;
        TPoint From, To; // press, then drag to and release
    } cases[] = {
        {"click on the empty part", {60, 0}, {60, 0}},
        {"from an item to the empty part", {6, 0}, {40, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        H.Drag(c.From, c.To);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains("Search")) << H.Screen();
        EXPECT_FALSE(static_cast<TView*>(H.Program->MenuBar)->GetState(sfModal));
        EXPECT_EQ(H.AttrAt(6, 0), Normal) << "no item stays highlighted";
    }
}

} // namespace
