// The search on several threads: the same hits, context and unsearched articles in the same
// order as on one thread, progress told on the calling thread, and data files that are no
// regular files never opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "core/search/bodyscan.h"
#include "core/search/phrasesearch.h"
#include "support/magazine.h"

using namespace core;

namespace {

// Bodies of every storage and length, the phrase at the start, the middle, the end or
// nowhere, and a lost and a damaged issue among them.
struct ThreadedSearchTest : ::testing::Test {
    TMagazine M;
    void SetUp() override {
        const char* departments[] = {"News", "Hardware", "Letters", "Games"};
        for (int issue = 0; issue < 4; ++issue) {
            std::vector<TArticleSource> articles;
            for (int n = 0; n < 40; ++n) {
                const int k = issue * 40 + n;
                std::string body;
                const int lines = k % 7 == 0 ? 3000 : 5 + k % 30;
                for (int line = 0; line < lines; ++line) {
                    body += "line " + std::to_string(line) + " of article " + std::to_string(k);
                    if (line == (k * 13) % lines && k % 5 != 0) body += " with the Needle in it";
                    body += k % 3 == 0 ? "\r" : "\r\n";
                }
                TArticleSource s =
                    Article("Article " + std::to_string(k), departments[k % 4],
                            "Author " + std::to_string(k % 9), body, static_cast<uint16_t>(k));
                s.Keywords = k % 11 == 0 ? "needle" : "hay";
                s.Scramble = k % 2 == 0;
                s.Pack = k % 4 < 2;
                articles.push_back(s);
            }
            M.WriteIssue("ISSUE" + std::to_string(issue) + ".QWI", articles);
        }
        M.Load();
    }
    TSearchResult Search(const std::string& phrase, uint16_t searchIn, unsigned threads) const {
        return SearchCatalogue(M.Catalogue, SearchPhrase(phrase), searchIn, ".", {},
                               {.Threads = threads});
    }
};

TEST_F(ThreadedSearchTest, EveryNumberOfThreadsGivesTheResultOfOne) {
    std::filesystem::remove(M.FilePath("ISSUE2.QWI"));
    ::mkfifo(M.FilePath("ISSUE2.QWI").c_str(), 0666);
    // A cut issue: short reads in its last bodies.
    const std::string three = M.ReadFile("ISSUE3.QWI");
    M.WriteFile("ISSUE3.QWI", three.substr(0, three.size() * 2 / 3));
    struct Case {
        const char* Phrase;
        uint16_t SearchIn;
    } cases[] = {
        {"needle", siAll}, {"needle", siBody}, {"of article 15", siBody},
        {"quux", siBody},  {"", siBody},       {"\r", siBody},
    };
    for (const Case& c : cases) {
        const TSearchResult one = Search(c.Phrase, c.SearchIn, 1);
        for (unsigned threads : {2u, 3u, 8u, 64u, 0u}) {
            SCOPED_TRACE(std::string(c.Phrase) + " on " + std::to_string(threads));
            const TSearchResult many = Search(c.Phrase, c.SearchIn, threads);
            EXPECT_EQ(many.Hits, one.Hits);
            EXPECT_EQ(many.Unsearched, one.Unsearched);
        }
        // The bodies of the FIFO's 40 articles, where no field matched.
        if (c.SearchIn == siBody) {
            EXPECT_EQ(one.Unsearched.size(), 40u);
        }
    }
    EXPECT_FALSE(Search("needle", siBody, 1).Hits.empty());
}

TEST_F(ThreadedSearchTest, ProgressIsToldInOrderOnTheCallingThread) {
    std::vector<std::pair<int, int>> seen;
    std::vector<uint16_t> found;
    bool elsewhere = false;
    const std::thread::id caller = std::this_thread::get_id();
    const TSearchResult r =
        SearchCatalogue(M.Catalogue, SearchPhrase("needle"), siBody, ".",
                        [&](uint8_t d, uint8_t a, uint16_t f) {
                            elsewhere = elsewhere || std::this_thread::get_id() != caller;
                            seen.emplace_back(d, a);
                            found.push_back(f);
                        },
                        {.Threads = 4});
    EXPECT_FALSE(elsewhere);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (std::pair<int, int>{1, 1}));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_LE(found.back(), r.Hits.size());
}

TEST_F(ThreadedSearchTest, ADataFileThatIsNoRegularFileIsNeverOpened) {
    // A FIFO without a writer: opening it to read would wait for ever.
    std::filesystem::remove(M.FilePath("ISSUE1.QWI"));
    ASSERT_EQ(::mkfifo(M.FilePath("ISSUE1.QWI").c_str(), 0666), 0);
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        const TSearchResult r = Search("needle", siBody, threads);
        ASSERT_EQ(r.Unsearched.size(), 40u);
        EXPECT_EQ(r.Unsearched[0].FileName, "ISSUE1.QWI");
        EXPECT_EQ(r.Unsearched[0].Problem, "Cannot open ISSUE1.QWI: it is not a regular file.");
    }
}

TEST(AvailableCores, AtLeastOneAndNoMoreThanTheMachineHas) {
    const unsigned cores = AvailableCores();
    EXPECT_GE(cores, 1u);
    if (std::thread::hardware_concurrency() != 0) {
        EXPECT_LE(cores, std::thread::hardware_concurrency());
    }
}

} // namespace
