/*
 * Tests loading a directory of index files into a catalogue, from the choice of files to the
 * sorted departments. Most tests write small index files to a temporary directory, call
 * LoadCatalogue and examine the departments, the articles and the report of skipped records. A
 * file cut short or missing ends the load with a TRunError, whereas one with too many records is
 * passed over and the load goes on. The later tests call FindOrCreateDepartment on the fixture's
 * loader directly, where numbering starts at 1 and 0 means there is no room.
 */
#include "core/catalogue/loader.h"

#include <sys/stat.h>

#include "core/catalogue/catalogue.h"
#include "core/common/runerror.h"
#include "support/articles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace core;

namespace {

// One article filed under a department named after the file, so department numbers show
// the order in which files were read.
std::vector<uint8_t> NamedIndex(const std::string& name) {
    // The department name is the file name as written, so it also shows which spelling was read
    // when names differ only in case.
    return BuildIndexFile({Article("Article of " + name, name)});
}

// Position in the result follows the department number: names[0] is department 1.
std::vector<std::string> DepartmentNames(const TCatalogue& catalogue) {
    std::vector<std::string> names;
    for (int d = 1; d <= catalogue.Count(); ++d)
        names.push_back(catalogue.Department(d).Name);
    return names;
}

// Loader works on Catalogue and so is declared after it. Tests that call LoadCatalogue assign its
// result to Catalogue, while those that use Loader see its effects in the same object. Each test
// gets a fresh fixture.
struct TCatalogueTest : ::testing::Test {
    TCatalogue Catalogue;
    TCatalogueLoader Loader{Catalogue};
};

using LoadCatalogueTest = TCatalogueTest;
using FindOrCreateDepartmentTest = TCatalogueTest;

} // namespace

