// The landscape generator on a real indexed world (cube edge 1, regions of 64 cubes, two
// cube types): columns and runs of a height grid, heights read from a heightmap image, the
// staircases, the lift of random heaps, the random draws; and the editor's side: the keys,
// the refusals, the menu's missing-heightmap box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EditorWorldFixture.h"
#include "TestPictures.h"
#include "WorldTestFolder.h"
#include "editor/Editor3D.h"
#include "editor/Editor3DWorldGeneration.h"
#include "editor/EditorMenu.h"
#include "gl/DeviceManager.h"
#include "gl/KeyboardManager.h"
#include "world/IndexedWorld.h"

namespace {

// Checks the landscape generator on a world with regions of 64 cubes and the types a.png (0) and
// b.png (1); in the results, bodies are type 0 and top layers, slabs and steps type 1. Tests call
// generator methods directly or press keys on the editor, then read the zones back as Box records
// through boxes(), which follows region table order, so expected lists follow it too. The editor's
// random generator is seeded with 1 at construction and after each remade world, so random layouts
// repeat. Generation prints progress, so output is captured around it and sometimes compared
// exactly.
const int keyF2 = KEY_F1 + 1;

// A created aggregate in cube coordinates.
struct Box {
    // begin is the zone's minimum corner and end its maximum, so end - begin is its size in cubes;
    // type is the zone's id.
    Int3 begin, end;
    int type;
    bool operator==(const Box& o) const { return begin == o.begin && end == o.end && type == o.type; }
};

// Lets gtest print a Box in failure messages.
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "{" << b.begin << " - " << b.end << " type " << b.type << "}";
}

class WorldGeneration : public EditorWorldFixture {
protected:
    WorldGeneration() : EditorWorldFixture({"a.png", "b.png"}, "edit.dat", 64) { editor->random().seed(1); }
    // The keyboard state is shared by all tests, so the keys the tests hold are released here; a
    // key left held would change the next test's presses.
    ~WorldGeneration() override
    {
        for (int key : {keyF2, (int)'1', (int)'2', (int)'3', (int)'4'})
            GLManager::state().keyboardManager->keyStates[key] = 0;
    }

    // Reseeding after remakeWorld makes the draws start from seed 1 again, as they do after the
    // constructor.
    void makeWorld(int regionEdge)
    {
        remakeWorld(regionEdge);
        editor->random().seed(1);
    }

    // Every aggregate, regions in table order, each region's in creation order.
    std::vector<Box> boxes()
    {
        std::vector<Box> all;
        for (WorldRegion* region : WorldTestFolder::regionsInTableOrder(world->worldIndexator))
            for (const CubeZone& zone : region->cubeZones) {
                Float3 lo = zone.minCorner(), hi = zone.maxCorner();
                // The corners are whole numbers in this world's cube units, so the casts lose
                // nothing.
                all.push_back({Int3((int)lo.x(), (int)lo.y(), (int)lo.z()), Int3((int)hi.x(), (int)hi.y(), (int)hi.z()),
                               zone.id});
            }
        return all;
    }

    std::vector<std::string> openTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& box : editor->openMenus())
            titles.push_back(box->title);
        return titles;
    }
};

}  // namespace

