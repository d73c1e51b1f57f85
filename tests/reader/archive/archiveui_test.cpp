// Archive mode on the memory backend: the Magazines list, opening and switching disks, the
// search of every disk and the statistics over every disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/archive/disks.h"
#include "framework/base/keys.h"
#include "framework/views/button.h"
#include "framework/views/desktop.h"
#include "framework/views/menubar.h"
#include "reader/app/commands.h"
#include "reader/app/readerapp.h"
#include "reader/app/startup.h"
#include "reader/archive/archive.h"
#include "reader/archive/magazinesdialog.h"
#include "reader/archive/searchall.h"
#include "reader/articles/articlewindow.h"
#include "reader/browse/browsedialog.h"
#include "reader/search/locateddialog.h"
#include "support/archivedir.h"
#include "support/files.h"
#include "support/uiharness.h"
#include "support/views.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

// Drives the reader application in archive mode with keys, commands and mouse clicks, and judges
// the outcome by the screen text, the view in focus, and the state of Archive and Catalogue. SetUp
// writes four disks, one of them unreadable. A test adds any further disks before Start, which
// lists the root directory, builds the archive from the list and then runs the application on it.
// Input takes effect once RunUntilIdle has run, so the checks follow that call. Disk positions
// count from 0 in list order: disk1, disk2, disk3, disk10.
struct ArchiveUiTest : ::testing::Test {
    TArchiveDir A;
    TCatalogue Catalogue; // read by the application: outlives the harness
    // Declared before H and so destroyed after it, because the application is handed a plain
    // pointer to this object.
    std::unique_ptr<TArchive> Archive;
    TUiHarness H;
    // Null until Start has made the program, which is how TearDown knows whether there is anything
    // to shut down.
    TReaderApp* App = nullptr;

    // The disks are added out of order, so a correct list order has to come from sorting. Their
    // article counts differ (1, 3 and 2 for disk1, disk2 and disk10) to tell the rows apart, and
    // "harbour" occurs on disk1 and disk10 but not on disk2, which the searches rely on.
    void SetUp() override {
        A.AddDisk("disk10", OneIssue("Ten", 2, "The harbour at ten.\r\n"));
        A.AddDisk("disk2", OneIssue("Two", 3, "Nothing here.\r\n"));
        A.AddDisk("disk1", OneIssue("One", 1, "The harbour at one.\r\n"));
        A.AddDisk("disk3", {});
        A.WriteBytes("disk3", "DOFIRST.QWI", {5, 0, 1, 2, 3}); // ends inside its first record
    }
    // Disks as the command line would give them, after those found under the root.
    void Start(std::vector<TDisk> more = {}) {
        // The directory is read here, once. A disk added after this call would not be in the list,
        // and one removed later keeps its row.
        std::vector<TDisk> disks = DisksUnder(A.Root.Path.string());
        // Extra disks are appended without sorting, so with the four of SetUp the first extra one
        // is at position 4.
        disks.insert(disks.end(), more.begin(), more.end());
        Archive = std::make_unique<TArchive>(std::move(disks), Catalogue);
        App = &H.MakeProgram<TReaderApp>(Catalogue, Archive.get());
        // The callback reaches App through this, so App has to be assigned before a disk can be
        // opened. It gives an opened disk the same follow-up as a start, such as taking over the
        // disk's settings.
        Archive->AfterOpen = [this](const TLoadReport& report) { AfterStartup(*App, report); };
        H.StartProgram();
    }
    void TearDown() override {
        // Dialogs may still be open here, for instance when a failed ASSERT ended the test early,
        // so they are closed before quitting.
        if (App != nullptr) H.CloseDialogsAndQuit();
    }

