// Bodies as the search reads them: bounded like the reader's, whatever the file claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/resource.h>

#include "core/body/bodyread.h"
#include "core/search/searchbodies.h"
#include "support/tempdir.h"

using namespace core;

namespace {

// A stored length over 16 MiB inside a sparse file that really is that long: damaged, found
// before anything is read (a length near 4 GiB would take gigabytes and seconds).
TEST(SearchBodies, AStoredLengthOver16MiBIsDamage) {
    TTempDir dir;
    struct Case {
        uint32_t Length;
        bool Packed;
        bool Read;
    } cases[] = {
        {static_cast<uint32_t>(MaxStoredLength), false, true},
        {static_cast<uint32_t>(MaxStoredLength) + 1, false, false},
        {static_cast<uint32_t>(MaxStoredLength) + 1, true, false},
        {0xF0000000u, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Length) + (c.Packed ? " packed" : " plain"));
        dir.Write("HUGE.QWI", {0, 0});
        std::filesystem::resize_file(dir.Path / "HUGE.QWI", uint64_t{2} + c.Length);
        TSearchBodies bodies(dir.Path.string());
        std::string_view text;
        std::string problem;
        EXPECT_EQ(bodies.Read(
                      {.FileName = "HUGE.QWI", .Offset = 2, .Length = c.Length, .Packed = c.Packed},
                      text, problem),
                  c.Read);
        if (c.Read) {
            EXPECT_EQ(text.size(), c.Length);
        } else {
            EXPECT_EQ(problem, "An article body in " + dir.File("HUGE.QWI") + " is damaged.");
        }
    }
}

// The data files kept open for speed must not cost the search articles: where the process may
// open only a few more files, the ones kept are closed and the body is read all the same.
TEST(SearchBodies, FilesKeptOpenGiveWayWhenNoMoreCanBeOpened) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks need file handles of their own (a pipe to test memory).
    GTEST_SKIP() << "not with the sanitizers, which cannot work out of file handles";
#endif
    TTempDir dir;
    constexpr int Issues = 12;
    for (int i = 0; i < Issues; ++i)
        dir.Write("ISSUE" + std::to_string(i) + ".QWI", {0, 0, 'z', 'e', 'd'});
    size_t open = 0;
    for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
        ++open;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit few = old;
    few.rlim_cur = open + 4;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    std::vector<std::string> problems;
    {
        TSearchBodies bodies(dir.Path.string());
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < Issues; ++i) {
                std::string_view text;
                std::string problem;
                if (!bodies.Read({.FileName = "ISSUE" + std::to_string(i) + ".QWI",
                                  .Offset = 2,
                                  .Length = 3},
                                 text, problem) ||
                    text != "zed")
                    problems.push_back(std::to_string(i) + ": " + problem);
            }
        }
    }
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_TRUE(problems.empty()) << problems.size() << " failed, first " << problems.front();
}

} // namespace
