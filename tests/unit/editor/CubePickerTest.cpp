// Pointing at cubes without a window: rays walked through hand-built blocks of a region
// index (cube edge 1, regions of 10), against expected cubes, faces and distances.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/CubePicker.h"
#include "world/CubeTypeList.h"
#include "world/CubeZone.h"
#include "world/WorldIndexator.h"

namespace {

const int solidType = 0;
const int ghostType = 1;  // not collidable

class CubePicking : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Block A: cubes x 2..3, y 0..1, z 0..1 (region (0, 0, 0)).
        add(Float3(2.f, 2.f, 2.f), Float3(3.f, 1.f, 1.f), solidType);
        // A non-collidable slab: cubes x 6, y 0..1, z 0..1.
        add(Float3(1.f, 2.f, 2.f), Float3(6.5f, 1.f, 1.f), ghostType);
        // Two single cubes either side of the region border x = 10.
        add(Float3(1.f, 1.f, 1.f), Float3(10.5f, 5.5f, 5.5f), solidType);  // cube (10, 5, 5)
        add(Float3(1.f, 1.f, 1.f), Float3(9.5f, 7.5f, 5.5f), solidType);   // cube (9, 7, 5)
        // Below zero on every axis.
        add(Float3(1.f, 1.f, 1.f), Float3(-2.5f, -1.5f, -3.5f), solidType);  // cube (-3, -2, -4)
        add(Float3(1.f, 1.f, 1.f), Float3(-2.5f, -2.5f, -2.5f), solidType);  // cube (-3, -3, -3)
    }
    void add(Float3 size, Float3 centre, int type) { ASSERT_TRUE(regions.addCubeZone(CubeZone(size, centre, type))); }
    CubePick pick(Float3 origin, Float3 direction, float maxDistance)
    {
        return CubePicker::pick(regions, collidable, origin, direction, maxDistance);
    }

    CubeTypeList types;  // stays empty: collidability comes from the table below
    WorldIndexator regions{10.f, types, 1.f};
    const std::vector<char> collidable = {1, 0};
};

struct PickCase {
    const char* name;
    Float3 origin;
    Float3 direction;
    float maxDistance;
    bool hit;
    Int3 cube;
    Int3 face;
    float distance;
};

const Int3 none(0, 0, 0);

const PickCase pickCases[] = {
    // Straight at each face of block A.
    {"-X face", Float3(0.5f, 0.5f, 0.5f), Float3(1.f, 0.f, 0.f), 20.f, true, Int3(2, 0, 0), Int3(-1, 0, 0), 1.5f},
    {"+X face, through the non-collidable slab", Float3(8.5f, 0.5f, 0.5f), Float3(-1.f, 0.f, 0.f), 20.f, true,
     Int3(3, 0, 0), Int3(1, 0, 0), 4.5f},
    {"+Y face", Float3(2.5f, 6.5f, 0.5f), Float3(0.f, -1.f, 0.f), 20.f, true, Int3(2, 1, 0), Int3(0, 1, 0), 4.5f},
    {"-Y face, from region y = -1", Float3(2.5f, -3.5f, 1.5f), Float3(0.f, 1.f, 0.f), 20.f, true, Int3(2, 0, 1),
     Int3(0, -1, 0), 3.5f},
    {"+Z face, direction of length 2", Float3(3.5f, 1.5f, 5.f), Float3(0.f, 0.f, -2.f), 20.f, true, Int3(3, 1, 1),
     Int3(0, 0, 1), 3.f},
    {"-Z face", Float3(2.5f, 0.5f, -4.f), Float3(0.f, 0.f, 1.f), 20.f, true, Int3(2, 0, 0), Int3(0, 0, -1), 4.f},
    {"slanted onto the top", Float3(1.5f, 4.f, 0.5f), Float3(1.f, -1.f, 0.f) * 0.5f, 20.f, true, Int3(3, 1, 0),
     Int3(0, 1, 0), 2.828427f},

    // Edges: touching one passes by, crossing one enters the cube behind it.
    {"touches the top -X edge only", Float3(0.f, 0.f, 0.5f), Float3(1.f, 1.f, 0.f), 20.f, false, none, none, 0.f},
    {"enters across the top -X edge", Float3(0.f, 4.f, 0.5f), Float3(1.f, -1.f, 0.f), 20.f, true, Int3(2, 1, 0),
     Int3(-1, 0, 0), 2.828427f},
    {"slides along the top face", Float3(0.f, 2.f, 0.5f), Float3(1.f, 0.f, 0.f), 20.f, false, none, none, 0.f},

    // From inside, and from on a face.
    {"inside block A", Float3(3.2f, 1.7f, 0.3f), Float3(0.f, 1.f, 0.f), 20.f, true, Int3(3, 1, 0), none, 0.f},
    {"inside, on a border between two of its cubes", Float3(3.f, 0.5f, 0.5f), Float3(1.f, 0.f, 0.f), 20.f, true,
     Int3(3, 0, 0), none, 0.f},
    {"on the +X face heading in", Float3(4.f, 0.5f, 0.5f), Float3(-1.f, 0.f, 0.f), 20.f, true, Int3(3, 0, 0),
     Int3(1, 0, 0), 0.f},
    {"on the +X face heading out", Float3(4.f, 0.5f, 0.5f), Float3(1.f, 0.f, 0.f), 20.f, false, none, none, 0.f},

    // Across the region border x = 10, both ways.
    {"into region x = 1", Float3(7.5f, 5.5f, 5.5f), Float3(1.f, 0.f, 0.f), 20.f, true, Int3(10, 5, 5), Int3(-1, 0, 0),
     2.5f},
    {"back into region x = 0", Float3(13.5f, 7.5f, 5.5f), Float3(-1.f, 0.f, 0.f), 20.f, true, Int3(9, 7, 5),
     Int3(1, 0, 0), 3.5f},

    // Negative coordinates.
    {"along -X below zero", Float3(0.5f, -1.5f, -3.5f), Float3(-1.f, 0.f, 0.f), 20.f, true, Int3(-3, -2, -4),
     Int3(1, 0, 0), 2.5f},
    {"diagonal through cube corners", Float3(0.f, 0.f, 0.f), Float3(-1.f, -1.f, -1.f), 20.f, true, Int3(-3, -3, -3),
     Int3(1, 0, 0), 3.4641016f},

    // Distance limits.
    {"just short of the -X face", Float3(0.5f, 0.5f, 0.5f), Float3(1.f, 0.f, 0.f), 1.4f, false, none, none, 0.f},
    {"exactly at the -X face", Float3(0.5f, 0.5f, 0.5f), Float3(1.f, 0.f, 0.f), 1.5f, true, Int3(2, 0, 0),
     Int3(-1, 0, 0), 1.5f},
    {"up into empty space, no limit", Float3(0.5f, 50.5f, 0.5f), Float3(0.f, 1.f, 0.f), INFINITY, false, none, none,
     0.f},
    {"far away heading off", Float3(-500.f, 0.5f, 0.5f), Float3(-1.f, 0.f, 0.f), INFINITY, false, none, none, 0.f},

    // Non-collidable cubes are passed through.
    {"from inside the slab", Float3(6.5f, 1.5f, 1.5f), Float3(-1.f, 0.f, 0.f), 20.f, true, Int3(3, 1, 1), Int3(1, 0, 0),
     2.5f},
    {"down through the slab only", Float3(6.5f, 5.5f, 1.5f), Float3(0.f, -1.f, 0.f), 10.f, false, none, none, 0.f},

    // No direction.
    {"zero direction", Float3(0.5f, 0.5f, 0.5f), Float3(0.f, 0.f, 0.f), 20.f, false, none, none, 0.f},
};

}  // namespace

