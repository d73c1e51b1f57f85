// ExtractArticle on the memory backend: the file dialog, the completion box, the error boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "reader/articles/extract.h"
#include "support/magazine.h"
#include "support/uiharness.h"

using namespace core;
using namespace fw;
using namespace reader;

namespace {

constexpr char Notice[] = "Notice of the Test Gazette";

// Runs ExtractArticle for article 1 of department 1 on a bare program.
void StartExtract(TUiHarness& h, const TCatalogue& catalogue) {
    TProgram& app = h.MakeBareProgram();
    const TArticle& a = catalogue.Department(1).Article(1);
    h.Start([&app, &catalogue, a] {
        ExtractArticle(app, catalogue, a.Body, a.Title.str(), a.Author.str(), Notice);
    });
}

std::string Expected(const std::string& body) {
    return std::string("   Title: Title One\r\n  Author: Writer\r\n\r\n") + Notice + "\r\n\r\n" +
           body;
}

void WriteMagazine(TMagazine& m) {
    m.WriteIssue("ISSUE1.QWI", {Article("Title One", "Dept", "Writer", "Line A\r\nLine B\r\n")});
    m.Load();
}

struct ExtractDialogTest : ::testing::Test {
    TMagazine M;
    void SetUp() override { WriteMagazine(M); }
};

} // namespace

TEST_F(ExtractDialogTest, WritesTheFileAndConfirmsWithTheCompletionBox) {
    TUiHarness H;
    StartExtract(H, M.Catalogue);
    ASSERT_TRUE(H.Contains(" Extract to File ")) << H.Screen();
    H.Text("OUT.TXT");
    H.Key(kbEnter);
    H.RunUntilIdle();
    // The box: 40 x 10 centred on the 80 x 25 desktop, two empty rows, then the centred text.
    EXPECT_EQ(H.Find("Extraction Completed!").Y, 7) << H.Screen();
    const fw::TView* box = H.Program->DeskTop->Current;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBounds(), TRect(20, 7, 60, 17));
    EXPECT_EQ(H.InnerRow(*box, 1), std::string(38, ' '));
    EXPECT_EQ(H.InnerRow(*box, 2), std::string(38, ' '));
    EXPECT_EQ(H.Find("The data has been successfully"), (TPoint{25, 10})) << H.Screen();
    EXPECT_TRUE(H.Contains("OUT.TXT.")) << H.Screen();
    EXPECT_NE(H.InnerRow(*box, 7).substr(14, 10).find("OK"), std::string::npos) << H.Screen();
    EXPECT_FALSE(H.Finished());
    H.Key(kbEnter);
    H.ExpectFinished();
    EXPECT_EQ(M.ReadFile("OUT.TXT"),
              Expected(std::string("Line A\r\nLine B\r\n\r\n") + Notice + "\r\n"));
}

// Typed names are not cut at 255 characters: the file is written under the whole name.
TEST_F(ExtractDialogTest, ALongNameInADirectoryIsWrittenUnderTheNameTyped) {
    const std::string dir(26, 'd'), name(250, 'n');
    std::filesystem::create_directory(M.FilePath(dir));
    TUiHarness H;
    StartExtract(H, M.Catalogue);
    ASSERT_TRUE(H.Contains(" Extract to File ")) << H.Screen();
    H.Text(dir + "/" + name);
    H.Key(kbEnter);
    H.RunUntilIdle();
    EXPECT_TRUE(H.Contains("Extraction Completed!")) << H.Screen();
    H.Key(kbEnter);
    H.ExpectFinished();
    EXPECT_EQ(SortedEntries(M.FilePath(dir)), (std::vector<std::string>{name}));
    EXPECT_EQ(M.ReadFile(dir + "/" + name),
              Expected(std::string("Line A\r\nLine B\r\n\r\n") + Notice + "\r\n"));
}

