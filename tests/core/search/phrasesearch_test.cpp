// The search over a magazine on disk: the test order and kinds, the bodies as stored, and the
// articles that cannot be searched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/catalogue/scramble.h"
#include "core/search/bodyscan.h"
#include "core/search/phrasesearch.h"
#include "support/magazine.h"

using namespace core;

namespace {

// Writes small magazine issues to disk, loads their catalogue and checks what SearchCatalogue
// reports for a phrase. The fixture files five articles in two departments; its tests search them
// through Search, which first turns the typed phrase into the search's own form, and mostly
// compare the hits as Summary's short strings. Tests that remove, cut or damage a data file do so
// after Load, so the catalogue still lists bodies that the file no longer holds as filed. The
// tests without the fixture write an issue with one long article of their own.
struct PhraseSearchTest : ::testing::Test {
    TMagazine M;

    // Takes the article by value and returns the changed copy, so calls can be nested inside the
    // issue's list.
    static TArticleSource Stored(TArticleSource s, bool scramble, bool pack, bool extended) {
        s.Scramble = scramble;
        s.Pack = pack;
        s.Extended = extended;
        return s;
    }
    static TArticleSource Keyed(TArticleSource s, uint16_t key) {
        s.OrderKey = key;
        return s;
    }
    // The phrase "zed" is spread over the fields on purpose: author, keywords and body of 1.1,
    // body alone of 1.2, title and keywords of 1.3, keywords alone of 2.1, body alone of 2.2. The
    // kinds expected below rest on this spread.
    void SetUp() override {
        TArticleSource both = Article("Modems", "Hardware", "Zed Ray", "Zed wrote this.\r\n");
        both.Keywords = "zed";
        TArticleSource notes = Article("Zed Notes", "Hardware", "Bob", "Nothing here.\r\n");
        notes.Keywords = "zed notes";
        TArticleSource keyed = Article("Editors", "Software", "Cy", "Plain text.\r\n");
        keyed.Keywords = "editing, zed";
        M.WriteIssue(
            "ISSUE1.QWI",
            {Keyed(both, 1),
             Keyed(Stored(Article("Disks", "Hardware", "Ann", "Keep disks dry.\r\nZed says.\r\n"),
                          true, true, true),
                   2),
             Keyed(Stored(notes, false, false, false), 3), Keyed(keyed, 1),
             Keyed(
                 Stored(Article("Tools", "Software", "Di", "first\r\nsecond ZED line\r\nthird\r\n"),
                        false, false, true),
                 2)});
        M.Load();
    }
    TSearchResult Search(const std::string& typed, uint16_t searchIn) const {
        return SearchCatalogue(M.Catalogue, SearchPhrase(typed), searchIn, M.Catalogue.Directory);
    }
    // "d.a:kind" for every hit, in order.
    static std::vector<std::string> Summary(const TSearchResult& r) {
        std::vector<std::string> out;
        for (const THitRecord& h : r.Hits)
            out.push_back(std::to_string(h.Department) + "." + std::to_string(h.Article) + ":" +
                          std::to_string(h.Kind));
        return out;
    }
};

// Kind 1 is a body hit, 2 author, 3 title and 4 keywords. Article 1.1 matches in three fields yet
// gives one hit: 2 with siAll, 4 once author and body are left out, 1 with the body alone.
TEST_F(PhraseSearchTest, FirstFieldThatMatchesDecidesTheKind) {
    // Catalogue order: Hardware 1 Modems, 2 Disks, 3 Zed Notes; Software 1 Editors, 2 Tools.
    struct Case {
        uint16_t SearchIn;
        std::vector<std::string> Hits;
    } cases[] = {
        {siAll, {"1.1:2", "1.2:1", "1.3:3", "2.1:4", "2.2:1"}},
        {siBody, {"1.1:1", "1.2:1", "2.2:1"}},
        {siTitle | siKeywords, {"1.1:4", "1.3:3", "2.1:4"}},
        {siKeywords, {"1.1:4", "1.3:4", "2.1:4"}},
        {siAuthor, {"1.1:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SearchIn);
        EXPECT_EQ(Summary(Search("zed", c.SearchIn)), c.Hits);
    }
}

TEST_F(PhraseSearchTest, BodyHitsCarryTheirContextWhateverTheStorage) {
    const TSearchResult r = Search("Zed", siBody);
    // The hits are 1.1, 1.2 and 2.2, so index 1 below is Disks and index 2 is Tools. An ASSERT,
    // because the indexing needs all three.
    ASSERT_EQ(r.Hits.size(), 3u);
    // Scrambled and packed, with a checksum.
    EXPECT_EQ(r.Hits[1].Before, "Keep disks dry.");
    EXPECT_EQ(r.Hits[1].Line, "Zed says.");
    EXPECT_EQ(r.Hits[1].After, "");
    // Stored as it stands.
    EXPECT_EQ(r.Hits[2].Before, "first");
    EXPECT_EQ(r.Hits[2].Line, "second ZED line");
    EXPECT_EQ(r.Hits[2].After, "third");
    EXPECT_TRUE(r.Unsearched.empty());
}

TEST_F(PhraseSearchTest, EmptyPhrase) {
    // The empty phrase matches at the first character of a body that has one, so all five articles
    // are hits and the context line is the body's first line.
    EXPECT_EQ(Search("", siAll).Hits.size(), 5u);
    const TSearchResult body = Search("", siBody);
    ASSERT_EQ(body.Hits.size(), 5u);
    EXPECT_EQ(body.Hits[0].Line, "Zed wrote this.");
}

TEST_F(PhraseSearchTest, ProgressComesBeforeEachArticleWithTheCountSoFar) {
    std::vector<std::string> seen;
    SearchCatalogue(M.Catalogue, SearchPhrase("zed"), siAuthor | siTitle, M.Catalogue.Directory,
                    [&](uint8_t d, uint8_t a, uint16_t found) {
                        seen.push_back(std::to_string(d) + "." + std::to_string(a) + " " +
                                       std::to_string(found));
                    });
    // The count leaves out the article about to be tested: 1.1 matches by author, so 1.2 is
    // announced with 1; 1.3 matches by title, so 2.1 is announced with 2. Articles without a match
    // are announced too.
    EXPECT_EQ(seen, (std::vector<std::string>{"1.1 0", "1.2 1", "1.3 1", "2.1 2", "2.2 2"}));
}

TEST_F(PhraseSearchTest, UnreadableFilesAreNotedAndTheSearchGoesOn) {
    // A second issue that stays, filed into the same departments.
    M.WriteIssue("ISSUE2.QWI", {Keyed(Article("Zed Again", "Hardware", "Eve", "zed\r\n"), 4)});
    M.Load();
    // Removed only after Load, and not loaded again, so the catalogue keeps the five articles
    // whose file is gone.
    std::filesystem::remove(M.FilePath("ISSUE1.QWI"));
    // Without the body no data file is opened.
    EXPECT_TRUE(Search("zed", siAuthor | siTitle | siKeywords).Unsearched.empty());

    const TSearchResult r = Search("zed", siBody);
    // 1.4 comes after three unreadable articles of its department, so this hit shows that a
    // failure does not end the search.
    EXPECT_EQ(Summary(r), std::vector<std::string>{"1.4:1"});
    ASSERT_EQ(r.Unsearched.size(), 5u);
    EXPECT_EQ(r.Unsearched[0].Department, 1);
    EXPECT_EQ(r.Unsearched[4].Department, 2);
    EXPECT_EQ(r.Unsearched[4].Article, 2);
    EXPECT_EQ(r.Unsearched[0].FileName, "ISSUE1.QWI");
    EXPECT_EQ(r.Unsearched[0].Problem,
              "Cannot open " + M.FilePath("ISSUE1.QWI") + ": File not found.");
}

TEST_F(PhraseSearchTest, DataFileThatBecameADirectoryIsNamedAsOne) {
    std::filesystem::remove(M.FilePath("ISSUE1.QWI"));
    std::filesystem::create_directory(M.FilePath("ISSUE1.QWI"));
    const TSearchResult r = Search("zed", siBody);
    ASSERT_FALSE(r.Unsearched.empty());
    EXPECT_EQ(r.Unsearched[0].Problem,
              "Cannot open " + M.FilePath("ISSUE1.QWI") + ": it is a directory.");
}

TEST_F(PhraseSearchTest, ShortReadScansWhatWasRead) {
    // The last body is stored as it stands: cut the file inside its second line.
    const std::string file = M.ReadFile("ISSUE1.QWI");
    // The last "line" is the one in "second ZED line", so the file now ends right after "second
    // ZED " while the catalogue keeps the full length.
    const size_t cut = file.rfind("line");
    ASSERT_NE(cut, std::string::npos);
    M.WriteFile("ISSUE1.QWI", file.substr(0, cut));
    EXPECT_EQ(Summary(Search("second", siBody)), std::vector<std::string>{"2.2:1"});
    const TSearchResult r = Search("line", siBody);
    // The lost part is simply not found: a body that ends early counts as searched and leaves no
    // note.
    EXPECT_TRUE(r.Hits.empty());
    EXPECT_TRUE(r.Unsearched.empty());
}

TEST(PhraseSearchLong, BodiesAreSearchedToTheirFull32BitLength) {
    TMagazine m;
    std::string body;
    // Lines of 31 bytes bring the filler to 70029, past the 65535 that 16 bits can hold. The
    // phrase stands only after it, so a length cut to 16 bits would miss the match.
    while (body.size() < 70000)
        body += "filler text of a long article\r\n";
    body += "the very end\r\n";
    for (bool pack : {false, true}) {
        SCOPED_TRACE(pack);
        TArticleSource s = Article("Long", "Letters", "Ed", body);
        s.Pack = pack;
        m.WriteIssue("LONG.QWI", {s});
        m.Load();
        const TSearchResult r =
            SearchCatalogue(m.Catalogue, SearchPhrase("very end"), siBody, m.Catalogue.Directory);
        ASSERT_EQ(r.Hits.size(), 1u);
        EXPECT_EQ(r.Hits[0].Before, "filler text of a long article");
        EXPECT_EQ(r.Hits[0].Line, "the very end");
    }
}

TEST(PhraseSearchLong, DamagedBodyIsNotedNotScanned) {
    TMagazine m;
    // A packed body without runs, whose stored stream is then replaced by one of runs only:
    // 127 bytes out of every two, far more than an expansion may give.
    std::string body(300000, ' ');
    // Each letter is 7 places on from the one before, modulo 26, so no two neighbours are equal
    // and packing finds no run to shorten.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i * 7 % 26);
    TArticleSource s = Article("Runs", "Letters", "Ed", body);
    m.WriteIssue("RUNS.QWI", {s});
    std::string file = m.ReadFile("RUNS.QWI");
    m.Load();
    // Offset and length are those of the intact issue; no Load follows, so they still describe the
    // replaced bytes.
    const TBodyRef& a = m.Catalogue.Department(1).Article(1).Body;
    std::string stream;
    // The escape ends at "x" because that is no hex digit; a letter from a to f there would be
    // read as part of it. By the ratio above, 300000 such bytes would expand to 150000 times 127,
    // or 19050000.
    while (stream.size() < a.Length)
        stream += "\xFFx";
    // An odd length leaves the loop one byte over; the stream must fit exactly, or the replacement
    // would shift whatever follows in the file.
    stream.resize(a.Length);
    std::string stored = stream;
    // Applied to plain bytes, Descramble gives the stored form, which reading then turns back into
    // the stream of runs.
    Descramble(reinterpret_cast<uint8_t*>(stored.data()), stored.size());
    file.replace(a.Offset, a.Length, stored);
    m.WriteFile("RUNS.QWI", file);
    // "x" is the very letter the runs would yield, so scanning even part of the expansion would
    // give a hit.
    const TSearchResult r =
        SearchCatalogue(m.Catalogue, SearchPhrase("x"), siBody, m.Catalogue.Directory);
    EXPECT_TRUE(r.Hits.empty());
    ASSERT_EQ(r.Unsearched.size(), 1u);
    EXPECT_EQ(r.Unsearched[0].Problem,
              "An article body in " + m.FilePath("RUNS.QWI") + " is damaged.");
}

} // namespace
