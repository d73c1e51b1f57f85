// What the Magazines list reads of a disk, and a disk's catalogue named from anywhere.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/archive/summary.h"
#include "support/archivedir.h"

using namespace core;

namespace {

// The DOFIRST file is added second, so a title taken in order of creation would be "Later". The
// file without records still counts: three files, but 2 + 2 + 0 = 4 articles.
TEST(DiskSummary, CountsFilesRecordsAndBytesAndTakesTheFirstRecordsTitle) {
    TArchiveDir archive;
    archive.AddDisk("disk1", {{"ISSUE2.QWI", {Article("Later"), Article("Later too")}},
                              {"DOFIRST.QWI", {Article("Welcome"), Article("Second")}},
                              {"ISSUE3.QWI", {}}});
    const TDiskSummary s = SummarizeDisk(archive.Path("disk1"));
    EXPECT_EQ(s.Problem, "");
    EXPECT_TRUE(s.Loads());
    EXPECT_EQ(s.IssueFiles, 3u);
    EXPECT_EQ(s.Articles, 4u);
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(archive.Path("disk1")))
        bytes += entry.file_size();
    EXPECT_EQ(s.Bytes, bytes);
    EXPECT_EQ(s.FirstTitle, "Welcome"); // the DOFIRST file is read first
}

TEST(DiskSummary, SaysWhatALoadWouldStopAtNamingTheFileWithinTheDisk) {
    TArchiveDir archive;
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> Files;
        std::string Problem;
    } cases[] = {
        {"cut",
         {{"ISSUE04.QWI", {3, 0, 1, 2}}},
         "cannot be read: Read past end of file (ISSUE04.QWI)"},
        {"one byte", {{"ISSUE1.QWI", {1}}}, "cannot be read: Read past end of file (ISSUE1.QWI)"},
        {"no dofirst", {{"DOFIRST.007", {0, 0}}}, "cannot be read: File not found (DOFIRST.7)"},
        {"too many", {{"ISSUE1.QWI", {51, 0}}}, ""}, // skipped by the loader, as here
        {"none", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        archive.AddDisk(c.Name, {});
        for (const auto& [file, bytes] : c.Files)
            archive.WriteBytes(c.Name, file, bytes);
        const TDiskSummary s = SummarizeDisk(archive.Path(c.Name));
        EXPECT_EQ(s.Problem, c.Problem);
        EXPECT_EQ(s.Articles, 0u);
    }
    // A directory that does not exist is reported as a problem too, here without a file name in
    // brackets.
    EXPECT_EQ(SummarizeDisk(archive.Path("vanished")).Problem, "cannot be read: File not found");
}

} // namespace
