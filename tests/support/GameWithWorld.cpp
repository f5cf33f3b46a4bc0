/*
 * Each test builds a fresh World from the fixture's folder and starts the manager's script on it.
 * TearDown drops both again, resets the shared Lua state, and undoes the GL state the World left.
 * Capturing stdout around construction and teardown keeps their log out of the test output.
 * requests returns the log of the pending-request step instead.
 */
#include "GameWithWorld.h"

#include <GL/glew.h>

#include <lua.hpp>

#include "gl/DeviceManager.h"
#include "gl/Scene3D.h"
#include "player/Player.h"
#include "script/LuaFuncs.h"
#include "script/LuaStateCell.h"

void GameWithWorld::SetUp()
{
    // The folder is entered first, so the relative names world.xml, world.dat and world.lua below
    // resolve inside it.
    folder.enter();
    deviceManager->config.load("world.xml");
    testing::internal::CaptureStdout();
    world = new World(deviceManager->config, "world.dat", "world.lua", nullptr, soundManager);
    // The manager gets the world before startScript runs the script's top level and
    // lua_onInitGame.
    manager.world = world;
    manager.startScript("world.lua");
    testing::internal::GetCapturedStdout();
}

void GameWithWorld::TearDown()
{
    testing::internal::CaptureStdout();
    manager.stopScript();
    delete world;
    testing::internal::GetCapturedStdout();
    // Lua state is shared between tests, so it is reset after the script has stopped.
    LuaFuncs::state().reset();
    // The World turned lighting on: later tests of the window start from plain drawing.
    GLManager::state().scene3D->setLighting(false);
    glDisable(GL_FOG);
    glColor4ub(255, 255, 255, 255);
    GLManager::state().scene3D->camera.setRotation(Float3(0.f, 0.f, 0.f));
}

void GameWithWorld::lua(const std::string& code)
{
    lua_State* state = manager.luaStateCell->lua;
    // On failure, the message Lua left on the stack top is printed. ASSERT leaves only this
    // helper, so the calling test goes on.
    ASSERT_EQ(luaL_loadstring(state, code.c_str()), 0) << lua_tostring(state, -1);
    ASSERT_EQ(lua_pcall(state, 0, 0, 0), 0) << lua_tostring(state, -1);
}

std::string GameWithWorld::requests()
{
    testing::internal::CaptureStdout();
    manager.carryOutPendingRequests();
    return testing::internal::GetCapturedStdout();
}

Float3 GameWithWorld::playerPosition() const { return world->player->position(); }
