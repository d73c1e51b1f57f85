#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/base/keys.h"
#include "framework/views/filedialog.h"
#include "framework/views/history.h"
#include "support/dialogrun.h"

using namespace fw;

namespace fs = std::filesystem;

namespace {

// A fresh directory: a.txt (3 bytes), b.dat, sub/inner.txt, other/.
struct TTree {
    fs::path Root;
    TTree() {
        Root = fs::temp_directory_path() /
               ("magview-filedialog-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Root);
        fs::create_directories(Root / "sub");
        fs::create_directories(Root / "other");
        std::ofstream(Root / "a.txt") << "abc";
        std::ofstream(Root / "b.dat") << "12345";
        std::ofstream(Root / "sub" / "inner.txt") << "x";
    }
    ~TTree() {
        std::error_code ec;
        fs::remove_all(Root, ec);
    }
};

std::vector<std::string> Names(const TFileList* list) {
    std::vector<std::string> names;
    for (const TFileEntry& e : list->Entries())
        names.push_back(e.Shown());
    return names;
}

struct TFileRun {
    TTree Tree;
    TFileDialog* D;
    TDialogRun Run;
    explicit TFileRun(std::string pattern = "")
        : D(new TFileDialog(std::move(pattern), "Extract to File", "Extract to File", fdOKButton,
                            0)),
          Run(D) {
        EXPECT_TRUE(D->ChangeDirectory(Tree.Root));
        Run.Start();
    }
};

TEST(FileDialog, ListsFilesThenDirectoriesThenParent) {
    TFileRun r;
    EXPECT_EQ(Names(r.D->FileList),
              (std::vector<std::string>{"a.txt", "b.dat", "other/", "sub/", "../"}));
    EXPECT_TRUE(r.Run.H.Contains(" Extract to File ")) << r.Run.H.Screen();
    EXPECT_TRUE(r.Run.H.Contains("a.txt"));
    EXPECT_TRUE(r.Run.H.Contains("sub/"));
    // The name line starts focused, holding the (empty) pattern.
    EXPECT_TRUE(r.D->FileNameLine->GetState(sfFocused));
    EXPECT_EQ(r.D->FileNameLine->GetText(), "");
    // The information pane: the directory and the focused entry's size, in entry 30.
    EXPECT_EQ(r.D->InfoPane->Heading, r.Tree.Root.string() + "/*");
    EXPECT_EQ(r.Run.Text(r.D->InfoPane, 1, 1, 5), "a.txt");
    EXPECT_EQ(r.Run.Text(r.D->InfoPane, 31, 1, 1), "3");
    EXPECT_EQ(r.Run.Attr(r.D->InfoPane, 0, 0), InfoPaneAttr);
}

TEST(FileDialog, PatternFiltersFilesButNotDirectories) {
    TFileRun r("*.TXT");
    EXPECT_EQ(Names(r.D->FileList), (std::vector<std::string>{"a.txt", "other/", "sub/", "../"}));
}

TEST(FileDialog, TypedNamesBecomeFullPaths) {
    struct Case {
        const char* Name;
        std::string Typed; // relative to the tree (absolute when it starts with '@')
        std::string Expected;
    } cases[] = {
        {"plain name", "new.txt", "new.txt"},
        {"name in a subdirectory", "sub/x.txt", "sub/x.txt"},
        {"dot segments are resolved", "sub/../y.txt", "y.txt"},
        {"absolute name", "@other/z.txt", "other/z.txt"},
        {"surrounding spaces go", "  spaced.txt  ", "spaced.txt"},
        {"an existing file", "a.txt", "a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFileRun r;
        std::string typed = c.Typed;
        if (typed[0] == '@') typed = (r.Tree.Root / typed.substr(1)).string();
        r.Run.H.Text(typed);
        r.Run.H.Key(kbEnter);
        EXPECT_EQ(r.Run.Finish(), cmFileOpen);
        EXPECT_EQ(r.D->GetFileName(), (r.Tree.Root / c.Expected).string());
        EXPECT_EQ(r.Run.H.Program->History.HistoryStr(0, 0),
                  std::string(typed).substr(typed.find_first_not_of(' '),
                                            typed.find_last_not_of(' ') -
                                                typed.find_first_not_of(' ') + 1));
    }
}

TEST(FileDialog, CancelEndsWithCancel) {
    struct Case {
        const char* Name;
        uint16_t Key;
        bool ClickCancel;
    } cases[] = {{"Esc", kbEsc, false}, {"Cancel button", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFileRun r;
        r.Run.H.Text("ignored.txt");
        if (c.Key != 0) r.Run.H.Key(c.Key);
        if (c.ClickCancel) r.Run.H.Click(TDialogRun::At(r.D, 40, 6));
        EXPECT_EQ(r.Run.Finish(), cmCancel);
        EXPECT_FALSE(fs::exists(r.Tree.Root / "ignored.txt"));
    }
}

TEST(FileDialog, EntersSubdirectoriesAndTheParent) {
    struct Case {
        const char* Name;
        int How; // 0 typed name + Enter, 1 list focus + Enter, 2 double click in the list
    } cases[] = {{"typed", 0}, {"list and Enter", 1}, {"double click", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFileRun r;
        if (c.How == 0) {
            r.Run.H.Text("sub");
            r.Run.H.Key(kbEnter);
        } else if (c.How == 1) {
            r.Run.H.Key(kbAltF); // the "Files" label
            r.Run.H.Key(kbDown);
            r.Run.H.Key(kbDown);
            r.Run.H.Key(kbDown); // sub/
            r.Run.H.Key(kbEnter);
        } else {
            r.Run.H.RunUntilIdle();
            // Entries run down the first column: a.txt, b.dat, other/, sub/ at row 3.
            r.Run.H.DoubleClick(TDialogRun::At(r.D->FileList, 2, 3));
        }
        r.Run.H.RunUntilIdle();
        ASSERT_FALSE(r.Run.H.Finished());
        EXPECT_EQ(r.D->Directory(), r.Tree.Root / "sub");
        EXPECT_EQ(Names(r.D->FileList), (std::vector<std::string>{"inner.txt", "../"}));
        EXPECT_TRUE(r.Run.H.Contains("inner.txt"));
        EXPECT_EQ(r.D->InfoPane->Heading, (r.Tree.Root / "sub").string() + "/*");
    }
}

TEST(FileDialog, ParentEntryAndNameAfterChangingDirectory) {
    TFileRun r;
    r.Run.H.Text("sub/");
    r.Run.H.Key(kbEnter);
    r.Run.H.RunUntilIdle();
    ASSERT_EQ(r.D->Directory(), r.Tree.Root / "sub");
    r.Run.H.Text("../");
    r.Run.H.Key(kbEnter);
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.D->Directory(), r.Tree.Root);
    r.Run.H.Text("sub/q.txt");
    r.Run.H.Key(kbEnter);
    EXPECT_EQ(r.Run.Finish(), cmFileOpen);
    EXPECT_EQ(r.D->GetFileName(), (r.Tree.Root / "sub" / "q.txt").string());
}

TEST(FileDialog, MissingDirectoryIsReportedAndTheDialogStays) {
    TFileRun r;
    r.Run.H.Text("nowhere/x.txt");
    r.Run.H.Key(kbEnter);
    r.Run.H.RunUntilIdle();
    EXPECT_TRUE(r.Run.H.Contains(" Error ")) << r.Run.H.Screen();
    EXPECT_TRUE(r.Run.H.Contains("No such directory"));
    r.Run.H.Key(kbEnter); // closes the box
    r.Run.H.RunUntilIdle();
    EXPECT_FALSE(r.Run.H.Contains(" Error "));
    EXPECT_FALSE(r.Run.H.Finished());
    r.Run.H.Key(kbEsc);
    EXPECT_EQ(r.Run.Finish(), cmCancel);
    EXPECT_EQ(r.D->GetFileName(), "");
}

TEST(FileDialog, EmptyNameDoesNotEnd) {
    TFileRun r;
    r.Run.H.Key(kbDel); // deletes the selected text
    r.Run.H.Key(kbEnter);
    r.Run.H.RunUntilIdle();
    EXPECT_FALSE(r.Run.H.Finished());
    EXPECT_EQ(r.D->FileNameLine->GetText(), "");
}

TEST(FileDialog, WildcardMatch) {
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Match;
    } cases[] = {
        {"*", "anything", true}, {"*.txt", "a.TXT", true}, {"*.txt", "a.txt.bak", false},
        {"a?c", "abc", true},    {"a?c", "ac", false},     {"*b*", "abc", true},
        {"**x", "x", true},      {"", "", true},           {"abc", "abd", false},
        {"*.*", "noext", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Pattern) + " " + c.Name);
        EXPECT_EQ(WildcardMatch(c.Pattern, c.Name), c.Match);
    }
}

} // namespace

namespace {
TEST(FileDialog, TheNameLineStartsWithThePatternAndFollowsTheList) {
    for (const std::string pattern : {"", "*.txt"}) {
        SCOPED_TRACE(pattern);
        TFileRun r(pattern);
        EXPECT_EQ(r.D->FileNameLine->GetText(), pattern);
        // Enter alone picks no existing file.
        r.Run.H.Key(kbEnter);
        r.Run.H.RunUntilIdle();
        EXPECT_FALSE(r.Run.H.Finished() && r.D->GetFileName() == (r.Tree.Root / "a.txt").string());
        if (!r.Run.H.Finished()) {
            // Moving in the list fills the name line with the focused entry.
            r.Run.H.Key(kbTab);
            r.Run.H.Key(kbDown);
            r.Run.H.Key(kbUp);
            r.Run.H.RunUntilIdle();
            EXPECT_EQ(r.D->FileNameLine->GetText(), "a.txt");
            r.Run.H.Key(kbEsc);
            EXPECT_EQ(r.Run.Finish(), cmCancel);
        }
    }
}
} // namespace

namespace {

// A current directory that was removed has no path: the dialog says so and lists nothing,
// rather than another directory that a typed name would silently go to.
TEST(FileDialog, ACurrentDirectoryWithoutAPathIsNamedAndNoOtherIsUsed) {
    const fs::path before = fs::current_path();
    TTree tree;
    const fs::path gone = tree.Root / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    auto* d = new TFileDialog("", "Extract to File", "Extract to File", fdOKButton, 0);
    fs::current_path(before);
    EXPECT_TRUE(d->Directory().empty()) << d->Directory();
    EXPECT_TRUE(d->FileList->Entries().empty());
    TDialogRun run(d);
    run.Start();
    run.H.RunUntilIdle();
    const int paneRow = TDialogRun::At(d->InfoPane, 0, 0).Y;
    EXPECT_EQ(run.Text(d->InfoPane, 1, 0, 34), "Cannot find the current directory:")
        << run.H.Screen();
    EXPECT_EQ(run.Text(d->InfoPane, 1, 1, 25), "No such file or directory");
    for (const char* typed : {"x.txt", "sub/x.txt"}) {
        SCOPED_TRACE(typed);
        run.H.Key(KeyCodeOfChar(0x19)); // Ctrl-Y clears the line
        run.H.Text(typed);
        run.H.Key(kbEnter);
        run.H.RunUntilIdle();
        // The error box says it, above the info pane that says it too.
        EXPECT_TRUE(run.H.Contains(" Error ")) << run.H.Screen();
        EXPECT_LT(run.H.Find("Cannot find the current directory:").Y, paneRow);
        EXPECT_FALSE(run.H.Contains("No such directory"));
        run.H.Key(kbEnter); // closes the box
        run.H.RunUntilIdle();
        EXPECT_FALSE(run.H.Finished());
    }
    // A full path still names its place.
    run.H.Key(KeyCodeOfChar(0x19));
    run.H.Text((tree.Root / "x.txt").string());
    run.H.Key(kbEnter);
    EXPECT_EQ(run.Finish(), cmFileOpen);
    EXPECT_EQ(d->GetFileName(), (tree.Root / "x.txt").string());
}

} // namespace

namespace {

// A relative path of exactly length bytes: names of nameLength bytes (the last one may differ)
// joined by slashes.
std::string PathOfLength(size_t length, size_t nameLength) {
    std::string path;
    while (path.size() < length) {
        if (!path.empty()) path += path.size() + 1 < length ? '/' : 'n';
        path += std::string(std::min(nameLength, length - path.size()), 'n');
    }
    return path;
}

// The name line takes a path up to the system's limit, each name in it up to the system's
// limit; beyond them the dialog says so and stays, so the name can be mended.
TEST(FileDialog, NamesAndPathsAreTakenUpToTheSystemsLimits) {
    const std::string dir26(26, 'd');
    // The box breaks its text into lines: the start and the limit are each on one.
    const std::string NameTooLong = "Name too long:", PathTooLong = "Path too long:";
    struct Case {
        const char* Name;
        std::string Typed;     // relative to the tree; "@N" for a full path of N bytes
        std::string Expected;  // relative to the tree; empty when refused
        std::string Complaint; // on the error box when refused
        int Limit = 0;         // said there too
    } cases[] = {
        {"250 characters in a 26-character directory", dir26 + "/" + std::string(250, 'x'),
         dir26 + "/" + std::string(250, 'x'), ""},
        {"a name of 255 bytes", std::string(255, 'y'), std::string(255, 'y'), ""},
        {"a name of 256 bytes", std::string(256, 'y'), "", NameTooLong, 255},
        {"a long name in a directory", dir26 + "/" + std::string(300, 'y'), "", NameTooLong, 255},
        {"dot segments far past 255 bytes",
         [] {
             std::string s;
             for (int i = 0; i < 500; ++i)
                 s += "sub/../";
             return s + "z.txt";
         }(),
         "z.txt", ""},
        {"a full path of the most bytes", "@" + std::to_string(PATH_MAX - 1), "", ""},
        {"a full path of a byte more", "@" + std::to_string(PATH_MAX), "", PathTooLong,
         PATH_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFileRun r;
        fs::create_directory(r.Tree.Root / dir26);
        std::string typed = c.Typed;
        std::string expected = (r.Tree.Root / c.Expected).string();
        if (typed[0] == '@') {
            // Names of 200 bytes below the tree, to a whole path of that many bytes.
            const size_t total = std::stoul(typed.substr(1));
            const size_t base = r.Tree.Root.string().size() + 1;
            typed = PathOfLength(total - base, 200);
            const fs::path parent = (r.Tree.Root / typed).parent_path();
            std::error_code ec;
            fs::create_directories(parent, ec); // may be refused past the limit: never reached
            if (c.Complaint.empty()) {
                ASSERT_FALSE(ec) << ec.message();
                expected = (r.Tree.Root / typed).string();
                ASSERT_EQ(expected.size(), total);
            }
        }
        r.Run.H.Text(typed);
        r.Run.H.RunUntilIdle();
        EXPECT_EQ(r.D->FileNameLine->GetText(), typed);
        r.Run.H.Key(kbEnter);
        r.Run.H.RunUntilIdle();
        if (c.Complaint.empty()) {
            EXPECT_EQ(r.Run.Finish(), cmFileOpen) << r.Run.H.Screen();
            EXPECT_EQ(r.D->GetFileName(), expected);
            continue;
        }
        EXPECT_TRUE(r.Run.H.Contains(" Error ")) << r.Run.H.Screen();
        EXPECT_TRUE(r.Run.H.Contains(c.Complaint)) << r.Run.H.Screen();
        EXPECT_TRUE(r.Run.H.Contains(std::to_string(c.Limit) + " bytes."));
        r.Run.H.Key(kbEnter); // closes the box
        r.Run.H.RunUntilIdle();
        EXPECT_FALSE(r.Run.H.Finished());
        r.Run.H.Key(kbEsc);
        EXPECT_EQ(r.Run.Finish(), cmCancel);
    }
}

// The line holds the longest path the system takes, and no more.
TEST(FileDialog, TheNameLineHoldsAPathOfTheSystemsLimit) {
    TFileRun r;
    // PATH_MAX counts the terminating NUL.
    const size_t limit = PATH_MAX - 1;
    r.Run.H.Text(PathOfLength(limit + 10, 100));
    r.Run.H.RunUntilIdle();
    EXPECT_EQ(r.D->FileNameLine->GetText().size(), limit);
    r.Run.H.Key(kbEsc);
    EXPECT_EQ(r.Run.Finish(), cmCancel);
}

} // namespace
