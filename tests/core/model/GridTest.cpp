#include "CycleGrid.h"

#include <gtest/gtest.h>

namespace tarv {
namespace {

TEST(CycleGrid, ColumnOfX) {
    struct Case {
        int x;
        int column;
    };
    // Columns span 72 + 29c .. 101 + 29c with both ends; a shared end belongs to the left column.
    const Case cases[] = {{-500, 0}, {0, 0},    {72, 0},   {94, 0},     {101, 0},
                          {102, 1},  {130, 1},  {131, 2},  {623, 18},   {624, 19},
                          {652, 19}, {653, 19}, {666, 19}, {100000, 19}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnOf(c.x), c.column) << "x = " << c.x;
    }
}

TEST(CycleGrid, ActionPointPositions) {
    for (int c = 0; c < CycleCount; ++c) {
        EXPECT_EQ(ApLeft(c), 78 + 29 * c);
        EXPECT_EQ(ActPtColumn(ApLeft(c)), c);
        // A point dropped a little off its place still lands in its column.
        EXPECT_EQ(ActPtColumn(ApLeft(c) + 2), c);
    }
    EXPECT_EQ(GridRightEnd, 86 + 29 * 20);
    EXPECT_EQ(ApLeft(CycleCount) + StateLeftOffset, GridRightEnd);
}

TEST(CycleGrid, BandRows) {
    const int tops[BandCount] = {64, 94, 123, 153, 183, 213, 243, 273, 303};
    for (int b = 0; b < BandCount; ++b) {
        EXPECT_EQ(BandTop(b), tops[b]);
        EXPECT_EQ(ActPtTop(b), tops[b] + 1);
    }
    EXPECT_FALSE(IsValidBand(-1));
    EXPECT_FALSE(IsValidBand(9));
    EXPECT_FALSE(IsCtrlBand(StatusBand));
    EXPECT_TRUE(IsCtrlBand(8));
}

} // namespace
} // namespace tarv
