// The data files a search opens once and shares among its workers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/common/binaryfile.h"
#include "core/search/searchbodies.h"
#include "core/search/searchfiles.h"
#include "support/searchpieces.h"
#include "support/tempdir.h"

using namespace core;

namespace {

// Only the regular files that open are shared; the rest are for the worker to report.
TEST(SearchFiles, SharesTheRegularFilesThatOpen) {
    TTempDir dir;
    dir.Write("A.QWI", {0, 1, 2});
    dir.Write("B.QWI", {9});
    std::filesystem::create_directory(dir.Path / "DIR.QWI");
    ASSERT_EQ(::mkfifo(dir.File("PIPE.QWI").c_str(), 0600), 0);
    const TSearchFiles files(dir.Path.string(),
                             {"B.QWI", "A.QWI", "B.QWI", "GONE.QWI", "DIR.QWI", "PIPE.QWI"});
    EXPECT_EQ(files.Count(), 2u);
    struct Case {
        const char* Name;
        bool Shared;
        uint64_t Size;
    } cases[] = {
        {"A.QWI", true, 3},    {"B.QWI", true, 1},     {"GONE.QWI", false, 0},
        {"DIR.QWI", false, 0}, {"PIPE.QWI", false, 0}, {"C.QWI", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSearchFiles::TFile* file = files.Find(c.Name);
        ASSERT_EQ(file != nullptr, c.Shared);
        if (file == nullptr) continue;
        EXPECT_EQ(file->Name, c.Name);
        EXPECT_EQ(file->Size, c.Size);
        uint8_t byte = 0;
        EXPECT_EQ(file->File->ReadAt(&byte, 1, 0), 1u);
    }
}

// A reader of bodies on the shared files reads what they hold, and one whose file was left
// out opens it itself and names what went wrong, as a reader on its own files does.
TEST(SearchFiles, BodiesReadThroughThemAsThroughTheirOwnFiles) {
    TTempDir dir;
    dir.Write("A.QWI", {0, 0, 'z', 'e', 'd'});
    std::filesystem::create_directory(dir.Path / "DIR.QWI");
    const TSearchFiles files(dir.Path.string(), {"A.QWI", "DIR.QWI", "GONE.QWI"});
    TSearchBodies shared(dir.Path.string(), &files), own(dir.Path.string());
    struct Case {
        const char* Name;
        bool Read;
    } cases[] = {{"A.QWI", true}, {"DIR.QWI", false}, {"GONE.QWI", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBodyRef body{.FileName = c.Name, .Offset = 2, .Length = 3};
        std::string sharedText, ownText, sharedProblem, ownProblem;
        EXPECT_EQ(ReadInPieces(shared, body, sharedText, sharedProblem), c.Read);
        EXPECT_EQ(ReadInPieces(own, body, ownText, ownProblem), c.Read);
        EXPECT_EQ(sharedProblem, ownProblem);
        if (c.Read) {
            EXPECT_EQ(sharedText, "zed");
            EXPECT_EQ(ownText, "zed");
        } else {
            EXPECT_FALSE(sharedProblem.empty());
        }
    }
}

} // namespace
