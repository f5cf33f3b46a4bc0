// The shadow calculation over regions: the log of the all-regions run, which aggregates
// may shadow a column, one region alone against the whole run, the threaded run against
// one thread (the saved world files), and the shadow a block casts on a slab on screen.
// Cube edge 1, region edge 10 (WorldTestFolder); cube type 0 is solid.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <functional>

#include "GLTestWindow.h"
#include "WorldTestFolder.h"
#include "gl/DeviceManager.h"
#include "gl/Scene3D.h"
#include "world/IndexedWorld.h"
#include "world/WorldRegionRenderer.h"

namespace {

class RegionShadows : public ::testing::Test {
protected:
    RegionShadows()
    {
        world.addCubeType(WorldTestFolder::type("a.png"));
        world.getCubeType(0)->loadTextures();  // keeps image lines out of the captured output
    }
    ~RegionShadows() override { GLManager::state().scene3D->camera.setRotation(Float3(0.f, 0.f, 0.f)); }

    WorldRegion& region(int x, int y, int z) { return WorldTestFolder::region(regions, Int3(x, y, z)); }
    const CubeZone& zoneAt(int x, int y, int z, size_t n) { return region(x, y, z).cubeZones.at(n); }
    void add(const Float3& size, const Float3& centre) { ASSERT_TRUE(world.addCubeZone(size, centre, 0)); }
    std::string capture(const std::function<void()>& run)
    {
        testing::internal::CaptureStdout();
        run();
        return testing::internal::GetCapturedStdout();
    }
    // Blocks at several heights over a 3 x 3 region area, each over a slab: every column
    // has aggregates that shadow their own and their +x and +z neighbours.
    void addLandscape()
    {
        for (int x = -1; x <= 1; x++)
            for (int z = -1; z <= 1; z++) {
                float bx = x * 10.f, bz = z * 10.f;
                add(Float3(10.f, 1.f, 10.f), Float3(bx + 5.f, 0.5f, bz + 5.f));
                float h = 3.f + (float)((x + 2) * (z + 3) % 5);
                add(Float3(3.f, 1.f, 4.f), Float3(bx + 7.5f, h + 0.5f, bz + 8.f));
                add(Float3(2.f, 2.f, 2.f), Float3(bx + 2.f, 8.f, bz + 3.f));
            }
    }

