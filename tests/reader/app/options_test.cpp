// The options on the memory backend: the video modes, MAGVIEW.CFG saved, retrieved and read
// at start-up, and the Mouse options dialog.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/scrollbar.h"
#include "framework/views/statictext.h"
#include "framework/views/statusline.h"
#include "reader/app/commands.h"
#include "reader/app/mouseoptions.h"
#include "reader/app/options.h"
#include "reader/app/readerapp.h"
#include "reader/app/startup.h"
#include "support/files.h"
#include "support/reader.h"
#include "support/tempdir.h"
#include "support/uiharness.h"
#include "support/views.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

using TBytes = std::vector<uint8_t>;

// The reader on the memory backend over an empty catalogue of its magazine's fresh
// directory, where its options file is kept (started by the fixture). The tests of start-up
// and of a save on its own run programs of their own there.
struct OptionsTest : TReaderFixture {
    // Lets the program work through the command until it is idle, so a test can check the screen,
    // the settings or the file on its next line.
    void Run(uint16_t command) {
        H.Command(command);
        H.RunUntilIdle();
    }
    // Takes raw bytes rather than a TOptions, so that a test can write files of a wrong length or
    // with an unknown mode.
    void WriteOptionsFile(const TBytes& bytes) { Dir.Write("MAGVIEW.CFG", bytes); }
    // No file gives nullopt and an empty file gives an empty vector, so a comparison with the
    // bytes written tells the two apart.
    std::optional<TBytes> OptionsFileOnDisk() const {
        std::ifstream in(Dir.File("MAGVIEW.CFG"), std::ios::binary);
        if (!in) return std::nullopt;
        return TBytes(std::istreambuf_iterator<char>(in), {});
    }
    // The error box with this text is up; Enter closes it.
    void ExpectErrorBox(const std::string& text) {
        // These are EXPECTs, not ASSERTs, so Enter is still sent when the text is wrong and the
        // box does not stay up to spoil the next case. It works on the fixture's H; tests that run
        // a harness of their own repeat these steps by hand.
        EXPECT_TRUE(H.Contains(" Error ")) << H.Screen();
        EXPECT_EQ(DeskTopBoxText(*H.Program), text) << H.Screen();
        H.Key(kbEnter);
        H.RunUntilIdle();
        EXPECT_FALSE(H.Contains(" Error ")) << H.Screen();
    }
    // The message naming the options file, by its path in the magazine's directory.
    std::string CannotWrite(const std::string& reason) const {
        // The full stop is added here, so callers pass the reason without one.
        return "Cannot write " + Dir.File("MAGVIEW.CFG") + ": " + reason + ".";
    }
    // Rows count from 0: the line is at 24 on a 25-row screen and at 49 on a 50-row one.
    int StatusLineRow() const { return H.Program->StatusLine->GetBounds().A.Y; }
};

// Settings the tests start from, unlike any file's.
const TOptions Start{0x0003, 5, false};

void SetOptions(TReaderApp& app, const TOptions& options) {
    app.SetScreenMode(options.ScreenMode);
    app.Events().DoubleDelay = options.DoubleDelay;
    app.Events().MouseReverse = options.MouseReverse;
}

