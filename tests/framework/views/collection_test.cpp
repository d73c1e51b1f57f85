/*
 * Checks the growth, order and ownership rules of the collections, and the recent-first lists of
 * the history. The items count their own destructions in a static counter, which lets a test tell
 * an item that was deleted from one that was merely taken out. The counter is shared by the tests,
 * so each one that reads it sets it to zero first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/views/collection.h"
#include "framework/views/history.h"

using namespace fw;

namespace {

// Counts how many of its kind have been released.
struct TItem {
    TItem(int key, int tag = 0) : Key(key), Tag(tag) {}
    ~TItem() { ++Released; }
    int Key, Tag;
    static int Released;
};
int TItem::Released = 0;

// Three-way order: negative when a comes first, zero when equal. Comparing rather than subtracting
// keeps extreme keys from overflowing.
int ByKey(const TItem& a, const TItem& b) {
    return a.Key < b.Key ? -1 : a.Key > b.Key ? 1 : 0;
}
// Largest first, as the statistics rows stand.
int ByKeyDescending(const TItem& a, const TItem& b) {
    // Swapping the arguments turns the order round: keys 5 and 3 become ByKey(3, 5), which is -1,
    // so 5 comes first.
    return ByKey(b, a);
}

TEST(Collection, GrowsByItsStepAndReleasesItsItems) {
    TItem::Released = 0;
    {
        TCollection<TItem> c(5, 5);
        EXPECT_EQ(c.GetLimit(), 5);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.Insert(new TItem(i)), i);
        EXPECT_EQ(c.GetCount(), 6);
        // The sixth item did not fit in the limit of 5, which grew by the step of 5.
        EXPECT_EQ(c.GetLimit(), 10);
        EXPECT_EQ(c.At(5)->Key, 5);
        c.AtFree(0);
        EXPECT_EQ(TItem::Released, 1);
        EXPECT_EQ(c.At(0)->Key, 1);
        // AtRemove hands the item back undeleted, so the caller must delete it.
        TItem* kept = c.AtRemove(0);
        EXPECT_EQ(TItem::Released, 1);
        delete kept;
    }
    // One by AtFree, one by the delete above and four by the collection's destructor.
    EXPECT_EQ(TItem::Released, 6);
}

TEST(Collection, FixedSizeRefusesWhenFullWithoutLeaking) {
    TItem::Released = 0;
    // A step of 0 means the limit of 2 can't grow.
    TCollection<TItem> c(2, 0);
    EXPECT_EQ(c.Insert(new TItem(1)), 0);
    EXPECT_EQ(c.Insert(new TItem(2)), 1);
    EXPECT_EQ(c.Insert(new TItem(3)), -1);
    EXPECT_EQ(c.GetCount(), 2);
    // The collection still holds its two items here, so the one released is the refused third:
    // Insert deletes what it can't take.
    EXPECT_EQ(TItem::Released, 1);
}

TEST(Collection, BadIndexesThrow) {
    TCollection<TItem> c(1, 1);
    c.Insert(new TItem(1));
    EXPECT_THROW(c.At(1), std::out_of_range);
    EXPECT_THROW(c.At(-1), std::out_of_range);
    EXPECT_THROW(c.AtRemove(3), std::out_of_range);
    // Reset just before the last call, so that the count covers only the item AtInsert was given.
    // It must be deleted even though the call throws.
    TItem::Released = 0;
    EXPECT_THROW(c.AtInsert(5, new TItem(2)), std::out_of_range);
    EXPECT_EQ(TItem::Released, 1);
}

TEST(SortedCollection, InsertsInOrderByBinarySearch) {
    struct Case {
        const char* Name;
        std::vector<int> Keys;
        bool Duplicates;
        bool Descending;
        std::vector<int> Expected; // keys
    } cases[] = {
        {"ascending", {5, 1, 4, 2, 3}, false, false, {1, 2, 3, 4, 5}},
        {"descending", {5, 1, 4, 2, 3}, false, true, {5, 4, 3, 2, 1}},
        {"duplicates refused", {2, 1, 2, 1}, false, false, {1, 2}},
        {"duplicates kept", {2, 1, 2, 1}, true, false, {1, 1, 2, 2}},
        {"many",
         {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 10, 11},
         false,
         false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TItem::Released = 0;
        TSortedCollection<TItem> s(5, 5, c.Descending ? ByKeyDescending : ByKey);
        s.Duplicates = c.Duplicates;
        for (int k : c.Keys)
            s.Insert(new TItem(k));
        std::vector<int> keys;
        for (int i = 0; i < s.GetCount(); ++i)
            keys.push_back(s.At(i)->Key);
        EXPECT_EQ(keys, c.Expected);
        // Refused duplicates are deleted at once: keys 2, 1, 2, 1 keep two items and release two.
        EXPECT_EQ(TItem::Released, static_cast<int>(c.Keys.size() - c.Expected.size()));
    }
}

TEST(SortedCollection, EqualItemGoesInFrontOfItsEquals) {
    TSortedCollection<TItem> s(5, 5, ByKeyDescending);
    s.Duplicates = true;
    s.Insert(new TItem(10, 1));
    s.Insert(new TItem(20, 2));
    s.Insert(new TItem(10, 3));
    s.Insert(new TItem(10, 4));
    std::vector<int> tags;
    for (int i = 0; i < s.GetCount(); ++i)
        tags.push_back(s.At(i)->Tag);
    // After tags 1 and 2 the order is 2, 1; tag 3 goes before 1, then tag 4 before 3.
    EXPECT_EQ(tags, (std::vector<int>{2, 4, 3, 1}));
    int at = -1;
    // With several equals, Search gives the index of the first.
    EXPECT_TRUE(s.Search(TItem(10), at));
    EXPECT_EQ(at, 1);
    // A miss still sets the index, to the place where the item would go: 15 belongs between 20 at
    // index 0 and the first 10.
    EXPECT_FALSE(s.Search(TItem(15), at));
    EXPECT_EQ(at, 1);
}

TEST(StringCollection, ByteOrder) {
    TStringCollection s(3, 3);
    // Bytes compare as unsigned, so 0x82 sorts after the ASCII letters; as signed values it would
    // come first. The second "beta" is dropped as a duplicate.
    for (const char* t : {"beta", "Alpha", "alpha", "\x82t\x82", "beta"})
        s.Insert(new std::string(t));
    std::vector<std::string> got;
    for (int i = 0; i < s.GetCount(); ++i)
        got.push_back(*s.At(i));
    EXPECT_EQ(got, (std::vector<std::string>{"Alpha", "alpha", "beta", "\x82t\x82"}));
}

TEST(History, RecentFirstWithoutRepeats) {
    THistory history;
    history.HistoryAdd(0, "one");
    history.HistoryAdd(0, "two");
    // Adding a known string moves it to the front instead of storing it twice; the empty string
    // after it is ignored.
    history.HistoryAdd(0, "one");
    history.HistoryAdd(0, "");
    history.HistoryAdd(1, "other");
    EXPECT_EQ(history.HistoryCount(0), 2);
    EXPECT_EQ(history.HistoryStr(0, 0), "one");
    EXPECT_EQ(history.HistoryStr(0, 1), "two");
    // An index past the end gives an empty string, not an error.
    EXPECT_EQ(history.HistoryStr(0, 2), "");
    EXPECT_EQ(history.HistoryStr(1, 0), "other");
    for (int i = 0; i < MaxHistoryItems + 5; ++i)
        history.HistoryAdd(2, std::to_string(i));
    EXPECT_EQ(history.HistoryCount(2), MaxHistoryItems);
    // The last number added is MaxHistoryItems + 4, so the five oldest have dropped out at the
    // other end.
    EXPECT_EQ(history.HistoryStr(2, 0), std::to_string(MaxHistoryItems + 4));
    history.ClearHistory();
    EXPECT_EQ(history.HistoryCount(0), 0);
}

} // namespace