TEST_F(CubePicking, FirstSolidCubeAlongTheRay)
{
    for (const PickCase& c : pickCases) {
        SCOPED_TRACE(c.name);
        CubePick p = pick(c.origin, c.direction, c.maxDistance);
        ASSERT_EQ(p.hit, c.hit);
        if (!c.hit)
            continue;
        EXPECT_EQ(p.cube, c.cube);
        EXPECT_EQ(p.face, c.face);
        EXPECT_NEAR(p.distance, c.distance, 1e-5f);
    }
}

TEST_F(CubePicking, EmptyCellIsInFrontOfTheFaceHit)
{
    CubePick onTop = pick(Float3(2.5f, 6.5f, 0.5f), Float3(0.f, -1.f, 0.f), 20.f);
    ASSERT_TRUE(onTop.hit);
    EXPECT_EQ(onTop.emptyCell(), Int3(2, 2, 0));
    CubePick inside = pick(Float3(3.2f, 1.7f, 0.3f), Float3(0.f, 1.f, 0.f), 20.f);
    ASSERT_TRUE(inside.hit);
    EXPECT_EQ(inside.emptyCell(), Int3(3, 1, 0));
}

TEST_F(CubePicking, ACubeAddedOrRemovedChangesThePick)
{
    // Regions' vertex buffers are never built here: the aggregate lists alone count.
    add(Float3(1.f, 1.f, 1.f), Float3(1.5f, 0.5f, 0.5f), solidType);  // cube (1, 0, 0), in front of block A
    CubePick p = pick(Float3(-2.5f, 0.5f, 0.5f), Float3(1.f, 0.f, 0.f), 20.f);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.cube, Int3(1, 0, 0));
    EXPECT_FLOAT_EQ(p.distance, 3.5f);

    ASSERT_TRUE(regions.deleteAt(Float3(1.5f, 0.5f, 0.5f)));
    p = pick(Float3(-2.5f, 0.5f, 0.5f), Float3(1.f, 0.f, 0.f), 20.f);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.cube, Int3(2, 0, 0));
}

TEST(CubePickerEdge, CubesOfAnotherEdgeLength)
{
    // Cube edge 2: cube (-1, 0, 0) covers x from -2 to 0.
    CubeTypeList types;
    WorldIndexator regions(16.f, types, 2.f);
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(2.f, 2.f, 2.f), Float3(-1.f, 1.f, 1.f), 0)));
    const std::vector<char> collidable = {1};
    CubePick p = CubePicker::pick(regions, collidable, Float3(5.f, 1.f, 1.f), Float3(-1.f, 0.f, 0.f), 20.f);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.cube, Int3(-1, 0, 0));
    EXPECT_EQ(p.face, Int3(1, 0, 0));
    EXPECT_FLOAT_EQ(p.distance, 5.f);
}