    WorldTestFolder folder;
    IndexedWorld world{deviceManager->config, nullptr, nullptr, "empty.dat"};
    WorldIndexator& regions = world.worldIndexator;
};

// The window pixel (from the top-left) where a world point shows.
bool pixelOf(const Float3& p, int& x, int& y)
{
    GLdouble model[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    for (int i = 0; i < 16; i++)
        model[i] = GLManager::state().scene3D->viewMatrix[i];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (gluProject(p.x(), p.y(), p.z(), model, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
        return false;
    x = (int)wx;
    y = GLManager::state().windowSize.y() - 1 - (int)wy;
    return true;
}

}  // namespace

TEST_F(RegionShadows, AllRegionsRunLogsEveryRegionColumnByColumn)
{
    add(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f));  // region (0, 0, 0): table index (1, 1, 1)
    add(Float3(2.f, 2.f, 2.f), Float3(4.f, 1.f, 1.f));
    add(Float3(2.f, 2.f, 2.f), Float3(-5.f, -5.f, 5.f));  // table index (0, 0, 1)
    EXPECT_EQ(capture([this] { regions.calculateShadowsAllRegions(); }),
              "Calculating shadows ... please wait ... (size=BasicVector<3,?(sizeof=4)> (2;2;2;))\n"
              "Region 0x0x0 \nRegion 0x1x0 \nRegion 0x0x1 =\nRegion 0x1x1 \n"
              "Region 1x0x0 \nRegion 1x1x0 \nRegion 1x0x1 \nRegion 1x1x1 ==\n"
              "... calculating shadows done.\n");
}

TEST_F(RegionShadows, AColumnIsShadowedByItselfAndItsMinusXAndMinusZNeighboursOnly)
{
    // One aggregate in each region of a 3 x 2 x 3 table around column (1, 1).
    for (int x = -2; x <= 0; x++)
        for (int y = -1; y <= 0; y++)
            for (int z = -2; z <= 0; z++)
                add(Float3(1.f, 1.f, 1.f), Float3(x * 10.f + 5.f, y * 10.f + 5.f, z * 10.f + 5.f));
    ASSERT_EQ(regions.tableRegionSize, Int3(3, 2, 3));
    std::vector<const CubeZone*> expected;
    for (int y = -1; y <= 0; y++)
        for (Int3 column : {Int3(-1, y, -1), Int3(-2, y, -1), Int3(-1, y, -2)})
            expected.push_back(&zoneAt(column.x(), column.y(), column.z(), 0));
    EXPECT_EQ(regions.collectShadowOccluders(1, 1), expected);
    // Column (0, 0) has no neighbour in the table on either side.
    EXPECT_EQ(regions.collectShadowOccluders(0, 0),
              (std::vector<const CubeZone*>{&zoneAt(-2, -1, -2, 0), &zoneAt(-2, 0, -2, 0)}));
}

TEST_F(RegionShadows, AZoneAtTheMinusXBorderTakesTheShadowOfTheRegionBefore)
{
    // A slab at the -x border of region (0, 0, 0) and a roof over the region before it:
    // the roof's shadow, thrown toward +x, covers the slab's low corner.
    add(Float3(10.f, 1.f, 10.f), Float3(5.f, 0.5f, 5.f));
    add(Float3(4.f, 1.f, 10.f), Float3(-2.f, 8.5f, 5.f));
    std::string log = capture([this] { regions.calculateShadowsAtPosition(Float3(1.f, 1.f, 1.f)); });
    EXPECT_EQ(log, "Calculating shadows for region 1x1x1:\n=\nCalculating shadows done.\n");
    EXPECT_FALSE(zoneAt(0, 0, 0, 0).shadowTriangles[SHADOW_FACE_POS_Y].empty());
    EXPECT_TRUE(zoneAt(-1, 0, 0, 0).shadowTriangles[SHADOW_FACE_POS_Y].empty());  // not computed

    // A position outside the table: nothing at all.
    EXPECT_EQ(capture([this] { regions.calculateShadowsAtPosition(Float3(500.f, 1.f, 1.f)); }), "");
}

TEST_F(RegionShadows, OneRegionAloneEqualsTheSameRegionInTheWholeRun)
{
    addLandscape();
    world.saveWorld("plain.dat");
    capture([this] { regions.calculateShadowsAtPosition(Float3(1.f, 1.f, 1.f)); });
    std::vector<CubeZone> alone = region(0, 0, 0).cubeZones;
    int nbShadowed = 0;
    for (const CubeZone& zone : alone)
        nbShadowed += !zone.shadowTriangles[SHADOW_FACE_POS_Y].empty();
    EXPECT_GT(nbShadowed, 0);

    world.loadWorld("plain.dat");  // the same world without shadows
    capture([this] { regions.calculateShadowsAllRegions(); });
    const std::vector<CubeZone>& all = region(0, 0, 0).cubeZones;
    ASSERT_EQ(all.size(), alone.size());
    for (size_t i = 0; i < all.size(); i++)
        for (int k = 0; k < nbShadowFaces; k++) {
            EXPECT_EQ(all[i].shadowTriangles[k], alone[i].shadowTriangles[k]) << "zone " << i << " face " << k;
            EXPECT_EQ(all[i].faceInShadow[k], alone[i].faceInShadow[k]) << "zone " << i << " face " << k;
        }
}

TEST_F(RegionShadows, ThreadedRunGivesTheSingleThreadedWorldAndLog)
{
    addLandscape();
    world.saveWorld("plain.dat");
    std::string oneThread = capture([this] { regions.calculateShadowsAllRegions(1); });
    world.saveWorld("one.dat");
    world.loadWorld("plain.dat");
    std::string fourThreads = capture([this] { regions.calculateShadowsAllRegions(4); });
    world.saveWorld("four.dat");

    EXPECT_NE(folder.read("one.dat"), folder.read("plain.dat"));
    EXPECT_TRUE(folder.read("one.dat") == folder.read("four.dat"));
    EXPECT_EQ(oneThread, fourThreads);
}

TEST_F(RegionShadows, ABlockShadowsPartOfASlabOnScreen)
{
    // A block floating over the slab's far corner; the light stands toward -x, -z, so
    // the shadow falls on the slab toward +x, +z of the block.
    add(Float3(10.f, 1.f, 10.f), Float3(5.f, 0.5f, 5.f));
    add(Float3(3.f, 1.f, 3.f), Float3(7.5f, 4.5f, 7.5f));
    capture([this] { regions.calculateShadowsAtPosition(Float3(5.f, 1.f, 5.f)); });

    regions.viewDistance = 25.f;
    GLManager::state().scene3D->camera.setRotation(Float3(-90.f, 0.f, 0.f));  // looking down
    GLManager::state().scene3D->camera.position = Float3(9.5f, 20.f, 9.5f);
    GLManager::state().scene3D->setupProjection3D();
    GLManager::clearScreen(0, 0, 0, 255);
    glColor4ub(255, 255, 255, 255);  // textures drawn as they are, whatever a test before set
    WorldRegionRenderer renderer(regions, deviceManager->config.getBool("render_under_water"));
    capture([&renderer] { renderer.draw(*GLManager::state().scene3D.get(), false); });

    int x = 0, y = 0;
    ASSERT_TRUE(pixelOf(Float3(9.6f, 1.f, 9.6f), x, y));
    ColorBytes shadowed = readBackBufferPixel(x, y);
    ASSERT_TRUE(pixelOf(Float3(8.f, 1.f, 4.f), x, y));
    ColorBytes lit = readBackBufferPixel(x, y);
    // Lit: the face texture (200, 100, 50); in the shadow: under the half-transparent black.
    EXPECT_NEAR(lit.r, 200, 8);
    EXPECT_NEAR(lit.g, 100, 8);
    EXPECT_NEAR(lit.b, 50, 8);
    EXPECT_NEAR(shadowed.r, 100, 8);
    EXPECT_NEAR(shadowed.g, 50, 8);
    EXPECT_NEAR(shadowed.b, 25, 8);
}
