/*
 * Checks the display order of a department's articles through two routes that must agree:
 * SortDepartment, which sorts the records inside a catalogue, and SortArticles, which sorts a
 * plain vector. The helpers stamp each item with its loaded position before sorting and read the
 * positions back afterwards, so a result is a list of loaded positions. A table of small cases
 * pins the rules one at a time. Random lists are then compared with std::stable_sort under a
 * comparison that spells out the same rules.
 */
#include "core/catalogue/ordering.h"

#include "core/catalogue/catalogue.h"
#include "core/catalogue/loader.h"
#include "core/common/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace core;

namespace {

// Only the fields that decide the order; the helpers derive the rest of a record from its index.
struct TItem {
    uint16_t Key;
    uint16_t Weight;
    std::string Title;
};

// A catalogue of one department, "Dept", holding these items in loaded order.
TCatalogue FillDepartment(const std::vector<TItem>& items, bool byWeight) {
    TCatalogue catalogue;
    TDepartment& d = *catalogue.AddDepartment("Dept");
    d.OrderByWeight = byWeight;
    // Articles is filled from index 0, while SortedPositions reads through Article(n) with n from
    // 1 to Count. Callers keep the list within MaxArticles.
    for (size_t i = 0; i < items.size(); ++i) {
        TArticle& a = d.Articles[i];
        a.OrderKey = items[i].Key;
        a.OrderWeight = items[i].Weight;
        a.Title = items[i].Title;
        // Every other field carries the loaded position, so the tests can follow records.
        a.Author = "author " + std::to_string(i);
        a.Keywords = "kw " + std::to_string(i);
        a.Body.FileName = "F" + std::to_string(i) + ".QWI";
        // Plain decimal, because both position helpers parse Date back with std::stoi to identify
        // the record.
        a.Date = std::to_string(i);
        a.Body.Length = static_cast<uint32_t>(1000 + i);
        a.Body.Offset = static_cast<uint32_t>(2000 + i);
        a.Body.Checksum = static_cast<uint32_t>(3000 + i);
        // The three moduli make the flag pattern repeat only after 30 positions, so neighbouring
        // records differ. Position 6, for example, is packed and scrambled but has no checksum.
        a.Body.Packed = i % 2 == 0;
        a.Body.Scrambled = i % 3 == 0;
        a.Body.HasChecksum = i % 5 == 0;
    }
    d.Count = static_cast<int16_t>(items.size());
    return catalogue;
}

// Loaded positions in display order.
std::vector<int> SortedPositions(TCatalogue& catalogue) {
    // Sorts the caller's catalogue itself, so the checks made on it afterwards see the sorted
    // department.
    SortDepartment(catalogue.Department(1));
    const TDepartment& d = catalogue.Department(1);
    std::vector<int> order;
    for (int n = 1; n <= d.Count; ++n) {
        const TArticle& a = d.Article(n);
        // Date names the record, and the remaining fields must then belong to the same position. A
        // sort that moved only part of a record would fail here. EXPECT is used because the ASSERT
        // macros need a function returning void.
        int i = std::stoi(a.Date.str());
        EXPECT_EQ(a.Author, "author " + std::to_string(i));
        EXPECT_EQ(a.Keywords, "kw " + std::to_string(i));
        EXPECT_EQ(a.Body.FileName, "F" + std::to_string(i) + ".QWI");
        EXPECT_EQ(a.Body.Length, static_cast<uint32_t>(1000 + i));
        EXPECT_EQ(a.Body.Offset, static_cast<uint32_t>(2000 + i));
        EXPECT_EQ(a.Body.Checksum, static_cast<uint32_t>(3000 + i));
        EXPECT_EQ(a.Body.Packed, i % 2 == 0);
        EXPECT_EQ(a.Body.Scrambled, i % 3 == 0);
        EXPECT_EQ(a.Body.HasChecksum, i % 5 == 0);
        order.push_back(i);
    }
    return order;
}

// Loaded positions in the order SortArticles gives the items.
std::vector<int> SortedArticlePositions(const std::vector<TItem>& items, bool byWeight) {
    std::vector<TArticle> articles(items.size());
    // Only the sort fields and the position are set; whether whole records travel together is
    // checked in SortedPositions.
    for (size_t i = 0; i < items.size(); ++i) {
        articles[i].OrderKey = items[i].Key;
        articles[i].OrderWeight = items[i].Weight;
        articles[i].Title = items[i].Title;
        articles[i].Date = std::to_string(i);
    }
    SortArticles(articles, byWeight);
    std::vector<int> order;
    for (const TArticle& a : articles)
        order.push_back(std::stoi(a.Date.str()));
    return order;
}

} // namespace