TEST_F(OptionsTest, RetrievingAFileLeavesTheSettingsItHoldsOrNoneAtAll) {
    // A valid file is exactly five bytes: the screen mode and the double-click interval as 16-bit
    // values, low byte first, then a flag for reversed buttons that counts as set when it is not
    // zero. So {3, 1, 8, 0, 0} is mode 0x0103, interval 8, not reversed, and the interval bytes
    // 0x2C, 1 give 0x2C + 256 = 300.
    struct Case {
        const char* Name;
        std::optional<TBytes> File; // none: no file
        std::string Box;            // "" when the settings are taken
        TOptions After;
    } cases[] = {
        {"missing", std::nullopt, "No configuration file found.", Start},
        {"0 bytes", TBytes{}, "Invalid configuration file.", Start},
        {"4 bytes", TBytes{3, 1, 8, 0}, "Invalid configuration file.", Start},
        {"6 bytes", TBytes{3, 1, 8, 0, 0, 0}, "Invalid configuration file.", Start},
        {"black-and-white", TBytes{2, 0, 8, 0, 0}, "", {0x0002, 8, false}},
        {"colour", TBytes{3, 0, 8, 0, 0}, "", {0x0003, 8, false}},
        {"monochrome", TBytes{7, 0, 8, 0, 0}, "", {0x0007, 8, false}},
        {"black-and-white 50", TBytes{2, 1, 8, 0, 0}, "", {0x0102, 8, false}},
        {"colour 50", TBytes{3, 1, 8, 0, 0}, "", {0x0103, 8, false}},
        {"unknown mode", TBytes{4, 0, 8, 0, 0}, "Invalid configuration file.", Start},
        {"monochrome 50", TBytes{7, 1, 8, 0, 0}, "Invalid configuration file.", Start},
        {"mode FFFF", TBytes{0xFF, 0xFF, 8, 0, 0}, "Invalid configuration file.", Start},
        {"flag 1", TBytes{3, 0, 8, 0, 1}, "", {0x0003, 8, true}},
        {"flag 2", TBytes{3, 0, 8, 0, 2}, "", {0x0003, 8, true}},
        {"interval 0", TBytes{3, 0, 0, 0, 0}, "", {0x0003, 0, false}},
        {"interval 40", TBytes{3, 0, 40, 0, 0}, "", {0x0003, 40, false}},
        {"interval 300", TBytes{3, 0, 0x2C, 1, 0}, "", {0x0003, 300, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // One program serves all the cases, so each begins from Start again. Start's interval of 5
        // occurs in no file: if a rejected file had been applied in part, its 8 would show in the
        // comparison below.
        SetOptions(*App, Start);
        // Clears what the previous case wrote, so that "missing" would hold at any place in the
        // table. Removing a file that is not there is no error.
        std::filesystem::remove(Dir.File("MAGVIEW.CFG"));
        if (c.File) WriteOptionsFile(*c.File);
        Run(cmRetrieveOptions);
        if (!c.Box.empty()) ExpectErrorBox(c.Box);
        EXPECT_EQ(CurrentOptions(*H.Program), c.After);
        EXPECT_EQ(OptionsFileOnDisk(), c.File); // retrieving never writes
    }
}

TEST_F(OptionsTest, ADirectoryOfThatNameIsNeitherReadNorReplaced) {
    // The name exists but cannot be read as a file, which must give a message of its own and not
    // the "No configuration file found." of a missing one.
    std::filesystem::create_directory(Dir.File("MAGVIEW.CFG"));
    SetOptions(*App, Start);
    Run(cmRetrieveOptions);
    ExpectErrorBox("Cannot read " + Dir.File("MAGVIEW.CFG") + ": it is a directory.");
    EXPECT_EQ(CurrentOptions(*H.Program), Start);
    Run(cmSaveOptions);
    ExpectErrorBox(CannotWrite("it is not a regular file"));
    // A save that cleared the name before writing would have removed the empty directory.
    EXPECT_TRUE(std::filesystem::is_directory(Dir.File("MAGVIEW.CFG")));
}

TEST_F(OptionsTest, SavedOptionsComeBackAfterTheyWereChanged) {
    Run(cmVideoBW50);
    H.Program->Events().DoubleDelay = 13;
    H.Program->Events().MouseReverse = true;
    Run(cmSaveOptions);
    EXPECT_FALSE(H.Contains("Error")) << H.Screen(); // nothing shown on success
    // Mode 0x0102 is stored low byte first as 02 01, then 13 as 0D 00, then the flag.
    EXPECT_EQ(OptionsFileOnDisk(), (TBytes{0x02, 0x01, 13, 0, 1}));

    // All three settings are moved away from the saved ones, and the status line at row 24 proves
    // the switch to 25 rows, so the values checked after the retrieval can only come from the
    // file.
    Run(cmVideoColor);
    H.Program->Events().DoubleDelay = 8;
    H.Program->Events().MouseReverse = false;
    EXPECT_EQ(StatusLineRow(), 24);
    Run(cmRetrieveOptions);
    EXPECT_EQ(CurrentOptions(*H.Program), (TOptions{0x0102, 13, true}));
    EXPECT_EQ(H.Program->AppPalette, apBlackWhite);
    EXPECT_EQ(StatusLineRow(), 49);
    EXPECT_EQ(H.Row(49).substr(0, 11), " Alt-X Exit") << H.Screen();
}

TEST_F(OptionsTest, ColorFiftyLinesIsSavedAsThatModeWhateverRowsTheTerminalGave) {
    for (bool honoured : {true, false}) {
        SCOPED_TRACE(honoured);
        // Each pass needs its own harness, because HonourRowRequests is set before the program is
        // made and the fixture's program is already running.
        TUiHarness h;
        h.Backend.HonourRowRequests = honoured;
        h.MakeProgram<TReaderApp>(Catalogue);
        h.StartProgram();
        h.Command(cmVideoColor50);
        h.Command(cmSaveOptions);
        h.RunUntilIdle();
        // The saved mode is the one asked for, 0x0103, even when the backend stays at 25 rows. The
        // interval 8 and the clear flag are the values a program has when nothing has changed
        // them.
        EXPECT_EQ(OptionsFileOnDisk(), (TBytes{0x03, 0x01, 0x08, 0x00, 0x00}));
        EXPECT_EQ(h.Backend.Extent().Y, honoured ? 50 : 25);
        EXPECT_EQ(h.Row(h.Backend.Extent().Y - 1).substr(0, 11), " Alt-X Exit") << h.Screen();
        h.Command(cmQuit);
        h.ExpectFinished();
    }
}

// The shared writer failing the way a read-only or full disk makes it fail.
int InjectedError = 0;
// SaveOptions is handed this function by address, so the error number has to reach it through
// InjectedError. The generic category turns that number into the system's own text, and the box is
// expected to show only that text after the path, not the path a second time.
void FailingWriter(const std::string& path, const std::vector<uint8_t>&) {
    throw std::system_error(InjectedError, std::generic_category(), path);
}

TEST_F(OptionsTest, ASaveThatFailsKeepsTheOldFileAndSaysWhy) {
    struct Case {
        int Error;
        const char* Box;
    } cases[] = {
        {EROFS, "Read-only file system"},
        {ENOSPC, "No space left on device"},
        {EACCES, "Permission denied"},
    };
    const TBytes old{0x02, 0x00, 0x03, 0x00, 0x01};
    WriteOptionsFile(old);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Box);
        TUiHarness h;
        h.MakeBareProgram();
        InjectedError = c.Error;
        // The save runs inside Start because its error box waits for a key. The function holds
        // nothing else, so the Enter below closes the box and also lets the program finish.
        h.Start([&h, this] { SaveOptions(*h.Program, Dir.Path.string(), &FailingWriter); });
        EXPECT_TRUE(h.Contains(" Error ")) << h.Screen();
        EXPECT_EQ(DeskTopBoxText(*h.Program), CannotWrite(c.Box));
        h.Key(kbEnter);
        h.ExpectFinished();
        EXPECT_EQ(OptionsFileOnDisk(), old);
    }
}

