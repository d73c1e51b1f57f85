// The file writer: whole files or nothing, the old file kept on failure.
#include "common/filewriter.h"

#include "../common/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// Reads the whole file in binary mode, so no byte is translated; a file that cannot be opened
// gives an empty vector.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(WriteFileAtomically, WritesAndReplaces) {
    TTempDir dir;
    WriteFileAtomically(dir.File("A.QWI"), {1, 2, 3});
    EXPECT_EQ(FileBytes(dir.File("A.QWI")), (std::vector<uint8_t>{1, 2, 3}));
    // The second content is shorter, so bytes left from the first would show.
    WriteFileAtomically(dir.File("A.QWI"), {9});
    EXPECT_EQ(FileBytes(dir.File("A.QWI")), (std::vector<uint8_t>{9}));
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path)) {
        (void)entry;
        ++entries;
    }
    // A temporary file left beside the target would make two entries.
    EXPECT_EQ(entries, 1u);
}

TEST(WriteFileAtomically, AReplacedFileKeepsItsPermissions) {
    namespace fs = std::filesystem;
    TTempDir dir;
    // Two modes are tried, 0600 and 0744, so a writer that gave each file one fixed mode would
    // fail at least one of them.
    for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                           fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        WriteFileAtomically(dir.File("P.TXT"), {1});
        fs::permissions(dir.File("P.TXT"), mode);
        WriteFileAtomically(dir.File("P.TXT"), {2, 3});
        EXPECT_EQ(FileBytes(dir.File("P.TXT")), (std::vector<uint8_t>{2, 3}));
        EXPECT_EQ(fs::status(dir.File("P.TXT")).permissions() & fs::perms::mask, mode);
    }
}

// One target lies in a missing directory, the other is itself a directory with a file in it, so
// neither can be written.
TEST(WriteFileAtomically, FailureNamesTheFileAndLeavesNothing) {
    TTempDir dir;
    std::filesystem::create_directory(dir.Path / "taken");
    dir.Write("taken/inside", {5});
    struct Case {
        std::string Path;
    } cases[] = {{dir.File("missing/A.QWI")}, {dir.File("taken")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        try {
            WriteFileAtomically(c.Path, {1, 2});
            // Reached only if the write returned without throwing.
            ADD_FAILURE() << "written";
        } catch (const std::system_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.Path), std::string::npos);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path / "taken"));
    EXPECT_EQ(FileBytes(dir.File("taken/inside")), (std::vector<uint8_t>{5}));
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path)) {
        (void)entry;
        ++entries;
    }
    // Only the directory taken may remain; its inner file is not counted, because the iterator
    // does not descend.
    EXPECT_EQ(entries, 1u);
}
