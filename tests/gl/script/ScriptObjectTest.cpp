// Script objects run by a real script over a real region index: the type usage table, load,
// manage, draw and unload through the "%s_%d" names, the current object and its distance
// to the player, objects that move into another region (leaving the batches built), and
// the editor's marker box, and the draw functions of objects out of view left out.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include "GLTestWindow.h"
#include "ScriptTestSupport.h"
#include "WorldTestFolder.h"
#include "gl/DeviceManager.h"
#include "gl/Scene3D.h"
#include "script/LuaFuncs.h"
#include "script/ScriptObjectRunner.h"
#include "world/CustomObject.h"
#include "world/IndexedWorld.h"
#include "world/WorldRegionRenderer.h"

namespace {

// Types 2 and 3 count their calls in global variables; type 2 records, per manage call n,
// the current object's x ("x<n>") and its distance to the player ("d<n>"), and counts its
// runs in the object's first local variable; type 3 moves its object 10 along x once; type 4
// swings its object between x and 20 - x every frame.
const char* const objectScript =
    "function lua_load_2() addToGlobalVar('load2', 1) end\n"
    "function lua_manage_2()\n"
    "  local n = addToGlobalVar('manage2', 1)\n"
    "  local x, y, z = getCurrentObjectPosition()\n"
    "  setGlobalVar('x' .. n, x)\n"
    "  setGlobalVar('d' .. n, getDistanceToPlayer())\n"
    "  setObjectLocalVariable1(getObjectLocalVariable1() + 1)\n"
    "end\n"
    "function lua_draw_2() addToGlobalVar('draw2', 1) end\n"
    "function lua_unload_2() addToGlobalVar('unload2', 1) end\n"
    "function lua_load_3() end\n"
    "function lua_manage_3()\n"
    "  if getObjectLocalVariable2() == 0 then\n"
    "    local x, y, z = getCurrentObjectPosition()\n"
    "    setCurrentObjectPosition(x + 10, y, z)\n"
    "    setObjectLocalVariable2(1)\n"
    "  end\n"
    "end\n"
    "function lua_draw_3() end\n"
    "function lua_unload_3() addToGlobalVar('unload3', 1) end\n"
    "function lua_load_4() end\n"
    "function lua_manage_4()\n"
    "  local x, y, z = getCurrentObjectPosition()\n"
    "  setCurrentObjectPosition(20 - x, y, z)\n"
    "end\n"
    "function lua_draw_4() end\n"
    "function lua_unload_4() end\n"
    "function lua_load_7() addToGlobalVar('load7', 1) end\n"
    "function lua_manage_7() end\n"
    "function lua_draw_7() end\n"
    "function lua_unload_7() addToGlobalVar('unload7', 1) end\n";

class ScriptObjects : public ::testing::Test {
protected:
    ScriptObjects()
    {
        LuaFuncs::state().reset();
        LuaFuncs::state().playerPosition = Float3(2.f, 5.f, 9.f);
        regions.setObjectRunner(&ScriptObjectRunner::instance());
        regions.viewDistance = 25.f;
        regions.progressiveLoading = false;
        viewFrom(Float3(5.f, 5.f, 5.f));
        run.start(std::string(emptyEntryFunctions) + objectScript);
    }
    ~ScriptObjects() override
    {
        run.manager.stopScript();
        ScriptObjectRunner::instance().showMarkers(false);
        GLManager::state().scene3D->camera.setRotation(Float3(0.f, 0.f, 0.f));
    }

    // The objects' part of the World's update.
    void frame()
    {
        ScriptObjectRunner::instance().startFrame(LuaFuncs::state().playerPosition);
        world.cubeTypeManager.clearCubeTypeUsage();
        regions.update(GLManager::state().scene3D->camera.position);
        world.cubeTypeManager.freeUnusedCubeTypeTextures();
        ScriptObjectRunner::instance().endFrame();
    }
    void add(const Float3& position, int type) { world.addObject(position, type); }
    int var(const std::string& name) { return LuaFuncs::getGlobalVar(name); }
    WorldRegion& region(int x, int y, int z) { return WorldTestFolder::region(regions, Int3(x, y, z)); }

