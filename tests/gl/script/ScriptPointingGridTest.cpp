// Scripts pointing at a real world and changing its cubes by grid coordinates: a table of
// picking rays (a face, across region borders, misses, the reach), the pixel ray of
// pickCubeAt against the picture draw3DWorld drew, cube edits checked against the region
// index walked region by region (no two aggregates on one cube, none outside its region),
// editor mode, wrong calls and hostile values.
//
// The world: a cube is 10 units, a region 8 cubes. Cube types 0 red, 1 green, 2 blue.
//   A, red:   cubes x 0..3, y 0..1, z -6..-3 (region (0, 0, -1))
//   B, green: cubes x 9..10, y 0, z 0..1    (region (1, 0, 0))
//   C, blue:  cube (-3, 0, -1)              (region (-1, 0, -1))
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "AudioFixture.h"
#include "GLTestWindow.h"
#include "ScriptTestSupport.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "WorldSceneFixture.h"
#include "draw/Skybox.h"
#include "gl/DeviceManager.h"
#include "gl/Scene3D.h"
#include "model/Animated3DModel.h"
#include "player/Player.h"
#include "scene/World.h"
#include "script/LuaFuncs.h"
#include "world/RegionWalk.h"

namespace {

using Cube = std::array<int, 3>;
using Cubes = std::map<Cube, int>;

const Rgb red = {220, 10, 10}, green = {10, 220, 10}, blue = {10, 10, 220}, grey = {128, 128, 128};

const char* const skyNames[Skybox::nbSlots] = {"bottom", "top", "left", "right", "front", "back"};

// The cubes of the box [low, high] (both included) of that type, added to `into`.
void addBox(Cubes& into, Cube low, Cube high, int type)
{
    for (int x = low[0]; x <= high[0]; x++)
        for (int y = low[1]; y <= high[1]; y++)
            for (int z = low[2]; z <= high[2]; z++)
                into[{x, y, z}] = type;
}

Cubes startCubes()
{
    Cubes cubes;
    addBox(cubes, {0, 0, -6}, {3, 1, -3}, 0);
    addBox(cubes, {9, 0, 0}, {10, 0, 1}, 1);
    addBox(cubes, {-3, 0, -1}, {-3, 0, -1}, 2);
    return cubes;
}

class ScriptGrid : public WorldSceneFixture {
protected:
    void SetUp() override
    {
        folder.write("world.dat", AssetWriter::emptyWorldFile());
        folder.write("whiteTexture.png", solidPng({255, 255, 255}));
        for (const char* name : {"loading.png", "water.png", "water_sub.png", "black_semi_transparent.png"})
            folder.write(name, solidPng(grey));
        for (const char* name : skyNames)
            folder.write(std::string("sky/") + name + ".png", solidPng(grey));
        const std::pair<const char*, Rgb> textures[] = {{"red.png", red}, {"green.png", green}, {"blue.png", blue}};
        for (const auto& texture : textures)
            for (const char* sub : {"cube_textures/", "cube_shadowed_textures/"})
                folder.write(std::string(sub) + texture.first, solidPng(texture.second));
        for (int frame = 1; frame <= 5; frame++)
            folder.write("obj_player/player_frame" + std::to_string(frame) + ".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        for (const char* name : {"sound/walk.wav", "sound/jump.wav"})
            folder.write(name, makeSquareWav(22050, 100, 1000));
        folder.enter();
        deviceManager->config.load(folder.write(
            "world.xml", "<world><string><skybox_directory>sky</skybox_directory></string>"
                         "<double><size_one_cube>10</size_one_cube></double><int><size_one_region>8</size_one_region></int>"
                         "<bool><enable_water>false</enable_water><render_under_water>true</render_under_water></bool></world>"));
        LuaFuncs::state().reset();
        world = new World(deviceManager->config, "world.dat", "world.lua", nullptr, soundManager);
        for (const char* texture : {"red.png", "green.png", "blue.png"}) {
            CubeTypeDescription type;
            for (std::string& name : type.textureNames)
                name = texture;
            world->indexedWorld.addCubeType(type);
        }
        ASSERT_TRUE(world->indexedWorld.addCubeZone(Float3(40.f, 20.f, 40.f), Float3(20.f, 10.f, -40.f), 0));
        ASSERT_TRUE(world->indexedWorld.addCubeZone(Float3(20.f, 10.f, 20.f), Float3(100.f, 5.f, 10.f), 1));
        ASSERT_TRUE(world->indexedWorld.addCubeZone(Float3(10.f, 10.f, 10.f), Float3(-25.f, 5.f, -5.f), 2));
        world->player->setMovementType(MVT_TYPE_NONE);
        run.manager.world = world;
        run.manager.soundManager = soundManager;
        run.start(std::string(emptyEntryFunctions) +
                  "function overLimit()\n"
                  "  fillBox(0, 0, 0, 256, 0, 0, 0)\n"  // line 6
                  "end\n");
    }
    void TearDown() override
    {
        run.manager.stopScript();
        LuaFuncs::state().reset();
        delete world;
        GLManager::state().scene3D->camera.setRotation(Float3(0.f, 0.f, 0.f));
    }

    // Runs a chunk in the script's state; its results as numbers (nil as -999).
    std::vector<double> run_(const std::string& code)
    {
        lua_State* lua = run.lua();
        int top = lua_gettop(lua);
        EXPECT_EQ(luaL_loadstring(lua, code.c_str()), 0) << code;
        lua_call(lua, 0, LUA_MULTRET);
        std::vector<double> results;
        for (int i = top + 1; i <= lua_gettop(lua); i++)
            results.push_back(lua_isnil(lua, i) ? -999. : lua_tonumber(lua, i));
        lua_settop(lua, top);
        return results;
    }
    double one(const std::string& code)
    {
        std::vector<double> results = run_("return " + code);
        EXPECT_EQ(results.size(), 1u) << code;
        return results.empty() ? -999. : results[0];
    }

    void placeCamera(Float3 eye, Float3 rotation)
    {
        Camera& camera = GLManager::state().scene3D->camera;
        camera.setRotation(rotation);
        camera.position = eye;
    }

    // The cubes of every aggregate of the region index, walking its regions; counts the
    // cubes held by two aggregates and the aggregates reaching out of their region.
    Cubes walkRegions(int& nbOverlaps, int& nbOutside)
    {
        nbOverlaps = nbOutside = 0;
        WorldIndexator& regions = world->indexedWorld.worldIndexator;
        const int r = world->indexedWorld.regionSizeInCubes();
        Cubes cubes;
        for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize)) {
            Int3 region = regions.tableMin + index;
            for (const CubeZone& zone : regions.getRegion(index)->cubeZones) {
                Int3 lo, hi;
                WorldIndexator::cubeRangeOf(zone, 10.f, lo, hi);
                for (int a = 0; a < 3; a++)
                    if (lo[a] < region[a] * r || hi[a] > (region[a] + 1) * r)
                        nbOutside++;
                for (int x = lo.x(); x < hi.x(); x++)
                    for (int y = lo.y(); y < hi.y(); y++)
                        for (int z = lo.z(); z < hi.z(); z++) {
                            nbOverlaps += cubes.count({x, y, z}) ? 1 : 0;
                            cubes[{x, y, z}] = zone.id;
                        }
            }
        }
        return cubes;
    }
    void expectWorldHolds(const Cubes& expected)
    {
        int nbOverlaps = 0, nbOutside = 0;
        Cubes seen = walkRegions(nbOverlaps, nbOutside);
        EXPECT_EQ(nbOverlaps, 0);
        EXPECT_EQ(nbOutside, 0);
        EXPECT_EQ(seen, expected);
    }

