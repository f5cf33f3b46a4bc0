// The region index's boxes of whole cubes: which aggregates and objects a box reaches, taking
// them out (telling the change listener first), and whether the table may grow to a box.
#include <gtest/gtest.h>

#include <vector>

#include "world/CubeTypeList.h"
#include "world/WorldIndexator.h"

namespace {

// Regions of 10 cubes of edge 1.
class RegionCubeBox : public ::testing::Test {
protected:
    CubeTypeList types;
    WorldIndexator regions{10.f, types, 1.f};
    std::vector<Int3> changed;  // absolute regions, as the listener heard them

    RegionCubeBox()
    {
        regions.setChangeListener([this](const Int3& region, const WorldRegion&) { changed.push_back(region); });
    }
    // The aggregate of the cubes lo to hi (exclusive), of that type.
    void addZone(const Int3& lo, const Int3& hi, int type)
    {
        Float3 size((float)(hi.x() - lo.x()), (float)(hi.y() - lo.y()), (float)(hi.z() - lo.z()));
        Float3 centre(lo.x() + size.x() / 2.f, lo.y() + size.y() / 2.f, lo.z() + size.z() / 2.f);
        ASSERT_TRUE(regions.addCubeZone(CubeZone(size, centre, type)));
    }
    void addObject(const Float3& p, int type)
    {
        CustomObject o;
        o.position = p;
        o.type = type;
        ASSERT_TRUE(regions.addObject(o));
    }
    size_t nbZonesIn(const Float3& p) { return regions.getRegion(regions.regionIndexOfPoint(p))->cubeZones.size(); }
};

std::vector<int> idsOf(const std::vector<CubeZone>& zones)
{
    std::vector<int> ids;
    for (const CubeZone& z : zones)
        ids.push_back(z.id);
    return ids;
}

}  // namespace

TEST(RegionCubeRange, AggregateCornersRoundToWholeCubes)
{
    Int3 lo, hi;
    WorldIndexator::cubeRangeOf(CubeZone(Float3(2.f, 3.f, 4.f), Float3(1.f, -1.5f, 2.f), 0), 1.f, lo, hi);
    EXPECT_EQ(lo, Int3(0, -3, 0));
    EXPECT_EQ(hi, Int3(2, 0, 4));
    // Corners a little off the grid, and a cube edge of 0.5.
    WorldIndexator::cubeRangeOf(CubeZone(Float3(1.0001f, 0.4999f, 2.f), Float3(0.5f, 0.25f, -1.f), 0), 0.5f, lo, hi);
    EXPECT_EQ(lo, Int3(0, 0, -4));
    EXPECT_EQ(hi, Int3(2, 1, 0));
}

TEST_F(RegionCubeBox, AggregatesSharingACubeAreFoundWhateverTheirRegion)
{
    addZone(Int3(0, 0, 0), Int3(10, 2, 2), 0);     // region 0, ends at the box's first cube
    addZone(Int3(10, 0, 0), Int3(14, 2, 2), 1);    // region 1, inside the box
    addZone(Int3(14, 0, 0), Int3(20, 2, 2), 2);    // touches the box's +x face
    addZone(Int3(12, 2, 0), Int3(13, 3, 1), 1);    // on top of the box
    addZone(Int3(-5, -5, -5), Int3(-1, 0, 0), 0);  // far away
    changed.clear();
    const Int3 lo(9, 0, 0), hi(14, 2, 2);
    EXPECT_EQ(idsOf(regions.cubeZonesCrossing(lo, hi)), std::vector<int>({0, 1}));
    EXPECT_EQ(idsOf(regions.cubeZonesCrossing(lo, hi, 1)), std::vector<int>({1}));
    EXPECT_TRUE(regions.cubeZonesCrossing(Int3(20, 0, 0), Int3(25, 5, 5)).empty());
    EXPECT_TRUE(regions.cubeZonesCrossing(Int3(0, 0, 0), Int3(0, 5, 5)).empty()) << "an empty box reaches nothing";
    EXPECT_TRUE(changed.empty()) << "reading changes nothing";

    std::vector<CubeZone> taken = regions.takeCubeZonesCrossing(lo, hi);
    EXPECT_EQ(idsOf(taken), std::vector<int>({0, 1}));
    EXPECT_EQ(changed, std::vector<Int3>({Int3(0, 0, 0), Int3(1, 0, 0)}));
    EXPECT_EQ(nbZonesIn(Float3(5.f, 1.f, 1.f)), 0u);
    EXPECT_EQ(nbZonesIn(Float3(15.f, 1.f, 1.f)), 2u) << "the two aggregates beside the box stay";
    EXPECT_EQ(nbZonesIn(Float3(-3.f, -3.f, -3.f)), 1u);

    changed.clear();
    EXPECT_TRUE(regions.takeCubeZonesCrossing(lo, hi).empty());
    EXPECT_TRUE(changed.empty()) << "a region nothing is taken from is not changed";
}

TEST_F(RegionCubeBox, ObjectsInsideAreThoseFromTheLowCornerUpToTheHighOne)
{
    addObject(Float3(2.f, 2.f, 2.f), 1);    // on the low corner: inside
    addObject(Float3(4.5f, 3.f, 3.f), 2);   // inside
    addObject(Float3(5.f, 3.f, 3.f), 3);    // on the high x face: outside
    addObject(Float3(3.f, 1.99f, 3.f), 4);  // just below
    addObject(Float3(11.f, 3.f, 3.f), 5);   // other region
    changed.clear();
    const Int3 lo(2, 2, 2), hi(5, 5, 5);
    std::vector<CustomObject> inside = regions.objectsInside(lo, hi);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0].type, 1);
    EXPECT_EQ(inside[1].type, 2);
    EXPECT_TRUE(changed.empty());

    EXPECT_EQ(regions.removeObjectsInside(lo, hi), 2);
    EXPECT_EQ(changed, std::vector<Int3>({Int3(0, 0, 0)}));
    const std::vector<CustomObject>& left =
        regions.getRegion(regions.regionIndexOfPoint(Float3(3.f, 3.f, 3.f)))->objects;
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].type, 3);
    EXPECT_EQ(left[1].type, 4);
    EXPECT_EQ(regions.removeObjectsInside(Int3(10, 0, 0), Int3(20, 10, 10)), 1);
}

TEST_F(RegionCubeBox, TableGrowthIsAllowedUpToTheCellLimit)
{
    // 2^21 cells: 128 regions along each axis from the table's minimum (-1, -1, -1).
    EXPECT_TRUE(regions.canGrowToCover(Int3(0, 0, 0), Int3(0, 0, 0)));
    EXPECT_TRUE(regions.canGrowToCover(Int3(-1, -1, -1), Int3(126, 126, 126)));
    EXPECT_FALSE(regions.canGrowToCover(Int3(-1, -1, -1), Int3(127, 126, 126)));
    EXPECT_FALSE(regions.canGrowToCover(Int3(-2, -1, -1), Int3(126, 126, 126)));
    EXPECT_FALSE(regions.canGrowToCover(Int3(-2000000000, 0, 0), Int3(2000000000, 0, 0)));
    EXPECT_EQ(regions.tableMin, Int3(-1, -1, -1));
    EXPECT_EQ(regions.tableRegionSize, Int3(2, 2, 2)) << "asking grows nothing";
}