    WorldTestFolder folder;
    IndexedWorld world{deviceManager->config, nullptr, nullptr, "empty.dat"};
    WorldIndexator& regions = world.worldIndexator;
    WorldRegionRenderer renderer{regions, deviceManager->config.getBool("render_under_water")};
    ScriptRun run;
};

// Whether any pixel of the back buffer's middle row is not black.
bool middleRowLit()
{
    std::vector<unsigned char> row(GLManager::state().windowSize.x() * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, GLManager::state().windowSize.y() / 2, GLManager::state().windowSize.x(), 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, row.data());
    for (size_t i = 0; i < row.size(); i += 4)
        if (row[i] > 0 || row[i + 1] > 0 || row[i + 2] > 0)
            return true;
    return false;
}

}  // namespace

TEST_F(ScriptObjects, TwoObjectsOfOneTypeLoadItOnceAndRunEachFrameAsTheCurrentObject)
{
    add(Float3(2.f, 5.f, 5.f), 2);
    add(Float3(7.f, 5.f, 5.f), 2);

    frame();
    EXPECT_EQ(var("load2"), 1);
    EXPECT_EQ(var("manage2"), 2);
    EXPECT_EQ(var("x1"), 2);
    EXPECT_EQ(var("x2"), 7);
    EXPECT_EQ(var("d1"), 4);  // (2, 5, 5) to the player at (2, 5, 9)
    EXPECT_EQ(var("d2"), 6);  // sqrt(41), truncated by setGlobalVar
    EXPECT_EQ(LuaFuncs::state().customObjectIsUsed[2], CUSTOM_OBJECT_RUN);

    frame();
    EXPECT_EQ(var("load2"), 1);
    EXPECT_EQ(var("manage2"), 4);
    // Each object kept its own count in its record.
    ASSERT_EQ(region(0, 0, 0).objects.size(), 2u);
    for (const CustomObject& object : region(0, 0, 0).objects)
        EXPECT_EQ(object.localVariable1, 2.f);

    // Drawing runs the draw function once per object and leaves the current object alone:
    // the one run last, readable after the update.
    renderer.draw(*GLManager::state().scene3D.get(), false);
    EXPECT_EQ(var("draw2"), 2);
    ASSERT_NE(LuaFuncs::state().currentObject, nullptr);
    EXPECT_EQ(LuaFuncs::state().currentObject->position, Float3(7.f, 5.f, 5.f));
    EXPECT_EQ(var("unload2"), 0);
}

TEST_F(ScriptObjects, ATypeIsUnloadedAfterAFrameWithoutRunsAndLoadedAgainWhenOneComesBack)
{
    add(Float3(2.f, 5.f, 5.f), 2);
    add(Float3(7.f, 5.f, 5.f), 2);
    frame();

    viewFrom(Float3(5000.f, 5.f, 5.f));  // no object's region is live any more
    frame();
    EXPECT_EQ(var("unload2"), 1);
    EXPECT_EQ(LuaFuncs::state().customObjectIsUsed[2], CUSTOM_OBJECT_NOT_LOADED);
    frame();
    EXPECT_EQ(var("unload2"), 1);

    viewFrom(Float3(5.f, 5.f, 5.f));
    frame();
    EXPECT_EQ(var("load2"), 2);
    EXPECT_EQ(var("manage2"), 4);

    // Stopping the script unloads what is loaded.
    run.manager.stopScript();
    EXPECT_EQ(LuaFuncs::state().customObjectIsUsed[2], CUSTOM_OBJECT_NOT_LOADED);
}

TEST_F(ScriptObjects, TypeSevenFirstGrowsTheTableToEightAndOnlyItIsEverUnloaded)
{
    add(Float3(2.f, 5.f, 5.f), 7);
    frame();
    ASSERT_EQ(LuaFuncs::state().customObjectIsUsed.size(), 8u);
    for (int type = 0; type < 7; type++)
        EXPECT_EQ(LuaFuncs::state().customObjectIsUsed[type], CUSTOM_OBJECT_NOT_LOADED) << type;
    EXPECT_EQ(LuaFuncs::state().customObjectIsUsed[7], CUSTOM_OBJECT_RUN);
    EXPECT_EQ(var("load7"), 1);

    // The script defines no function for types 0 to 6: calling one would end the test in a
    // fatal report. The stop unloads type 7 alone (after "lua_onUninitGame").
    testing::internal::CaptureStdout();
    run.manager.stopScript();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(LuaFuncs::state().customObjectIsUsed[7], CUSTOM_OBJECT_NOT_LOADED);
}

