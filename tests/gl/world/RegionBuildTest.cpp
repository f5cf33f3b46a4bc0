// Regions built in the background with a real window: the first frame shows everything at
// once, later regions arrive within the upload budget, nearest first, an edited region is
// current in the very next picture, and a build on a worker gives the geometry of a build
// at once.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "GLTestWindow.h"
#include "RegionFixture.h"
#include "WorldTestFolder.h"
#include "gl/DeviceManager.h"
#include "gl/FrameStats.h"
#include "gl/Scene3D.h"
#include "gl/VBOBatchSet.h"
#include "world/IndexedWorld.h"
#include "world/RegionBuildInputs.h"
#include "world/RegionWalk.h"
#include "world/WorldRegionRenderer.h"

namespace {

class RegionBuild : public RegionFixture {
protected:
    // One frame's region work: the update, then the drawing (log lines swallowed).
    void frameAndDraw()
    {
        frame();
        testing::internal::CaptureStdout();
        renderer.draw(*GLManager::state().scene3D.get(), false);
        testing::internal::GetCapturedStdout();
    }
    // The vertices of every region's batches in table order (-1: none).
    std::vector<int> batchVertices()
    {
        std::vector<int> vertices;
        for (WorldRegion* r : WorldTestFolder::regionsInTableOrder(regions))
            vertices.push_back(r->vbo != nullptr ? r->vbo->getNbVertices() : -1);
        return vertices;
    }
    std::vector<Int3> tableOrder() const
    {
        std::vector<Int3> at;
        for (const Int3& index : RegionWalk(regions.tableMin, regions.tableRegionSize))
            at.push_back(index);
        return at;
    }
};

}  // namespace

TEST_F(RegionBuild, RegionsComingIntoRangeArriveWithinTheBudgetNearestFirst)
{
    // Two fields of one-cube aggregates (24 vertices each), one per region over 5 x 5
    // regions: around the start and 40 regions further along x.
    for (float fieldX : {0.f, 400.f})
        for (int x = -2; x <= 2; x++)
            for (int z = -2; z <= 2; z++)
                ASSERT_TRUE(
                    world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(fieldX + x * 10.f + 5.f, 5.f, z * 10.f + 5.f), 0));
    viewFrom(Float3(5.f, 5.f, 5.f));
    FrameStats::current().reset();
    frameAndDraw();
    // The first frame waits: the whole inner cube at once (5 x 5 along x and z, the table's
    // two layers along y).
    EXPECT_EQ(FrameStats::current().regionsBuilt, 50);
    EXPECT_EQ(region(2, 0, 2).vbo->getNbVertices(), 24);
    EXPECT_EQ(renderer.builds.getNbAwaited(), 0);

    // Flown to the other field: its regions come through the workers, at most two
    // aggregates a frame, the nearer ones first.
    renderer.builds.uploadBudget = 50;
    const Float3 eye(405.f, 5.f, 5.f);
    viewFrom(eye);
    const std::vector<Int3> at = tableOrder();
    std::vector<int> before = batchVertices();
    float farthestSoFar = 0.f;
    int nbFrames = 0, nbArrived = 0, nbFramesWithUploads = 0;
    while (nbArrived < 25 && nbFrames < 5000) {
        FrameStats::current().reset();
        frameAndDraw();
        if (nbFrames++ == 0)
            renderer.builds.waitAll();  // from the second frame on, every build is finished
        std::vector<int> after = batchVertices();
        int uploaded = 0, nbWithVertices = 0;
        float nearest = 1e30f, farthest = 0.f;
        for (size_t i = 0; i < after.size(); i++)
            if (after[i] > 0 && before[i] < 0) {
                uploaded += after[i];
                nbWithVertices++;
                float d = RegionBuildQueue::distanceSquared(at[i], regions.sizeOneRegion, eye);
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
            }
        EXPECT_TRUE(uploaded <= 50 || nbWithVertices == 1) << "frame " << nbFrames << ": " << uploaded;
        if (nbWithVertices > 0 && nbFrames >= 2) {
            if (nbFrames > 2) {
                EXPECT_GE(nearest, farthestSoFar) << "frame " << nbFrames << " uploads a nearer region late";
            }
            farthestSoFar = std::max(farthestSoFar, farthest);
        }
        nbArrived += nbWithVertices;
        nbFramesWithUploads += nbWithVertices > 0;
        before = after;
    }
    ASSERT_EQ(nbArrived, 25) << "the field never arrived";
    EXPECT_GE(nbFramesWithUploads, 13) << "25 aggregates, at most two a frame";
    EXPECT_EQ(renderer.builds.getNbAwaited(), 0);
    for (int x = 38; x <= 42; x++)
        for (int z = -2; z <= 2; z++)
            ASSERT_NE(region(x, 0, z).vbo, nullptr);
}