// The magazine's directory is not the user's: a link named MAGVIEW.CFG there must not make a
// save write another file, or create one elsewhere.
TEST_F(OptionsTest, ASaveDoesNotWriteThroughALinkNamedLikeTheOptionsFile) {
    Dir.Write("precious", {'k', 'e', 'e', 'p'});
    // One link leads to an existing file, which must keep its contents, and one to a name that
    // does not exist, which must not be created.
    for (const char* target : {"precious", "nowhere"}) {
        SCOPED_TRACE(target);
        // Removes the link itself, not the file it points to. Without this the second pass would
        // fail, since create_symlink does not replace an existing name.
        std::filesystem::remove(Dir.File("MAGVIEW.CFG"));
        std::filesystem::create_symlink(Dir.File(target), Dir.File("MAGVIEW.CFG"));
        TUiHarness h;
        h.MakeBareProgram();
        h.Start([&h, this] { SaveOptions(*h.Program, Dir.Path.string()); });
        EXPECT_TRUE(h.Contains(" Error ")) << h.Screen();
        EXPECT_EQ(DeskTopBoxText(*h.Program), CannotWrite("it is a symbolic link"));
        h.Key(kbEnter);
        h.ExpectFinished();
        EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("MAGVIEW.CFG")));
        EXPECT_EQ(ReadFileBytes(Dir.File("precious")), "keep");
        EXPECT_FALSE(std::filesystem::exists(Dir.File("nowhere")));
    }
}