    // Gives null both when the desktop is empty and when the view in focus has another type. Tests
    // use this to check which dialog is on top.
    template <class T> T* Current() const { return dynamic_cast<T*>(App->DeskTop->Current); }
    TMagazinesDialog* ShowList() {
        H.Key(kbAltM);
        H.RunUntilIdle();
        auto* d = Current<TMagazinesDialog>();
        // An ASSERT cannot be used in a function that returns a value, so the failure is only
        // recorded here and callers check the pointer before using it.
        EXPECT_NE(d, nullptr) << H.Screen();
        return d;
    }
    // Opens the disk of that position from the list.
    void OpenDisk(int position) {
        TMagazinesDialog* d = ShowList();
        ASSERT_NE(d, nullptr);
        // The list opens focused on the current disk, if there is one. Going to the top first
        // makes position count from row 0: position 3 is three steps down, to disk10.
        H.Key(kbCtrlPgUp);
        for (int i = 0; i < position; ++i)
            H.Key(kbDown);
        // Enter need not end in an open disk: a bad disk brings up a message box, and open article
        // windows bring up a confirmation. Either is left on the screen for the caller to answer.
        H.Key(kbEnter);
        H.RunUntilIdle();
    }
    // Reads the focused article of the Browse Index.
    void ReadFirstArticle() {
        // A further call opens a further window even for the same article, so two calls leave two
        // windows.
        H.Command(cmBrowseIndex);
        H.RunUntilIdle();
        ASSERT_NE(Current<TBrowseDialog>(), nullptr) << H.Screen();
        H.Key(kbEnter);
        H.RunUntilIdle();
    }
    std::vector<TArticleWindow*> Windows() const { return ViewsOf<TArticleWindow>(App->DeskTop); }
};