    // The 3D pass as draw3DWorld runs it, from a first-person eye.
    void drawFrom(Float3 eye, Float3 rotation)
    {
        world->player->cameraDistance = 0.f;
        world->player->model->position = eye - Float3(0.f, World::cameraTargetRaise, 0.f);
        GLManager::state().scene3D->camera.setRotation(rotation);
        GLManager::clearScreen(0, 0, 0, 255);
        world->update();
        world->placeCameraForFrame();
        world->draw();
    }

    TempDir folder;
    World* world = nullptr;
    ScriptRun run;
};

// What a pixel shows: a cube type by the colour that dominates it, -1 for anything else
// (the sky).
int shownType(ColorBytes p)
{
    auto dominates = [](int c, int a, int b) { return c > 60 && c > 2 * a && c > 2 * b; };
    return dominates(p.r, p.g, p.b) ? 0 : dominates(p.g, p.r, p.b) ? 1 : dominates(p.b, p.r, p.g) ? 2 : -1;
}

}  // namespace

TEST_F(ScriptGrid, PickingRays)
{
    struct Case {
        const char* what;
        Float3 eye, rotation;
        const char* call;
        std::vector<double> expected;  // hit, cube, normal
    };
    const Case cases[] = {
        {"A's front face", Float3(25.f, 15.f, 30.f), Float3(0.f, 0.f, 0.f), "pickCube()", {1, 2, 1, -3, 0, 0, 1}},
        {"A's top, looking down", Float3(15.f, 100.f, -35.f), Float3(-90.f, 0.f, 0.f), "pickCube()", {1, 1, 1, -4, 0, 1, 0}},
        {"B in region x 1 from region x 0", Float3(50.f, 5.f, 15.f), Float3(0.f, -90.f, 0.f), "pickCube()",
         {1, 9, 0, 1, -1, 0, 0}},
        {"C in region x -1 from region x 0", Float3(5.f, 5.f, -5.f), Float3(0.f, 90.f, 0.f), "pickCube(nil)",
         {1, -3, 0, -1, 1, 0, 0}},
        {"up into the sky", Float3(25.f, 15.f, 30.f), Float3(60.f, 0.f, 0.f), "pickCube()", {0, 0, 0, 0, 0, 0, 0}},
        {"along +Z into empty space", Float3(25.f, 15.f, 30.f), Float3(0.f, 180.f, 0.f), "pickCube(1e300)",
         {0, 0, 0, 0, 0, 0, 0}},
        {"A's face 50 units away, reach 40", Float3(25.f, 15.f, 30.f), Float3(0.f, 0.f, 0.f), "pickCube(40)",
         {0, 0, 0, 0, 0, 0, 0}},
        {"A's face 50 units away, reach 60", Float3(25.f, 15.f, 30.f), Float3(0.f, 0.f, 0.f), "pickCube(60)",
         {1, 2, 1, -3, 0, 0, 1}},
        // Pixel (400, 300) of 800 x 600 is half a pixel off the centre: the same face.
        {"through the window's centre pixel", Float3(25.f, 15.f, 30.f), Float3(0.f, 0.f, 0.f), "pickCubeAt(400, 300)",
         {1, 2, 1, -3, 0, 0, 1}},
        {"from inside A", Float3(25.f, 15.f, -35.f), Float3(0.f, 0.f, 0.f), "pickCube()", {1, 2, 1, -4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeCamera(c.eye, c.rotation);
        EXPECT_EQ(run_("return " + std::string(c.call)), c.expected);
    }

    // The eye and the view of the first case.
    placeCamera(Float3(25.f, 15.f, 30.f), Float3(0.f, 0.f, 0.f));
    std::vector<double> camera = run_("return getCameraPosition()");
    const double expected[6] = {25, 15, 30, 0, 0, -1};
    ASSERT_EQ(camera.size(), 6u);
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(camera[i], expected[i], 1e-5) << i;
}

TEST_F(ScriptGrid, CameraAngleAndDistanceDescribeTheEyeAsTheGuideSays)
{
    // Third person behind a player at (100, 0, 50): pitch -20, yaw 35, distance 30. The view
    // direction (-cos p sin y, sin p, -cos p cos y) is (-0.53899, -0.34202, -0.76975); the eye
    // is the player raised by 10 minus 30 times it.
    world->player->model->position = Float3(100.f, 0.f, 50.f);
    run_("setCameraAngleAndDistance(-20, 35, 30)");
    world->placeCameraForFrame();
    EXPECT_EQ(run_("return getCameraAngleAndDistance()"), (std::vector<double>{-20., 35., 30.}));
    std::vector<double> camera = run_("return getCameraPosition()");
    const double expected[6] = {116.1696, 20.2606, 73.0925, -0.53899, -0.34202, -0.76975};
    ASSERT_EQ(camera.size(), 6u);
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(camera[i], expected[i], i < 3 ? 1e-3 : 1e-5) << i;
}

TEST_F(ScriptGrid, PickAtPixelsNamesTheCubeDrawnThere)
{
    const Float3 eye(30.f, 60.f, 90.f), rotation(-30.f, 0.f, 0.f);
    // Every 8th pixel away from colour edges: what pickCubeAt names is what is drawn there.
    auto checkPixels = [&](int seen[3]) {
        drawFrom(eye, rotation);
        for (int y = 4; y < 600; y += 8)
            for (int x = 4; x < 800; x += 8) {
                int type = shownType(readBackBufferPixel(x, y));
                if (type != shownType(readBackBufferPixel(x - 2, y)) ||
                    type != shownType(readBackBufferPixel(x + 2, y)) || type != shownType(readBackBufferPixel(x, y - 2)) ||
                    type != shownType(readBackBufferPixel(x, y + 2)))
                    continue;
                std::vector<double> pick = run_("return pickCubeAt(" + std::to_string(x) + ", " + std::to_string(y) + ")");
                ASSERT_EQ(pick.size(), 7u);
                int picked = pick[0] == 1 ? (int)one("getCubeType(" + std::to_string((int)pick[1]) + ", " +
                                                     std::to_string((int)pick[2]) + ", " + std::to_string((int)pick[3]) + ")")
                                          : -1;
                EXPECT_EQ(picked, type) << "pixel " << x << ", " << y;
                if (type >= 0)
                    seen[type]++;
            }
    };
    int seen[3] = {0, 0, 0};
    checkPixels(seen);
    // All three blocks are in the picture.
    for (int type = 0; type < 3; type++)
        EXPECT_GT(seen[type], 10) << type;

    // A change shows in the next frame: A erased, red is gone; a blue cube where it stood.
    EXPECT_EQ(one("eraseBox(0, 0, -6, 3, 1, -3)"), 32.);
    EXPECT_EQ(one("setCube(1, 0, -4, 2)"), 1.);
    int after[3] = {0, 0, 0};
    checkPixels(after);
    EXPECT_EQ(after[0], 0);
    EXPECT_GT(after[2], seen[2]);
}

TEST_F(ScriptGrid, EditsCutBlocksAndKeepTheRegionIndexSound)
{
    Cubes expected = startCubes();
    expectWorldHolds(expected);

    // One cube out of the middle of A: A is cut into what remains.
    EXPECT_EQ(one("removeCube(1, 0, -4)"), 1.);
    expected.erase({1, 0, -4});
    expectWorldHolds(expected);
    EXPECT_EQ(one("getCubeType(1, 0, -4)"), -1.);
    // Empty cells, inside and far outside the table.
    EXPECT_EQ(one("removeCube(1, 0, -4)"), 0.);
    EXPECT_EQ(one("removeCube(500, 500, 500)"), 0.);
    EXPECT_EQ(one("getCubeType(500, 500, 500)"), -1.);

    // A cube set in the hole, one replaced, one set with fractional coordinates (floored).
    EXPECT_EQ(one("setCube(1, 0, -4, 2)"), 1.);
    EXPECT_EQ(one("getCubeType(1, 0, -4)"), 2.);
    EXPECT_EQ(one("setCube(2, 1, -3, 1)"), 1.);
    EXPECT_EQ(one("getCubeType(2, 1, -3)"), 1.);
    EXPECT_EQ(one("setCube(-0.5, 4.9, 7.2, 0)"), 1.);
    EXPECT_EQ(one("getCubeType(-1, 4, 7)"), 0.);
    expected[{1, 0, -4}] = 2;
    expected[{2, 1, -3}] = 1;
    expected[{-1, 4, 7}] = 0;
    expectWorldHolds(expected);

    // A box across the region border at x 8, over part of B (corners in any order).
    EXPECT_EQ(one("fillBox(12, 1, 0, 5, 0, 0, 0)"), 16.);
    addBox(expected, {5, 0, 0}, {12, 1, 0}, 0);
    expectWorldHolds(expected);

    // C and a corner of A (the blue cube in it included): 1 + 3 x 1 x 3 cubes.
    EXPECT_EQ(one("eraseBox(-4, 0, -5, 2, 0, -1)"), 10.);
    for (int x = -4; x <= 2; x++)
        for (int z = -5; z <= -1; z++)
            expected.erase({x, 0, z});
    expectWorldHolds(expected);

    // In editor mode nothing changes; reading still works.
    world->editorMode = true;
    EXPECT_EQ(one("setCube(20, 0, 20, 0)"), 0.);
    EXPECT_EQ(one("removeCube(2, 1, -3)"), 0.);
    EXPECT_EQ(one("fillBox(20, 0, 20, 21, 1, 21, 0)"), 0.);
    EXPECT_EQ(one("eraseBox(0, 0, -6, 3, 1, -3)"), 0.);
    EXPECT_EQ(one("getCubeType(2, 1, -3)"), 1.);
    expectWorldHolds(expected);
    world->editorMode = false;
}

TEST_F(ScriptGrid, WrongCallsAndHostileValuesAreScriptErrorsNamingTheFunction)
{
    // Hostile values that are no mistake: picking with a huge reach, at pixels far outside.
    placeCamera(Float3(25.f, 15.f, 30.f), Float3(0.f, 0.f, 0.f));
    EXPECT_EQ(run_("return pickCube(2^31)")[0], 1.);
    EXPECT_EQ(run_("return pickCubeAt(1e300, 1e300, 1e300)")[0], 0.);
    EXPECT_EQ(run_("return pickCubeAt(-1e9, 2^31)")[0], 0.);

    // A box over the limit, from the script's own function: the report names the line.
    EXPECT_EXIT(LuaFuncs::callScriptFunction(run.lua(), "overLimit"), ::testing::ExitedWithCode(1),
                "world\\.lua:6: fillBox: a box is at most 256 cubes along each axis; this one is 257 x 1 x 1 cubes\\.");

    // Each function once at least, each hostile value once at least (nil, a string, a table,
    // a function, NaN, 1e300, -1e9, 2^31).
    struct Case {
        const char* call;
        const char* message;  // a regular expression
    };
    const Case cases[] = {
        {"eraseBox(0, 0, 0, 0, -300, 0)", "eraseBox: a box is at most 256 cubes along each axis; this one is 1 x 301 x 1"},
        {"setCube(0, 0, 0, 3)", "setCube: there is no cube type 3 \\(the world has 3 cube types, numbered from 0\\)"},
        {"fillBox(0, 0, 0, 1, 1, 1, 2^31)", "fillBox: there is no cube type 2147483647"},
        {"fillBox(500000000, 0, 0, 500000000, 0, 0, 0)",
         "fillBox: the world's region table cannot grow to hold the cubes \\(500000000, 0, 0\\) to \\(500000000, 0, 0\\)"},
        {"getCubeType('a', 0, 0)", "Argument 1 of getCubeType \\(cx\\) must be a number, not string"},
        {"getCubeType(0, 0, nil)", "Argument 3 of getCubeType \\(cz\\) must be a number, not nil"},
        {"removeCube(0, 2^31, 0)", "Argument 2 of removeCube \\(cy\\) must be a grid coordinate from -536870912 to 536870912"},
        {"setCube(0/0, 0, 0, 0)", "Argument 1 of setCube \\(cx\\) must be a grid coordinate"},
        {"fillBox(0, 0, 0, 1e300, 0, 0, 0)", "Argument 4 of fillBox \\(cx2\\) must be a grid coordinate"},
        {"eraseBox(0, -1e9, 0, 0, 0, 0)", "Argument 2 of eraseBox \\(cy1\\) must be a grid coordinate"},
        {"removeCube(print, 0, 0)", "Argument 1 of removeCube \\(cx\\) must be a number, not function"},
        {"pickCube(0/0)", "Argument 1 of pickCube \\(maxDistance\\) must be a finite number"},
        {"pickCube(-1e9)", "pickCube: maxDistance must be 0 or more"},
        {"pickCube('far')", "Argument 1 of pickCube \\(maxDistance\\) must be a number, not string"},
        {"pickCubeAt(1, {})", "Argument 2 of pickCubeAt \\(pixelY\\) must be a number, not table"},
        {"pickCubeAt(0/0, 1)", "Argument 1 of pickCubeAt \\(pixelX\\) must be a finite number"},
        {"pickCubeAt(1)", "Condition: argc == 2 \\|\\| argc == 3"},
        {"getCameraPosition(nil)", "Condition: argc == 0"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(run_(c.call), ::testing::ExitedWithCode(1), c.message) << c.call;
}