TEST_F(ScriptObjects, AnObjectMovedByItsScriptLandsInItsNewRegionWithItsVariables)
{
    add(Float3(2.f, 5.f, 5.f), 3);
    frame();
    EXPECT_TRUE(region(0, 0, 0).objects.empty());
    ASSERT_EQ(region(1, 0, 0).objects.size(), 1u);
    const CustomObject& moved = region(1, 0, 0).objects[0];
    EXPECT_EQ(moved.position, Float3(12.f, 5.f, 5.f));
    EXPECT_EQ(moved.localVariable2, 1.f);

    frame();  // it moves once only
    ASSERT_EQ(region(1, 0, 0).objects.size(), 1u);
    EXPECT_EQ(region(1, 0, 0).objects[0].position, Float3(12.f, 5.f, 5.f));
}

// An object that moves every frame leaves the batches of both its regions alone: they are
// built once, and the "Loaded" line comes with the first draw only.
TEST_F(ScriptObjects, AnObjectMovingEveryFrameLeavesTheBatchesBuilt)
{
    world.addCubeType(WorldTestFolder::type("a.png"));
    world.getCubeType(0)->loadTextures();  // keeps image lines out of the captured output
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(13.f, 1.f, 1.f), 0));
    add(Float3(5.f, 5.f, 5.f), 4);

    testing::internal::CaptureStdout();
    frame();
    renderer.draw(*GLManager::state().scene3D.get(), false);
    std::string first = testing::internal::GetCapturedStdout();
    EXPECT_NE(first.find("Loaded "), std::string::npos) << first;
    for (int i = 0; i < 4; i++) {
        testing::internal::CaptureStdout();
        frame();
        renderer.draw(*GLManager::state().scene3D.get(), false);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "frame " << i;
        // Frames 0 and 2 bring it back to region 0, frames 1 and 3 to region 1.
        EXPECT_EQ(region(0, 0, 0).objects.size(), i % 2 == 0 ? 1u : 0u) << "frame " << i;
        EXPECT_NE(region(0, 0, 0).vbo, nullptr);
        EXPECT_NE(region(1, 0, 0).vbo, nullptr);
    }
}

// An object whose drawing cannot show (its box of one region edge, 10 here, wholly outside
// the view: behind the camera, beyond the far plane) is still run every frame, but its draw
// function is not called. The camera at (5, 5, 5) looks along -z.
TEST_F(ScriptObjects, AnObjectOutOfViewIsRunButNotDrawn)
{
    const struct {
        const char* where;
        Float3 position;
        float farPlane;
        int nbDraws;
    } cases[] = {
        {"in front", Float3(5.f, 5.f, -10.f), 10000.f, 1},
        {"behind, within a region edge of the view", Float3(5.f, 5.f, 12.f), 10000.f, 1},
        {"behind, farther", Float3(5.f, 5.f, 25.f), 10000.f, 0},
        {"in front, within a region edge of the far plane", Float3(5.f, 5.f, -15.f), 12.f, 1},
        {"in front, beyond the far plane", Float3(5.f, 5.f, -20.f), 12.f, 0},
    };
    for (const auto& c : cases) {
        GLManager::state().scene3D->farPlane = c.farPlane;
        viewFrom(Float3(5.f, 5.f, 5.f));
        int64_t id = world.addObject(c.position, 2);
        int managed = var("manage2"), drawn = var("draw2");
        frame();
        renderer.draw(*GLManager::state().scene3D.get(), false);
        EXPECT_EQ(var("manage2") - managed, 1) << c.where;
        EXPECT_EQ(var("draw2") - drawn, c.nbDraws) << c.where;
        EXPECT_TRUE(regions.removeObject(id)) << c.where;
    }
    GLManager::state().scene3D->farPlane = 10000.f;
    viewFrom(Float3(5.f, 5.f, 5.f));
}

TEST_F(ScriptObjects, InEditorModeEveryObjectShowsItsMarkerBox)
{
    CustomObject object;
    object.position = Float3(2.f, 5.f, 5.f);
    object.type = 3;  // draws nothing itself
    GLManager::state().scene3D->placeCamera(object.position, 20.f);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);

    for (bool marker : {false, true}) {
        ScriptObjectRunner::instance().showMarkers(marker);
        GLManager::clearScreen(0, 0, 0, 255);
        glColor4ub(255, 255, 255, 255);
        ScriptObjectRunner::instance().draw(object);
        EXPECT_EQ(middleRowLit(), marker) << "marker " << marker;
    }
    // Drawing loaded the type but ran nothing: a frame without runs unloads it.
    EXPECT_EQ(LuaFuncs::state().customObjectIsUsed[3], CUSTOM_OBJECT_LOADED);
    frame();
    EXPECT_EQ(var("unload3"), 1);
}