TEST(SortDepartment, OrdersByKeyThenTitleOrWeight) {
    struct Case {
        std::string Name;
        bool ByWeight;
        std::vector<TItem> Items;
        // Entry k is the loaded position of the item shown at place k. Weights 5, 3, 4 sorted
        // largest first give {0, 2, 1}. Keys 999, 5, 65535, 1000, 0 give {4, 1, 0, 2, 3}: the two
        // keys below 999 ascend, and the rest follow as loaded.
        std::vector<int> Order; // loaded positions from 0
    } cases[] = {
        {"one article", false, {{5, 0, "only"}}, {0}},
        {"keys then titles", false, {{2, 0, "b"}, {1, 0, "Zoo"}, {1, 0, "apple"}}, {2, 1, 0}},
        {"case-only titles keep loaded order",
         false,
         {{1, 0, "abc"}, {1, 0, "ABC"}, {1, 0, "Abc"}, {0, 0, "z"}},
         {3, 0, 1, 2}},
        {"digit before letter", false, {{1, 0, "Zeta"}, {1, 0, "1st"}}, {1, 0}},
        {"high bytes after letters",
         false,
         {{1, 0, "\x82t\xE9"}, {1, 0, "Zulu"}, {1, 0, "alpha"}},
         {2, 1, 0}},
        {"leading part is smaller", false, {{1, 0, "Tool"}, {1, 0, "To"}, {1, 0, ""}}, {2, 1, 0}},
        {"weights largest first", true, {{4, 5, "a"}, {4, 3, "b"}, {4, 4, "c"}}, {0, 2, 1}},
        {"equal weights keep loaded order",
         true,
         {{1, 2, "z"}, {1, 2, "a"}, {1, 2, "m"}},
         {0, 1, 2}},
        {"titles ignored under weight", true, {{1, 1, "a"}, {1, 9, "z"}}, {1, 0}},
        {"keys before weights",
         true,
         {{2, 1, "a"}, {1, 1, "b"}, {2, 9, "c"}, {1, 3, "d"}},
         {3, 1, 2, 0}},
        {"key 0 first", false, {{1, 0, "a"}, {0, 0, "z"}, {998, 0, "a"}}, {1, 0, 2}},
        {"keys from 999 last in loaded order",
         false,
         {{999, 0, "a"}, {5, 0, "z"}, {65535, 0, "b"}, {1000, 0, "A"}, {0, 0, "y"}},
         {4, 1, 0, 2, 3}},
        {"key 999 with a weight stays last",
         true,
         {{999, 9, "q"}, {3, 1, "r"}, {999, 1, "s"}},
         {1, 0, 2}},
        {"only keys from 999", false, {{1000, 0, "b"}, {999, 0, "a"}}, {0, 1}},
        {"empty title under ZZZZZ rule", false, {{999, 0, ""}, {998, 0, "ZZZZZZ"}}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCatalogue catalogue = FillDepartment(c.Items, c.ByWeight);
        EXPECT_EQ(SortedPositions(catalogue), c.Order);
        EXPECT_EQ(SortedArticlePositions(c.Items, c.ByWeight), c.Order);
        // Sorting may reorder the articles but must leave the department's own settings as they
        // were.
        EXPECT_EQ(catalogue.Department(1).OrderByWeight, c.ByWeight);
        EXPECT_EQ(catalogue.Department(1).Name, "Dept");
    }
}

// Selection passes with strict comparisons make a stable sort by the rule's keys.
TEST(SortDepartment, AgreesWithAStableSortOnRandomDepartmentsAsSortArticlesDoes) {
    // A fixed seed and plain remainders, without library distributions, give the same lists on
    // each run, so a failing round number can be reproduced.
    std::mt19937 random(1994);
    // Bytes around a..z and high bytes whose low seven bits are letters, titles that first
    // differ past eight bytes, a zero byte, and a title of full length.
    const std::string titles[] = {"a",
                                  "A",
                                  "b",
                                  "B",
                                  "ab",
                                  "Ab",
                                  "",
                                  "z",
                                  "\x82",
                                  "1",
                                  "a b",
                                  "`",
                                  "{",
                                  "@",
                                  "[",
                                  "\xE1",
                                  "\xC1",
                                  "\xFA",
                                  "\xDA",
                                  "Article number 7",
                                  "article number 70",
                                  "ARTICLE NUMBER 7 ",
                                  std::string("a\0b", 3),
                                  std::string("a\0", 2),
                                  std::string(39, 'q') + "R",
                                  std::string(40, 'Q')};
    const size_t pool = std::size(titles);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Odd rounds sort by weight, so both modes occur below and above the limit.
        bool byWeight = round % 2 == 1;
        // The last rounds past the reader's limit, for SortArticles alone.
        const bool past = round >= 300;
        // Gives 1 to MaxArticles items, or MaxArticles + 1 to MaxArticles + 300 in the late
        // rounds; a list is never empty.
        size_t count = past ? MaxArticles + 1 + random() % 300 : 1 + random() % MaxArticles;
        std::vector<TItem> items;
        for (size_t i = 0; i < count; ++i) {
            // Just six ordinary keys, four weights and a small title pool, so ties are frequent
            // and the later rules and stability are really exercised. About one item in ten gets a
            // key from 999 to 1001 instead.
            uint16_t key = static_cast<uint16_t>(random() % 6);
            if (random() % 10 == 0) key = static_cast<uint16_t>(999 + random() % 3);
            // The braces evaluate left to right, which fixes that the weight is drawn before the
            // title.
            items.push_back({key, static_cast<uint16_t>(random() % 4), titles[random() % pool]});
        }
        std::vector<int> expected(count);
        for (size_t i = 0; i < count; ++i)
            expected[i] = static_cast<int>(i);
        // Sorts positions instead of items. They start in ascending order, so whatever the
        // comparison calls equal stays in loaded order.
        std::stable_sort(expected.begin(), expected.end(), [&](int x, int y) {
            const TItem& a = items[static_cast<size_t>(x)];
            const TItem& b = items[static_cast<size_t>(y)];
            bool outA = a.Key >= 999, outB = b.Key >= 999;
            // With both keys from 999 up this is false in either direction, so 1000 loaded before
            // 999 stays before it. With just one such key, the other item goes first.
            if (outA || outB) return !outA && outB;
            if (a.Key != b.Key) return a.Key < b.Key;
            // Returns without looking at titles, so equal weights count as equal even when the
            // titles differ.
            if (byWeight) return a.Weight > b.Weight;
            // std::string compares characters as unsigned bytes, which puts high bytes after the
            // letters and a leading part before the longer title.
            return UpperCopy(a.Title) < UpperCopy(b.Title);
        });
        ASSERT_EQ(SortedArticlePositions(items, byWeight), expected);
        if (past) continue;
        TCatalogue catalogue = FillDepartment(items, byWeight);
        ASSERT_EQ(SortedPositions(catalogue), expected);
    }
}