TEST_F(OptionsTest, AWriteCutShortByTheDiskLeavesTheOldFileWhole) {
    // Black-and-white, interval 3, reversed: this differs from the settings in force, so a save
    // that got through would change the bytes.
    const TBytes old{0x02, 0x00, 0x03, 0x00, 0x01};
    WriteOptionsFile(old);
    // At most 2 bytes per file: the temporary file fills up half way, as on a full disk.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tiny = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without privileges.
    tiny.rlim_cur = 2;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with EFBIG instead, the "File too large" expected below. Limit and
    // handler are both put back before the checks, as the limit holds for every file the process
    // writes, a test log included.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    Run(cmSaveOptions);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ExpectErrorBox(CannotWrite("File too large"));
    EXPECT_EQ(OptionsFileOnDisk(), old);
    // The options file is the one entry the directory should hold; a second would be the
    // half-written temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path), {}), 1)
        << "the temporary file is left behind";
}

TEST_F(OptionsTest, SavingWhereWritingIsRefusedKeepsTheOldFile) {
    struct Case {
        const char* Name;
        const char* Locked; // made read-only during the save
        // The superuser may write whatever the permission bits say, so for it the directory case
        // cannot fail and is passed over. The file case still applies, because that refusal does
        // not depend on the system turning the write down.
        bool BindsTheSuperuser;
        const char* Reason;
    } cases[] = {
        {"read-only directory", ".", false, "Permission denied"},
        {"read-only file", "MAGVIEW.CFG", true, "it is read-only"},
    };
    const TBytes old{0x02, 0x00, 0x03, 0x00, 0x01};
    WriteOptionsFile(old);
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (::geteuid() == 0 && !c.BindsTheSuperuser) continue;
        ++tried;
        const std::string locked = Dir.File(c.Locked);
        const auto mode = std::filesystem::status(locked).permissions();
        // Takes away the write bits alone. The directory can still be searched and the file still
        // read, so the save fails at writing and not at finding its file.
        std::filesystem::permissions(locked,
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        Run(cmSaveOptions);
        // The old permissions return before any check, so the next case starts clean and the
        // directory can be deleted at the end.
        std::filesystem::permissions(locked, mode);
        ExpectErrorBox(CannotWrite(c.Reason));
        EXPECT_EQ(OptionsFileOnDisk(), old);
    }
    if (tried == 0) GTEST_SKIP() << "permission bits do not bind the superuser here";
}

