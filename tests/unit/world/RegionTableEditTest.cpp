// The editor's whole-region deletions on the region index: emptying the region of a point and
// shrinking the table to the regions that hold content.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/CubeTypeList.h"
#include "world/WorldIndexator.h"

namespace {

const float edge = 10.f;  // region edge

class RegionTableEdit : public ::testing::Test {
protected:
    CubeTypeList types;
    WorldIndexator regions{edge, types, 1.f};

    // The centre of absolute region r.
    static Float3 centreOf(const Int3& r)
    {
        return Float3(r.x() * edge + 5.f, r.y() * edge + 5.f, r.z() * edge + 5.f);
    }
    // A 2 x 2 x 2 aggregate in the middle of absolute region r: its top is the ground there.
    void addBlock(const Int3& r) { ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(2.f, 2.f, 2.f), centreOf(r), 0))); }
    void addObject(const Float3& p)
    {
        CustomObject o;
        o.position = p;
        ASSERT_TRUE(regions.addObject(o));
    }
    // Grows the table to absolute regions -6 to 5 on every axis, leaving it empty.
    void growEmptyTable()
    {
        for (float c : {-55.f, 55.f}) {
            addObject(Float3(c, c, c));
            ASSERT_TRUE(regions.deleteAt(Float3(c, c, c)));
        }
        ASSERT_EQ(regions.tableMin, Int3(-6, -6, -6));
        ASSERT_EQ(regions.tableRegionSize, Int3(12, 12, 12));
    }
    WorldRegion& regionAt(const Float3& p) { return *regions.getRegion(regions.regionIndexOfPoint(p)); }
};

struct RefitCase {
    const char* name;
    std::vector<Int3> blocks;   // absolute regions holding an aggregate
    std::vector<Int3> objects;  // absolute regions holding an object (at their centre)
    Int3 tableMin;
    Int3 tableRegionSize;
};

}  // namespace

TEST_F(RegionTableEdit, RefitShrinksTheTableToTheRegionsWithContent)
{
    const RefitCase cases[] = {
        {"empty world", {}, {}, Int3(-1, -1, -1), Int3(2, 2, 2)},
        {"one aggregate in (3, 0, -2)", {Int3(3, 0, -2)}, {}, Int3(-1, -1, -2), Int3(5, 2, 3)},
        {"one object in (3, 0, -2)", {}, {Int3(3, 0, -2)}, Int3(-1, -1, -2), Int3(5, 2, 3)},
        {"content inside the smallest table", {Int3(-1, 0, -1)}, {Int3(0, -1, 0)}, Int3(-1, -1, -1), Int3(2, 2, 2)},
        {"spread on every side", {Int3(-4, 2, 1), Int3(5, -6, 0)}, {Int3(1, -3, -5)}, Int3(-4, -6, -5), Int3(10, 9, 7)},
    };
    for (const RefitCase& c : cases) {
        SCOPED_TRACE(c.name);
        regions.reset();
        growEmptyTable();
        for (const Int3& r : c.blocks)
            addBlock(r);
        for (const Int3& r : c.objects)
            addObject(centreOf(r));

        regions.refitRegionTable();
        EXPECT_EQ(regions.tableMin, c.tableMin);
        EXPECT_EQ(regions.tableRegionSize, c.tableRegionSize);
        // The content is still where it was.
        for (const Int3& r : c.blocks) {
            Float3 p = centreOf(r);
            EXPECT_EQ(regions.getGroundHeight(p.x(), p.z()), p.y() + 1.f);
            EXPECT_EQ(regionAt(p).cubeZones.size(), 1u);
        }
        for (const Int3& r : c.objects) {
            ASSERT_EQ(regionAt(centreOf(r)).objects.size(), 1u);
            EXPECT_EQ(regionAt(centreOf(r)).objects[0].position, centreOf(r));
        }
    }
}

TEST_F(RegionTableEdit, RefitOfAFittingTableKeepsIt)
{
    addBlock(Int3(2, 0, 0));
    addObject(centreOf(Int3(-3, 0, 0)));
    regions.refitRegionTable();
    regions.refitRegionTable();
    EXPECT_EQ(regions.tableMin, Int3(-3, -1, -1));
    EXPECT_EQ(regions.tableRegionSize, Int3(6, 2, 2));
    EXPECT_EQ(regionAt(centreOf(Int3(2, 0, 0))).cubeZones.size(), 1u);
    EXPECT_EQ(regionAt(centreOf(Int3(-3, 0, 0))).objects.size(), 1u);
}

TEST_F(RegionTableEdit, ClearingARegionEmptiesThatRegionOnly)
{
    addBlock(Int3(0, 0, 0));
    addObject(Float3(1.f, 2.f, 3.f));
    addBlock(Int3(1, 0, 0));
    addObject(centreOf(Int3(0, -1, 0)));

    regions.clearRegionAt(Float3(9.5f, 0.f, 9.5f));  // any point of region (0, 0, 0)
    EXPECT_TRUE(regionAt(Float3(1.f, 2.f, 3.f)).cubeZones.empty());
    EXPECT_TRUE(regionAt(Float3(1.f, 2.f, 3.f)).objects.empty());
    EXPECT_EQ(regionAt(centreOf(Int3(1, 0, 0))).cubeZones.size(), 1u);
    EXPECT_EQ(regionAt(centreOf(Int3(0, -1, 0))).objects.size(), 1u);
    // The region stays in the table and takes content again.
    EXPECT_EQ(regions.tableMin, Int3(-1, -1, -1));
    EXPECT_EQ(regions.tableRegionSize, Int3(3, 2, 2));
    addBlock(Int3(0, 0, 0));
    EXPECT_EQ(regions.getGroundHeight(5.f, 5.f), 6.f);
}

TEST_F(RegionTableEdit, ClearingOutsideTheTableChangesNothing)
{
    addBlock(Int3(0, 0, 0));
    for (const Float3& p : {Float3(25.f, 5.f, 5.f), Float3(5.f, -25.f, 5.f), Float3(5.f, 5.f, 1e30f),
                            Float3(NAN, 5.f, 5.f), Float3(-INFINITY, 5.f, 5.f)}) {
        regions.clearRegionAt(p);
        EXPECT_EQ(regions.tableMin, Int3(-1, -1, -1));
        EXPECT_EQ(regions.tableRegionSize, Int3(2, 2, 2));
        EXPECT_EQ(regionAt(centreOf(Int3(0, 0, 0))).cubeZones.size(), 1u);
    }
}
