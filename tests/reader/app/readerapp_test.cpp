// The reader's shell on the memory backend: menus, status-line keys, the mouse filter, the
// idle rule for Tile and Cascade, palettes per screen mode and relayout.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/menubar.h"
#include "framework/views/window.h"
#include "reader/app/commands.h"
#include "reader/app/readerapp.h"
#include "reader/app/startup.h"
#include "support/reader.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

// A plain window, tileable or not.
TWindow* MakeWindow(const char* title, int number, bool tileable) {
    auto* w = new TWindow(TRect(0, 0, 40, 12), title, number);
    if (tileable) w->Options |= ofTileable;
    return w;
}

int WindowCount(const TProgram& app) {
    int n = 0;
    for (TView* v : app.DeskTop->Children())
        n += dynamic_cast<TWindow*>(v) != nullptr;
    return n;
}

// The reader over an empty catalogue of its own directory, where Save options writes its
// file and Retrieve then reads it.
struct ReaderAppTest : TReaderFixture {
    // The attribute of a cell of text on the screen (by default its last cell, which is
    // never a menu item's hot character in the texts these tests look at).
    uint8_t AttrOf(std::string_view text) {
        const TPoint at = H.Find(text);
        EXPECT_GE(at.X, 0) << "'" << text << "' not on screen:\n" << H.Screen();
        return at.X >= 0 ? H.AttrAt(at.X + static_cast<int>(text.size()) - 1, at.Y) : 0;
    }
    void CloseMenus() {
        H.Key(kbEsc); // the box, and the bar with it
        H.RunUntilIdle();
    }
};

TEST_F(ReaderAppTest, MenuBarAndStatusLineShowTheirTexts) {
    EXPECT_EQ(H.Row(0).substr(0, 41), "  \xF0  Read QW  Statistics  Window  Options");
    EXPECT_EQ(H.Row(24).substr(0, 11), " Alt-X Exit");
    // Hot characters stand out from the rest of their item.
    EXPECT_NE(H.AttrAt(H.Find("Read QW").X, 0), H.AttrAt(H.Find("Read QW").X + 1, 0));
}

