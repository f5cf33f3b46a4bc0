// The order of a walk over a box of region indexes, and walks over nothing.
#include <gtest/gtest.h>

#include <vector>

#include "world/RegionWalk.h"

namespace {

// Gathers each index the walk yields, in order, through a range-for over it, so the tests can
// compare whole sequences instead of counts only.
std::vector<Int3> walked(const RegionWalk& walk)
{
    std::vector<Int3> indexes;
    for (const Int3& index : walk)
        indexes.push_back(index);
    return indexes;
}

}  // namespace

TEST(RegionWalk, XOutermostThenYThenZ)
{
    // For a box at (-1, 4, 0) of size 2 on each axis, z changes fastest and x slowest: the 2 x 2 x
    // 2 = 8 indexes start with both x = -1 rows before x = 0.
    const std::vector<Int3> expected = {Int3(-1, 4, 0), Int3(-1, 4, 1), Int3(-1, 5, 0), Int3(-1, 5, 1),
                                        Int3(0, 4, 0),  Int3(0, 4, 1),  Int3(0, 5, 0),  Int3(0, 5, 1)};
    EXPECT_EQ(walked(RegionWalk(Int3(-1, 4, 0), Int3(2, 2, 2))), expected);
    EXPECT_EQ(walked(RegionWalk::cube(Int3(7, 7, 7), 0)), std::vector<Int3>{Int3(7, 7, 7)});
    // A cube of radius 1 around the origin spans -1 to 1 on each axis, so 3 x 3 x 3 = 27 indexes,
    // and since x is outermost the last one is (1, 1, 1).
    EXPECT_EQ(walked(RegionWalk::cube(Int3(0, 0, 0), 1)).size(), 27u);
    EXPECT_EQ(walked(RegionWalk::cube(Int3(0, 0, 0), 1)).back(), Int3(1, 1, 1));
}

TEST(RegionWalk, AnEmptyBoxWalksNothing)
{
    // A size of zero or below on any one axis makes the box empty, even when the other two axes
    // are 2.
    for (const Int3& size : {Int3(0, 2, 2), Int3(2, 0, 2), Int3(2, 2, 0), Int3(-1, 2, 2)})
        EXPECT_TRUE(walked(RegionWalk(Int3(0, 0, 0), size)).empty()) << size;
    EXPECT_TRUE(walked(RegionWalk::cube(Int3(0, 0, 0), -1)).empty());
}
