// The editor's object placement on a real indexed world (cube edge 1, regions of 10 cubes):
// on the ground of a column, at the cursor, and scattered at random over squares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "WorldTestFolder.h"
#include "editor/EditorObjectTools.h"
#include "editor/EditorRandom.h"
#include "editor/GenerationSettings.h"
#include "gl/DeviceManager.h"
#include "world/IndexedWorld.h"

namespace {

class EditorObjectToolsUse : public ::testing::Test {
protected:
    EditorObjectToolsUse() { world.addCubeType(WorldTestFolder::type("a.png")); }

    void addZone(const Float3& size, const Float3& centre) { ASSERT_TRUE(world.addCubeZone(size, centre, 0)); }
    // A floor one cube thick, top at y = 1, over absolute regions lo to hi along x and z.
    void addFloor(int lo, int hi)
    {
        for (int x = lo; x <= hi; x++)
            for (int z = lo; z <= hi; z++)
                addZone(Float3(10.f, 1.f, 10.f), Float3(x * 10.f + 5.f, 0.5f, z * 10.f + 5.f));
    }
    std::vector<CustomObject> allObjects()
    {
        std::vector<CustomObject> all;
        for (WorldRegion* region : WorldTestFolder::regionsInTableOrder(world.worldIndexator))
            all.insert(all.end(), region->objects.begin(), region->objects.end());
        return all;
    }

    WorldTestFolder folder;
    IndexedWorld world{deviceManager->config, nullptr, nullptr, "empty.dat"};
    // What the editor would hand the random placement.
    EditorRandom random;
    GenerationSettings settings;
};

struct GroundCase {
    const char* name;
    int x, z;
    bool placed;
    Float3 position;  // when placed
};

}  // namespace

TEST_F(EditorObjectToolsUse, PlaceOnGroundStandsOnTheHighestTopSnappedToTheGrid)
{
    addFloor(0, 1);                                          // x and z from 0 to 20, top 1
    addZone(Float3(2.f, 2.5f, 2.f), Float3(4.f, 2.25f, 4.f));  // x, z from 3 to 5, top 3.5
    addZone(Float3(2.f, 2.5f, 2.f), Float3(-4.f, -3.75f, -4.f));  // below zero, top -2.5
    const GroundCase cases[] = {
        {"on the box: its top 3.5 truncated", 4, 4, true, Float3(4.f, 3.f, 4.f)},
        {"on the box's edge: the floor below counts", 3, 4, true, Float3(3.f, 1.f, 4.f)},
        {"below zero: truncated toward zero", -4, -4, true, Float3(-4.f, -2.f, -4.f)},
        {"on the floor", 15, 12, true, Float3(15.f, 1.f, 12.f)},
        {"on the edge between two floor aggregates", 10, 4, false, Float3()},
        {"on the outer edge of the floor", 20, 4, false, Float3()},
        {"no aggregate in the column", -7, 5, false, Float3()},
        {"outside the table", 500, 5, false, Float3()},
    };
    for (const GroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = allObjects().size();
        EXPECT_EQ(EditorObjectTools::placeOnGround(world, c.x, c.z, 3), c.placed);
        std::vector<CustomObject> after = allObjects();
        if (!c.placed) {
            EXPECT_EQ(after.size(), before);
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        WorldRegion* region = world.worldIndexator.getRegion(world.worldIndexator.regionIndexOfPoint(c.position));
        ASSERT_FALSE(region->objects.empty());
        EXPECT_EQ(region->objects.back().position, c.position);
        EXPECT_EQ(region->objects.back().type, 3);
    }
    EXPECT_EQ(world.worldIndexator.tableRegionSize, Int3(3, 2, 3));
}

TEST_F(EditorObjectToolsUse, PlaceAtCursorUsesTheCursorsWorldPosition)
{
    EditorObjectTools::placeAtCursor(world, Int3(2, -3, 7), 1);
    std::vector<CustomObject> objects = allObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].position, Float3(2.f, -3.f, 7.f));
    EXPECT_EQ(objects[0].type, 1);
}

