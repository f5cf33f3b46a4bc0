// The region index's bookkeeping without a window: which region holds a box, table growth,
// deletions and the ground height. None of these look cube types up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "world/CubeTypeList.h"
#include "world/WorldFileReader.h"
#include "world/WorldIndexator.h"

namespace {

class RegionIndex : public ::testing::Test {
protected:
    CubeTypeList types;
    WorldIndexator regions{10.f, types, 1.f};

    // The absolute region coordinate of the region that took the box, or false.
    bool place(Float3 center, Float3 size, Int3& absolute)
    {
        Int3 index;
        if (!regions.regionIndexOfBox(center, size, index))
            return false;
        absolute = index + regions.tableMin;
        return true;
    }
    CustomObject object(Float3 position)
    {
        CustomObject o;
        o.position = position;
        return o;
    }
};

}  // namespace

TEST_F(RegionIndex, BoxBelongsToTheRegionOfItsMinimumCorner)
{
    Int3 region;
    // The maximum corner on the boundary of region (1, 1, 1) does not matter.
    ASSERT_TRUE(place(Float3(5.f, 5.f, 5.f), Float3(10.f, 10.f, 10.f), region));
    EXPECT_EQ(region, Int3(0, 0, 0));
    // Up to 0.01 beyond is rounding; more is a box across two regions.
    ASSERT_TRUE(place(Float3(5.0025f, 5.f, 5.f), Float3(10.005f, 10.f, 10.f), region));
    EXPECT_EQ(region, Int3(0, 0, 0));
    EXPECT_FALSE(place(Float3(5.05f, 5.f, 5.f), Float3(10.1f, 10.f, 10.f), region));
    EXPECT_FALSE(place(Float3(10.f, 5.f, 5.f), Float3(20.f, 10.f, 10.f), region));
    EXPECT_FALSE(regions.addCubeZone(CubeZone(Float3(20.f, 10.f, 10.f), Float3(10.f, 5.f, 5.f), 0)));
    // A point: the region that holds it.
    ASSERT_TRUE(place(Float3(-0.5f, 19.f, 0.f), Float3(0.f, 0.f, 0.f), region));
    EXPECT_EQ(region, Int3(-1, 1, 0));
}

TEST_F(RegionIndex, TableGrowsAndRegionsKeepTheirContent)
{
    ASSERT_TRUE(regions.addObject(object(Float3(5.f, 5.f, 5.f))));
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(2.f, 2.f, 2.f), Float3(-5.f, -5.f, -5.f), 0)));
    EXPECT_EQ(regions.tableMin, Int3(-1, -1, -1));
    EXPECT_EQ(regions.tableRegionSize, Int3(2, 2, 2));

    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(10.f, 10.f, 10.f), Float3(-15.f, 5.f, 5.f), 0)));
    EXPECT_EQ(regions.tableMin, Int3(-2, -1, -1));
    EXPECT_EQ(regions.tableRegionSize, Int3(3, 2, 2));
    EXPECT_EQ(regions.getRegion(Int3(0, 1, 1))->cubeZones.size(), 1u);  // absolute (-2, 0, 0)
    EXPECT_EQ(regions.getRegion(Int3(2, 1, 1))->objects.size(), 1u);    // absolute (0, 0, 0)
    EXPECT_EQ(regions.getRegion(Int3(1, 0, 0))->cubeZones.size(), 1u);  // absolute (-1, -1, -1)

    // Growth at the high end leaves the minimum alone.
    ASSERT_TRUE(regions.addObject(object(Float3(35.f, 0.f, 0.f))));
    EXPECT_EQ(regions.tableMin, Int3(-2, -1, -1));
    EXPECT_EQ(regions.tableRegionSize, Int3(6, 2, 2));
}

TEST_F(RegionIndex, BoxesNoTableCanHoldAreRefused)
{
    Int3 region;
    EXPECT_FALSE(place(Float3(1e12f, 0.f, 0.f), Float3(0.f, 0.f, 0.f), region));
    EXPECT_FALSE(place(Float3(NAN, 0.f, 0.f), Float3(1.f, 1.f, 1.f), region));
    EXPECT_FALSE(place(Float3(0.f, 0.f, 0.f), Float3(INFINITY, 1.f, 1.f), region));
    EXPECT_FALSE(regions.addObject(object(Float3(0.f, -1e30f, 0.f))));
    EXPECT_EQ(regions.tableRegionSize, Int3(2, 2, 2));
    EXPECT_FALSE(regions.containsPoint(Float3(1e30f, 0.f, 0.f)));
}

TEST_F(RegionIndex, DeleteAtNeedsTheExactPositionAndPrefersAggregates)
{
    Float3 p(3.f, 4.f, 5.f);
    ASSERT_TRUE(regions.addObject(object(p)));
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), p, 0)));
    EXPECT_FALSE(regions.deleteAt(Float3(3.f, 4.f, 5.001f)));
    EXPECT_FALSE(regions.deleteAt(Float3(300.f, 4.f, 5.f)));  // outside the table
    WorldRegion* region = regions.getRegion(regions.regionIndexOfPoint(p));
    EXPECT_TRUE(regions.deleteAt(p));
    EXPECT_TRUE(region->cubeZones.empty());
    EXPECT_EQ(region->objects.size(), 1u);
    EXPECT_TRUE(regions.deleteAt(p));
    EXPECT_TRUE(region->objects.empty());
    EXPECT_FALSE(regions.deleteAt(p));
}

