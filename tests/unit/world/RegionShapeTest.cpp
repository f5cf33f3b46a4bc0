// A region's shape for the hidden-region test: the content box around every aggregate, and
// the solid boxes, touching solid aggregates merged, largest first.
#include <gtest/gtest.h>

#include <vector>

#include "world/CubeZone.h"
#include "world/RegionShape.h"

namespace {

// Type 0 is collidable, type 1 is not.
const std::vector<char> collidable = {1, 0};

// One case: the aggregates given to compute and the solid boxes expected from them.
struct ShapeCase {
    const char* what;
    std::vector<CubeZone> zones;
    std::vector<RegionShape::Box> solids;  // expected, largest first
};

// Exact float comparison; every expected corner here is a whole number.
bool sameBox(const RegionShape::Box& a, const RegionShape::Box& b)
{
    for (int k = 0; k < 3; k++)
        if (a.low[k] != b.low[k] || a.high[k] != b.high[k])
            return false;
    return true;
}

}  // namespace

TEST(RegionShape, MergesTouchingSolidAggregatesAndLeavesOutTheOthers)
{
    // In the last case the columns span x 0 to 1 with y 0 to 2, and x 1 to 2 with y 0 to 4; the
    // slab 0 to 2 on both x and y (volume 4) comes before the top, x 1 to 2 with y 2 to 4 (volume
    // 2).
    const std::vector<ShapeCase> cases = {
        {"one solid",
         {CubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0)},
         {{Float3(0.f, 0.f, 0.f), Float3(2.f, 2.f, 2.f)}}},
        {"two touching along x become one",
         {CubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0),
          CubeZone(Float3(2.f, 2.f, 2.f), Float3(3.f, 1.f, 1.f), 0)},
         {{Float3(0.f, 0.f, 0.f), Float3(4.f, 2.f, 2.f)}}},
        {"a non-collidable neighbour is no solid",
         {CubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0),
          CubeZone(Float3(2.f, 2.f, 2.f), Float3(3.f, 1.f, 1.f), 1)},
         {{Float3(0.f, 0.f, 0.f), Float3(2.f, 2.f, 2.f)}}},
        {"columns of two heights: the common slab, then the taller column's top",
         {CubeZone(Float3(1.f, 2.f, 1.f), Float3(0.5f, 1.f, 0.5f), 0),
          CubeZone(Float3(1.f, 4.f, 1.f), Float3(1.5f, 2.f, 0.5f), 0)},
         {{Float3(0.f, 0.f, 0.f), Float3(2.f, 2.f, 1.f)}, {Float3(1.f, 2.f, 0.f), Float3(2.f, 4.f, 1.f)}}},
    };
    for (const ShapeCase& c : cases) {
        RegionShape shape;
        // collidable is indexed by aggregate type: type 0 maps to 1 (solid) and type 1 maps to 0.
        shape.compute(c.zones, collidable);
        EXPECT_TRUE(shape.known) << c.what;
        // ASSERT stops at a count mismatch, before the loop would index past the end of
        // shape.solids.
        ASSERT_EQ(shape.solids.size(), c.solids.size()) << c.what;
        for (size_t i = 0; i < c.solids.size(); i++)
            EXPECT_TRUE(sameBox(shape.solids[i], c.solids[i])) << c.what << ", box " << i;
    }
}

TEST(RegionShape, ContentBoxHoldsEveryAggregateWithTheMargin)
{
    RegionShape shape;
    shape.compute({CubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0),
                   CubeZone(Float3(2.f, 2.f, 2.f), Float3(7.f, 5.f, 9.f), 1)},
                  collidable);
    EXPECT_FALSE(shape.empty);
    // The aggregates span 0 to 2 and 6 to 8, 4 to 6, 8 to 10, widened by 0.25; the non-collidable
    // type 1 aggregate still counts toward the content box.
    EXPECT_FLOAT_EQ(shape.content.low.x(), -0.25f);
    EXPECT_FLOAT_EQ(shape.content.low.z(), -0.25f);
    EXPECT_FLOAT_EQ(shape.content.high.x(), 8.25f);
    EXPECT_FLOAT_EQ(shape.content.high.y(), 6.25f);
    EXPECT_FLOAT_EQ(shape.content.high.z(), 10.25f);

    RegionShape nothing;
    // With no aggregates the shape is still known, but it is empty and has no solids.
    nothing.compute({}, collidable);
    EXPECT_TRUE(nothing.known);
    EXPECT_TRUE(nothing.empty);
    EXPECT_TRUE(nothing.solids.empty());
}