// A cursor so far out that the region table would outgrow its limit: the object is not placed,
// the log says so and the program goes on.
TEST_F(EditorObjectToolsUse, AnObjectTheTableCannotReachIsNotPlaced)
{
    testing::internal::CaptureStdout();
    EditorObjectTools::placeAtCursor(world, Int3(100000000, 0, 0), 1);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "The object is not placed at 1e+08, 0, 0: the region table cannot grow that far\n");
    EXPECT_TRUE(allObjects().empty());
    EXPECT_EQ(world.worldIndexator.tableMin, Int3(-1, -1, -1));
    EXPECT_EQ(world.worldIndexator.tableRegionSize, Int3(2, 2, 2));
}

TEST_F(EditorObjectToolsUse, NoRandomObjectsSettingLogsEverySquareAndDrawsNothing)
{
    addFloor(-1, 0);
    random.seed(7);
    testing::internal::CaptureStdout();
    EditorObjectTools::addRandomObjects(world, random, settings, 2, 32, 0, 5, 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Generate 0 random objects on -27 x -25\n"
              "Generate 0 random objects on -27 x 7\n"
              "Generate 0 random objects on 5 x -25\n"
              "Generate 0 random objects on 5 x 7\n");
    EXPECT_EQ(random.drawCount(), 0);
    EXPECT_TRUE(allObjects().empty());
}

TEST_F(EditorObjectToolsUse, RandomObjectsOfASquareStayInsideIt)
{
    addFloor(-3, 2);  // x and z from -30 to 30
    settings.nbCustomObjects = 100;
    random.seed(12345);
    testing::internal::CaptureStdout();
    for (int k = 0; k < 10; k++)
        EditorObjectTools::addRandomObjectsOnSquare(world, random, settings, 32, 2, 3, -4);
    std::string log = testing::internal::GetCapturedStdout();

    // Ten squares, each: one count, then two numbers per attempt.
    int attempts = 0;
    for (size_t at = log.find("Generate "); at != std::string::npos; at = log.find("Generate ", at + 1))
        attempts += std::atoi(log.c_str() + at + 9);
    EXPECT_EQ(random.drawCount(), 10 + 2 * attempts);
    EXPECT_NE(log.find(" random objects on 3 x -4\n"), std::string::npos);

    std::vector<CustomObject> objects = allObjects();
    ASSERT_GT(objects.size(), 200u);
    int minX = 1000, maxX = -1000, minZ = 1000, maxZ = -1000;
    for (const CustomObject& o : objects) {
        EXPECT_EQ(o.position.y(), 1.f);
        EXPECT_EQ(o.type, 2);
        minX = std::min(minX, (int)o.position.x());
        maxX = std::max(maxX, (int)o.position.x());
        minZ = std::min(minZ, (int)o.position.z());
        maxZ = std::max(maxZ, (int)o.position.z());
    }
    EXPECT_EQ(minX, 3 - 15);
    EXPECT_EQ(maxX, 3 + 16);
    EXPECT_EQ(minZ, -4 - 15);
    EXPECT_EQ(maxZ, -4 + 16);
}

// Random objects over 32 x 32 squares around a small island: only the island's columns get
// objects, and the table does not grow toward the empty squares.
TEST_F(EditorObjectToolsUse, RandomObjectsOverManySquaresLandOnlyOnTheGround)
{
    addFloor(-1, 0);  // x and z from -10 to 10
    settings.nbCustomObjects = 20;
    random.seed(99);
    testing::internal::CaptureStdout();
    EditorObjectTools::addRandomObjects(world, random, settings, 32, 10, 0, 0, 0);
    testing::internal::GetCapturedStdout();
    std::vector<CustomObject> objects = allObjects();
    EXPECT_FALSE(objects.empty());
    for (const CustomObject& o : objects) {
        EXPECT_GT(o.position.x(), -10.f);
        EXPECT_LT(o.position.x(), 10.f);
        EXPECT_GT(o.position.z(), -10.f);
        EXPECT_LT(o.position.z(), 10.f);
    }
    EXPECT_EQ(world.worldIndexator.tableMin, Int3(-1, -1, -1));
    EXPECT_EQ(world.worldIndexator.tableRegionSize, Int3(2, 2, 2));
}