TEST_F(RegionIndex, DeleteNearestRemovesAnAggregateBeforeACloserObject)
{
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), Float3(9.f, 9.f, 9.f), 0)));
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), Float3(7.f, 9.f, 9.f), 0)));
    ASSERT_TRUE(regions.addObject(object(Float3(1.f, 1.f, 1.f))));
    WorldRegion* region = regions.getRegion(regions.regionIndexOfPoint(Float3(1.f, 1.f, 1.f)));
    EXPECT_TRUE(regions.deleteNearest(Float3(1.f, 1.f, 1.f)));
    ASSERT_EQ(region->cubeZones.size(), 1u);
    EXPECT_EQ(region->cubeZones[0].position, Float3(9.f, 9.f, 9.f));
    EXPECT_TRUE(regions.deleteNearest(Float3(1.f, 1.f, 1.f)));
    EXPECT_TRUE(regions.deleteNearest(Float3(1.f, 1.f, 1.f)));
    EXPECT_TRUE(region->objects.empty());
    EXPECT_FALSE(regions.deleteNearest(Float3(1.f, 1.f, 1.f)));
}

TEST_F(RegionIndex, DeleteNearestOnEqualDistancesTakesTheLaterOne)
{
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), Float3(2.f, 5.f, 5.f), 0)));
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), Float3(8.f, 5.f, 5.f), 0)));
    ASSERT_TRUE(regions.deleteNearest(Float3(5.f, 5.f, 5.f)));
    WorldRegion* region = regions.getRegion(regions.regionIndexOfPoint(Float3(5.f, 5.f, 5.f)));
    ASSERT_EQ(region->cubeZones.size(), 1u);
    EXPECT_EQ(region->cubeZones[0].position.x(), 2.f);
}

TEST_F(RegionIndex, BorderAggregatesAreThoseTouchingTheRegionsFaces)
{
    // Region (0, 0, 0) spans 0 to 10 on each axis.
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(2.f, 2.f, 2.f), Float3(9.f, 1.f, 1.f), 0)));       // inside
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(2.f, 2.f, 2.f), Float3(11.f, 1.f, 1.f), 3)));      // +x, touching
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), Float3(12.5f, 1.f, 1.f), 0)));     // +x, a cube off
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), Float3(0.5f, 10.5f, 0.5f), 0)));   // +y, touching
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), Float3(10.5f, 10.5f, 0.5f), 0)));  // diagonal
    CubeZone shaded(Float3(1.f, 1.f, 1.f), Float3(0.5f, 0.5f, -0.5f), 0);                              // -z, touching
    shaded.shadowTriangles[SHADOW_FACE_POS_Y] = {Float3(0.f, 0.f, 0.f), Float3(1.f, 0.f, 0.f), Float3(0.f, 0.f, 1.f)};
    ASSERT_TRUE(regions.addCubeZone(shaded));

    std::vector<CubeZone> border = regions.borderCubeZones(regions.regionIndexOfPoint(Float3(5.f, 5.f, 5.f)));
    // In neighbour order -x, +x, -y, +y, -z, +z; copies without shadow data.
    ASSERT_EQ(border.size(), 3u);
    EXPECT_EQ(border[0].position, Float3(11.f, 1.f, 1.f));
    EXPECT_EQ(border[0].size, Float3(2.f, 2.f, 2.f));
    EXPECT_EQ(border[0].id, 3);
    EXPECT_EQ(border[1].position, Float3(0.5f, 10.5f, 0.5f));
    EXPECT_EQ(border[2].position, Float3(0.5f, 0.5f, -0.5f));
    EXPECT_TRUE(border[2].shadowTriangles[SHADOW_FACE_POS_Y].empty());
}

TEST_F(RegionIndex, EditingAnAggregateAtABorderFreesTheNeighboursBatches)
{
    const Float3 atBorder(9.5f, 0.5f, 0.5f), inside(5.5f, 5.5f, 5.5f);
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), atBorder, 0)));
    ASSERT_TRUE(
        regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), Float3(10.5f, 10.5f, 10.5f), 0)));  // grows the table
    const Float3 samples[] = {inside, Float3(15.f, 5.f, 5.f), Float3(5.f, 15.f, 5.f), Float3(-5.f, 5.f, 5.f)};
    auto regionOf = [this](const Float3& p) { return regions.getRegion(regions.regionIndexOfPoint(p)); };
    auto buildAll = [&]() {
        for (const Float3& p : samples)
            regionOf(p)->vbo = std::make_unique<VBOBatchSet>();
    };
    // Which of the sample regions lost their batches.
    auto freed = [&]() {
        std::vector<bool> result;
        for (const Float3& p : samples)
            result.push_back(regionOf(p)->vbo == nullptr);
        return result;
    };

    buildAll();
    ASSERT_TRUE(regions.deleteAt(atBorder));
    EXPECT_EQ(freed(), std::vector<bool>({true, true, false, false}));  // its region and the +x one
    buildAll();
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), inside, 0)));
    EXPECT_EQ(freed(), std::vector<bool>({true, false, false, false}));  // far from every face
    buildAll();
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(10.f, 1.f, 1.f), Float3(5.f, 9.5f, 0.5f), 0)));
    EXPECT_EQ(freed(), std::vector<bool>({true, true, true, true}));  // across the region: -x, +x and +y
    buildAll();
    ASSERT_TRUE(regions.deleteAt(Float3(5.f, 9.5f, 0.5f)));
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(1.f, 1.f, 1.f), Float3(0.5f, 5.5f, 5.5f), 0)));
    buildAll();
    regions.clearRegionAt(inside);  // what it held touched the -x face only
    EXPECT_EQ(freed(), std::vector<bool>({true, false, false, true}));
}

