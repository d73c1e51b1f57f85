// The window slot table: lowest free number first, titles cut to 60, the bell when full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/memory/memorybackend.h"
#include "framework/views/program.h"
#include "reader/articles/windowslots.h"

using namespace fw;
using namespace reader;

namespace {

// The slot table outlives a single test, so it is emptied on both sides of each one. The backend
// is a member and therefore new for each test, which lets the bell counts start from 0.
struct WindowSlotsTest : ::testing::Test {
    TMemoryBackend Backend;
    void SetUp() override {
        TProgram::SetBackend(&Backend);
        ClearWindowSlots();
    }
    // Runs before the fixture's members are destroyed, so the program is never left pointing at a
    // dead backend.
    void TearDown() override {
        ClearWindowSlots();
        TProgram::SetBackend(nullptr);
    }
};

TEST_F(WindowSlotsTest, NumbersFollowTheLowestFreeSlot) {
    // A step frees a slot (Release > 0) or takes one and expects its number.
    struct Step {
        int Release;
        // Not looked at in a step that releases.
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
    // In the last case 2 is freed before 1, yet the next two windows get 1 and then 2: the order
    // of release does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearWindowSlots();
        for (const Step& step : c.Steps) {
            if (step.Release > 0) {
                ReleaseWindowSlot(step.Release);
                EXPECT_FALSE(WindowSlot(step.Release).InUse);
            } else {
                const int n = AllocateWindowSlot("Title");
                EXPECT_EQ(n, step.Expected);
                // WindowSlot throws for 0, so a refused allocation is reported by the check above
                // and not looked up.
                if (n > 0) {
                    EXPECT_TRUE(WindowSlot(n).InUse);
                }
            }
        }
    }
    EXPECT_EQ(Backend.BeepCount, 0);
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
        ClearWindowSlots();
        const int n = AllocateWindowSlot(c.Title);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(WindowSlot(1).SlotTitle, c.Stored);
        ReleaseWindowSlot(1);
        // Releasing leaves the title in place, so InUse and not an empty title tells that a slot
        // is free.
        EXPECT_EQ(WindowSlot(1).SlotTitle, c.Stored);
    }
}

TEST_F(WindowSlotsTest, AFullTableRingsTheBellAndChangesNothing) {
    for (int i = 1; i <= MaxWindowSlots; ++i)
        ASSERT_EQ(AllocateWindowSlot("Window " + std::to_string(i)), i);
    EXPECT_EQ(Backend.BeepCount, 0);
    // 0 means no slot was given, and the refusal rings the bell once.
    EXPECT_EQ(AllocateWindowSlot("One too many"), 0);
    EXPECT_EQ(Backend.BeepCount, 1);
    for (int i = 1; i <= MaxWindowSlots; ++i) {
        EXPECT_TRUE(WindowSlot(i).InUse);
        EXPECT_EQ(WindowSlot(i).SlotTitle, "Window " + std::to_string(i));
    }
    // The screen is left alone.
    EXPECT_EQ(Backend.PresentCount, 0);
    // With the rest still taken, 17 is the only number that can come back, and the bell count
    // stays at 1.
    ReleaseWindowSlot(17);
    EXPECT_EQ(AllocateWindowSlot("Again"), 17);
    EXPECT_EQ(Backend.BeepCount, 1);
}

TEST_F(WindowSlotsTest, NumbersOutsideTheTableAreRefused) {
    // Slots are numbered from 1, so 0 and MaxWindowSlots + 1 are the nearest numbers outside on
    // either side.
    for (int n : {-1, 0, MaxWindowSlots + 1}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(WindowSlot(n), std::out_of_range);
    }
    ASSERT_EQ(AllocateWindowSlot("Kept"), 1);
    // Unlike WindowSlot, releasing a number outside the table does not throw; it must simply leave
    // the taken slot alone.
    for (int n : {-1, 0, MaxWindowSlots + 1})
        ReleaseWindowSlot(n);
    EXPECT_TRUE(WindowSlot(1).InUse);
    ClearWindowSlots();
    for (const TWindowSlot& slot : WindowSlots)
        EXPECT_FALSE(slot.InUse);
}

} // namespace
