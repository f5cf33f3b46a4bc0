/*
 * Gives scripts the world's player and the 3D scene's camera. Each function checks its argument
 * count first. It then fetches the player through requirePlayer, which needs a world from
 * LuaFuncs::requireWorld and asserts that it has a player. The camera comes through camera(),
 * which asserts that GLManager has a Scene3D. Speeds cross between the script scale and the player
 * scale with the two factors, and the four movement setters share setMovement.
 */
#include "script/ScriptApiPlayer.h"

#include <lua.hpp>

#include "core/FatalError.h"
#include "gl/GLManager.h"
#include "gl/Scene3D.h"
#include "player/Player.h"
#include "scene/World.h"
#include "script/LuaFuncs.h"
#include "script/ScriptApiArgs.h"
#include "script/ScriptMistake.h"

// Scripts see the speeds 100 times larger than the player keeps them.
static const float scriptSpeedFactor = 100.f;
// The inverse of scriptSpeedFactor: a script speed of 250 is stored as 2.5 and reads back as 250,
// up to float rounding.
static const float playerSpeedFactor = 0.01f;

static Player* requirePlayer(const char* functionName)
{
    World* world = LuaFuncs::requireWorld(functionName);
    ASSERT(world->player != NULL, "The world has no player.");
    return world->player.get();
}

static Camera& camera()
{
    ASSERT_NAMED(GLManager::state().scene3D != nullptr, "GLManager::scene3D != NULL", "The camera needs the 3D scene.");
    return GLManager::state().scene3D->camera;
}

static int setMovement(lua_State* lua, int type, const char* functionName)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    // The movement type constant is handed to setMovementType unchanged; getPlayerMovementType
    // pushes the stored mvtType as a plain number.
    requirePlayer(functionName)->setMovementType(type);
    return 0;
}

int ScriptApiPlayer::getPlayerPosition(lua_State* lua)
{
    SCRIPT_CHECK_COUNT(lua, lua_gettop(lua) == 0);
    const Float3& p = requirePlayer("getPlayerPosition")->position();
    return pushFloat3(lua, p.x(), p.y(), p.z());
}

int ScriptApiPlayer::setPlayerPosition(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Float3 p = readFloat3(lua);
    // The assignment writes through what position() returns, so the player's own position changes.
    requirePlayer("setPlayerPosition")->position() = p;
    return 0;
}

int ScriptApiPlayer::getPlayerSpeed(lua_State* lua)
{
    SCRIPT_CHECK_COUNT(lua, lua_gettop(lua) == 0);
    Player* player = requirePlayer("getPlayerSpeed");
    // Results come in the order forward, vertical, strafe, the same order in which setPlayerSpeed
    // reads its three arguments.
    return pushFloat3(lua, player->forwardSpeed * scriptSpeedFactor, player->verticalSpeed * scriptSpeedFactor,
                      player->strafeSpeed * scriptSpeedFactor);
}

int ScriptApiPlayer::setPlayerSpeed(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Float3 speeds = readFloat3(lua);
    Player* player = requirePlayer("setPlayerSpeed");
    player->forwardSpeed = speeds.x() * playerSpeedFactor;
    player->verticalSpeed = speeds.y() * playerSpeedFactor;
    player->strafeSpeed = speeds.z() * playerSpeedFactor;
    return 0;
}

int ScriptApiPlayer::getCameraAngleAndDistance(lua_State* lua)
{
    SCRIPT_CHECK_COUNT(lua, lua_gettop(lua) == 0);
    Player* player = requirePlayer("getCameraAngleAndDistance");
    return pushFloat3(lua, camera().angleX, camera().angleY, player->cameraDistance);
}

int ScriptApiPlayer::setCameraAngleAndDistance(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Float3 values = readFloat3(lua);
    Player* player = requirePlayer("setCameraAngleAndDistance");
    // The angles go through the camera's setters rather than straight into angleX and angleY,
    // while the distance is a plain field of the player.
    camera().setAngleX(values.x());
    camera().setAngleY(values.y());
    player->cameraDistance = values.z();
    return 0;
}

int ScriptApiPlayer::setPlayerMovementWalk(lua_State* lua)
{
    return setMovement(lua, MVT_TYPE_WALK, "setPlayerMovementWalk");
}

int ScriptApiPlayer::setPlayerMovementCar(lua_State* lua)
{
    return setMovement(lua, MVT_TYPE_CAR, "setPlayerMovementCar");
}

int ScriptApiPlayer::setPlayerMovementFly(lua_State* lua)
{
    return setMovement(lua, MVT_TYPE_FLY, "setPlayerMovementFly");
}

int ScriptApiPlayer::setPlayerMovementNone(lua_State* lua)
{
    return setMovement(lua, MVT_TYPE_NONE, "setPlayerMovementNone");
}

int ScriptApiPlayer::getPlayerMovementType(lua_State* lua)
{
    SCRIPT_CHECK_COUNT(lua, lua_gettop(lua) == 0);
    lua_pushnumber(lua, requirePlayer("getPlayerMovementType")->mvtType);
    return 1;
}