TEST_F(WorldGeneration, AHeightGridBecomesOneColumnOrItsFewerRunsHorizontalOnATie)
{
    // A 4-cube square from (0, 0, 0) with 2 x 2 samples of 2 x 2 cubes; height index a + 2 b.
    struct Case {
        const char* name;
        std::vector<unsigned char> heights;
        std::vector<Box> expected;
    };
    // Every column is a body of type 0 up to one below its height under a one-cube top of type 1,
    // so a height of 1 is a top layer alone.
    const Case cases[] = {
        {"all samples 5: one column, body under a top layer", {5, 5, 5, 5},
         {{Int3(0, 0, 0), Int3(4, 4, 4), 0}, {Int3(0, 4, 0), Int3(4, 5, 4), 1}}},
        {"3 runs each way: the horizontal ones (along x)", {1, 1, 1, 2},
         {{Int3(0, 0, 0), Int3(4, 1, 2), 1},
          {Int3(0, 0, 2), Int3(2, 1, 4), 1},
          {Int3(2, 0, 2), Int3(4, 1, 4), 0},
          {Int3(2, 1, 2), Int3(4, 2, 4), 1}}},
        {"2 runs along z against 4 along x: the vertical ones", {1, 2, 1, 2},
         {{Int3(0, 0, 0), Int3(2, 1, 4), 1}, {Int3(2, 0, 0), Int3(4, 1, 4), 0}, {Int3(2, 1, 0), Int3(4, 2, 4), 1}}},
    };
    // In the second case only the sample at a 1, b 1 is 2: along x, row b 0 is one run and row b 1
    // two, 3 runs; along z, column a 0 is one and column a 1 two, also 3, and the tie picks the
    // runs along x. In the third, each column is one run along z but each row holds 2, so 2 runs
    // beat 4.
    for (const Case& c : cases) {
        world->clearWorld();
        Editor3DWorldGeneration::GridSize size;
        size.w = size.h = 2;
        Editor3DWorldGeneration generation(*editor);
        // The heights are indexed a + 2 b with a along x and b along z, as the expected boxes
        // show.
        EXPECT_TRUE(generation.generateRegion(Int3(2, 0, 2), 0, c.heights.data(), 4, 0, 1, 0, size));
        EXPECT_EQ(boxes(), c.expected) << c.name;
    }
}

