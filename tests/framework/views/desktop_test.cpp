/*
 * Checks how the desktop arranges and orders its windows, what its background looks like, and how
 * a window count is split into a tiling grid. Windows are inserted one by one, each new one
 * landing in front, and expectations are listed front to back to match. Tile and Cascade are
 * called directly, while the window switching commands go through a running program that cmQuit
 * must end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/base/keys.h"
#include "framework/views/desktop.h"
#include "framework/views/window.h"
#include "support/uiharness.h"

using namespace fw;

namespace {

struct TDeskFixture : ::testing::Test {
    TUiHarness H;
    void SetUp() override { H.MakeBareProgram(); } // desktop 80 x 25
    // n tileable windows; returns them front to back.
    std::vector<TWindow*> OpenTileable(int n) {
        std::vector<TWindow*> ws;
        for (int i = 0; i < n; ++i) {
            auto* w = new TWindow(TRect(i, i, i + 20, i + 8), "W", i + 1);
            w->Options |= ofTileable;
            H.Program->DeskTop->Insert(w);
            // Inserting at the beginning mirrors the desktop's order: for n = 3 the result holds
            // the windows numbered 3, 2, 1, with ws[0] in front.
            ws.insert(ws.begin(), w);
        }
        return ws;
    }
};

TEST_F(TDeskFixture, TileMakesTheMostSquareGridOverTheWholeRect) {
    struct Case {
        int Count;
        // Windows fill a column downwards before the next one starts, and what the grid leaves
        // over goes to the last column. Five windows make a 2 x 2 grid with one over, so the
        // columns hold 2 and 3. Edges are cut in whole cells: 80 / 3 gives 26, 160 / 3 gives 53,
        // and the last edge is the full 80.
        std::vector<TRect> Expected; // front to back
    } cases[] = {
        {1, {TRect(0, 0, 80, 25)}},
        {2, {TRect(0, 0, 40, 25), TRect(40, 0, 80, 25)}},
        {3, {TRect(0, 0, 26, 25), TRect(26, 0, 53, 25), TRect(53, 0, 80, 25)}},
        {4,
         {TRect(0, 0, 40, 12), TRect(0, 12, 40, 25), TRect(40, 0, 80, 12), TRect(40, 12, 80, 25)}},
        {5,
         {TRect(0, 0, 40, 12), TRect(0, 12, 40, 25), TRect(40, 0, 80, 8), TRect(40, 8, 80, 16),
          TRect(40, 16, 80, 25)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        // A new desktop for each case keeps the windows of the previous one out of the grid.
        TUiHarness h;
        h.MakeBareProgram();
        std::vector<TWindow*> ws;
        for (int i = 0; i < c.Count; ++i) {
            auto* w = new TWindow(TRect(i, i, i + 20, i + 8), "W", i + 1);
            w->Options |= ofTileable;
            h.Program->DeskTop->Insert(w);
            ws.insert(ws.begin(), w);
        }
        h.Program->DeskTop->Tile(h.Program->DeskTop->GetExtent());
        for (size_t i = 0; i < ws.size(); ++i)
            EXPECT_EQ(ws[i]->GetBounds(), c.Expected[i]) << i;
    }
}

TEST_F(TDeskFixture, CascadeStacksFromTheTopLeftCorner) {
    std::vector<TWindow*> ws = OpenTileable(4);
    auto* plain = new TWindow(TRect(50, 10, 70, 20), "Plain", 0); // not tileable: untouched
    // Inserted last, so it is in front of the tileable windows; the final check relies on that.
    H.Program->DeskTop->Insert(plain);
    H.Program->DeskTop->Cascade(H.Program->DeskTop->GetExtent());
    // The back one covers everything; each one nearer the front starts a cell further in.
    struct Case {
        // Index into ws, where 3 is the backmost window. The top left corner moves in by 3 - Index
        // cells while the bottom right one stays at (80, 25).
        int Index;
        TRect Expected;
    } cases[] = {{3, TRect(0, 0, 80, 25)},
                 {2, TRect(1, 1, 80, 25)},
                 {1, TRect(2, 2, 80, 25)},
                 {0, TRect(3, 3, 80, 25)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(ws[static_cast<size_t>(c.Index)]->GetBounds(), c.Expected);
    }
    EXPECT_EQ(plain->GetBounds(), TRect(50, 10, 70, 20));
    EXPECT_EQ(H.Program->DeskTop->First(), plain); // the order stays
}

TEST_F(TDeskFixture, TileAndCascadeLeaveWindowsThatDoNotFitAlone) {
    std::vector<TWindow*> ws = OpenTileable(3);
    const TRect before = ws[0]->GetBounds();
    H.Program->DeskTop->Cascade(TRect(0, 0, 16, 6)); // smaller than a window may be
    EXPECT_EQ(ws[0]->GetBounds(), before);
    H.Program->DeskTop->Tile(TRect(0, 0, 2, 2));
    EXPECT_EQ(ws[0]->GetBounds(), before);
}

TEST_F(TDeskFixture, NextWindowBringsTheBackOneToTheFront) {
    std::vector<TWindow*> ws = OpenTileable(3); // front to back: 3, 2, 1
    H.StartProgram();
    struct Case {
        uint16_t Command;
        // The cases build on each other. From 3, 2, 1 cmNext gives 1, 3, 2, then 2, 1, 3, then 3,
        // 2, 1 again; cmPrev sends the front window to the back, giving 2, 1, 3 and then 1, 3, 2.
        int Front; // number of the window in front afterwards
    } cases[] = {{cmNext, 1}, {cmNext, 2}, {cmNext, 3}, {cmPrev, 2}, {cmPrev, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Front);
        H.Command(c.Command);
        H.RunUntilIdle();
        auto* front = dynamic_cast<TWindow*>(H.Program->DeskTop->First());
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->Number, c.Front);
        EXPECT_EQ(H.Program->DeskTop->Current, front);
        EXPECT_TRUE(front->GetState(sfActive));
    }
    H.Command(cmQuit);
    H.ExpectFinished();
}

TEST_F(TDeskFixture, BackgroundIsThePattern) {
    H.StartProgram();
    // Character and colour are read in opposite corners, so the background has to reach both ends
    // of the screen.
    EXPECT_EQ(H.CharAt(0, 0), 0xB0);
    EXPECT_EQ(H.AttrAt(79, 24), 0x71); // application entry 1
    H.Command(cmQuit);
    H.ExpectFinished();
}

} // namespace

// Columns and rows of the tiling grid, around the perfect squares where a square root is cut.
TEST(MostEqualDivisors, GivesTheMostSquareGridWithTheLargerDivisorAcross) {
    // Cols times Rows may fall short of Count: 5 gives 2 x 2 and 10 gives 3 x 3, each with one
    // left over for Tile to place. A count of 0 gives one column without rows.
    const struct {
        int Count, Cols, Rows;
    } cases[] = {{0, 1, 0},  {1, 1, 1},  {2, 2, 1},   {3, 3, 1},     {4, 2, 2},    {5, 2, 2},
                 {8, 4, 2},  {9, 3, 3},  {10, 3, 3},  {12, 4, 3},    {15, 5, 3},   {16, 4, 4},
                 {24, 6, 4}, {25, 5, 5}, {99, 11, 9}, {100, 10, 10}, {143, 13, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Count);
        int cols = 0, rows = 0;
        MostEqualDivisors(c.Count, cols, rows);
        EXPECT_EQ(cols, c.Cols);
        EXPECT_EQ(rows, c.Rows);
    }
}