TEST_F(ArchiveUiTest, TheListShowsEveryDiskInNaturalOrderAndWhyABadOneDoesNotLoad) {
    Start();
    TMagazinesDialog* d = ShowList();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(H.Contains(" Magazines ")) << H.Screen();
    // The unreadable disk has a row too.
    EXPECT_EQ(d->List->Range, 4);
    const std::string heading = MagazineHeadingText();
    EXPECT_TRUE(H.Contains(heading.substr(0, 60))) << H.Screen();
    // Files in 5 columns, articles in 9, bytes in 11, then the first title.
    const auto figures = [&](const char* disk, const char* articles, const char* title) {
        // The size is taken from the file itself, so the expected row stays right if the generated
        // issue changes length.
        const std::string bytes =
            std::to_string(std::filesystem::file_size(A.Path(disk) + "/DOFIRST.QWI"));
        // Right-aligned columns: one file in 5, eight blanks and the count in 9, then the size in
        // 11. A three-digit size gets 8 blanks in front. The article count must be a single digit
        // for the widths to add up.
        return "    1" + std::string(8, ' ') + articles + std::string(11 - bytes.size(), ' ') +
               bytes + "  " + title;
    };
    // disk10 comes after disk3 because numbers in names are compared as numbers. Rest starts at
    // column 20, and for a bad disk the reason takes the place of the figures.
    const struct {
        int Row;
        std::string Name, Rest;
    } rows[] = {
        {0, "disk1", figures("disk1", "1", "One 1")},
        {1, "disk2", figures("disk2", "3", "Two 1")},
        {2, "disk3", " cannot be read: Read past end of file (DOFIRST.Q"},
        {3, "disk10", figures("disk10", "2", "Ten 1")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        const std::string row = H.ViewRow(*d->List, r.Row);
        // Three columns for the open-disk mark, blank here, and the name padded up to column 20.
        EXPECT_EQ(row.substr(0, 20), Padded("   " + r.Name, 20)) << row;
        EXPECT_EQ(row.substr(20, r.Rest.size()), r.Rest) << row;
    }
    // The heading stands over the columns.
    const TPoint files = H.Find("Files");
    // "Files" is five letters wide, like its column, so its last letter, at offset 4, stands over
    // the last digit of the count in the row below.
    EXPECT_EQ(H.CharAt(files.X + 4, files.Y + 1), '1') << H.Screen();
    H.Key(kbEsc);
    H.RunUntilIdle();
    // Showing the figures must not load a disk into the catalogue or make one current.
    EXPECT_EQ(Catalogue.Count(), 0);
    EXPECT_FALSE(Archive->CurrentDisk.has_value());
}

TEST_F(ArchiveUiTest, TheListReadsOnlyTheDisksItShows) {
    for (int i = 4; i <= 40; ++i)
        A.AddDisk("disk" + std::to_string(i), OneIssue("D", 1));
    Start();
    TMagazinesDialog* d = ShowList();
    ASSERT_NE(d, nullptr);
    // disk1 to disk3 and disk4 to disk40 make 40. The loop's disk10 is one SetUp has already made,
    // so it adds no row.
    ASSERT_EQ(d->List->Range, 40);
    EXPECT_TRUE(Archive->HasSummary(0));
    // Visible rows are 0 to Size.Y - 1, so the next check, on Size.Y, is for the first row below
    // the view. Reading summaries only for shown rows keeps a large archive quick to list.
    EXPECT_TRUE(Archive->HasSummary(static_cast<size_t>(d->List->Size.Y - 1)));
    EXPECT_FALSE(Archive->HasSummary(static_cast<size_t>(d->List->Size.Y)));
    EXPECT_FALSE(Archive->HasSummary(39));
    // Jumping to the end brings the last disk into view, and only then is its summary read.
    H.Key(kbCtrlPgDn);
    H.RunUntilIdle();
    EXPECT_TRUE(Archive->HasSummary(39));
    // The list scrolls just far enough to put the last disk on the bottom row.
    EXPECT_EQ(H.ViewRow(*d->List, d->List->Size.Y - 1).substr(0, 9), "   disk40");
}

TEST_F(ArchiveUiTest, TypedLettersJumpToTheFirstDiskStartingWithThem) {
    // Sorts after the disks, at position 4.
    A.AddDisk("Notes", OneIssue("N", 1));
    Start();
    TMagazinesDialog* d = ShowList();
    ASSERT_NE(d, nullptr);
    // The steps build on each other. "disk" then "1" stays on disk1, "0" makes "disk10" and moves
    // to 3, and Backspace returns to "disk1" at 0. An "x" matches nothing, so neither focus nor
    // typed text changes. Down moves on to 1 and forgets the typed text. Matching ignores case,
    // but Typed keeps the letters as entered: "D" and "ISK3" give "DISK3" at 2.
    const struct {
        std::string Keys; // '\b' is Backspace, '\x1f' Down
        int Focused;
        std::string Typed;
    } steps[] = {
        {"n", 4, "n"},      {"\b", 4, ""},        {"disk", 0, "disk"}, {"1", 0, "disk1"},
        {"0", 3, "disk10"}, {"\b", 0, "disk1"},   {"x", 0, "disk1"},   {"\x1f", 1, ""},
        {"D", 0, "D"},      {"ISK3", 2, "DISK3"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Keys);
        for (char c : step.Keys) {
            if (c == '\b')
                H.Key(kbBack);
            else if (c == '\x1f')
                H.Key(kbDown);
            else
                H.Text(std::string(1, c));
        }
        H.RunUntilIdle();
        EXPECT_EQ(d->List->Focused, step.Focused);
        EXPECT_EQ(d->List->Typed, step.Typed);
    }
}

TEST_F(ArchiveUiTest, ABadDiskCannotBeOpenedAndTheListStays) {
    Start();
    OpenDisk(2);
    EXPECT_TRUE(H.Contains("disk3 cannot be read: Read past end")) << H.Screen();
    // Closes the message box. The list must be in focus again behind it.
    H.Key(kbEnter);
    H.RunUntilIdle();
    auto* d = Current<TMagazinesDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    EXPECT_FALSE(Archive->CurrentDisk.has_value());
    // A double click on it says the same.
    H.DoubleClick(d->List->MakeGlobal({3, 2}));
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("disk3 cannot be read")) << H.Screen();
    // The first key closes the box, the next one the list, which leaves the desktop empty.
    H.Key(kbEnter);
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(App->DeskTop->Current, nullptr) << H.Screen();
}

