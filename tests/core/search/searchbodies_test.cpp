// Bodies as the search reads them: bounded like the reader's, whatever the file claims, and
// given in pieces exactly as the body pipeline gives them whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "core/body/bodyread.h"
#include "core/catalogue/scramble.h"
#include "core/search/piecescan.h"
#include "core/search/searchbodies.h"
#include "support/searchpieces.h"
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
        std::string text, problem;
        EXPECT_EQ(ReadInPieces(
                      bodies,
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
                std::string text, problem;
                if (!ReadInPieces(bodies,
                                  {.FileName = "ISSUE" + std::to_string(i) + ".QWI",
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

// A stream of packets of every kind, the last one possibly cut short.
std::string RandomStream(std::minstd_rand& random, size_t packets) {
    std::string stream;
    for (size_t p = 0; p < packets; ++p) {
        const auto k = static_cast<uint8_t>(random() % 256);
        stream += static_cast<char>(k);
        const size_t bytes = k <= 128 ? k : 1;
        for (size_t i = 0; i < bytes; ++i)
            stream += static_cast<char>('a' + random() % 26);
    }
    if (random() % 2 == 0 && !stream.empty())
        stream.resize(stream.size() - random() % 60 % stream.size());
    return stream;
}

TEST(SearchBodiesPieces, ThePiecesMakeTheBodyThePipelineGives) {
    TTempDir dir;
    std::minstd_rand random(3);
    for (int round = 0; round < 60; ++round) {
        const bool packed = round % 2 == 0, scrambled = round % 3 != 0;
        std::string text =
            packed ? RandomStream(random, random() % 2000) : std::string(random() % 200000, 'q');
        for (size_t i = 0; i < text.size() && !packed; ++i)
            text[i] = static_cast<char>(random());
        std::string stored = text;
        if (scrambled) Descramble(reinterpret_cast<uint8_t*>(stored.data()), stored.size());
        const std::string file = "xy" + stored + "tail";
        dir.Write("B.QWI", std::vector<uint8_t>(file.begin(), file.end()));
        const TBodyRef body{.FileName = "B.QWI",
                            .Offset = 2,
                            .Length = static_cast<uint32_t>(stored.size()),
                            .Packed = packed,
                            .Scrambled = scrambled};
        std::string expected;
        std::string copy = stored;
        ASSERT_EQ(DecodeArticleBody(copy, body, expected), BodyOk);

        SCOPED_TRACE(std::to_string(round) + (packed ? " packed" : " plain"));
        // A reader of its own: the files it keeps open are taken to stay as they were.
        TSearchBodies bodies(dir.Path.string());
        std::string problem;
        ASSERT_TRUE(bodies.Start(body, problem)) << problem;
        std::string got;
        std::vector<char> out(70000 + TPieceSource::PieceSlack);
        for (;;) {
            // Whole key periods and odd sizes alike.
            const size_t capacity =
                random() % 2 == 0 ? 136 * (1 + random() % 400) : 136 + random() % 5000;
            size_t produced = 0;
            ASSERT_TRUE(bodies.Next(out.data(), capacity, produced)) << bodies.Problem();
            ASSERT_LE(produced, capacity);
            if (produced == 0) break;
            got.append(out.data(), produced);
        }
        ASSERT_EQ(got.size(), expected.size());
        const auto differ = std::mismatch(got.begin(), got.end(), expected.begin());
        EXPECT_EQ(differ.first - got.begin(), got.end() - got.begin())
            << "the first byte that differs";
    }
}

} // namespace
