// The search on several threads: the same hits, context and unsearched articles in the same
// order as on one thread, progress told on the calling thread, and data files that are no
// regular files never opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <sys/stat.h>

#include "core/search/bodyscan.h"
#include "core/search/phrasesearch.h"
#include "support/magazine.h"

using namespace core;

namespace {

// Bodies of every storage and length, the phrase at the start, the middle, the end or
// nowhere.
std::vector<TArticleSource> IssueArticles(int issue, int count = 40) {
    const char* departments[] = {"News", "Hardware", "Letters", "Games"};
    std::vector<TArticleSource> articles;
    for (int n = 0; n < count; ++n) {
        const int k = issue * count + n;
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
    return articles;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Four issues, a lost and a damaged one among them where a test makes them so.
struct ThreadedSearchTest : ::testing::Test {
    TMagazine M;
    void SetUp() override {
        for (int issue = 0; issue < 4; ++issue)
            M.WriteIssue("ISSUE" + std::to_string(issue) + ".QWI", IssueArticles(issue));
        M.Load();
    }
    TSearchResult Search(const std::string& phrase, uint16_t searchIn, unsigned threads) const {
        return SearchCatalogue(M.Catalogue, SearchPhrase(phrase), searchIn, M.Catalogue.Directory,
                               {}, {.Threads = threads});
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
        SearchCatalogue(M.Catalogue, SearchPhrase("needle"), siBody, M.Catalogue.Directory,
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

// While the threads search, each report names the next article whose outcome is not in and
// counts exactly the articles found before it: the count the progress box shows as "Found:"
// rises with the search. Progress asked for without pause; bodies grow until the search
// lasts long enough to be seen in the middle.
TEST(ThreadedSearchProgress, TheFoundCountRisesWhileTheThreadsSearch) {
    struct TReport {
        uint8_t Department, Article;
        uint16_t Found;
    };
    bool risen = false;
    for (size_t lines = 8000; lines <= 64000 && !risen; lines *= 2) {
        SCOPED_TRACE(std::to_string(lines) + " lines a body");
        TMagazine m;
        for (int issue = 0; issue < 3; ++issue) {
            std::vector<TArticleSource> articles;
            for (int n = 0; n < 40; ++n) {
                const int k = issue * 40 + n;
                // Every other article a hit on its first line; the others read to their end.
                std::string body = k % 2 == 0 ? "the needle\r\n" : "";
                for (size_t line = 0; line < lines; ++line)
                    body += "a line of hay, line " + std::to_string(line) + "\r\n";
                const char* departments[] = {"News", "Letters", "Games"};
                articles.push_back(Article("Article " + std::to_string(k), departments[k % 3],
                                           "Ann", body, static_cast<uint16_t>(k)));
            }
            m.WriteIssue("ISSUE" + std::to_string(issue) + ".QWI", articles);
        }
        m.Load();
        std::vector<TReport> reports;
        const TSearchResult result =
            SearchCatalogue(m.Catalogue, SearchPhrase("needle"), siBody, m.Catalogue.Directory,
                            [&](uint8_t d, uint8_t a, uint16_t found) {
                                reports.push_back({d, a, found});
                            },
                            {.Threads = 4, .ProgressEveryMs = 0});
        ASSERT_EQ(result.Hits.size(), 60u);
        for (const TReport& r : reports) {
            const auto before = std::count_if(result.Hits.begin(), result.Hits.end(), [&](auto& h) {
                return std::pair(h.Department, h.Article) < std::pair(r.Department, r.Article);
            });
            ASSERT_EQ(r.Found, before) << int{r.Department} << "/" << int{r.Article};
            risen = risen || r.Found > 0;
        }
    }
    EXPECT_TRUE(risen) << "no report came after the first article found";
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
        EXPECT_EQ(r.Unsearched[0].Problem,
                  "Cannot open " + M.FilePath("ISSUE1.QWI") + ": it is not a regular file.");
    }
}

// Magazines of several sizes in directories of their own, one empty, one with a cut issue,
// searched through one pool.
struct ArchiveSearchTest : ::testing::Test {
    TTempDir Root;
    std::vector<std::string> Directories;
    std::vector<TCatalogue> Catalogues;
    void SetUp() override {
        const int issues[] = {3, 1, 0, 2};
        int issue = 0;
        for (size_t m = 0; m < std::size(issues); ++m) {
            const std::filesystem::path dir = Root.Path / ("disk" + std::to_string(m));
            std::filesystem::create_directory(dir);
            for (int i = 0; i < issues[m]; ++i, ++issue) {
                const std::vector<uint8_t> file =
                    BuildIndexFile(IssueArticles(issue, 10 + 7 * issue));
                const std::string name = "ISSUE" + std::to_string(i) + ".QWI";
                WriteBytes((dir / name).string(), std::string(file.begin(), file.end()));
            }
            Directories.push_back(dir.string());
            Catalogues.push_back(LoadCatalogue(dir.string()));
        }
        // The second magazine's issue lost and a FIFO in its place: its bodies cannot be read.
        const std::string lost = Directories[1] + "/ISSUE0.QWI";
        std::filesystem::remove(lost);
        ::mkfifo(lost.c_str(), 0666);
        // The last magazine's second issue cut short: its last bodies are read short.
        const std::string cut = Directories[3] + "/ISSUE1.QWI";
        const std::string bytes = ReadFileBytes(cut);
        WriteBytes(cut, bytes.substr(0, bytes.size() * 2 / 3));
    }
    std::vector<TMagazineSearch> Magazines() const {
        std::vector<TMagazineSearch> magazines;
        for (size_t m = 0; m < Catalogues.size(); ++m)
            magazines.push_back({&Catalogues[m], Directories[m]});
        // The first one again: a magazine may stand twice in an archive.
        magazines.push_back({&Catalogues[0], Directories[0]});
        return magazines;
    }
};

TEST_F(ArchiveSearchTest, EveryMagazineGetsWhatItsOwnSearchGives) {
    const std::vector<TMagazineSearch> magazines = Magazines();
    struct Case {
        const char* Phrase;
        uint16_t SearchIn;
    } cases[] = {{"needle", siAll}, {"needle", siBody},  {"of article 3", siBody},
                 {"quux", siAll},   {"author 4", siAll}, {"", siBody}};
    for (const Case& c : cases) {
        std::vector<TSearchResult> alone;
        for (const TMagazineSearch& m : magazines)
            alone.push_back(SearchCatalogue(*m.Catalogue, SearchPhrase(c.Phrase), c.SearchIn,
                                            m.Directory, {}, {.Threads = 1}));
        for (unsigned threads : {1u, 2u, 5u, 16u, 0u}) {
            SCOPED_TRACE(std::string(c.Phrase) + " on " + std::to_string(threads));
            const std::vector<TSearchResult> all = SearchCatalogues(
                magazines, SearchPhrase(c.Phrase), c.SearchIn, {}, {.Threads = threads});
            ASSERT_EQ(all.size(), magazines.size());
            for (size_t m = 0; m < all.size(); ++m) {
                SCOPED_TRACE("magazine " + std::to_string(m));
                EXPECT_EQ(all[m].Hits, alone[m].Hits);
                EXPECT_EQ(all[m].Unsearched, alone[m].Unsearched);
            }
        }
        EXPECT_TRUE(alone[2].Hits.empty());
    }
    // The lost issue's bodies are not searched, and only that magazine says so.
    const std::vector<TSearchResult> all =
        SearchCatalogues(magazines, SearchPhrase("needle"), siBody, {}, {.Threads = 4});
    EXPECT_FALSE(all[1].Unsearched.empty());
    EXPECT_TRUE(all[0].Unsearched.empty());
    EXPECT_FALSE(all[3].Hits.empty());
    EXPECT_TRUE(SearchCatalogues({}, "X", siAll).empty());
}

TEST_F(ArchiveSearchTest, ProgressGoesThroughTheMagazinesInOrderOnTheCallingThread) {
    const std::vector<TMagazineSearch> magazines = Magazines();
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        std::vector<std::tuple<size_t, int, int>> seen;
        std::vector<uint32_t> found;
        bool elsewhere = false;
        const std::thread::id caller = std::this_thread::get_id();
        const std::vector<TSearchResult> all =
            SearchCatalogues(magazines, SearchPhrase("needle"), siBody,
                             [&](size_t m, uint8_t d, uint8_t a, uint32_t f) {
                                 elsewhere = elsewhere || std::this_thread::get_id() != caller;
                                 seen.emplace_back(m, d, a);
                                 found.push_back(f);
                             },
                             {.Threads = threads});
        EXPECT_FALSE(elsewhere);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), (std::tuple<size_t, int, int>{0, 1, 1}));
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        size_t hits = 0;
        for (const TSearchResult& r : all)
            hits += r.Hits.size();
        EXPECT_LE(found.back(), hits);
        if (threads == 1) {
            // Once before each article of every magazine.
            size_t articles = 0;
            for (const TMagazineSearch& m : magazines)
                for (int d = 1; d <= m.Catalogue->Count(); ++d)
                    articles += static_cast<size_t>(m.Catalogue->Department(d).Count);
            EXPECT_EQ(seen.size(), articles);
        }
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