// A directory that could not be looked into (as DisksUnder lists one) is said as such, and
// neither opened nor searched.
TEST_F(ArchiveUiTest, ADirectoryThatCannotBeReadIsListedButNeitherOpenedNorSearched) {
    // The third field is the reason the directory could not be read. No such directory is created,
    // so the text shown has to be this reason and not one found by trying to read it.
    Start({{"locked", A.Path("locked"), "Permission denied"}});
    TMagazinesDialog* d = ShowList();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->List->Range, 5);
    // 47 characters are the 20 columns of mark and name plus the first 27 of the reason, its
    // leading blank included.
    EXPECT_EQ(H.ViewRow(*d->List, 4).substr(0, 47),
              "   locked            cannot be read: Permission");
    H.Key(kbCtrlPgDn);
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("locked cannot be read: Permission")) << H.Screen();
    H.Key(kbEnter);
    // Starts the search of all disks from the list, which is in focus again once the box is
    // closed.
    H.Key(kbAltS);
    H.RunUntilIdle();
    H.Text("harbour");
    H.Key(kbEnter);
    H.RunUntilIdle();
    // disk3 and the locked directory.
    EXPECT_TRUE(H.Contains("2 magazines could not be")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    auto* located = Current<TArchiveLocatedDialog>();
    ASSERT_NE(located, nullptr) << H.Screen();
    // One article on disk1 and two on disk10. The two unreadable disks do not stop the search of
    // the others.
    EXPECT_EQ(located->List->Range, 3);
    EXPECT_FALSE(Archive->CurrentDisk.has_value());
}

TEST_F(ArchiveUiTest, OpeningADiskIsAStartInItsDirectory) {
    // Black-and-white 25 lines, interval 12, buttons reversed.
    std::ofstream(A.Path("disk2") + "/MAGVIEW.CFG", std::ios::binary)
        .write("\x02\x00\x0C\x00\x01", 5);
    Start();
    OpenDisk(1);
    ASSERT_EQ(Archive->CurrentDisk, std::optional<size_t>(1));
    EXPECT_EQ(Catalogue.Directory, A.Path("disk2"));
    // The mode and the double-click interval come from the settings file in the disk's own
    // directory, so opening has to apply them to the running application.
    EXPECT_EQ(App->ScreenMode, smBW80);
    EXPECT_EQ(App->Events().DoubleDelay, 12);
    // One department holding the three articles of disk2.
    ASSERT_EQ(Catalogue.Count(), 1);
    EXPECT_EQ(Catalogue.Department(1).Count, 3);
    ReadFirstArticle();
    ASSERT_EQ(Windows().size(), 1u) << H.Screen();
    EXPECT_EQ(Windows().front()->Title(), "Two 1");
    EXPECT_EQ(H.Row(2).substr(1, 13), "Nothing here.");
    // The list marks the open disk and opens focused on it.
    TMagazinesDialog* d = ShowList();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->List->Focused, 1);
    // The mark is byte 0x10 in the second of the three columns before the name.
    EXPECT_EQ(H.ViewRow(*d->List, 1).substr(0, 9), " \x10 disk2 ");
    // Open on the open disk changes nothing, its windows stay.
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_FALSE(H.Contains(" Confirm ")) << H.Screen();
}

TEST_F(ArchiveUiTest, SwitchingDisksClosesTheWindowsAfterOneConfirmation) {
    Start();
    OpenDisk(0);
    ReadFirstArticle();
    // Reads the same article again to get a second window.
    ReadFirstArticle();
    ASSERT_EQ(Windows().size(), 2u) << H.Screen();

    // Cancel keeps everything as it was.
    OpenDisk(3);
    // The confirmation gives the number of windows that would be lost, and nothing may be closed
    // before it is answered.
    EXPECT_TRUE(H.Contains("Opening disk10 closes the 2 article")) << H.Screen();
    H.Key(kbEsc);
    H.RunUntilIdle();
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Archive->CurrentDisk, std::optional<size_t>(0));
    EXPECT_EQ(Catalogue.Department(1).Article(1).Title, "One 1");

    OpenDisk(3);
    ASSERT_TRUE(H.Contains(" Confirm ")) << H.Screen();
    // Enter accepts the confirmation, which closes both windows and loads the new disk.
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_TRUE(Windows().empty()) << H.Screen();
    EXPECT_EQ(Archive->CurrentDisk, std::optional<size_t>(3));
    EXPECT_EQ(Catalogue.Department(1).Article(1).Title, "Ten 1");
    // The slots are free again: the next window is number 1.
    ReadFirstArticle();
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows().front()->SlotNumber, 1);
}

