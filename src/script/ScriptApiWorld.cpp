/*
 * Implements the world-facing script functions. Each one checks its argument count, reads its
 * numbers from the Lua stack and reaches the world through LuaFuncs::requireWorld. It then pushes
 * its results back as Lua numbers. The two draw functions time themselves with Clock. The
 * transform functions change the current OpenGL matrix directly, so their effect carries into
 * whatever is drawn next. Cube creation goes through the world's editor, and it does nothing while
 * the world is in editor mode.
 */
#include "script/ScriptApiWorld.h"

#include <GL/gl.h>
#include <lua.hpp>

#include "core/BasicVector.h"
#include "core/FatalError.h"
#include "draw/BoxGeometry.h"
#include "gl/GLManager.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"
#include "platform/Clock.h"
#include "scene/World.h"
#include "script/LuaFuncs.h"
#include "script/ScriptApiArgs.h"
#include "script/ScriptMistake.h"
#include "world/CustomObject.h"

// Pushes the microseconds elapsed since start as a Lua number. The int64 difference becomes a
// double, which is exact for any duration below 2^53 microseconds.
static void pushElapsedSince(lua_State* lua, int64_t start)
{
    lua_pushnumber(lua, (lua_Number)(Clock::microseconds() - start));
}

int ScriptApiWorld::draw3DWorld(lua_State* lua)
{
    int64_t start = Clock::microseconds();
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    World* world = LuaFuncs::requireWorld("draw3DWorld");
    // The camera is placed before draw, so the world is drawn from the view set for this frame.
    world->placeCameraForFrame();
    world->draw();
    pushElapsedSince(lua, start);
    return 1;
}

int ScriptApiWorld::draw2DWorld(lua_State* lua)
{
    int64_t start = Clock::microseconds();
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    World* world = LuaFuncs::requireWorld("draw2DWorld");
    // The 2D pass is started and 3D lighting is switched off before the flat draw, so the overlay
    // is not lit.
    GLManager::begin2DPass();
    GLManager::state().scene3D->setLighting(false);
    world->draw2D(LuaFuncs::getNbObjects(lua), LuaFuncs::state().fullscreenPictureDrawn);
    // The flag is cleared once it has been used, so a fullscreen picture affects only the next 2D
    // world draw.
    LuaFuncs::state().fullscreenPictureDrawn = false;
    pushElapsedSince(lua, start);
    return 1;
}

int ScriptApiWorld::isEditorMode(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    // The result is given as 1 or 0, a number rather than a Lua boolean, like the other yes/no
    // results in this file.
    lua_pushnumber(lua, LuaFuncs::requireWorld("isEditorMode")->editorMode ? 1 : 0);
    return 1;
}

int ScriptApiWorld::move3DPosition(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Float3 d = readFloat3(lua);
    // Multiplies a translation into the current matrix without resetting it, so repeated calls add
    // up: moving by (1,0,0) twice shifts later draws by 2 along x.
    glTranslatef(d.x(), d.y(), d.z());
    return 0;
}

int ScriptApiWorld::setCurrentPosition(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Float3 position = readFloat3(lua);
    LuaFuncs::placeDrawingAt(&position[0]);
    return 0;
}

int ScriptApiWorld::rotatePosition(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Float3 angles = readFloat3(lua);
    rotateXYZ(angles.x(), angles.y(), angles.z());
    return 0;
}

int ScriptApiWorld::isCollidingPoint(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Float3 point = readFloat3(lua);
    // Whether the point lies inside the world is returned as 1 or 0.
    lua_pushnumber(lua, LuaFuncs::requireWorld("isCollidingPoint")->isInside(point) ? 1 : 0);
    return 1;
}

int ScriptApiWorld::startCubeCreation(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Float3 position = readFloat3(lua);
    // Script-driven creation acts only while editor mode is off.
    World* world = LuaFuncs::requireWorld("startCubeCreation");
    if (!world->editorMode)
        world->editor.startCubeCreation(position);
    return 0;
}

int ScriptApiWorld::manageCubeCreation(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    World* world = LuaFuncs::requireWorld("manageCubeCreation");
    // When no creation runs (or in editor mode) the corners are the last ones the editor held.
    Int3 fixed, moving;
    world->editor.scriptCreationCorners(fixed, moving);
    // In editor mode the && short-circuits, so the editor is not asked, confirmed is false and the
    // corners pushed are the ones scriptCreationCorners gave.
    bool confirmed = !world->editorMode && world->editor.manageCubeCreation(fixed, moving);
    lua_pushnumber(lua, confirmed ? 1 : 0);
    // After the flag come six coordinates, fixed x, y, z then moving x, y, z, making the 7
    // results, for example 1, 0,0,0, 4,2,3.
    for (const Int3* corner : {&fixed, &moving})
        for (int axis = 0; axis < 3; axis++)
            lua_pushnumber(lua, (*corner)[axis]);
    return 7;
}

int ScriptApiWorld::createCube(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 7);
    // Each coordinate is rounded to an integer with toRoundedInt before the corners are built.
    Int3 corner1(LuaFuncs::toRoundedInt(lua, 1), LuaFuncs::toRoundedInt(lua, 2), LuaFuncs::toRoundedInt(lua, 3));
    Int3 corner2(LuaFuncs::toRoundedInt(lua, 4), LuaFuncs::toRoundedInt(lua, 5), LuaFuncs::toRoundedInt(lua, 6));
    int cubeType = LuaFuncs::toRoundedInt(lua, 7);
    // Nothing in editor mode, nor for corners that share an x, y or z (no volume). A cube
    // type that does not exist adds nothing (the world refuses every piece).
    bool differOnAllAxes = corner1.x() != corner2.x() && corner1.y() != corner2.y() && corner1.z() != corner2.z();
    World* world = LuaFuncs::requireWorld("createCube");
    if (!world->editorMode && differOnAllAxes)
        world->editor.createCubeAggregate(corner2, corner1, cubeType);
    return 0;
}

int ScriptApiWorld::createObject(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 4);
    Float3 position = readFloat3(lua);
    // The type number is rounded before the range check, so 2.6 is checked as 3.
    int objectType = LuaFuncs::toRoundedInt(lua, 4);
    // Type numbers index the object type table (world/CustomObject): checked here, so a
    // type the table cannot hold is reported at the call rather than when the object runs.
    SCRIPT_CHECK(lua, objectType >= 0 && objectType <= CustomObject::maxType,
                 "createObject expects an object type from 0 to 1048576, got " + ScriptMistake::describeValue(lua, 4),
                 "createObject: the object type must be from 0 to 1048576.");
    // The id the index gives the new object goes back to the script as a Lua number.
    int64_t id = LuaFuncs::requireWorld("createObject")->indexedWorld.addObject(position, objectType);
    lua_pushnumber(lua, (lua_Number)id);
    return 1;
}

int ScriptApiWorld::removeElement(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    Float3 point = readFloat3(lua);
    // Deletes whatever the world index holds at that point; nothing is returned to the script.
    LuaFuncs::requireWorld("removeElement")->indexedWorld.worldIndexator.deleteAt(point);
    return 0;
}
