// The window slot table: lowest free number first, titles cut to 60, none when full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/articles/windowslots.h"
#include <stdexcept>

using namespace reader;

namespace {

// Exercises a TWindowSlots table on its own, without the reader around it. AllocateWindowSlot
// stores a title and returns a number, WindowSlot looks at the entry under that number, and
// ReleaseWindowSlot frees it. Numbers count from 1, and 0 means that no slot was given. gtest
// makes a new table for each test but not for each case in a loop, so the looping cases clear it
// first.
struct WindowSlotsTest : ::testing::Test {
    TWindowSlots Slots;
};

TEST_F(WindowSlotsTest, NumbersFollowTheLowestFreeSlot) {
    // A step frees a slot (Release > 0) or takes one and expects its number.
    struct Step {
        // When this is above 0 the step only frees, and Expected is not looked at. With 1 to 5
        // taken, {3, 0} opens a gap, so the next two numbers are 3 and then 6.
        int Release;
        int Expected;
    };
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
    } cases[] = {
        {"first three", {{0, 1}, {0, 2}, {0, 3}}},
        {"freed slot is taken again", {{0, 1}, {0, 2}, {1, 0}, {0, 1}, {0, 3}}},
        {"3 of 1..5 closed, then two opened",
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {3, 0}, {0, 3}, {0, 6}}},
        {"two gaps fill from below", {{0, 1}, {0, 2}, {0, 3}, {2, 0}, {1, 0}, {0, 1}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Slots.ClearWindowSlots();
        for (const Step& step : c.Steps) {
            if (step.Release > 0) {
                Slots.ReleaseWindowSlot(step.Release);
                EXPECT_FALSE(Slots.WindowSlot(step.Release).InUse);
            } else {
                const int n = Slots.AllocateWindowSlot("Title");
                EXPECT_EQ(n, step.Expected);
                // WindowSlot throws for 0, so the entry is looked up only when a slot was given.
                if (n > 0) {
                    EXPECT_TRUE(Slots.WindowSlot(n).InUse);
                }
            }
        }
    }
}

TEST_F(WindowSlotsTest, TitlesAreCutToSixtyAndKeptWhenFreed) {
    struct Case {
        std::string Title;
        std::string Stored;
    } cases[] = {
        {"", ""},
        {"Short", "Short"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(60, 'b') + "tail", std::string(60, 'b')},
        {std::string(200, '\xB0'), std::string(60, '\xB0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title.size());
        Slots.ClearWindowSlots();
        const int n = Slots.AllocateWindowSlot(c.Title);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(Slots.WindowSlot(1).SlotTitle, c.Stored);
        // Freeing resets InUse but leaves the title in the entry.
        Slots.ReleaseWindowSlot(1);
        EXPECT_EQ(Slots.WindowSlot(1).SlotTitle, c.Stored);
    }
}

// The bell for a full table is the opener's (TArticleWindow::Open).
TEST_F(WindowSlotsTest, AFullTableGivesNoSlotAndChangesNothing) {
    for (int i = 1; i <= MaxWindowSlots; ++i)
        ASSERT_EQ(Slots.AllocateWindowSlot("Window " + std::to_string(i)), i);
    EXPECT_EQ(Slots.AllocateWindowSlot("One too many"), 0);
    EXPECT_EQ(Slots.CountUsedSlots(), MaxWindowSlots);
    // The refused title must not have overwritten an entry, so each one is read again.
    for (int i = 1; i <= MaxWindowSlots; ++i) {
        EXPECT_TRUE(Slots.WindowSlot(i).InUse);
        EXPECT_EQ(Slots.WindowSlot(i).SlotTitle, "Window " + std::to_string(i));
    }
    // 17 is now the only free slot, so the next title must land there.
    Slots.ReleaseWindowSlot(17);
    EXPECT_EQ(Slots.AllocateWindowSlot("Again"), 17);
}

TEST_F(WindowSlotsTest, NumbersOutsideTheTableAreRefused) {
    for (int n : {-1, 0, MaxWindowSlots + 1}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(Slots.WindowSlot(n), std::out_of_range);
    }
    ASSERT_EQ(Slots.AllocateWindowSlot("Kept"), 1);
    // Unlike WindowSlot, releasing a number outside the table does not throw, and slot 1 stays in
    // use.
    for (int n : {-1, 0, MaxWindowSlots + 1})
        Slots.ReleaseWindowSlot(n);
    EXPECT_TRUE(Slots.WindowSlot(1).InUse);
    Slots.ClearWindowSlots();
    EXPECT_EQ(Slots.CountUsedSlots(), 0);
    for (int n = 1; n <= MaxWindowSlots; ++n)
        EXPECT_FALSE(Slots.WindowSlot(n).InUse);
}

} // namespace