TEST_F(ArchiveUiTest, ADiskThatChangedSinceItWasListedLeavesTheReaderAsItWas) {
    Start();
    OpenDisk(0);
    ReadFirstArticle();
    TMagazinesDialog* d = ShowList();
    ASSERT_NE(d, nullptr);
    // The list opens on disk1, the current disk, so one step down is disk2.
    H.Key(kbDown);
    H.RunUntilIdle();
    // Listed whole, then cut short and then gone.
    std::filesystem::resize_file(A.Path("disk2") + "/DOFIRST.QWI", 100);
    // The row was filled while the file was whole. Only reading the file again at this point shows
    // that it now ends early.
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("disk2 cannot be read: Read past end")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    // The new disk has to load fully before the old one is given up. On a failure the window, the
    // current disk and the catalogue all stay.
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Archive->CurrentDisk, std::optional<size_t>(0));
    EXPECT_EQ(Catalogue.Department(1).Article(1).Title, "One 1");
    std::filesystem::remove_all(A.Path("disk10"));
    // The removed disk still has its row, because the list of disks was made in Start.
    OpenDisk(3);
    EXPECT_TRUE(H.Contains("disk10 cannot be read: File not")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Archive->CurrentDisk, std::optional<size_t>(0));
}

TEST_F(ArchiveUiTest, SearchAllFindsOnEveryDiskAndReadsAHitWithoutSwitching) {
    Start();
    OpenDisk(1);
    ASSERT_EQ(Archive->CurrentDisk, std::optional<size_t>(1));
    H.Key(kbAltR);
    // The letter picks the search of all magazines from the menu just opened.
    H.Text("m");
    H.RunUntilIdle();
    ASSERT_TRUE(H.Contains(" Search for phrase ")) << H.Screen();
    // The articles have the word in lower case, so this also checks that the search ignores case.
    H.Text("HARBOUR");
    H.Key(kbEnter);
    H.RunUntilIdle();
    // The disk that does not load is said first.
    EXPECT_TRUE(H.Contains("1 magazine could not be searched:")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    auto* d = Current<TArchiveLocatedDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    ASSERT_EQ(d->List->Range, 3); // disk1's one, disk10's two, in disk order
    const auto listRow = [&](int y) { return H.ViewText(*d->List, 0, y, 8); };
    EXPECT_EQ(listRow(0), " One 1  ");
    EXPECT_EQ(listRow(1), " Ten 1  ");
    EXPECT_EQ(listRow(2), " Ten 2  ");
    const auto paneRow = [&](int y) { return H.ViewText(*d->List->DiskPane, 0, y, 20); };
    EXPECT_EQ(paneRow(0), "Magazine: disk1     ");
    EXPECT_EQ(H.ViewText(*d->List->Pane, 0, 1, 19), "The harbour at one.");
    H.Key(kbDown);
    H.RunUntilIdle();
    // Both panes follow the focused hit: one names its disk, the other shows the matching text.
    EXPECT_EQ(paneRow(0), "Magazine: disk10    ");
    EXPECT_EQ(H.ViewText(*d->List->Pane, 0, 1, 19), "The harbour at ten.");

    H.Key(kbEnter);
    H.RunUntilIdle();
    ASSERT_EQ(Windows().size(), 1u) << H.Screen();
    EXPECT_EQ(Windows().front()->Title(), "Ten 1");
    EXPECT_EQ(H.Row(2).substr(1, 19), "The harbour at ten.");
    // The phrase is marked in the window.
    EXPECT_NE(H.AttrAt(5, 2), H.AttrAt(1, 2));
    // Still on disk2.
    EXPECT_EQ(Archive->CurrentDisk, std::optional<size_t>(1));
    // The article was read from disk10, while the catalogue still holds disk2.
    EXPECT_EQ(Catalogue.Department(1).Article(1).Title, "Two 1");
    EXPECT_EQ(Catalogue.Directory, A.Path("disk2"));
}

TEST_F(ArchiveUiTest, SearchAllExtractsAHitOfAnotherDiskButNeverOverItsIndexFiles) {
    Start();
    OpenDisk(1);
    // Starts a fresh search each time and leaves the answer to the extraction on the screen. The
    // ASSERTs leave only this lambda, not the test.
    const auto extractSecondHit = [&](const std::string& name) {
        H.Command(cmSearchAll);
        H.RunUntilIdle();
        H.Text("harbour");
        H.Key(kbEnter);
        H.RunUntilIdle();
        H.Key(kbEnter); // the box about disk3
        H.RunUntilIdle();
        ASSERT_NE(Current<TArchiveLocatedDialog>(), nullptr) << H.Screen();
        // From disk1's hit to the first of disk10, whose directory a relative file name then
        // starts from.
        H.Key(kbDown);
        H.Key(kbAltE);
        H.RunUntilIdle();
        ASSERT_TRUE(H.Contains(" Extract to File ")) << H.Screen();
        H.Text(name);
        H.Key(kbEnter);
        H.RunUntilIdle();
    };
    extractSecondHit("TEN.TXT");
    ASSERT_TRUE(H.Contains("Extraction Completed!")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    // Offered in the directory of the article's disk, as for any Located Article.
    const std::string text = ReadFileBytes(A.Path("disk10") + "/TEN.TXT");
    // rfind with position 0 matches only at the very start, so this says that the file begins with
    // the title line.
    EXPECT_EQ(text.rfind("   Title: Ten 1\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nThe harbour at ten.\r\n"), std::string::npos) << text;

    const std::string index = A.Path("disk10") + "/DOFIRST.QWI";
    const std::string before = ReadFileBytes(index);
    // The full path of the article's own index file. The bytes are compared afterwards, as a
    // message alone would not prove that nothing was written.
    extractSecondHit(index);
    EXPECT_TRUE(H.Contains("one of the magazine's index")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_EQ(ReadFileBytes(index), before);

    // Nor over another disk's, by a path from the article's disk: the open disk2's, disk1's.
    for (const char* disk : {"disk2", "disk1"}) {
        SCOPED_TRACE(disk);
        const std::string other = A.Path(disk) + "/DOFIRST.QWI";
        const std::string kept = ReadFileBytes(other);
        // Taken from disk10's directory, this leads to the index file of the other disk. The
        // refusal then speaks of the archive's index files, not the magazine's.
        extractSecondHit("../" + std::string(disk) + "/DOFIRST.QWI");
        EXPECT_TRUE(H.Contains("one of the archive's index")) << H.Screen();
        H.Key(kbEnter);
        H.RunUntilIdle();
        EXPECT_EQ(ReadFileBytes(other), kept);
    }
}

TEST_F(ArchiveUiTest, BrowseIndexNeverExtractsOverAnotherDisksIndexFile) {
    Start();
    OpenDisk(1); // disk2
    // disk1 was only listed and disk10 not even that: their index files are kept all the same.
    for (const char* disk : {"disk1", "disk10"}) {
        SCOPED_TRACE(disk);
        const std::string other = A.Path(disk) + "/DOFIRST.QWI";
        const std::string kept = ReadFileBytes(other);
        H.Command(cmBrowseIndex);
        H.RunUntilIdle();
        ASSERT_NE(Current<TBrowseDialog>(), nullptr) << H.Screen();
        H.Key(kbAltE);
        H.RunUntilIdle();
        ASSERT_TRUE(H.Contains(" Extract to File ")) << H.Screen();
        // Here the path starts from the directory of disk2, the open disk.
        H.Text("../" + std::string(disk) + "/DOFIRST.QWI");
        H.Key(kbEnter);
        H.RunUntilIdle();
        EXPECT_TRUE(H.Contains("one of the magazine's index")) << H.Screen();
        H.Key(kbEnter);
        H.RunUntilIdle();
        EXPECT_EQ(ReadFileBytes(other), kept);
    }
}

TEST_F(ArchiveUiTest, SearchAllFromTheListBeforeAnyDiskIsOpen) {
    Start();
    TMagazinesDialog* d = ShowList();
    ASSERT_NE(d, nullptr);
    // With the list in focus this key starts the search. On an empty desktop it opens a menu
    // instead, as the menu test shows.
    H.Key(kbAltS);
    H.RunUntilIdle();
    ASSERT_TRUE(H.Contains(" Search for phrase ")) << H.Screen();
    H.Text("no such words");
    H.Key(kbEnter);
    H.RunUntilIdle();
    H.Key(kbEnter); // the box about disk3
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Nothing Found!")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    // The list does not come back after the search, so the desktop is empty.
    EXPECT_EQ(App->DeskTop->Current, nullptr);
}

TEST_F(ArchiveUiTest, TheStatisticsCountEveryDisk) {
    Start();
    // No disk has been opened: the statistics read the disks themselves.
    H.Command(cmArchiveMiscStats);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("1 magazine is not counted: disk3")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    // Three of the four disks load. Their articles add up, 1 + 3 + 2 = 6, but departments are
    // merged over the disks, not summed, which gives 1.
    EXPECT_TRUE(H.Contains("Total Magazines.....:      3")) << H.Screen();
    EXPECT_TRUE(H.Contains("Total Departments...:      1")) << H.Screen();
    EXPECT_TRUE(H.Contains("Total Articles......:      6")) << H.Screen();
    H.Key(kbEnter);
    H.RunUntilIdle();
    H.Command(cmArchiveIssueStats);
    H.RunUntilIdle();
    // Closes the box about disk3, which comes before these statistics as well.
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains(" Issue Statistics ")) << H.Screen();
    // Each index file has the same name, so the label needs the disk in front of it to tell them
    // apart.
    EXPECT_TRUE(H.Contains("disk2/DOFIRST.QWI")) << H.Screen();
    EXPECT_TRUE(H.Contains("disk10/DOFIRST.QWI")) << H.Screen();
}

TEST_F(ArchiveUiTest, AnIssueLabelTooLongForItsColumnKeepsItsEndAndTheFigures) {
    const std::string disk = "the-harbour-magazine-disk-of-the-year-1994";
    A.AddDisk(disk, OneIssue("Long", 1));
    Start();
    H.Command(cmArchiveIssueStats);
    H.RunUntilIdle();
    H.Key(kbEnter); // the box about the bad disk
    H.RunUntilIdle();
    const std::string label = disk + "/DOFIRST.QWI";
    // The disk name has 42 characters and the file name with its slash 12, so the label has 54.
    // Two dots and the last 36 make 38 columns: "..ne-disk-of-the-year-1994/DOFIRST.QWI".
    const std::string shown = ".." + label.substr(label.size() - 36);
    EXPECT_TRUE(H.Contains(shown + "   1 Articles;")) << H.Screen();
    EXPECT_TRUE(H.Contains("disk2/DOFIRST.QWI")) << H.Screen();
}

TEST_F(ArchiveUiTest, TheLocatedArticlesPaneKeepsTheEndOfALongDiskName) {
    // 21 + 50 + 13 = 84 characters, already more than a screen row of 80 before "Magazine: " is
    // put in front.
    const std::string name = "the-harbour-magazine/" + std::string(50, 'x') + "/disk-of-1994";
    A.AddDisk(name, OneIssue("Long", 1, "The harbour far away.\r\n"));
    Start({{name, A.Path(name), ""}});
    H.Command(cmSearchAll);
    H.RunUntilIdle();
    H.Text("HARBOUR");
    H.Key(kbEnter);
    H.RunUntilIdle();
    H.Key(kbEnter); // the box about the bad disk
    H.RunUntilIdle();
    auto* d = Current<TArchiveLocatedDialog>();
    ASSERT_NE(d, nullptr) << H.Screen();
    // The disk was appended last, so its hit is the last in the list.
    H.Key(kbCtrlPgDn);
    H.RunUntilIdle();
    const TView& pane = *d->List->DiskPane;
    const std::string row = H.ViewText(pane, 0, 0, pane.Size.X);
    EXPECT_EQ(row.substr(0, 12), "Magazine: ..") << row;
    // These 14 characters end in the pane's last column, so the name is cut at its front and fills
    // the whole width.
    EXPECT_EQ(row.substr(row.size() - 14), "x/disk-of-1994") << row;
}

// 25 copies of the largest magazine hold 40,000 articles: every hit of a search that finds
// them all can be reached in the list, the last disk's too.
TEST(ArchiveLocatedList, ReachesEveryHitPastThirtyTwoThousand) {
    TArchiveHits hits;
    hits.Names = {"disk1", "disk25"};
    hits.Hits.resize(40000);
    // Runs parallel to Hits: entry i is the position in Names of the disk that hit i belongs to.
    hits.Disk.assign(40000, 0);
    // 40,000 over 25 disks is 1,600 each, so the last disk's hits start at 24 * 1,600 = 38,400.
    std::fill(hits.Disk.begin() + 38400, hits.Disk.end(), 1);
    TArchiveLocatedDialog d(hits);
    EXPECT_EQ(d.List->Range, 40000);
    // This position is beyond 32,767, the largest signed 16-bit value, so positions must be held
    // in a wider type to get here.
    d.List->FocusItemNum(39999);
    EXPECT_EQ(d.List->Focused, 39999);
    // The pane has to follow to the same hit.
    EXPECT_EQ(d.List->DiskPane->Index, 39999);
}

TEST_F(ArchiveUiTest, NamesWithControlBytesShowAsPcGlyphs) {
    A.AddDisk("odd\x01\x1b[2J", OneIssue("Odd", 1));
    A.AddDisk("cut\x03\r", {});
    A.WriteBytes("cut\x03\r", "DOFIRST.QWI", {1});
    Start();
    TMagazinesDialog* d = ShowList();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->List->Range, 6);
    // Each control byte takes one column: 3 for the mark, 5 for the name and 2 blanks make the 10
    // compared.
    EXPECT_EQ(H.ViewRow(*d->List, 0).substr(0, 10), "   cut\x03\r  ");
    EXPECT_EQ(H.ViewRow(*d->List, 5).substr(0, 13), "   odd\x01\x1b[2J  ");
    // No disk is open, so the focus is on the first row, which is the unreadable disk.
    H.Key(kbEnter);
    H.RunUntilIdle();
    // In a box the bytes a static text acts on show as '?'.
    EXPECT_TRUE(H.Contains("cut?? cannot be read")) << H.Screen();
}

TEST_F(ArchiveUiTest, NamesTooLongForTheColumnKeepTheirEndsApart) {
    // The names differ only in their last character. Cut at the end, they would look the same.
    A.AddDisk("harbour-magazine-disk01", OneIssue("H1", 1));
    A.AddDisk("harbour-magazine-disk02", OneIssue("H2", 1));
    // A path given in full, too long for the column, with a bad disk's reason after it.
    Start({{A.Path("disk3"), A.Path("disk3"), ""}});
    TMagazinesDialog* d = ShowList();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->List->Range, 7);
    // A name gets 16 columns: two dots and its last 14 characters, as in "..agazine-disk01". The
    // blank after it and the one that starts the reason give the two before "cannot be read". The
    // path must have at least 14 characters for this substr.
    const struct {
        int Row;
        std::string Start;
    } rows[] = {
        {4, "   ..agazine-disk01     1"},
        {5, "   ..agazine-disk02     1"},
        {6, "   .." + A.Path("disk3").substr(A.Path("disk3").size() - 14) + "  cannot be read"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Start);
        EXPECT_EQ(H.ViewRow(*d->List, r.Row).substr(0, r.Start.size()), r.Start) << H.Screen();
    }
}