TEST_F(ReaderAppTest, EachMenuOpensByItsAltKeyWithItsItems) {
    struct Case {
        uint16_t Key;
        std::vector<const char*> Items;
    } cases[] = {
        {kbAltR, {"Browse Index", "Search", "Exit", "Alt-X"}},
        {kbAltS, {"Misc", "Departments", "Issues", "Authors"}},
        {kbAltW, {"Next", "F6", "Tile", "Cascade", "Zoom", "F5", "Close", "List", "Alt-0"}},
        {kbAltO, {"Video Mode", "Mouse", "Save options", "Retrieve options"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        H.Key(c.Key);
        H.RunUntilIdle();
        for (const char* item : c.Items)
            EXPECT_TRUE(H.Contains(item)) << item << "\n" << H.Screen();
        H.Key(kbEsc); // closes the menu box and leaves the menu bar
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains(c.Items.front())) << H.Screen();
        EXPECT_FALSE(static_cast<TView*>(H.Program->MenuBar)->GetState(sfModal));
    }
}

TEST_F(ReaderAppTest, VideoModeIsANestedSubmenuAndItsItemsIssueTheirCommands) {
    struct Case {
        std::vector<uint16_t> Keys;
        uint16_t Command;
        const char* Dialog = nullptr; // the title of the dialog the command opens
    } cases[] = {
        {{kbAltO, 'v', 'b'}, cmVideoBW},
        {{kbAltO, 'v', 'c'}, cmVideoColor},
        {{kbAltO, 'v', kbDown, kbDown, kbEnter}, cmVideoBW50},
        {{kbAltO, 'v', kbDown, kbDown, kbDown, kbEnter}, cmVideoColor50},
        {{kbAltO, 'm'}, cmMouseOptions, " Mouse options "},
        {{kbAltO, 's'}, cmSaveOptions},
        {{kbAltO, 'r'}, cmRetrieveOptions},
        {{kbAltR, 'b'}, cmBrowseIndex, " Browse Index "},
        {{kbAltR, 's'}, cmSearch, " Search for phrase "},
        {{kbAltS, 'm'}, cmMiscStats, " Misc Statistics "},
        {{kbAltS, 'd'}, cmDeptStats, " Department Statistics "},
        {{kbAltS, 'i'}, cmIssueStats, " Issue Statistics "},
        {{kbAltS, 'a'}, cmAuthorStats, " Author Statistics "},
        {{kbF10, kbEnter, kbEnter}, cmAbout, " Info "},
        {{kbAltSpace, 'a'}, cmAbout, " Info "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        App->Commands.clear();
        for (uint16_t k : c.Keys)
            H.Key(k < 0x100 ? KeyCodeOfChar(static_cast<uint8_t>(k)) : k);
        H.RunUntilIdle();
        EXPECT_TRUE(App->Saw(c.Command)) << H.Screen();
        EXPECT_FALSE(H.Contains("Video Mode")) << "the menu stays open:\n" << H.Screen();
        if (c.Dialog != nullptr) {
            EXPECT_TRUE(H.Contains(c.Dialog)) << H.Screen();
            H.Key(kbEsc); // the dialog the command opened
            H.RunUntilIdle();
        }
    }
}

TEST_F(ReaderAppTest, EscInVideoModeReturnsToOptionsAndEscThereClosesTheMenu) {
    H.Key(kbAltO);
    H.Key(KeyCodeOfChar('v'));
    H.RunUntilIdle();
    ASSERT_TRUE(H.Contains("B&W 50 ln")) << H.Screen();
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_FALSE(H.Contains("B&W 50 ln")) << H.Screen();
    EXPECT_TRUE(H.Contains("Retrieve options")) << "the Options box stays open";
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_FALSE(H.Contains("Retrieve options")) << H.Screen();
    EXPECT_FALSE(static_cast<TView*>(H.Program->MenuBar)->GetState(sfModal));
    for (uint16_t chosen : {cmVideoBW, cmVideoColor, cmVideoBW50, cmVideoColor50})
        EXPECT_FALSE(App->Saw(chosen)) << chosen;
}

TEST_F(ReaderAppTest, StatusLineKeysIssueTheirCommands) {
    // The window commands are enabled while a window is selected.
    H.Program->DeskTop->Insert(MakeWindow("Target", 1, true));
    H.Program->DeskTop->Insert(MakeWindow("Other", 2, true));
    struct Case {
        uint16_t Key;
        uint16_t Command;
    } cases[] = {
        {kbAlt0, cmWindowList}, {kbF5, cmZoom},       {kbF6, cmNext},
        {kbAltF10, cmHeapInfo}, {kbCtrlF5, cmResize}, {kbEnter, 0}, // Enter ends the keyboard move
        {kbAltF3, cmClose},     {kbEsc, cmClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        App->Commands.clear();
        H.Key(c.Key);
        H.RunUntilIdle();
        if (c.Command != 0) {
            EXPECT_TRUE(App->Saw(c.Command));
        }
        if (c.Command == cmWindowList || c.Command == cmHeapInfo) {
            EXPECT_TRUE(H.Contains(c.Command == cmWindowList ? "Window List" : "HEap"))
                << H.Screen();
            H.Key(kbEsc); // the dialog the command opened ends as Cancel
            H.RunUntilIdle();
            EXPECT_EQ(WindowCount(*App), 2) << "Esc in a dialog closes no window";
        }
    }
    EXPECT_FALSE(H.Contains("Target")) << "Alt-F3 and Esc closed both windows\n" << H.Screen();
    // F10 opens the menu bar; Alt-X ends the program.
    H.Key(kbF10);
    H.Key(kbRight);
    H.Key(kbDown);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Browse Index")) << H.Screen();
    H.Key(kbEsc);
    H.Key(kbAltX);
    H.ExpectFinished();
}

TEST_F(ReaderAppTest, EscAndAltF3CloseTheFocusedWindowAndEscOnAnEmptyDesktopDoesNothing) {
    for (uint16_t key : {kbEsc, kbAltF3}) {
        SCOPED_TRACE(key);
        H.Program->DeskTop->Insert(MakeWindow("Closing", 1, true));
        H.Key(kbNoKey); // a no-op input, so the screen is presented again
        H.RunUntilIdle();
        ASSERT_TRUE(H.Contains("Closing"));
        H.Key(key);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains("Closing")) << H.Screen();
    }
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_FALSE(H.Finished());
    EXPECT_EQ(H.Row(0).substr(0, 9), "  \xF0  Read");
}

TEST_F(ReaderAppTest, TileAndCascadeFollowTileableWindowsAtTheNextIdleMoment) {
    constexpr uint8_t Normal = 0x70, Disabled = 0x78;
    H.Key(kbAltW);
    H.RunUntilIdle();
    EXPECT_EQ(AttrOf("Tile"), Disabled);
    EXPECT_EQ(AttrOf("Cascade"), Disabled);
    H.Key('t');     // a dimmed item cannot be chosen
    H.Key(kbEnter); // not even by moving onto it
    H.RunUntilIdle();
    EXPECT_FALSE(App->Saw(cmTile));
    CloseMenus();

    // A window that is not tileable (like a dialog) leaves them dimmed.
    TWindow* plain = MakeWindow("Plain", 0, false);
    H.Program->DeskTop->Insert(plain);
    H.Key(kbAltW);
    H.RunUntilIdle();
    EXPECT_EQ(AttrOf("Tile"), Disabled);
    CloseMenus();
    H.Program->DeskTop->Destroy(plain);

    TWindow* a = MakeWindow("First", 1, true);
    TWindow* b = MakeWindow("Second", 2, true);
    H.Program->DeskTop->Insert(a);
    H.Program->DeskTop->Insert(b);
    H.Key(kbNoKey); // an idle moment passes
    H.RunUntilIdle();
    H.Key(kbAltW);
    H.RunUntilIdle();
    EXPECT_EQ(AttrOf("Tile"), Normal);
    EXPECT_EQ(AttrOf("Cascade"), Normal);
    H.Key('t');
    H.RunUntilIdle();
    EXPECT_TRUE(App->Saw(cmTile));
    // Tiled over the whole desktop, without overlapping.
    const TRect desk = H.Program->DeskTop->GetExtent();
    TRect ra = a->GetBounds(), rb = b->GetBounds();
    EXPECT_EQ(TRect(ra).Union(rb), desk);
    EXPECT_TRUE(TRect(ra).Intersect(rb).Empty());
    EXPECT_EQ(ra.Width() * ra.Height() + rb.Width() * rb.Height(), desk.Width() * desk.Height());

    H.Key(kbAltW);
    H.Key('a');
    H.RunUntilIdle();
    EXPECT_TRUE(App->Saw(cmCascade));
    ra = a->GetBounds();
    rb = b->GetBounds();
    EXPECT_EQ(std::min(ra.A.X, rb.A.X), 0);
    EXPECT_EQ(std::min(ra.A.Y, rb.A.Y), 0);

    // Closing the last tileable window dims them again.
    H.Key(kbAltF3);
    H.Key(kbAltF3);
    H.Key(kbNoKey);
    H.RunUntilIdle();
    H.Key(kbAltW);
    H.RunUntilIdle();
    EXPECT_EQ(AttrOf("Tile"), Disabled);
    CloseMenus();
}

TEST_F(ReaderAppTest, OnlyPressesOfTheLeftButtonAloneReachTheViews) {
    const TPoint readMenu = H.Find("Read QW");
    for (uint8_t buttons : {uint8_t(mbRightButton), uint8_t(mbLeftButton | mbRightButton)}) {
        SCOPED_TRACE(int(buttons));
        H.Click(readMenu, buttons);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains("Browse Index")) << H.Screen();
    }
    // A right click on the status line's Alt-X item does not quit either.
    H.Click(H.Find("Alt-X Exit"), mbRightButton);
    H.RunUntilIdle();
    EXPECT_FALSE(H.Finished());
    EXPECT_FALSE(App->Saw(cmQuit));

    H.Click(readMenu, mbLeftButton);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Browse Index")) << H.Screen();
    CloseMenus();
}

TEST_F(ReaderAppTest, ThePaletteFollowsTheScreenMode) {
    struct Case {
        uint16_t Mode;
        uint16_t Palette;
        uint8_t Background; // entry 1 of the table: the desktop's background
        int Shadow;
    } cases[] = {
        {smBW80, apBlackWhite, 0x70, 2},
        {smMono, apMonochrome, 0x70, 2},
        {smCO80, apColor, 0x71, 2},
        {smCO80 | smFont8x8, apColor, 0x71, 1},
        {smBW80 | smFont8x8, apBlackWhite, 0x70, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        App->SetScreenMode(c.Mode);
        H.Key(kbNoKey);
        H.RunUntilIdle();
        EXPECT_EQ(H.Program->AppPalette, c.Palette);
        EXPECT_EQ(App->GetPalette()[1], c.Background);
        EXPECT_EQ(H.AttrAt(40, 10), c.Background);
        EXPECT_EQ(H.Program->ShadowSize.X, c.Shadow);
    }
    // The monochrome table differs from the black-and-white one where the menus are.
    App->SetScreenMode(smMono);
    EXPECT_EQ(App->GetPalette()[2], 0x07);
    App->SetScreenMode(smBW80);
    EXPECT_EQ(App->GetPalette()[2], 0x70);
}

TEST_F(ReaderAppTest, ATerminalResizeLaysTheApplicationOutAgain) {
    H.Resize({100, 40});
    H.RunUntilIdle();
    EXPECT_EQ(H.Row(0).substr(0, 9), "  \xF0  Read");
    EXPECT_EQ(H.Row(39).substr(0, 11), " Alt-X Exit");
    EXPECT_EQ(H.Program->DeskTop->GetBounds(), TRect(0, 1, 100, 39));
}

TEST(Startup, SkippedRecordsAreExplained) {
    struct Case {
        int Departments, Articles;
        std::string Text;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "1 article could not be catalogued: the catalogue holds at most 25 departments."},
        {0, 3, "3 articles could not be catalogued: a department holds at most 64 articles."},
        {2, 2,
         "4 articles could not be catalogued: the catalogue holds at most 25 departments "
         "of at most 64 articles each."},
    };
    for (const Case& c : cases) {
        TLoadReport report;
        report.SkippedForDepartments = c.Departments;
        report.SkippedForArticles = c.Articles;
        EXPECT_EQ(SkippedRecordsText(report), c.Text);
    }
}

TEST_F(ReaderAppTest, F10SelectsTheMenuBarAndItsKeysOpenAMenu) {
    H.Key(kbF10);
    H.RunUntilIdle();
    EXPECT_NE(H.AttrAt(2, 0), 0x70) << "the first menu title is highlighted";
    H.Key(KeyCodeOfChar('r'));
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Browse Index")) << H.Screen();
    CloseMenus();
}

// The end of start-up on the reader over its magazine's directory.
using StartupTest = TReaderFixture;

TEST_F(StartupTest, SkippedRecordsAreToldInOneBoxAfterStartUp) {
    const std::vector<TView*> before = DeskTopViews();
    TLoadReport report;
    report.SkippedForArticles = 2;
    Do([&] { AfterStartup(*App, report); });
    EXPECT_TRUE(H.Contains("2 articles could")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(DeskTopViews(), before);

    // Nothing skipped: no box at all.
    Do([this] { AfterStartup(*App, TLoadReport{}); });
    EXPECT_EQ(DeskTopViews(), before) << H.Screen();
}

} // namespace
