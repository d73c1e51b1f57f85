// The file writer: whole files or nothing, the old file kept on failure.
#include "core/common/filewriter.h"

#include "core/common/pendingfile.h"
#include "support/direntries.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

using namespace core;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the refusal or failure a write ends with ("" when it is written).
std::string WriteFailure(const std::string& path, const std::vector<uint8_t>& bytes) {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const std::system_error& error) {
        return error.code().message();
    }
    return "";
}

} // namespace

TEST(WriteFileAtomically, WritesAndReplaces) {
    TTempDir dir;
    WriteFileAtomically(dir.File("A.QWI"), {1, 2, 3});
    EXPECT_EQ(FileBytes(dir.File("A.QWI")), (std::vector<uint8_t>{1, 2, 3}));
    WriteFileAtomically(dir.File("A.QWI"), {9});
    EXPECT_EQ(FileBytes(dir.File("A.QWI")), (std::vector<uint8_t>{9}));
    EXPECT_EQ(SortedEntries(dir.Path), std::vector<std::string>{"A.QWI"});
}

TEST(WriteFileAtomically, AReplacedFileKeepsItsPermissions) {
    namespace fs = std::filesystem;
    TTempDir dir;
    for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                           fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        WriteFileAtomically(dir.File("P.TXT"), {1});
        fs::permissions(dir.File("P.TXT"), mode);
        WriteFileAtomically(dir.File("P.TXT"), {2, 3});
        EXPECT_EQ(FileBytes(dir.File("P.TXT")), (std::vector<uint8_t>{2, 3}));
        EXPECT_EQ(fs::status(dir.File("P.TXT")).permissions() & fs::perms::mask, mode);
    }
}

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
            ADD_FAILURE() << "written";
        } catch (const std::system_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.Path), std::string::npos);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path / "taken"));
    EXPECT_EQ(FileBytes(dir.File("taken/inside")), (std::vector<uint8_t>{5}));
    EXPECT_EQ(SortedEntries(dir.Path), std::vector<std::string>{"taken"});
}

// What the rename would put in place of is refused first, also for the superuser: the target
// is unchanged and no temporary file is left.
TEST(WriteFileAtomically, RefusesTargetsThatAreNotWritableRegularFiles) {
    TTempDir dir;
    dir.Write("RO.TXT", {7});
    fs::permissions(dir.File("RO.TXT"), fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink("RO.TXT", dir.Path / "LINK.TXT");
    ASSERT_EQ(::mkfifo(dir.File("FIFO").c_str(), 0666), 0);
    fs::create_directory(dir.Path / "DIR");
    dir.Write("DIR/KEEP", {5});
    fs::create_symlink("FIFO", dir.Path / "TOFIFO");
    const std::vector<std::string> before = SortedEntries(dir.Path);
    struct Case {
        const char* Name;
        std::string Reason;
    } cases[] = {
        {"RO.TXT", "it is read-only"},          {"LINK.TXT", "it is read-only"},
        {"FIFO", "it is not a regular file"},   {"DIR", "it is not a regular file"},
        {"TOFIFO", "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WriteFailure(dir.File(c.Name), {1, 2}), c.Reason);
    }
    EXPECT_EQ(SortedEntries(dir.Path), before);
    EXPECT_EQ(FileBytes(dir.File("RO.TXT")), (std::vector<uint8_t>{7}));
    EXPECT_TRUE(fs::is_fifo(dir.Path / "FIFO"));
    EXPECT_EQ(FileBytes(dir.File("DIR/KEEP")), (std::vector<uint8_t>{5}));
    EXPECT_EQ(SortedEntries(dir.Path / "DIR"), std::vector<std::string>{"KEEP"});
}

TEST(WriteFileAtomically, TheSuperuserKeepsTheReplacedFilesOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser gives files to others";
    TTempDir dir;
    dir.Write("THEIRS.TXT", {1});
    ASSERT_EQ(::chown(dir.File("THEIRS.TXT").c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(dir.File("THEIRS.TXT").c_str(), 0640), 0);
    WriteFileAtomically(dir.File("THEIRS.TXT"), {2, 3});
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("THEIRS.TXT").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FileBytes(dir.File("THEIRS.TXT")), (std::vector<uint8_t>{2, 3}));
}

// The temporary name does not grow with the target's: the longest name a directory takes
// can be written and replaced.
TEST(WriteFileAtomically, WritesTheLongestNameAFileCanHave) {
    TTempDir dir;
    const std::string name(255, 'n');
    for (uint8_t round : {uint8_t{1}, uint8_t{2}}) {
        SCOPED_TRACE(round);
        EXPECT_EQ(WriteFailure(dir.File(name), {round}), "");
        EXPECT_EQ(FileBytes(dir.File(name)), (std::vector<uint8_t>{round}));
        EXPECT_EQ(SortedEntries(dir.Path), std::vector<std::string>{name});
    }
}

// A file on a read-only file system: said so, not "Permission denied". The file system is a
// read-only tmpfs in a mount namespace of a child process, where one can be made.
TEST(WriteFileAtomically, AFileOnAReadOnlyFileSystemSaysSo) {
    TTempDir dir;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        auto say = [&](const std::string& text) {
            [[maybe_unused]] ssize_t n = ::write(report[1], text.data(), text.size());
            ::_exit(0);
        };
        const int flags = CLONE_NEWNS | (::geteuid() == 0 ? 0 : CLONE_NEWUSER);
        if (::unshare(flags) != 0) say("SKIP no mount namespace");
        // Private, so the mounts below never reach the rest of the system.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", dir.Path.c_str(), "tmpfs", 0, nullptr) != 0)
            say("SKIP no tmpfs mount");
        { std::ofstream(dir.File("ON.TXT")) << "kept"; }
        if (::mount("none", dir.Path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            say("SKIP no read-only remount");
        say(WriteFailure(dir.File("ON.TXT"), {1}) + "|" + WriteFailure(dir.File("NEW.TXT"), {1}) +
            "|" + std::string(FileBytes(dir.File("ON.TXT")).size() == 4 ? "kept" : "changed"));
    }
    ::close(report[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (text.rfind("SKIP ", 0) == 0) GTEST_SKIP() << text.substr(5);
    EXPECT_EQ(text, "Read-only file system|Read-only file system|kept");
}

// A signal that ends the program in the middle of a write removes the pending temporary file
// before the signal's own action ends it.
TEST(PendingFile, ASignalEndingTheProgramRemovesIt) {
    TTempDir dir;
    struct Case {
        int Signal;
        bool Pending; // else the write has ended: the file is the user's and stays
    } cases[] = {
        {SIGTERM, true}, {SIGINT, true}, {SIGHUP, true}, {SIGXFSZ, true}, {SIGTERM, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Signal << (c.Pending ? " pending" : " done"));
        dir.Write(".mgvAbCdEf", {1});
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_DFL);
            InstallPendingFileCleanup();
            SetPendingFile(dir.File(".mgvAbCdEf").c_str());
            if (!c.Pending) ClearPendingFile();
            ::raise(c.Signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << status;
        EXPECT_EQ(fs::exists(dir.Path / ".mgvAbCdEf"), !c.Pending);
    }
}