TEST_F(RegionIndex, GroundHeightIsTheHighestTopStrictlyAboveTheSpot)
{
    EXPECT_EQ(regions.getGroundHeight(5.f, 5.f), WorldIndexator::noGround);
    // A floor in region y = -1 and a block on it in region y = 0.
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(10.f, 2.f, 10.f), Float3(5.f, -1.f, 5.f), 0)));
    ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(2.f, 3.f, 2.f), Float3(4.f, 1.5f, 4.f), 0)));
    EXPECT_EQ(regions.getGroundHeight(4.f, 4.f), 3.f);
    EXPECT_EQ(regions.getGroundHeight(8.f, 8.f), 0.f);
    // Exactly on the block's edge: the block is ignored.
    EXPECT_EQ(regions.getGroundHeight(5.f, 4.f), 0.f);
    EXPECT_EQ(regions.getGroundHeight(500.f, 4.f), WorldIndexator::noGround);
}

TEST_F(RegionIndex, ResetGoesBackToTheInitialTable)
{
    ASSERT_TRUE(regions.addObject(object(Float3(-45.f, 0.f, 0.f))));
    regions.reset();
    EXPECT_EQ(regions.tableMin, Int3(-1, -1, -1));
    EXPECT_EQ(regions.tableRegionSize, Int3(2, 2, 2));
    EXPECT_TRUE(regions.getRegion(Int3(0, 1, 1))->objects.empty());
}

TEST_F(RegionIndex, UpdateRunsTheObjectsAroundTheViewerAndMovesThemAcross)
{
    // Each run moves an object 10 along +z: into the next region.
    class Mover : public ObjectRunner {
    public:
        int nbRuns = 0;
        void manage(CustomObject& o) override
        {
            nbRuns++;
            o.position.z() += 10.f;
        }
        void draw(const CustomObject&) override {}
    } mover;
    regions.setObjectRunner(&mover);
    regions.viewDistance = 5.f;  // the walked cube: 3 x 3 x 3 regions around the viewer
    ASSERT_TRUE(regions.addObject(object(Float3(5.f, 5.f, 5.f))));
    ASSERT_TRUE(regions.addObject(object(Float3(5.f, 5.f, 55.f))));  // region (0, 0, 5): out of range

    regions.update(Float3(5.f, 5.f, 5.f));
    EXPECT_EQ(mover.nbRuns, 1);
    EXPECT_TRUE(regions.getRegion(Int3(0, 0, 0) - regions.tableMin)->objects.empty());
    const std::vector<CustomObject>& moved = regions.getRegion(Int3(0, 0, 1) - regions.tableMin)->objects;
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].position, Float3(5.f, 5.f, 15.f));
    EXPECT_EQ(regions.getRegion(Int3(0, 0, 5) - regions.tableMin)->objects[0].position, Float3(5.f, 5.f, 55.f));
    regions.setObjectRunner(nullptr);
}

TEST_F(RegionIndex, LongWorkReportsItsStepsToTheListener)
{
    std::vector<std::string> seen;
    regions.progressPeriod = 0;  // every step
    regions.setProgressListener([&seen](const RegionProgress& p) {
        seen.push_back(std::to_string(p.kind) + " " + std::to_string(p.done) + "/" + std::to_string(p.total));
    });

    regions.reset();  // frees the initial 2 x 2 x 2 table
    // The region part of the empty world file: after "WORLD", the version and the type count.
    WorldFileReader in(AssetWriter::emptyWorldFile().substr(13), "empty.dat");
    regions.read(in);
    const std::vector<std::string> expected = {
        "1 0/8", "1 1/8", "1 2/8", "1 3/8", "1 4/8", "1 5/8", "1 6/8", "1 7/8",  // freeing
        "0 0/8", "0 1/8", "0 2/8", "0 3/8", "0 4/8", "0 5/8", "0 6/8", "0 7/8",  // reading
    };
    EXPECT_EQ(seen, expected);

    // Without a listener the same work reports to nobody.
    regions.setProgressListener(nullptr);
    regions.reset();
    EXPECT_EQ(seen.size(), expected.size());
}