TEST_F(ExtractDialogTest, CancellingTheFileDialogWritesNothingAndShowsNothing) {
    struct Case {
        const char* Name;
        bool CloseIcon;
    } cases[] = {{"Esc", false}, {"close icon", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TUiHarness h;
        StartExtract(h, M.Catalogue);
        ASSERT_TRUE(h.Contains(" Extract to File ")) << h.Screen();
        h.Text("OUT.TXT");
        if (c.CloseIcon) {
            const TPoint title = h.Find(" Extract to File ");
            // The close icon "[" + "■" + "]" sits three cells in from the frame's left corner.
            int left = title.X;
            while (left > 0 && h.CharAt(left, title.Y) != 0xC9)
                --left;
            h.Click({left + 3, title.Y});
        } else {
            h.Key(kbEsc);
        }
        h.ExpectFinished();
        EXPECT_EQ(M.Entries(), (std::vector<std::string>{"ISSUE1.QWI"}));
    }
}

TEST(ExtractDialog, FailuresShowAnErrorBoxInsteadOfTheCompletionBox) {
    struct Case {
        const char* Name;
        void (*Spoil)(const TMagazine&);
        std::string Target;
        const char* Shown; // on the error box
        bool Written;
        std::string Body; // the file after the header
    } cases[] = {
        {"checksum mismatch",
         [](const TMagazine& m) {
             const TBodyRef& a = m.Catalogue.Department(1).Article(1).Body;
             std::string bytes = m.ReadFile("ISSUE1.QWI");
             bytes[a.Offset] = static_cast<char>(bytes[a.Offset] ^ 0x10);
             m.WriteFile("ISSUE1.QWI", bytes);
         },
         "OUT.TXT", "Checksum error while reading", true,
         "Checksum error while reading article!\r\n"},
        {"short read",
         [](const TMagazine& m) {
             const TBodyRef& a = m.Catalogue.Department(1).Article(1).Body;
             std::filesystem::resize_file(m.FilePath("ISSUE1.QWI"), a.Offset + 2);
         },
         "OUT.TXT", "could not be read", true, ""},
        {"data file missing",
         [](const TMagazine& m) { std::filesystem::remove(m.FilePath("ISSUE1.QWI")); }, "OUT.TXT",
         "/ISSUE1.QWI:", false, ""},
        {"a FIFO in the way",
         [](const TMagazine& m) { ::mkfifo(m.FilePath("PIPE").c_str(), 0666); }, "PIPE",
         "Cannot write", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMagazine m;
        WriteMagazine(m);
        c.Spoil(m);
        TUiHarness h;
        StartExtract(h, m.Catalogue);
        ASSERT_TRUE(h.Contains(" Extract to File ")) << h.Screen();
        h.Text(c.Target);
        h.Key(kbEnter);
        h.RunUntilIdle();
        EXPECT_TRUE(h.Contains(" Error ")) << h.Screen();
        EXPECT_TRUE(h.Contains(c.Shown)) << h.Screen();
        EXPECT_FALSE(h.Contains("Extraction Completed!"));
        h.Key(kbEnter);
        h.ExpectFinished();
        const bool exists = std::filesystem::is_regular_file(m.FilePath(c.Target));
        EXPECT_EQ(exists, c.Written);
        if (c.Written) {
            EXPECT_EQ(m.ReadFile(c.Target), Expected(c.Body));
        }
        // Nothing but the magazine, the extracted file and the FIFO is left in the directory.
        EXPECT_EQ(m.Entries().size(), (c.Name == std::string("data file missing") ? 0u : 1u) +
                                          (c.Written ? 1u : 0u) + (c.Target == "PIPE" ? 1u : 0u));
    }
}

TEST(ExtractDialog, TheMagazinesOwnIndexFilesAreNeverReplaced) {
    TMagazine m;
    WriteMagazine(m);
    const std::string before = m.ReadFile("ISSUE1.QWI");
    // Also under another name: a link to it.
    std::filesystem::create_symlink("ISSUE1.QWI", m.FilePath("NOTES.TXT"));
    for (const std::string target : {"ISSUE1.QWI", "./ISSUE1.QWI", "NOTES.TXT"}) {
        SCOPED_TRACE(target);
        TUiHarness h;
        StartExtract(h, m.Catalogue);
        h.Text(target);
        h.Key(kbEnter);
        h.RunUntilIdle();
        EXPECT_TRUE(h.Contains(" Error ")) << h.Screen();
        EXPECT_TRUE(h.Contains("index files")) << h.Screen();
        h.Key(kbEnter);
        h.ExpectFinished();
        EXPECT_EQ(m.ReadFile("ISSUE1.QWI"), before);
        EXPECT_EQ(m.Entries(), (std::vector<std::string>{"ISSUE1.QWI", "NOTES.TXT"}));
        EXPECT_TRUE(std::filesystem::is_symlink(m.FilePath("NOTES.TXT")));
    }
}

// The completion box names the whole file, however long its path: the standard box when the
// sentence fits it, a wider and then taller one when it does not.
TEST(ExtractionCompleted, TheBoxNamesTheWholeFile) {
    struct Case {
        std::string Name;
        TPoint Size;
    } cases[] = {
        {"/tmp/OUT.TXT", {40, 10}},
        {"/home/reader/magazines/byte-harbour/extracted/out1.txt", {48, 10}},
        {"/home/reader/magazines/byte-harbour/issues-of-the-year/extracted/articles/" +
             std::string(60, 'n') + "/the-article-extracted-to-a-file-of-a-long-name.txt",
         {76, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TUiHarness h;
        TProgram& app = h.MakeBareProgram();
        h.Start([&app, name = c.Name] { ShowExtractionCompleted(app, name); });
        const TView* box = h.Program->DeskTop->Current;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Size, c.Size) << h.Screen();
        // Centred on the 80 x 25 desktop.
        const TPoint at = box->MakeGlobal({0, 0});
        EXPECT_EQ(at, (TPoint{(80 - c.Size.X) / 2, 1 + (25 - 2 - c.Size.Y) / 2}));
        // The text rows inside the frame, above the button, joined without their spaces.
        std::string shown;
        for (int y = 1; y < c.Size.Y - 3; ++y)
            for (char ch : h.InnerRow(*box, y))
                if (ch != ' ') shown += ch;
        EXPECT_NE(shown.find(c.Name + "."), std::string::npos) << h.Screen();
        // Two empty rows above the sentence, as in the standard box.
        EXPECT_EQ(h.InnerRow(*box, 1).substr(0, 4), "    ");
        EXPECT_EQ(h.InnerRow(*box, 2).substr(0, 4), "    ");
        // The OK button centred on the box's bottom rows, and it closes the box.
        const TPoint ok = h.Find(" OK ");
        EXPECT_EQ(ok.Y, at.Y + c.Size.Y - 3) << h.Screen();
        h.Key(kbEnter);
        h.ExpectFinished();
    }
}