TEST_F(RegionBuild, AnEditedRegionIsCurrentInTheNextPicture)
{
    GLManager::state().scene3D->camera.setRotation(Float3(-90.f, 0.f, 0.f));  // looking down
    viewFrom(Float3(5.f, 8.f, 5.f));
    glColor4ub(255, 255, 255, 255);
    auto centre = [this]() {
        GLManager::clearScreen(0, 0, 0, 255);
        frameAndDraw();
        return readBackBufferPixel(400, 300);
    };
    ColorBytes empty = centre();
    EXPECT_LT(empty.r, 40);
    ASSERT_NE(region(0, 0, 0).vbo, nullptr);

    // The cube under the camera appears in the frame right after the edit...
    ASSERT_TRUE(world.addCubeZone(Float3(4.f, 2.f, 4.f), Float3(5.f, 2.f, 5.f), 0));
    ColorBytes added = centre();
    EXPECT_GT(added.r, 150) << "the texture's (200, 100, 50)";
    EXPECT_GT(added.g, 60);

    // ... and goes in the frame right after its deletion.
    ASSERT_TRUE(regions.deleteAt(Float3(5.f, 2.f, 5.f)));
    EXPECT_LT(centre().r, 40);
}

// A region built on another thread from gathered inputs holds exactly the geometry of one
// built at once: the same random texture shifts, in the same order, the same textures.
TEST_F(RegionBuild, ARegionBuiltOnAWorkerEqualsOneBuiltAtOnce)
{
    CubeTypeDescription shifted = WorldTestFolder::type("b.png");
    shifted.randomTexCoords = 0;
    world.addCubeType(shifted);
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(2.f, 2.f, 2.f), 1));
    ASSERT_TRUE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(6.5f, 1.5f, 2.5f), 0));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 4.f, 2.f), Float3(6.f, 6.f, 7.f), 1));
    WorldRegion& source = region(0, 0, 0);

    std::srand(11);
    VBOBatchSet atOnce;
    source.fillBatches(atOnce, world.cubeTypeManager, 1.f);

    std::srand(11);
    RegionBuildInputs inputs;
    inputs.gather(source.cubeZones, world.cubeTypeManager);
    WorldRegion copy;
    copy.cubeZones = source.cubeZones;
    VBOBatchSet onWorker;
    std::thread worker([&] { copy.fillBatches(onWorker, inputs, 1.f); });
    worker.join();

    EXPECT_EQ(onWorker.countBatchedVertices(), atOnce.countBatchedVertices());
    for (int type = 0; type < 2; type++) {
        TextureBatch& expected = atOnce.batch(world.getCubeType(type)->faceTexture(0, false));
        TextureBatch& got = onWorker.batch(world.getCubeType(type)->faceTexture(0, false));
        ASSERT_FALSE(expected.verticesQuadVect.empty());
        EXPECT_EQ(got.verticesQuadVect, expected.verticesQuadVect) << "type " << type;
        EXPECT_EQ(got.texCoordQuadVect, expected.texCoordQuadVect) << "type " << type;
    }
}