TEST_F(LoadCatalogueTest, ChoosesTheDofirstFileAndReadsItFirst) {
    // The extension is read as a number and the highest one wins: QWI, 3 and 12 count as 0, 3 and
    // 12, so DOFIRST.12 is read and the other DOFIRST files are left out. The name to open is then
    // built from the number, which turns 007 into DOFIRST.7 and $A into DOFIRST.10, and 0 into
    // DOFIRST.QWI. A negative number means that no DOFIRST file is read at all.
    struct Case {
        std::string Name;
        std::vector<std::string> Files, Directories;
        std::string First;          // "" when no DOFIRST file is read
        std::set<std::string> Read; // every file read, DOFIRST included
    } cases[] = {
        {"DOFIRST.QWI first",
         {"A.QWI", "DOFIRST.QWI", "B.QWI"},
         {},
         "DOFIRST.QWI",
         {"A.QWI", "DOFIRST.QWI", "B.QWI"}},
        {"highest number wins",
         {"DOFIRST.QWI", "DOFIRST.3", "DOFIRST.12", "A.QWI"},
         {},
         "DOFIRST.12",
         {"DOFIRST.12", "A.QWI"}},
        {"007 opens DOFIRST.7", {"DOFIRST.007", "DOFIRST.7"}, {}, "DOFIRST.7", {"DOFIRST.7"}},
        {"no extension is ignored", {"DOFIRST", "DOFIRST.", "A.QWI"}, {}, "", {"A.QWI"}},
        {"DOFIRST.0 means DOFIRST.QWI",
         {"DOFIRST.0", "DOFIRST.QWI"},
         {},
         "DOFIRST.QWI",
         {"DOFIRST.QWI"}},
        {"DOFIRSTX.QWI never read", {"DOFIRSTX.QWI", "A.QWI"}, {}, "", {"A.QWI"}},
        {"lower case names",
         {"dofirst.qwi", "b.qwi", "C.Qwi", "d.txt"},
         {},
         "dofirst.qwi",
         {"dofirst.qwi", "b.qwi", "C.Qwi"}},
        {"numbered name in lower case",
         {"dofirst.12", "DOFIRST.QWI"},
         {},
         "dofirst.12",
         {"dofirst.12"}},
        // Without the exact name, the case variant first in byte order (capitals before small
        // letters), whatever order the directory gives; the others are not read.
        {"case variants of DOFIRST.QWI",
         {"dofirst.qwi", "DoFirst.Qwi", "DOFIRST.qwi", "Dofirst.QWI", "A.QWI"},
         {},
         "DOFIRST.qwi",
         {"DOFIRST.qwi", "A.QWI"}},
        {"case variants of a numbered name",
         {"dofirst.7", "DoFirst.7", "doFIRST.7", "Dofirst.7"},
         {},
         "DoFirst.7",
         {"DoFirst.7"}},
        {"the exact name among case variants",
         {"dofirst.qwi", "DOFIRST.QWI", "DOFIRST.qwi"},
         {},
         "DOFIRST.QWI",
         {"DOFIRST.QWI"}},
        {"hexadecimal extension",
         {"DOFIRST.$A", "DOFIRST.10", "DOFIRST.9"},
         {},
         "DOFIRST.10",
         {"DOFIRST.10"}},
        {"negative extension reads none", {"DOFIRST.-3", "A.QWI"}, {}, "", {"A.QWI"}},
        {"directories are skipped",
         {"A.QWI", "DOFIRST.QWI"},
         {"X.QWI", "DOFIRST.5"},
         "DOFIRST.QWI",
         {"A.QWI", "DOFIRST.QWI"}},
        {"empty directory", {}, {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        for (const std::string& file : c.Files)
            dir.Write(file, NamedIndex(file));
        // These carry names that would otherwise be picked, DOFIRST.5 even with the highest
        // number, so only their type can rule them out.
        for (const std::string& sub : c.Directories)
            std::filesystem::create_directory(dir.Path / sub);

        TLoadReport report;
        Catalogue = LoadCatalogue(dir.Path.string(), report);
        // A record refused for lack of room would leave its file out of the department names, and
        // the checks below would then blame the choice of files.
        EXPECT_EQ(report.Skipped(), 0);
        std::vector<std::string> names = DepartmentNames(Catalogue);
        // An empty First makes no claim about the order, only about the set of files read.
        if (!c.First.empty()) {
            ASSERT_FALSE(names.empty());
            EXPECT_EQ(names[0], c.First);
        }
        // Compared as a set because the order of the files after the DOFIRST one is not laid down
        // here. The size check that follows catches what a set would hide, a name that occurs
        // twice.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.Read);
        EXPECT_EQ(names.size(), c.Read.size());
        for (int d = 1; d <= Catalogue.Count(); ++d) {
            EXPECT_EQ(Catalogue.Department(d).Article(1).Body.FileName,
                      Catalogue.Department(d).Name);
        }
        // The list must have the order of loading, which the department numbers show. It also
        // covers what the departments cannot: two files whose names differ only in case would be
        // merged into one department, but would take two places in this list.
        std::vector<std::string> listed = IndexFileNames(dir.Path.string());
        EXPECT_EQ(listed, names);
    }
}

// An entry's type comes from the directory where it can: a link is followed, so only one to a
// regular file counts, under the link's own name.
TEST_F(LoadCatalogueTest, ListsLinksToRegularFilesOnly) {
    // Every target exists in each case except NONE.DAT, and the link is always called B.QWI, so
    // the kind of target is the only thing that varies.
    struct Case {
        std::string Name;
        std::string Target; // what the link B.QWI points at, relative to the directory
        bool Listed;
    } cases[] = {
        {"link to an index file", "A.DAT", true},
        {"link to a link to an index file", "C.LNK", true},
        {"link to a directory", "SUB", false},
        {"dangling link", "NONE.DAT", false},
        {"link to a named pipe", "PIPE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        // The content names its department B.QWI, but the file's own extension is DAT, so it is
        // not listed by itself and can only be reached through the link.
        dir.Write("A.DAT", NamedIndex("B.QWI"));
        std::filesystem::create_directory(dir.Path / "SUB");
        std::filesystem::create_symlink("A.DAT", dir.Path / "C.LNK");
        // Opening a pipe for reading normally waits for a writer, so a link to one has to be ruled
        // out by its type, before anything tries to open it.
        ASSERT_EQ(mkfifo((dir.Path / "PIPE").c_str(), 0600), 0);
        // The target is stored as a relative path, which the system resolves from the directory of
        // the link and not from the working directory.
        std::filesystem::create_symlink(c.Target, dir.Path / "B.QWI");
        const std::vector<std::string> listed = IndexFileNames(dir.Path.string());
        EXPECT_EQ(listed,
                  c.Listed ? std::vector<std::string>{"B.QWI"} : std::vector<std::string>{});
        if (c.Listed) {
            TLoadReport report;
            Catalogue = LoadCatalogue(dir.Path.string(), report);
            ASSERT_EQ(Catalogue.Count(), 1);
            // The article remembers the link's name, not A.DAT, where the bytes really are.
            EXPECT_EQ(Catalogue.Department(1).Article(1).Body.FileName, "B.QWI");
        }
    }
}

TEST_F(LoadCatalogueTest, MissingDofirstFileStopsWithError2) {
    // Once a number is chosen there is no falling back. +4 beats 2, so DOFIRST.4 is opened and its
    // absence ends the load, although DOFIRST.2 is there. BAK counts as 0 and therefore asks for
    // DOFIRST.QWI, and A.QWI beside it does not help.
    struct Case {
        std::vector<std::string> Files;
        std::string Opened;
    } cases[] = {
        {{"DOFIRST.BAK", "A.QWI"}, "DOFIRST.QWI"},
        {{"DOFIRST.007"}, "DOFIRST.7"},
        {{"DOFIRST.0"}, "DOFIRST.QWI"},
        {{"DOFIRST.+4", "DOFIRST.2"}, "DOFIRST.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Opened);
        TTempDir dir;
        for (const std::string& file : c.Files)
            dir.Write(file, NamedIndex(file));
        try {
            Catalogue = LoadCatalogue(dir.Path.string());
            // Reached only when nothing was thrown; without it a load that succeeds would pass the
            // test unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const TRunError& error) {
            EXPECT_EQ(error.Code, reFileNotFound);
            // The error carries the full path of the name built from the number, not that of the
            // file found in the directory.
            EXPECT_EQ(error.FileName, (dir.Path / c.Opened).string());
        }
    }
}

TEST_F(LoadCatalogueTest, MissingDirectoryStopsWithError2) {
    TTempDir dir;
    const std::string missing = dir.File("absent");
    try {
        Catalogue = LoadCatalogue(missing);
        ADD_FAILURE() << "loaded";
    } catch (const TRunError& error) {
        EXPECT_EQ(error.Code, reFileNotFound);
        // Here the error names the directory itself, since no index file has been chosen yet.
        EXPECT_EQ(error.FileName, missing);
    }
}

TEST(DofirstExtensionValue, ReadsSignedDecimalAndHex) {
    // An optional sign, then decimal digits or $ with hex digits in either case: -$10 is -16. The
    // whole text has to be a number, so 1x gives 0 and not 1, and a lone sign or $ gives 0 as
    // well. The range is that of a signed 16-bit integer: 32767 is kept and 32768 becomes 0. A
    // caller cannot tell a real 0 from text that is no number.
    struct Case {
        std::string Extension;
        int Value;
    } cases[] = {{"QWI", 0},
                 {"BAK", 0},
                 {"0", 0},
                 {"007", 7},
                 {"12", 12},
                 {"+4", 4},
                 {"-3", -3},
                 {"$A", 10},
                 {"$ff", 255},
                 {"-$10", -16},
                 {"$", 0},
                 {"-", 0},
                 {"1x", 0},
                 {"32767", 32767},
                 {"32768", 0},
                 {"-32768", -32768},
                 {"99999999999999999999", 0},
                 {"1.2", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Extension);
        EXPECT_EQ(DofirstExtensionValue(c.Extension), c.Value);
    }
}

TEST_F(LoadCatalogueTest, RecordCountsZeroFiftyAndFiftyOne) {
    std::vector<TArticleSource> fifty;
    for (int i = 0; i < 50; ++i)
        fifty.push_back(Article("T" + std::to_string(i), "Fifty"));
    // Built with real records behind the count, so the file is skipped for its count and not for
    // being short.
    std::vector<uint8_t> fiftyOne =
        RawIndexFile(std::vector<TIndexEntry>(51, MakeEntry("X", "Over")));

    // 50 is the last count accepted. A skipped file does not stop the load: OTHER.QWI is still
    // read and gives the one article. With 50 records before it the total is 51, spread over two
    // departments. 65535 is the largest count two bytes can hold, and with no records behind it a
    // read would run past the end, so the count has to be tested first.
    struct Case {
        std::string Name;
        std::vector<uint8_t> File;
        std::vector<std::string> Departments;
        int Articles;
    } cases[] = {
        {"N = 0", BuildIndexFile({}), {"Other"}, 1},
        {"N = 50", BuildIndexFile(fifty), {"Fifty", "Other"}, 51},
        {"N = 51 is skipped", fiftyOne, {"Other"}, 1},
        {"N = 65535 is skipped", RawIndexFile({}, 65535), {"Other"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        dir.Write("DOFIRST.QWI", c.File);
        dir.Write("OTHER.QWI", BuildIndexFile({Article("Other", "Other")}));
        Catalogue = LoadCatalogue(dir.Path.string());
        EXPECT_EQ(DepartmentNames(Catalogue), c.Departments);
        int articles = 0;
        for (int d = 1; d <= Catalogue.Count(); ++d)
            articles += Catalogue.Department(d).Count;
        EXPECT_EQ(articles, c.Articles);
    }
}

TEST_F(LoadCatalogueTest, TruncatedFilesStopWithError100) {
    std::vector<uint8_t> two = BuildIndexFile(
        {Article("A", "D", "A. Writer", "body one"), Article("B", "D", "A. Writer", "two")});
    // The count and two records take 2 + 2 * 250 = 502 bytes, which is where loading begins to
    // succeed. At 502 the article texts are cut away and at 503 almost all of them, so loading
    // does not need the texts to be there. An empty file is an error, unlike one whose count is 0.
    struct Case {
        size_t Keep;
        bool Fails;
    } cases[] = {{0, true},   {1, true},    {2, true},   {251, true},
                 {501, true}, {502, false}, {503, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keep);
        TTempDir dir;
        dir.Write("CUT.QWI",
                  std::vector<uint8_t>(two.begin(), two.begin() + static_cast<ptrdiff_t>(c.Keep)));
        try {
            Catalogue = LoadCatalogue(dir.Path.string());
            // Runs only when the load returned, and so fails the cases that should have thrown;
            // the handler below does the reverse for the others.
            EXPECT_FALSE(c.Fails);
            EXPECT_EQ(Catalogue.Department(1).Count, 2);
        } catch (const TRunError& error) {
            EXPECT_TRUE(c.Fails);
            EXPECT_EQ(error.Code, reReadPastEnd);
            EXPECT_EQ(error.FileName, (dir.Path / "CUT.QWI").string());
        }
    }
}

TEST_F(LoadCatalogueTest, ImageReaderChecksAsTheFileReaderDoes) {
    std::vector<uint8_t> one = BuildIndexFile({Article("A", "Dept")});
    // 100 bytes hold the count but not the one record of 250 that it promises.
    EXPECT_THROW(Loader.ReadIndexImage(std::span<const uint8_t>(one.data(), 100), "X.QWI"),
                 TRunError);
    // Too many records are passed over without an exception and without filing anything, as in a
    // load from a directory.
    Loader.ReadIndexImage(RawIndexFile({}, 51), "X.QWI");
    EXPECT_EQ(Catalogue.Count(), 0);
    // The name given here is all the loader knows of the source, and it ends up in the body
    // reference of the article.
    Loader.ReadIndexImage(one, "X.QWI");
    ASSERT_EQ(Catalogue.Count(), 1);
    EXPECT_EQ(Catalogue.Department(1).Article(1).Body.FileName, "X.QWI");
}

TEST_F(LoadCatalogueTest, MergesDepartmentsByUpperCasedName) {
    TTempDir dir;
    // DOFIRST.QWI is read first, so its spelling and order settle the first two departments.
    // REVIEWS and games from the later file join them as 1 and 2, and only Letters gets a new
    // number, 3.
    dir.Write("DOFIRST.QWI", BuildIndexFile({Article("One", "Reviews"), Article("Two", "Games")}));
    dir.Write("LATER.QWI", BuildIndexFile({Article("Three", "REVIEWS"), Article("Four", "Letters"),
                                           Article("Five", "games")}));
    Catalogue = LoadCatalogue(dir.Path.string());
    EXPECT_EQ(DepartmentNames(Catalogue),
              (std::vector<std::string>{"Reviews", "Games", "Letters"}));
    EXPECT_EQ(Catalogue.Department(1).Count, 2);
    EXPECT_EQ(Catalogue.Department(2).Count, 2);
    EXPECT_EQ(Catalogue.Department(3).Count, 1);
    // One and Three share a department. They sort by title, which puts the article from the later
    // file second.
    EXPECT_EQ(Catalogue.Department(1).Article(2).Body.FileName, "LATER.QWI");
    EXPECT_EQ(Catalogue.Department(1).Article(1).Body.FileName, "DOFIRST.QWI");
}

TEST_F(LoadCatalogueTest, FillsArticlesFromTheirRecords) {
    // The 16-bit and 32-bit fields hold different values on purpose, so taking the wrong pair
    // shows at once. The two other entries are copies of this one and change only what their case
    // is about.
    TIndexEntry sixteen = MakeEntry("Sixteen", "D");
    sixteen.Extended = 0;
    sixteen.Offset16 = 100;
    sixteen.Length16 = 200;
    sixteen.Offset32 = 5000;
    sixteen.Length32 = 6000;
    sixteen.Checksum = 1234;
    sixteen.Plain = 0;
    sixteen.Packed = 1;
    TIndexEntry extended = sixteen;
    extended.Title = "Extended";
    extended.Extended = 1;
    extended.Plain = 1;
    extended.Packed = 0;
    // Uses 200, 255 and 17 where a plain 1 would do, to show that any non-zero byte switches the
    // flag.
    TIndexEntry other = sixteen;
    other.Title = "Other";
    other.Extended = 200;
    other.Plain = 255;
    other.Packed = 17;
    other.OrderKey = 7;
    other.OrderWeight = 300;
    other.Author = "Ann Author";
    other.Keywords = "key words";
    other.Date = "12/99";

    // Record is the 1-based place of the record in its file. It stays with the article when
    // sorting moves it elsewhere in the department.
    struct Case {
        std::string Title;
        uint32_t Offset, Length;
        bool HasChecksum, Scrambled, Packed;
        uint8_t Record;
    } cases[] = {
        {"Sixteen", 100, 200, false, true, true, 1},
        {"Extended", 5000, 6000, true, false, false, 2},
        {"Other", 5000, 6000, true, false, true, 3},
    };
    TTempDir dir;
    dir.Write("F.QWI", RawIndexFile({sixteen, extended, other}));
    Catalogue = LoadCatalogue(dir.Path.string());
    ASSERT_EQ(Catalogue.Count(), 1);
    ASSERT_EQ(Catalogue.Department(1).Count, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        const TDepartment& d = Catalogue.Department(1);
        // Searches by title because the department has been sorted, and stops after Count
        // elements, since only those hold articles.
        auto it = std::find_if(d.Articles.begin(), d.Articles.begin() + d.Count,
                               [&](const TArticle& a) { return a.Title == c.Title; });
        ASSERT_NE(it, d.Articles.begin() + d.Count);
        EXPECT_EQ(it->Body.Offset, c.Offset);
        EXPECT_EQ(it->Body.Length, c.Length);
        EXPECT_EQ(it->Body.HasChecksum, c.HasChecksum);
        EXPECT_EQ(it->Body.Scrambled, c.Scrambled);
        EXPECT_EQ(it->Body.Packed, c.Packed);
        // The same in all three cases, so the value is kept even where HasChecksum is false.
        EXPECT_EQ(it->Body.Checksum, 1234u);
        EXPECT_EQ(it->Body.FileName, "F.QWI");
        EXPECT_EQ(it->Record, c.Record);
    }
    // By title alone Other would stand between Extended and Sixteen; its order key of 7 puts it
    // last.
    const TArticle& last = Catalogue.Department(1).Article(3);
    EXPECT_EQ(last.Title, "Other");
    EXPECT_EQ(last.OrderKey, 7);
    EXPECT_EQ(last.OrderWeight, 300);
    EXPECT_EQ(last.Author, "Ann Author");
    EXPECT_EQ(last.Keywords, "key words");
    EXPECT_EQ(last.Date, "12/99");
}

TEST_F(LoadCatalogueTest, OrderByWeightIsSetByAnyRecordAndNeverCleared) {
    // Only the second of the two records in DOFIRST.QWI sets the flag, so one record is enough for
    // the whole department.
    TArticleSource weighted = Article("W", "Charts", "A. Writer", "Text\r\n", 1);
    weighted.OrderByWeight = true;
    TTempDir dir;
    dir.Write("DOFIRST.QWI", BuildIndexFile({Article("A", "Charts"), weighted}));
    // charts joins Charts and comes without the flag, which must leave the department's setting as
    // it is. News never meets the flag and stays false.
    dir.Write("B.QWI", BuildIndexFile({Article("C", "charts"), Article("D", "News")}));
    Catalogue = LoadCatalogue(dir.Path.string());
    EXPECT_TRUE(Catalogue.Department(1).OrderByWeight);
    EXPECT_FALSE(Catalogue.Department(2).OrderByWeight);
}

TEST_F(LoadCatalogueTest, CountsRecordsBeyondCapacity) {
    std::vector<TArticleSource> departments;
    for (int i = 1; i <= 27; ++i)
        departments.push_back(Article("T", "Dept " + std::to_string(i)));
    // One file may hold no more than 50 records, so going past the 64 articles of a department
    // takes two files. Big and BIG are the same department.
    std::vector<TArticleSource> fifty, fifteen;
    for (int i = 0; i < 50; ++i)
        fifty.push_back(Article("A" + std::to_string(i), "Big"));
    for (int i = 0; i < 15; ++i)
        fifteen.push_back(Article("B" + std::to_string(i), "BIG"));

    // A catalogue takes 25 departments, so 27 leave 2 records refused. A department takes 64
    // articles: 50 + 15 = 65 leaves 1 refused, and 50 + 14 = 64 just fits. The two reasons are
    // counted apart, and Skipped() is their sum.
    struct Case {
        std::string Name;
        std::vector<std::vector<TArticleSource>> Files; // DOFIRST.QWI first, then ordered
        int Departments, ForDepartments, ForArticles, FirstCount;
    } cases[] = {
        {"27 departments", {departments}, 25, 2, 0, 1},
        {"65 articles", {fifty, fifteen}, 1, 0, 1, 64},
        {"64 articles",
         {fifty, std::vector<TArticleSource>(fifteen.begin(), fifteen.end() - 1)},
         1,
         0,
         0,
         64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        dir.Write("DOFIRST.QWI", BuildIndexFile(c.Files[0]));
        if (c.Files.size() > 1) dir.Write("X.QWI", BuildIndexFile(c.Files[1]));
        TLoadReport report;
        Catalogue = LoadCatalogue(dir.Path.string(), report);
        EXPECT_EQ(Catalogue.Count(), c.Departments);
        EXPECT_EQ(report.SkippedForDepartments, c.ForDepartments);
        EXPECT_EQ(report.SkippedForArticles, c.ForArticles);
        EXPECT_EQ(report.Skipped(), c.ForDepartments + c.ForArticles);
        EXPECT_EQ(Catalogue.Department(1).Count, c.FirstCount);
    }
}

TEST_F(LoadCatalogueTest, OverlongLengthBytesAreCut) {
    TIndexEntry entry = MakeEntry("", "");
    std::vector<uint8_t> file = RawIndexFile({entry});
    // The record starts after the two-byte count and is stored scrambled. This call lays it open
    // for editing, and the same call after the loop scrambles it again, as Descramble undoes
    // itself when applied twice.
    Descramble(file.data() + 2, IndexEntrySize);
    struct Field {
        // Offsets and capacities of the five string fields: title, date, author, keywords and
        // department.
        size_t At, Capacity;
    } fields[] = {{0, 40}, {41, 5}, {47, 25}, {82, 80}, {198, 50}};
    for (const Field& f : fields) {
        // 255 exceeds each capacity, so a loader that believed it would read on into the following
        // fields. The text starts at i = 1, which is b, and z at i = 25 is followed by a again.
        file[2 + f.At] = 255;
        for (size_t i = 1; i <= f.Capacity; ++i)
            file[2 + f.At + i] = static_cast<uint8_t>('a' + i % 26);
    }
    Descramble(file.data() + 2, IndexEntrySize);
    TTempDir dir;
    dir.Write("LONG.QWI", file);
    Catalogue = LoadCatalogue(dir.Path.string());
    ASSERT_EQ(Catalogue.Count(), 1);
    const TArticle& article = Catalogue.Department(1).Article(1);
    EXPECT_EQ(article.Title.size(), 40u);
    EXPECT_EQ(article.Date.size(), 5u);
    EXPECT_EQ(article.Author.size(), 25u);
    EXPECT_EQ(article.Keywords.size(), 80u);
    EXPECT_EQ(Catalogue.Department(1).Name.size(), 50u);
    // The text starts right after the length byte; a decoder that was off by one would not begin
    // with b.
    EXPECT_EQ(article.Title.view().substr(0, 3), "bcd");
}

TEST_F(LoadCatalogueTest, SortsEveryDepartment) {
    TTempDir dir;
    // The number at the end is the order key, which decides first: b has 2 and comes last in One.
    // Zoo and apple both have 1 and fall back on the title. In byte order Z stands before a, so
    // apple coming first shows that case is ignored.
    dir.Write("A.QWI", BuildIndexFile({Article("b", "One", "A. Writer", "Text\r\n", 2),
                                       Article("Zoo", "Two", "A. Writer", "Text\r\n", 1),
                                       Article("Zoo", "One", "A. Writer", "Text\r\n", 1),
                                       Article("apple", "One", "A. Writer", "Text\r\n", 1),
                                       Article("x", "Two", "A. Writer", "Text\r\n", 0)}));
    Catalogue = LoadCatalogue(dir.Path.string());
    ASSERT_EQ(Catalogue.Count(), 2);
    EXPECT_EQ(Catalogue.Department(1).Article(1).Title, "apple");
    EXPECT_EQ(Catalogue.Department(1).Article(2).Title, "Zoo");
    EXPECT_EQ(Catalogue.Department(1).Article(3).Title, "b");
    EXPECT_EQ(Catalogue.Department(2).Article(1).Title, "x");
}

TEST_F(LoadCatalogueTest, LoadingAgainStartsFromEmpty) {
    TTempDir dir;
    dir.Write("A.QWI", BuildIndexFile({Article("One", "D")}));
    Catalogue = LoadCatalogue(dir.Path.string());
    // The second result replaces the first. Had the articles been added to those already there,
    // the department would hold 2.
    Catalogue = LoadCatalogue(dir.Path.string());
    EXPECT_EQ(Catalogue.Count(), 1);
    EXPECT_EQ(Catalogue.Department(1).Count, 1);
}

TEST_F(FindOrCreateDepartmentTest, NumbersNamesInOrderOfFirstMeeting) {
    // Names are cut to 50 characters before they are compared: sixty L and fifty l followed by
    // tail become equal apart from case, hence 4 both times. Review is not Reviews, so a common
    // beginning is not enough. The empty name is a name like any other and keeps its number when
    // it comes again.
    struct Step {
        std::string Name;
        int Number;
    } steps[] = {{"Reviews", 1},
                 {"Games", 2},
                 {"REVIEWS", 1},
                 {"reviewS", 1},
                 {"Review", 3},
                 {std::string(60, 'L'), 4},
                 {std::string(50, 'l') + "tail", 4},
                 {"", 5},
                 {"", 5}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        EXPECT_EQ(Loader.FindOrCreateDepartment(s.Name), s.Number);
    }
    // The first spelling met is the one kept, whatever case later lookups use.
    EXPECT_EQ(Catalogue.Department(1).Name, "Reviews");
    EXPECT_EQ(Catalogue.Department(4).Name, std::string(50, 'L'));
    // Creating a department files nothing; its count grows only when articles are added.
    EXPECT_EQ(Catalogue.Department(1).Count, 0);
    EXPECT_FALSE(Catalogue.Department(1).OrderByWeight);
}

TEST_F(FindOrCreateDepartmentTest, NamesMetByAnotherLoadAreNumberedAfresh) {
    // Upper and lower case letters differ by 0x20, and so do @ (0x40) and ` (0x60). Ignoring that
    // bit for every character would merge the last two names, so only letters may be folded.
    for (const char* name : {"News", "Games", "Re@d", "Re`d"})
        Loader.FindOrCreateDepartment(name);
    EXPECT_EQ(Catalogue.Count(), 4); // '@' and '`' differ by the case bit alone, yet differ
    // A second loader with an empty catalogue meets the same names in another order. Numbers
    // depend on the catalogue being filled: News was 1 in the first and is 4 here, and the first
    // catalogue must come out of it unchanged.
    TCatalogue fresh;
    TCatalogueLoader again(fresh);
    const std::pair<const char*, int> steps[] = {{"Re`d", 1}, {"GAMES", 2}, {"Re@d", 3},
                                                 {"news", 4}, {"Games", 2}, {"re`D", 1}};
    for (const auto& [name, number] : steps) {
        SCOPED_TRACE(name);
        EXPECT_EQ(again.FindOrCreateDepartment(name), number);
    }
    EXPECT_EQ(DepartmentNames(Catalogue),
              (std::vector<std::string>{"News", "Games", "Re@d", "Re`d"}));
}

TEST_F(FindOrCreateDepartmentTest, GivesZeroPastCapacity) {
    for (int i = 1; i <= MaxDepartments; ++i) {
        EXPECT_EQ(Loader.FindOrCreateDepartment("D" + std::to_string(i)), i);
    }
    // 0 cannot be mistaken for a department, because the numbers start at 1.
    EXPECT_EQ(Loader.FindOrCreateDepartment("One more"), 0);
    // A full catalogue still finds the names it has, and in any case: d25 is D25. Only a new name
    // is refused.
    EXPECT_EQ(Loader.FindOrCreateDepartment("d25"), 25);
    EXPECT_EQ(Catalogue.Count(), MaxDepartments);
}

TEST_F(FindOrCreateDepartmentTest, IsCataloguedChecksBothNumbers) {
    Loader.FindOrCreateDepartment("A");
    // Set by hand, so that two article numbers count as present without filing anything.
    Catalogue.Department(1).Count = 2;
    // Both numbers start at 1. The article must lie within its department's count, so 2 passes and
    // 3 does not, and the department within the catalogue's count of 1. The number 26 is even
    // beyond the capacity of 25, so the department has to be tested before its articles are looked
    // at.
    struct Case {
        int D, A;
        bool In;
    } cases[] = {{1, 1, true},  {1, 2, true},  {1, 3, false},  {0, 1, false},
                 {2, 1, false}, {1, 0, false}, {-1, 1, false}, {26, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.D) + "," + std::to_string(c.A));
        EXPECT_EQ(Catalogue.IsCatalogued(c.D, c.A), c.In);
    }
}
