// Regions hidden behind nearer solid aggregates, with a real window: a wall with a hole in
// the camera's region, one region wholly behind the wall and one seen through the hole.
// The hidden region's batches are left out, the other shows its colour, and the picture is
// the one that drawing every built region gives.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include "GLTestWindow.h"
#include "TestPictures.h"
#include "WorldTestFolder.h"
#include "gl/DeviceManager.h"
#include "gl/FrameStats.h"
#include "gl/Scene3D.h"
#include "gl/VBOBatchSet.h"
#include "world/IndexedWorld.h"
#include "world/WorldRegionRenderer.h"

namespace {

bool isBlue(const ColorBytes& c)
{
    return c.b > 200 && c.r < 50 && c.g < 50;
}

struct Zone {
    Float3 size, position;
};

class RegionOcclusionFrame : public ::testing::Test {
protected:
    RegionOcclusionFrame() : folder(true, {"a.png", "blue.png"})
    {
        folder.write("cube_textures/blue.png", solidPngWithAlpha({0, 0, 255}, 255));
        folder.write("cube_shadowed_textures/blue.png", solidPngWithAlpha({0, 0, 255}, 255));
        world.addCubeType(WorldTestFolder::type("a.png"));
        world.addCubeType(WorldTestFolder::type("blue.png"));
        for (int t = 0; t < 2; t++)
            world.getCubeType(t)->loadTextures();
        regions.viewDistance = 25.f;
        regions.progressiveLoading = false;
        // The eye at (5, 5, 9) in region (0, 0, 0), looking down -Z.
        Scene3D& scene = *GLManager::state().scene3D;
        scene.camera.setRotation(Float3(0.f, 0.f, 0.f));
        scene.camera.position = Float3(5.f, 5.f, 9.f);
        scene.setupProjection3D();
    }
    ~RegionOcclusionFrame() override { GLManager::state().scene3D->camera.setRotation(Float3(0.f, 0.f, 0.f)); }

    void addZones(const std::vector<Zone>& zones, int type)
    {
        for (const Zone& z : zones)
            ASSERT_TRUE(world.addCubeZone(z.size, z.position, type));
    }
    void frame()
    {
        world.cubeTypeManager.clearCubeTypeUsage();
        regions.update(GLManager::state().scene3D->camera.position);
        world.cubeTypeManager.freeUnusedCubeTypeTextures();
        GLManager::clearScreen(0, 0, 0, 255);
        FrameStats::current().reset();
        testing::internal::CaptureStdout();
        renderer.draw(*GLManager::state().scene3D, false);
        testing::internal::GetCapturedStdout();
    }
    static std::vector<ColorBytes> picture()
    {
        std::vector<ColorBytes> pixels;
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 800; x += 2)
                pixels.push_back(readBackBufferPixel(x, y));
        return pixels;
    }

    WorldTestFolder folder;
    IndexedWorld world{deviceManager->config, nullptr, nullptr, "empty.dat"};
    WorldIndexator& regions = world.worldIndexator;
    WorldRegionRenderer renderer{regions, true};
};

// The wall: x 0..10, y 0..10, z 1..2, with a hole x 6..8, y 4..6; four aggregates.
const std::vector<Zone> wallWithHole = {
    {Float3(6.f, 10.f, 1.f), Float3(3.f, 5.f, 1.5f)},  // left of the hole
    {Float3(2.f, 10.f, 1.f), Float3(9.f, 5.f, 1.5f)},  // right of it
    {Float3(2.f, 4.f, 1.f), Float3(7.f, 2.f, 1.5f)},   // below it
    {Float3(2.f, 4.f, 1.f), Float3(7.f, 8.f, 1.5f)},   // above it
};
// Behind the wall's left part, in region (0, 0, -2): the line from the eye meets the wall
// at x = 4.4.
const Zone behindTheWall = {Float3(1.f, 1.f, 1.f), Float3(3.f, 5.f, -15.f)};
// Seen through the hole's centre (7, 5, 2), in region (1, 0, -2).
const Zone throughTheHole = {Float3(1.f, 1.f, 1.f), Float3(5.f + 2.f * 24.f / 7.f, 5.f, -15.f)};

}  // namespace

TEST_F(RegionOcclusionFrame, ARegionBehindTheWallIsLeftOutAndOneBehindItsHoleShows)
{
    addZones(wallWithHole, 0);
    addZones({behindTheWall, throughTheHole}, 1);
    glColor4ub(255, 255, 255, 255);
    frame();
    frame();  // the types are in use and their pictures known from the second frame on
    std::vector<ColorBytes> drawn = picture();

    EXPECT_TRUE(renderer.occlusion.isActive());
    EXPECT_EQ(renderer.occlusion.nbRegionsHidden, 1);
    EXPECT_EQ(FrameStats::current().regionsDrawn, 2);  // the wall's region and the one behind the hole
    int nbBlue = 0;
    for (const ColorBytes& c : drawn)
        nbBlue += isBlue(c);
    EXPECT_GT(nbBlue, 0) << "the region behind the hole shows through it";
    // The box query sees the same: behind the wall hidden, behind the hole not.
    EXPECT_TRUE(renderer.isBoxHidden(behindTheWall.position - Float3(0.5f, 0.5f, 0.5f),
                                     behindTheWall.position + Float3(0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(renderer.isBoxHidden(throughTheHole.position - Float3(0.5f, 0.5f, 0.5f),
                                      throughTheHole.position + Float3(0.5f, 0.5f, 0.5f)));

    // Every built region drawn, nearest first by hand: the same picture.
    GLManager::clearScreen(0, 0, 0, 255);
    for (const Int3& at : {Int3(0, 0, 0), Int3(1, 0, -2), Int3(0, 0, -2)})
        regions.getRegion(at - regions.tableMin)->vbo->draw();
    std::vector<ColorBytes> everything = picture();
    int nbDifferent = 0;
    for (size_t i = 0; i < drawn.size(); i++)
        nbDifferent += drawn[i].r != everything[i].r || drawn[i].g != everything[i].g || drawn[i].b != everything[i].b;
    EXPECT_EQ(nbDifferent, 0);
}

// A see-through solid type in use turns the test off: nothing is hidden.
TEST_F(RegionOcclusionFrame, ASolidTypeWithTransparentPicturesHidesNothing)
{
    folder.write("cube_textures/glass.png", solidPngWithAlpha({200, 200, 200}, 100));
    folder.write("cube_shadowed_textures/glass.png", solidPngWithAlpha({200, 200, 200}, 100));
    world.addCubeType(WorldTestFolder::type("glass.png"));
    world.getCubeType(2)->loadTextures();
    addZones(wallWithHole, 0);
    addZones({behindTheWall, throughTheHole}, 1);
    ASSERT_TRUE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(15.f, 15.f, -15.f), 2));
    glColor4ub(255, 255, 255, 255);
    frame();
    frame();
    EXPECT_FALSE(renderer.occlusion.isActive());
    EXPECT_EQ(FrameStats::current().regionsDrawn, 4);
}
