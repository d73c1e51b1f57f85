/*
 * Holds loading in two steps, checking the index files first and filing them later, to the result
 * of the single LoadCatalogue call. That call supplies the expected listing, skip counts or error,
 * while the steps run on a loader with a catalogue of its own. The steps go in the order check,
 * file, sort, and the catalogue stays empty until the filing. Descriptor counts taken before and
 * after show whether an index file was left open.
 */
#include "core/catalogue/loader.h"

#include "core/common/runerror.h"
#include "support/articles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace core;

namespace {

// Everything a catalogue shows, department by department, article by article in their order.
std::vector<std::string> Listing(const TCatalogue& catalogue) {
    std::vector<std::string> lines;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        const TDepartment& department = catalogue.Department(d);
        for (int a = 1; a <= department.Count; ++a) {
            const TArticle& article = department.Article(a);
            lines.push_back(department.Name + " | " + article.Title.str() + " | " +
                            article.Author.str() + " | " + article.Body.FileName + " @" +
                            std::to_string(article.Body.Offset));
        }
    }
    return lines;
}

// The directory iterator holds a descriptor of its own while it counts, so the total includes that
// one too. Both sides of a comparison carry it, so only the difference between two calls has a
// meaning.
size_t OpenFiles() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Loader files into Catalogue, so Catalogue is declared first: members are initialised in the
// order of their declaration.
struct TTwoSteps {
    TCatalogue Catalogue;
    TCatalogueLoader Loader{Catalogue};
    void Load(const std::string& directory) {
        std::vector<TCheckedIndexFile> files = Loader.CheckIndexFiles(directory);
        Loader.FileCheckedIndexFiles(files);
        Loader.SortDepartments();
    }
};

// 27 departments over three files (two of them too many), keys that reorder each one, a
// file of 51 records and one of none.
void WriteMagazine(const TTempDir& dir) {
    for (int f = 0; f < 3; ++f) {
        std::vector<TArticleSource> sources;
        for (int r = 0; r < 9; ++r) {
            const int n = f * 9 + r;
            sources.push_back(Article("Title " + std::to_string(n), "Dept " + std::to_string(n),
                                      "Author " + std::to_string(n % 4), "Text\r\n",
                                      static_cast<uint16_t>(9 - r)));
            // n % 3 sends these to Dept 0, 1 or 2, so articles of all three files meet there: Dept
            // 0 ends up with Title 0 and nine of the Others, ten in all.
            sources.push_back(
                Article("Other " + std::to_string(n), "Dept " + std::to_string(n % 3)));
        }
        dir.Write(f == 0 ? "DOFIRST.QWI" : "ISSUE" + std::to_string(f) + ".QWI",
                  BuildIndexFile(sources));
    }
    dir.Write("OVER.QWI", RawIndexFile(std::vector<TIndexEntry>(51, MakeEntry("X", "Over"))));
    dir.Write("EMPTY.QWI", BuildIndexFile({}));
}

TEST(CheckedIndexFiles, FiledAfterTheCheckTheyGiveTheCatalogueOneLoadGives) {
    TTempDir dir;
    WriteMagazine(dir);
    TLoadReport report;
    const TCatalogue expected = LoadCatalogue(dir.Path.string(), report);
    // Without a refused department the comparison of these counts below would only compare zeros.
    ASSERT_GT(report.SkippedForDepartments, 0);

    const size_t before = OpenFiles();
    TTwoSteps steps;
    std::vector<TCheckedIndexFile> files = steps.Loader.CheckIndexFiles(dir.Path.string());
    // Nothing is filed by the check; the file of 51 records is left out, as a load skips it.
    EXPECT_EQ(steps.Catalogue.Count(), 0);
    EXPECT_EQ(files.size(), 4u);
    steps.Loader.FileCheckedIndexFiles(files);
    steps.Loader.SortDepartments();
    EXPECT_EQ(Listing(steps.Catalogue), Listing(expected));
    EXPECT_EQ(steps.Loader.Report.SkippedForDepartments, report.SkippedForDepartments);
    EXPECT_EQ(steps.Loader.Report.SkippedForArticles, report.SkippedForArticles);
    // The vector of checked files is still in scope here, so its destruction cannot be what closed
    // them.
    EXPECT_EQ(OpenFiles(), before);
}

TEST(CheckedIndexFiles, TheCheckFailsAsALoadFailsAndClosesWhatItOpened) {
    const std::vector<uint8_t> two = BuildIndexFile(
        {Article("A", "D", "A. Writer", "body one"), Article("B", "D", "A. Writer", "two")});
    const auto cut = [&two](size_t keep) {
        return std::vector<uint8_t>(two.begin(), two.begin() + static_cast<ptrdiff_t>(keep));
    };
    struct Case {
        const char* Name;
        std::function<void(const TTempDir&)> Make;
    };
    // Two records need 2 + 2 * 250 = 502 bytes: 501 lacks the last byte, and 251 ends one byte
    // before the first record does. DOFIRST.007 has the number 7, so DOFIRST.7 is the file to be
    // opened, and it is absent.
    const Case cases[] = {
        {"no count", [&](const TTempDir& d) { d.Write("CUT.QWI", cut(1)); }},
        {"count only", [&](const TTempDir& d) { d.Write("CUT.QWI", cut(2)); }},
        {"a record short", [&](const TTempDir& d) { d.Write("CUT.QWI", cut(501)); }},
        {"after a good file",
         [&](const TTempDir& d) {
             // DOFIRST.QWI comes first and is complete, so the failure strikes when one file has
             // already passed the check.
             d.Write("DOFIRST.QWI", two);
             d.Write("CUT.QWI", cut(251));
         }},
        {"chosen DOFIRST missing", [](const TTempDir& d) { d.Write("DOFIRST.007", {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        c.Make(dir);
        const std::string directory = dir.Path.string();
        int code = 0;
        std::string file;
        try {
            LoadCatalogue(directory);
        } catch (const TRunError& error) {
            code = error.Code;
            file = error.FileName;
        }
        ASSERT_NE(code, 0);
        // Counted after the failed load, so only what the check itself opens can make a
        // difference.
        const size_t before = OpenFiles();
        TTwoSteps steps;
        try {
            steps.Loader.CheckIndexFiles(directory);
            ADD_FAILURE() << "checked";
        } catch (const TRunError& error) {
            EXPECT_EQ(error.Code, code);
            EXPECT_EQ(error.FileName, file);
        }
        EXPECT_EQ(steps.Catalogue.Count(), 0);
        EXPECT_EQ(OpenFiles(), before);
    }
}

TEST(CheckedIndexFiles, AFileCutShorterAfterTheCheckIsError100WhenFiled) {
    TTempDir dir;
    const std::vector<uint8_t> two = BuildIndexFile({Article("A", "D"), Article("B", "D")});
    dir.Write("DOFIRST.QWI", two);
    TTwoSteps steps;
    std::vector<TCheckedIndexFile> files = steps.Loader.CheckIndexFiles(dir.Path.string());
    // 300 bytes keep the count, the whole first record (up to byte 252) and 48 bytes of the
    // second. The check saw the full file, so the shortage can only come out while filing.
    std::filesystem::resize_file(dir.Path / "DOFIRST.QWI", 300);
    try {
        steps.Loader.FileCheckedIndexFiles(files);
        ADD_FAILURE() << "filed";
    } catch (const TRunError& error) {
        EXPECT_EQ(error.Code, reReadPastEnd);
        EXPECT_EQ(error.FileName, dir.File("DOFIRST.QWI"));
    }
}

} // namespace