TEST_F(OptionsTest, EachVideoModeHasItsPaletteShadowAndRows) {
    // The low byte of the mode selects the palette, 2 for black-and-white and 3 for colour, and
    // 0x0100 adds the 50 lines. With 50 lines the shadow is one column wide instead of two.
    struct Case {
        uint16_t Command;
        uint16_t Mode;
        uint16_t Palette;
        uint8_t Background; // the desktop's, entry 1 of the table
        int Shadow;
        int Rows;
    } cases[] = {
        {cmVideoBW, 0x0002, apBlackWhite, 0x70, 2, 25},
        {cmVideoColor50, 0x0103, apColor, 0x71, 1, 50},
        {cmVideoBW50, 0x0102, apBlackWhite, 0x70, 1, 50},
        {cmVideoColor, 0x0003, apColor, 0x71, 2, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        Run(c.Command);
        EXPECT_EQ(H.Program->ScreenMode, c.Mode);
        EXPECT_EQ(H.Program->AppPalette, c.Palette);
        EXPECT_EQ(H.Program->ShadowSize.X, c.Shadow);
        EXPECT_EQ(H.AttrAt(40, 10), c.Background);
        EXPECT_EQ(StatusLineRow(), c.Rows - 1);
        EXPECT_EQ(H.Row(c.Rows - 1).substr(0, 11), " Alt-X Exit") << H.Screen();
        // A shadow of that width beside a box.
        Run(cmMouseOptions);
        const TView* dialog = H.Program->DeskTop->Current;
        ASSERT_NE(dialog, nullptr);
        const TRect box = dialog->GetBounds();
        // The box is in desktop coordinates, and the desktop starts one row below the top of the
        // screen, hence the 1; the 3 goes down to a row well beside the box. B.X is already the
        // first column outside it. A shadow of 2 therefore covers right and right + 1, and right +
        // 2 must be free of it.
        const int right = box.B.X, y = box.A.Y + 1 + 3; // desktop row 1 is screen row 2
        EXPECT_EQ(H.AttrAt(right + c.Shadow - 1, y), TView::ShadowAttr);
        EXPECT_NE(H.AttrAt(right + c.Shadow, y), TView::ShadowAttr);
        H.Key(kbEsc);
        H.RunUntilIdle();
    }
}

// ---- the Mouse options dialog

struct MouseOptionsTest : OptionsTest {
    // Gives null when no view is current or when the current one is something else, so the tests
    // also use it to see that the dialog has closed.
    TMouseOptionsDialog* Dialog() const {
        return dynamic_cast<TMouseOptionsDialog*>(H.Program->DeskTop->Current);
    }
    // Screen position of a point of the dialog.
    TPoint At(int x, int y) const {
        // The position is worked out afresh at each call, and is (-1, -1) while the dialog is not
        // up.
        const TMouseOptionsDialog* dialog = Dialog();
        return dialog != nullptr ? dialog->MakeGlobal({x, y}) : TPoint{-1, -1};
    }
    TPoint TestLine() const { return At(10, 3); }
    uint8_t TestLineAttr() const {
        const TPoint p = TestLine();
        return H.AttrAt(p.X, p.Y);
    }
    // The column of the scroll bar's thumb, relative to the bar.
    int Thumb() const {
        // The bar is 27 cells wide with an arrow at either end, so the thumb can be at 1 to 25.
        // The result is -1 when no thumb is drawn.
        const TPoint bar = At(3, 4);
        for (int x = 0; x < 27; ++x)
            if (H.CharAt(bar.X + x, bar.Y) == 0xFE) return x;
        return -1;
    }
    bool CheckBoxMarked() const {
        const TPoint box = At(3, 6);
        return H.CharAt(box.X + 2, box.Y) == 'X';
    }
    TMouseOptionsDialog* Open() {
        Run(cmMouseOptions);
        EXPECT_NE(Dialog(), nullptr) << H.Screen();
        return Dialog();
    }
};

TEST_F(MouseOptionsTest, OpensOnTheSettingsInForceWithTheBarClampedToTwenty) {
    // The bar runs from 1 to 20 over thumb cells 1 to 25. Value 8 lies at 1 + 7 * 24 / 19 = 9.8,
    // drawn in cell 10. An interval of 40 shows as 20 but must stay 40 in the settings, both while
    // the dialog is open and after Esc.
    struct Case {
        uint16_t Delay;
        bool Reverse;
        int BarValue;
        int Thumb;
    } cases[] = {{1, false, 1, 1}, {8, true, 8, 10}, {20, false, 20, 25}, {40, true, 20, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Delay);
        H.Program->Events().DoubleDelay = c.Delay;
        H.Program->Events().MouseReverse = c.Reverse;
        TMouseOptionsDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(H.Contains("Mouse options")) << H.Screen();
        EXPECT_TRUE(H.Contains("Fast       Medium      Slow"));
        EXPECT_TRUE(H.Contains("Reverse mouse buttons"));
        EXPECT_EQ(dialog->IntervalBar->Value, c.BarValue);
        EXPECT_EQ(Thumb(), c.Thumb);
        EXPECT_TRUE(dialog->IntervalBar->GetState(sfFocused));
        EXPECT_EQ(CheckBoxMarked(), c.Reverse);
        EXPECT_EQ(H.Program->Events().DoubleDelay, c.Delay); // opening changes nothing
        H.Key(kbEsc);
        H.RunUntilIdle();
        EXPECT_EQ(CurrentOptions(*H.Program), (TOptions{0x0003, c.Delay, c.Reverse}));
    }
}

TEST_F(MouseOptionsTest, TheIntervalFollowsTheBarAndTheTestLineUsesIt) {
    // The interval starts at 8: the right key makes it 9, and two clicks on the left arrow make it
    // 7.
    Open();
    H.Key(kbRight);
    H.RunUntilIdle();
    EXPECT_EQ(H.Program->Events().DoubleDelay, 9);
    H.Click(At(3, 4)); // the bar's left arrow
    H.Click(At(3, 4));
    H.RunUntilIdle();
    EXPECT_EQ(H.Program->Events().DoubleDelay, 7);

    const uint8_t unlit = 0x70, lit = 0x7F; // the label colours of a gray dialog
    EXPECT_EQ(TestLineAttr(), unlit);
    H.DoubleClick(TestLine());
    H.RunUntilIdle();
    EXPECT_EQ(TestLineAttr(), lit);
    // Without the pause, the first press of the next pair could count as following the last one.
    // Each double click on the line switches it, so the second turns it off again.
    H.Wait(1000);
    H.DoubleClick(TestLine());
    H.RunUntilIdle();
    EXPECT_EQ(TestLineAttr(), unlit);

    // Two presses 330 ms apart: six ticks, a double click only while the interval is longer.
    struct Case {
        uint16_t Key;
        bool Double;
    } cases[] = {{kbHome, false}, {kbEnd, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Double);
        H.Key(c.Key);
        // 3000 ms is about 54 ticks, longer than the largest interval of 20, so the first click
        // cannot pair with one from the case before. Home sets 1, less than the six ticks between
        // the clicks, and leaves the line unlit; End sets 20 and lights it.
        H.Wait(3000);
        H.Click(TestLine());
        H.Wait(330);
        H.Click(TestLine());
        H.RunUntilIdle();
        EXPECT_EQ(TestLineAttr(), c.Double ? lit : unlit);
    }
    EXPECT_EQ(H.Program->Events().DoubleDelay, 20);
    H.Key(kbEnter); // OK keeps it
    H.RunUntilIdle();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(H.Program->Events().DoubleDelay, 20);
}

TEST_F(MouseOptionsTest, CancelPutsBothBackAndOkKeepsBoth) {
    struct Case {
        const char* How;
        // At needs the open dialog, so the clicks are wrapped in functions that find their
        // position when they are called, not when the table is built.
        std::function<void()> End;
        bool Kept;
    } cases[] = {
        {"Cancel button", [this] { H.Click(At(25, 9)); }, false},
        {"Esc", [this] { H.Key(kbEsc); }, false},
        {"close icon", [this] { H.Click(At(3, 0)); }, false},
        {"OK button", [this] { H.Click(At(13, 9)); }, true},
        {"Enter", [this] { H.Key(kbEnter); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        // 40 is beyond the bar's range, so a cancel that restored the bar's first value, 20,
        // rather than the old setting would be caught.
        H.Program->Events().DoubleDelay = 40;
        H.Program->Events().MouseReverse = false;
        Open();
        H.Key(kbLeft); // 20 -> 19
        H.Key(kbTab);
        H.Key(kbSpace); // marks the check box
        H.RunUntilIdle();
        EXPECT_TRUE(CheckBoxMarked());
        EXPECT_EQ(H.Program->Events().DoubleDelay, 19);
        EXPECT_FALSE(H.Program->Events().MouseReverse); // only once the dialog is done
        H.Key(kbShiftTab);
        H.RunUntilIdle();
        c.End();
        H.RunUntilIdle();
        EXPECT_EQ(Dialog(), nullptr) << H.Screen();
        EXPECT_EQ(H.Program->Events().DoubleDelay, c.Kept ? 19 : 40);
        EXPECT_EQ(H.Program->Events().MouseReverse, c.Kept);
    }
}

TEST_F(MouseOptionsTest, ReversedButtonsTakeEffectAtOnce) {
    Open();
    H.Key(kbAltR); // the check box's hot key
    H.Key(kbEnter);
    H.RunUntilIdle();
    // The clicks below mean something only with the buttons reversed, so the test stops here if
    // they are not.
    ASSERT_TRUE(H.Program->Events().MouseReverse);
    const TPoint readMenu = H.Find("Read QW");
    H.Click(readMenu, mbLeftButton); // now reported as the right button: dropped
    H.RunUntilIdle();
    EXPECT_FALSE(H.Contains("Browse Index")) << H.Screen();
    H.Click(readMenu, mbRightButton); // selects like a left press
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Browse Index")) << H.Screen();
    H.Key(kbEsc);
    H.Key(kbEsc);
    H.RunUntilIdle();
}

// ---- start-up

TEST_F(OptionsTest, StartUpAppliesAValidFileAndReportsAnInvalidOneThenGoesOn) {
    // The two rejected files also hold interval 12, and one of them a set flag; neither may get
    // through, so the settings stay at 0x0003, 8 and not reversed.
    struct Case {
        const char* Name;
        std::optional<TBytes> File;
        std::string Box;
        TOptions After;
    } cases[] = {
        {"none", std::nullopt, "", {0x0003, 8, false}},
        {"valid", TBytes{0x03, 0x01, 12, 0, 1}, "", {0x0103, 12, true}},
        {"4 bytes", TBytes{0x03, 0x01, 12, 0}, "Invalid configuration file.", {0x0003, 8, false}},
        {"unknown mode",
         TBytes{0x09, 0x00, 12, 0, 1},
         "Invalid configuration file.",
         {0x0003, 8, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(Dir.File("MAGVIEW.CFG"));
        if (c.File) WriteOptionsFile(*c.File);
        TUiHarness h;
        auto& app = h.MakeProgram<TReaderApp>(Catalogue);
        // AfterStartup reads the options file, so the file has to be in place before this. An
        // error box it shows waits for Enter, and only then does Run begin to take commands.
        h.Start([&app] {
            AfterStartup(app, TLoadReport{});
            app.Run();
        });
        if (!c.Box.empty()) {
            EXPECT_EQ(DeskTopBoxText(*h.Program), c.Box) << h.Screen();
            h.Key(kbEnter);
            h.RunUntilIdle();
        }
        EXPECT_FALSE(h.Contains("Error")) << h.Screen();
        EXPECT_EQ(CurrentOptions(*h.Program), c.After);
        const int rows = c.After.ScreenMode & 0x0100 ? 50 : 25;
        EXPECT_EQ(h.Row(rows - 1).substr(0, 11), " Alt-X Exit") << h.Screen();
        h.Command(cmQuit); // the program goes on to take commands
        h.ExpectFinished();
    }
}

TEST_F(OptionsTest, TheLoadEndsAfterTheFirstFrameShowsWithTheOptionsAppliedAndItsReportIsTold) {
    WriteOptionsFile({0x03, 0x01, 12, 0, 1});
    TUiHarness h;
    auto& app = h.MakeProgram<TReaderApp>(Catalogue);
    // -1 and 0 show whether the function below ran at all: if it did not, the checks on the frame
    // count and the mode both fail.
    int presentedBefore = -1, finished = 0;
    uint16_t modeBefore = 0;
    h.Start([&] {
        // The function stands for the end of the load. It notes the frames presented and the mode
        // in force at that moment, which proves the order: first a frame, with the options
        // applied, then the load's result. The one skipped record it reports is what brings up the
        // box.
        AfterStartup(app, [&] {
            presentedBefore = h.Backend.PresentCount;
            modeBefore = app.ScreenMode;
            ++finished;
            TLoadReport report;
            report.SkippedForDepartments = 1;
            return report;
        });
    });
    EXPECT_TRUE(h.Contains("1 article could")) << h.Screen();
    h.Key(kbEnter);
    // Nothing follows AfterStartup in the function given to Start, so closing the box ends the
    // program without a quit command.
    h.ExpectFinished();
    EXPECT_EQ(finished, 1);
    EXPECT_GT(presentedBefore, 0);
    EXPECT_EQ(modeBefore, 0x0103);
}

} // namespace
