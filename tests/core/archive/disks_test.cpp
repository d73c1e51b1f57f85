// Which directories are disks of an archive, and their natural order.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/archive/disks.h"
#include "support/archivedir.h"

using namespace core;

namespace {

// Keeps the order of the disks, so one comparison against a list checks both which were found and
// how they were sorted.
std::vector<std::string> Names(const std::vector<TDisk>& disks) {
    std::vector<std::string> names;
    for (const TDisk& disk : disks)
        names.push_back(disk.Name);
    return names;
}

// Asks each pair both ways round, so an order that calls two different names equal fails as well.
// Digits count as one number: disk2 comes before disk10 because 2 < 10, though '2' is the greater
// byte. The last pair has 20 and 21 digits, more than 64 bits can hold, so values cannot be
// compared by converting them to such an integer.
TEST(NaturalOrder, NumbersCompareByValueAndLettersIgnoreCase) {
    struct Case {
        const char* Less;
        const char* More;
    } cases[] = {
        {"disk2", "disk10"},
        {"disk9", "disk09a"},
        {"Disk1", "disk2"},
        {"disk", "disk1"},
        {"a", "B"},
        {"disk1b", "disk01c"},
        {"vol2/disk3", "vol10"},
        {"disk007", "disk8"},
        {"2024-2", "2024-10"},
        {"DISK1", "disk1"}, // equal but for case: bytes decide, so the order is total
        {"disk01", "disk1"},
        {"x99999999999999999999", "x100000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Less) + " < " + c.More);
        EXPECT_TRUE(NaturalLess(c.Less, c.More));
        EXPECT_FALSE(NaturalLess(c.More, c.Less));
    }
    EXPECT_FALSE(NaturalLess("disk1", "disk1"));
}

// A subdirectory counts by the issue files directly in it. The directory named ISSUE1.QWI does not
// make fake a disk, and the file in the root adds nothing, while the symbolic link to disk1 is
// listed under its own name.
TEST(Disks, UnderARootAreTheSubdirectoriesWithIssueFilesInNaturalOrder) {
    TArchiveDir archive;
    for (const char* name : {"disk10", "disk2", "disk1", "Disk3"})
        archive.AddDisk(name, OneIssue(name, 1));
    archive.AddDisk("notes", {});                               // no issue files: not a disk
    archive.AddDisk("lower", {{"issue1.qwi", {Article("x")}}}); // any letter case
    archive.AddDisk("numbered", {{"dofirst.3", {Article("x")}}});
    std::filesystem::create_directories(archive.Root.Path / "fake" / "ISSUE1.QWI"); // a directory
    archive.Root.Write("ISSUE9.QWI.txt", {1});                                      // a file
    std::filesystem::create_directory_symlink(archive.Path("disk1"), archive.Root.Path / "link");

    const std::vector<TDisk> disks = DisksUnder(archive.Root.Path.string());
    EXPECT_EQ(Names(disks), (std::vector<std::string>{"disk1", "disk2", "Disk3", "disk10", "link",
                                                      "lower", "numbered"}));
    for (const TDisk& disk : disks) {
        SCOPED_TRACE(disk.Name);
        EXPECT_EQ(disk.Path, archive.Path(disk.Name));
        EXPECT_EQ(disk.Problem, "");
    }
}

TEST(Disks, ARelativeRootGivesAbsolutePaths) {
    TArchiveDir archive;
    archive.AddDisk("disk1", OneIssue("a", 1));
    // The root as a path relative to the directory the test runs in.
    const std::string relative = std::filesystem::relative(archive.Root.Path).string();
    // Guards the premise: with an absolute path here the test would prove nothing about relative
    // roots.
    ASSERT_NE(relative.front(), '/');
    const std::vector<TDisk> disks = DisksUnder(relative);
    ASSERT_EQ(disks.size(), 1u);
    EXPECT_EQ(disks[0].Path, std::filesystem::canonical(archive.Path("disk1")).string());
}

// Both unreadable directories have mode 0, yet .hidden is missing from the result, so a reason is
// given for locked alone.
TEST(Disks, ASubdirectoryThatCannotBeReadIsListedWithItsReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    TArchiveDir archive;
    archive.AddDisk("disk1", OneIssue("a", 1));
    archive.AddDisk("locked", OneIssue("b", 1));
    archive.AddDisk(".hidden", {});
    ::chmod(archive.Path("locked").c_str(), 0);
    ::chmod(archive.Path(".hidden").c_str(), 0);
    const std::vector<TDisk> disks = DisksUnder(archive.Root.Path.string());
    ::chmod(archive.Path("locked").c_str(), 0755);
    ::chmod(archive.Path(".hidden").c_str(), 0755);
    // Checked after the modes are restored, because a failing ASSERT leaves the test at once and
    // would leave the directories at mode 0.
    ASSERT_EQ(Names(disks), (std::vector<std::string>{"disk1", "locked"}));
    EXPECT_EQ(disks[1].Problem, "Permission denied");
}

// Made from d1200 down to d1, with an issue file in the even ones, so 600 disks must come back.
// Byte order would put d10 first; natural order starts d2, d4 and ends at d1200.
TEST(Disks, ThousandsOfSubdirectoriesAreAllListed) {
    TArchiveDir archive;
    constexpr int Count = 1200;
    for (int i = Count; i >= 1; --i) {
        const std::string name = "d" + std::to_string(i);
        std::filesystem::create_directory(archive.Root.Path / name);
        if (i % 2 == 0) archive.Root.Write(name + "/ISSUE1.QWI", {0, 0});
    }
    const std::vector<TDisk> disks = DisksUnder(archive.Root.Path.string());
    ASSERT_EQ(disks.size(), static_cast<size_t>(Count / 2));
    EXPECT_EQ(disks.front().Name, "d2");
    EXPECT_EQ(disks[1].Name, "d4");
    EXPECT_EQ(disks.back().Name, "d1200");
}

// A relative name is joined to the directory given as second argument and an absolute one is kept.
// The trailing slash is dropped from name and path, so "./" is named "." and its path is the
// directory itself. The result is sorted naturally, not left in the order given.
TEST(Disks, OfTheCommandLineKeepTheirNamesAsGiven) {
    const std::vector<TDisk> disks =
        DisksNamed({"harbour/disk10/", "/srv/disk2", "harbour/disk9", "./"}, "/home/ann");
    EXPECT_EQ(Names(disks),
              (std::vector<std::string>{".", "/srv/disk2", "harbour/disk9", "harbour/disk10"}));
    EXPECT_EQ(disks[0].Path, "/home/ann");
    EXPECT_EQ(disks[1].Path, "/srv/disk2");
    EXPECT_EQ(disks[3].Path, "/home/ann/harbour/disk10");
}

// The name is converted for display, but the path must keep the UTF-8 bytes, or the directory
// could not be opened by it.
TEST(Disks, AUtf8NameIsShownInThePcCharacters) {
    TArchiveDir archive;
    archive.AddDisk("Zeitschrift_\xC3\xA4", OneIssue("x", 1));
    const std::vector<TDisk> under = DisksUnder(archive.Root.Path.string());
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].Name, "Zeitschrift_\x84"); // \x84 is the PC's small a with diaeresis
    EXPECT_EQ(under[0].Path, archive.Path("Zeitschrift_\xC3\xA4"));
    const std::vector<TDisk> named = DisksNamed({"d\xC3\xA9j\xC3\xA0"}, "/srv");
    EXPECT_EQ(named[0].Name, "d\x82j\x85");
    EXPECT_EQ(named[0].Path, "/srv/d\xC3\xA9j\xC3\xA0");
}

// Tells a directory without issue files from one that cannot be read; for the latter the system's
// error number is handed back through the optional pointer.
TEST(Disks, IssueFilesAreFoundByTheirNamesOnly) {
    TArchiveDir archive;
    archive.AddDisk("a", OneIssue("a", 1));
    archive.AddDisk("b", {});
    EXPECT_EQ(FindIssueFiles(archive.Path("a")), TIssueFiles::Present);
    EXPECT_EQ(FindIssueFiles(archive.Path("b")), TIssueFiles::Absent);
    int error = 0;
    EXPECT_EQ(FindIssueFiles(archive.Path("missing"), &error), TIssueFiles::Unreadable);
    EXPECT_EQ(error, ENOENT);
}

} // namespace