TEST_F(WorldGeneration, HeightmapPixelsGiveOneToAHundredAndThreeCubes)
{
    struct Case {
        unsigned char pixel;
        int factor;
        int top;
    };
    // The tallest top for each pixel and factor: full white gives 26, 52 and 103 cubes for factors
    // 1, 2 and 4, and black with factor 2 gives one.
    const Case cases[] = {{0, 2, 1}, {255, 1, 26}, {255, 2, 52}, {255, 4, 103}};
    for (const Case& c : cases) {
        world->clearWorld();
        folder.write("world_heightmap.png", solidPng({c.pixel, c.pixel, c.pixel}, 16));
        editor->generationSettings().heightmapHeightFactor = c.factor;
        testing::internal::CaptureStdout();
        // 8 x 8 squares of 4 cubes around (0, 0, 0): x and z from -16 to 16.
        EXPECT_TRUE(Editor3DWorldGeneration(*editor).generateFromHeightmap(Int3(0, 0, 0), 4, 0, 1, 8, 0));
        std::string log = testing::internal::GetCapturedStdout();
        // A finished run prints a row of 64 '=' marks right before the done message.
        EXPECT_NE(log.find(std::string(64, '=') + "... Generate random full world done.\n"), std::string::npos) << log;

        std::vector<Box> all = boxes();
        int top = 0;
        for (const Box& b : all) {
            top = std::max(top, b.end.y());
            // Every box must stay inside the 32 x 32 square and under the tallest possible top of
            // 103.
            EXPECT_TRUE(b.begin >= Int3(-16, 0, -16) && b.end <= Int3(16, 103, 16)) << b;
        }
        EXPECT_EQ(top, c.top) << "pixel " << (int)c.pixel << " factor " << c.factor;
        // A black pixel gives a height of one, the top layer alone: 8 * 8 = 64 boxes of 4 x 1 x 4,
        // all of type 1.
        if (c.pixel == 0) {
            // One single layer of the top type per square.
            ASSERT_EQ(all.size(), 64u);
            for (const Box& b : all)
                EXPECT_EQ(b.end - b.begin, Int3(4, 1, 4)) << b;
            EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const Box& b) { return b.type == 1; }));
        }
    }

    world->clearWorld();
    std::remove("world_heightmap.png");
    testing::internal::CaptureStdout();
    // Without the heightmap file the call fails after printing only its start line and creates
    // nothing.
    EXPECT_FALSE(Editor3DWorldGeneration(*editor).generateFromHeightmap(Int3(0, 0, 0), 4, 0, 1, 8, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Generate random full world ...\n");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(WorldGeneration, HillsidesAreStaircasesOf32StepsOneCubeThickAnd33Across)
{
    struct Case {
        int hillside;
        Box firstStep;  // j = -16
        Int3 step;      // from one step to the next
    };
    const Case cases[] = {
        {1, {Int3(0, 0, 0), Int3(1, 1, 33), 1}, Int3(1, 1, 0)},
        {2, {Int3(0, 31, 0), Int3(1, 32, 33), 1}, Int3(1, -1, 0)},
        {3, {Int3(0, 0, 0), Int3(33, 1, 1), 1}, Int3(0, 1, 1)},
        {4, {Int3(0, 31, 0), Int3(33, 32, 1), 1}, Int3(0, -1, 1)},
    };
    for (const Case& c : cases) {
        world->clearWorld();
        testing::internal::CaptureStdout();
        // The 32-cube square is centred on (16, 16, 16), so a rising staircase starts at y 16 - 16
        // = 0 and a falling one at y 31.
        Editor3DWorldGeneration(*editor).generateOneRegion(Int3(16, 16, 16), c.hillside, 32, 0, 1, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Generate random at BasicVector<3,?(sizeof=4)> (16;16;16;) (type " + std::to_string(c.hillside) +
                      ")=\n");
        std::vector<Box> all = boxes();
        // One step per row of the square, each a single zone since its 33-cube width stays inside
        // the 64-cube region.
        ASSERT_EQ(all.size(), 32u) << "hillside " << c.hillside;
        for (int j = 0; j < 32; j++)
            EXPECT_EQ(all[j], (Box{c.firstStep.begin + c.step * j, c.firstStep.end + c.step * j, 1}))
                << "hillside " << c.hillside << " step " << j;
    }
}

TEST_F(WorldGeneration, ABoxTouchingARecordedBoxFromBelowOrBesideIsLiftedOntoIt)
{
    // Recorded: a box from y 20 to 25 listed before one from y 10 to 20 under it.
    const std::vector<Int3> begins = {Int3(0, 20, 0), Int3(0, 10, 0)};
    const std::vector<Int3> ends = {Int3(10, 25, 10), Int3(10, 20, 10)};
    struct Case {
        const char* name;
        Box box, lifted;
    };
    const Case cases[] = {
        {"touching from below: onto the lower, then the upper", {Int3(2, 8, 2), Int3(4, 10, 4), 0},
         {Int3(2, 25, 2), Int3(4, 27, 4), 0}},
        {"touching the low x side", {Int3(-2, 12, 2), Int3(0, 14, 4), 0}, {Int3(-2, 25, 2), Int3(0, 27, 4), 0}},
        {"touching the high x side: apart", {Int3(10, 12, 2), Int3(12, 14, 4), 0}, {Int3(10, 12, 2), Int3(12, 14, 4), 0}},
        {"standing on top: apart", {Int3(2, 25, 2), Int3(4, 26, 4), 0}, {Int3(2, 25, 2), Int3(4, 26, 4), 0}},
        {"below with a gap: apart", {Int3(2, 5, 2), Int3(4, 9, 4), 0}, {Int3(2, 5, 2), Int3(4, 9, 4), 0}},
    };
    // In the first case the box's top at y 10 meets the lower box, so it rises to y 20 keeping its
    // height of 2, then meets the upper box and goes on to y 25. A box ending at the low x side
    // counts as touching, one starting at the high x side does not, and a box on top or below with
    // a gap stays where it is.
    for (const Case& c : cases) {
        Box box = c.box;
        Editor3DWorldGeneration::liftOntoRecorded(box.begin, box.end, begins, ends);
        EXPECT_EQ(box, c.lifted) << c.name;
    }
}

TEST_F(WorldGeneration, RandomHeapsStayInsideTheSquareAndOverlapNothing)
{
    // A large count makes many heaps, so the overlap check below covers many pairs.
    editor->generationSettings().nbAdditionalRandomCubes = 1000;
    testing::internal::CaptureStdout();
    Editor3DWorldGeneration(*editor).generateOneRegion(Int3(16, 0, 16), 0, 32, 0, 1, 0);
    testing::internal::GetCapturedStdout();
    std::vector<Box> all = boxes();
    ASSERT_GT(all.size(), 100u);
    // The first zone is the ground slab across the whole square at y 0; the heaps come after it.
    EXPECT_EQ(all[0], (Box{Int3(0, 0, 0), Int3(32, 1, 32), 1}));
    for (size_t i = 0; i < all.size(); i++) {
        EXPECT_TRUE(all[i].begin.x() >= 0 && all[i].begin.z() >= 0 && all[i].end.x() <= 32 && all[i].end.z() <= 32)
            << all[i];
        for (size_t k = 0; k < i; k++)
            ASSERT_FALSE(all[i].begin < all[k].end && all[k].begin < all[i].end) << all[i] << " overlaps " << all[k];
    }
}

TEST_F(WorldGeneration, WithBothCountsAtZeroNoRandomNumberIsDrawn)
{
    testing::internal::CaptureStdout();
    Editor3DWorldGeneration generation(*editor);
    // The test relies on the fixture leaving nbAdditionalRandomCubes and nbCustomObjects at zero;
    // then a flat square, a hillside and a height grid must draw nothing from the random
    // generator.
    generation.generateOneRegion(Int3(0, 0, 0), 0, 32, 0, 1, 0);
    generation.generateOneRegion(Int3(0, 0, 0), 3, 32, 0, 1, 0);
    const unsigned char heights[4] = {1, 2, 3, 4};
    Editor3DWorldGeneration::GridSize size;
    size.w = size.h = 2;
    generation.generateRegion(Int3(40, 0, 0), 0, heights, 32, 0, 1, 0, size);
    EXPECT_EQ(editor->random().drawCount(), 0);

    // Asking for objects alone is enough to draw numbers.
    editor->generationSettings().nbCustomObjects = 5;
    generation.generateOneRegion(Int3(0, 0, 0), 0, 32, 0, 1, 0);
    testing::internal::GetCapturedStdout();
    EXPECT_GT(editor->random().drawCount(), 0);
}

TEST_F(WorldGeneration, GKeysMakeTheSlabOrAHillsideOfTheNextTypeOverTheSelectedOne)
{
    // The 64-cube square around the cursor runs from 0 to 64 on x and z.
    editor->setCursor(Int3(32, 5, 32));
    testing::internal::CaptureStdout();
    press({'g'});
    EXPECT_EQ(boxes(), (std::vector<Box>{{Int3(0, 5, 0), Int3(64, 6, 64), 1}}));
    world->clearWorld();
    press({'g'}, {'3'});
    std::vector<Box> all = boxes();
    testing::internal::GetCapturedStdout();
    // 64 steps of 65 cubes along x, each cut at x = 64; the lowest step first.
    ASSERT_EQ(all.size(), 128u);
    // The lowest step is at y -27, which is 5 - 64 / 2, just as the first rising step in the
    // direct hillside test is at 16 - 32 / 2 = 0.
    EXPECT_EQ(all[0], (Box{Int3(0, -27, 0), Int3(64, -26, 1), 1}));
}

TEST_F(WorldGeneration, RefusedRequestsLeaveTheWorldUnchangedAndSayWhy)
{
    folder.write("world_heightmap.png", solidPng({100, 100, 100}, 16));
    struct Case {
        const char* name;
        int currentCubeType;
        int nbCustomObjects;
        std::initializer_list<int> held;
        std::string status;
    };
    // Type 1 is the last of the two types, so the first two cases have no next type for the top
    // layers.
    const std::string noNextType = "Landscape needs two cube types: the selected one and the next";
    const Case cases[] = {
        {"g with the last type", 1, 0, {}, noNextType},
        {"F2+g with the last type", 1, 0, {keyF2}, noNextType},
        {"objects of a type the script lacks", 0, 5, {},
         "Landscape with random objects needs a script object type the script defines (it defines 0); nothing is "
         "generated"},
    };
    // One aggregate that every refused request must leave as it was.
    ASSERT_TRUE(editor->createCubeAggregate(Int3(0, 0, 0), Int3(1, 1, 1), 0));
    std::vector<Box> before = boxes();
    for (const Case& c : cases) {
        editor->setCurrentCubeType(c.currentCubeType);
        editor->generationSettings().nbCustomObjects = c.nbCustomObjects;
        testing::internal::CaptureStdout();
        press({'g'}, c.held);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(editor->statusText(), c.status) << c.name;
        EXPECT_EQ(boxes(), before) << c.name;
    }

    // A heightmap file that is not an image fails while being read, unlike a missing one.
    folder.write("world_heightmap.png", "not a picture");
    editor->setCurrentCubeType(0);
    editor->generationSettings().nbCustomObjects = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    press({'g'}, {keyF2});
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // rfind with position 0 tests that the status begins with the prefix; the reader's reason
    // after it is not checked.
    EXPECT_EQ(editor->statusText().rfind("The heightmap world_heightmap.png cannot be read (", 0), 0u)
        << editor->statusText();
    EXPECT_EQ(boxes(), before);

    // Regions of 1 cube refuse even a plain slab.
    makeWorld(1);
    testing::internal::CaptureStdout();
    press({'g'});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(editor->statusText(), "Landscape needs regions of at least 2 cubes; this world's regions are 1 cubes wide");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(WorldGeneration, F2GGeneratesFromTheHeightmapAndTheMenuSaysWhenItIsMissing)
{
    folder.write("world_heightmap.png", solidPng({0, 0, 0}, 16));
    testing::internal::CaptureStdout();
    press({'g'}, {keyF2});
    testing::internal::GetCapturedStdout();
    // 8 x 8 single layers of 64 x 64 cubes, one a region, around the cursor at (0, 0, 0).
    std::vector<Box> all = boxes();
    ASSERT_EQ(all.size(), 64u);
    // The boxes follow region table order, so the first starts at the lowest corner, -4 * 64 =
    // -256, and the last ends at 256.
    EXPECT_EQ(all[0], (Box{Int3(-256, 0, -256), Int3(-192, 1, -192), 1}));
    EXPECT_EQ(all[63], (Box{Int3(192, 0, 192), Int3(256, 1, 256), 1}));

    // Menu, root entry 3 "Generate landscapes" (at (150, 100)), its entry 5 (8 x 8 regions).
    world->clearWorld();
    // With the file removed, the menu's landscape entry must end in the missing-heightmap box
    // instead of generating.
    std::remove("world_heightmap.png");
    click(GLManager::state().windowSize.x() - 10, 10);
    click(110, entryY(50, 3));
    ASSERT_EQ(openTitles(), std::vector<std::string>{"Generate landscapes"});
    testing::internal::CaptureStdout();
    click(160, entryY(100, 5));
    // Generation prints its start line before finding the file missing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Generate random full world ...\n");
    ASSERT_EQ(openTitles(), std::vector<std::string>{"Missing heightmap file!"});
    EXPECT_EQ(editor->openMenus()[0]->entries, std::vector<std::string>{"Ok"});
    EXPECT_EQ(editor->openMenus()[0]->x, 200);
    // Clicking the box's only entry closes it, leaving no menu open and no cubes made.
    click(210, entryY(150, 0));
    EXPECT_TRUE(editor->openMenus().empty());
    EXPECT_TRUE(boxes().empty());
}