TEST_F(ArchiveUiTest, TheMenusHaveTheArchivesItems) {
    Start();
    H.Key(kbAltR);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Search all magazines...")) << H.Screen();
    // The item shows the key that ShowList uses.
    EXPECT_TRUE(H.Contains("Magazines...      Alt-M")) << H.Screen();
    H.Key(kbEsc);
    H.Key(kbAltS);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("All magazines")) << H.Screen();
    H.Key(kbEsc);
    H.RunUntilIdle();
}

// A magazine's own reader has none of them, and the archive's commands do nothing there.
TEST(MagazineMode, HasNoArchiveItems) {
    TCatalogue catalogue;
    TUiHarness h;
    // Without an archive argument the application runs as the reader of a single magazine.
    h.MakeProgram<TReaderApp>(catalogue);
    h.StartProgram();
    h.Key(kbAltR);
    h.RunUntilIdle();
    EXPECT_TRUE(h.Contains("Browse Index")) << h.Screen();
    // Leaving out the first letter catches both "Magazines..." and "Search all magazines...".
    EXPECT_FALSE(h.Contains("agazines")) << h.Screen();
    h.Key(kbEsc);
    // The key and the command are tried although no menu offers them. Neither may open a dialog.
    h.Key(kbAltM);
    h.Command(cmSearchAll);
    h.RunUntilIdle();
    EXPECT_EQ(h.Program->DeskTop->Current, nullptr) << h.Screen();
    // This test has no fixture to shut the program down, so it quits by itself and checks that the
    // run has ended.
    h.Command(cmQuit);
    h.ExpectFinished();
}

} // namespace
