/*
 * Lets scripts pick the solid cube a camera ray meets and read the camera's eye and view
 * direction. pickCube casts from the camera's position along viewDirection, and pickCubeAt asks
 * Scene3D for the ray through a window pixel. Both check their numbers with finiteArgument and
 * reachArgument, then pushPick runs CubePicker on the world's indexator and pushes seven numbers.
 * Argument mistakes go to ScriptMistake::report with a message that names the function and the
 * argument.
 */
#include "script/ScriptApiPointing.h"

#include <cfloat>
#include <cmath>
#include <lua.hpp>
#include <string>

#include "core/FatalError.h"
#include "editor/CubePicker.h"
#include "gl/GLManager.h"
#include "gl/Scene3D.h"
#include "scene/World.h"
#include "script/LuaFuncs.h"
#include "script/ScriptMistake.h"

static const ScriptApiEntry areaPointing[] = {
    {"pickCube", ScriptApiPointing::pickCube, 0, 1,
     "maxDistance? number world units from the eye (default: the view distance)",
     "hit integer 1 on a cube, else 0; cx integer; cy integer; cz integer; nx integer; ny integer; nz integer",
     "The first solid cube on the ray from the camera's eye through the centre of the view: its cube "
     "coordinates and the outward normal of the face looked at (all 0 on a miss)."},
    {"pickCubeAt", ScriptApiPointing::pickCubeAt, 2, 3,
     "pixelX integer from the window's left edge; pixelY integer from the window's top edge; "
     "maxDistance? number world units from the eye (default: the view distance)",
     "hit integer 1 on a cube, else 0; cx integer; cy integer; cz integer; nx integer; ny integer; nz integer",
     "Like pickCube, along the ray through that window pixel (getMouseInfos gives the pointer's)."},
    {"getCameraPosition", ScriptApiPointing::getCameraPosition, 0, 0,
     "",
     "x number; y number; z number; dx number; dy number; dz number",
     "The camera's eye (world units) and its unit view direction, as the last draw3DWorld placed them."},
};

ScriptApiTable ScriptApiPointing::table()
{
    return scriptApiTable("Pointing and the camera", areaPointing);
}

namespace {

Scene3D& scene()
{
    ASSERT_NAMED(GLManager::state().scene3D != nullptr, "GLManager::scene3D != NULL", "The camera needs the 3D scene.");
    return *GLManager::state().scene3D;
}

// A number argument that is finite; a wrong one is a script error naming the function.
double finiteArgument(lua_State* lua, int index, const char* functionName, const char* name)
{
    std::string where = std::string("Argument ") + std::to_string(index) + " of " + functionName + " (" + name + ")";
    // lua_isnumber also accepts strings that convert to numbers, so "3" passes and lua_tonumber
    // below converts it.
    if (!lua_isnumber(lua, index)) {
        std::string condition = "lua_isnumber(lua, " + std::to_string(index) + ")";
        std::string message = where + " must be a number, not " + luaL_typename(lua, index) + ".";
        ScriptMistake::report(lua, message, condition.c_str(), nullptr, __DATE__, __FILE__, __LINE__, __TIME__);
    }
    double value = lua_tonumber(lua, index);
    // Refuses infinities and NaN, such as a script's 1/0 or 0/0.
    if (!std::isfinite(value)) {
        std::string message = where + " must be a finite number.";
        ScriptMistake::report(lua, message, "std::isfinite(value)", nullptr, __DATE__, __FILE__, __LINE__, __TIME__);
    }
    return value;
}

// The reach of a pick: the argument at that index when given (0 or more; very large values
// reach to the end of the world), else (absent or nil) the world's view distance.
float reachArgument(lua_State* lua, int index, const char* functionName, const World& world)
{
    // An index past the stack top and an explicit nil both mean the default, so pickCube() and
    // pickCube(nil) behave alike.
    if (lua_gettop(lua) < index || lua_isnil(lua, index))
        return world.viewDistance;
    double reach = finiteArgument(lua, index, functionName, "maxDistance");
    // The negated form fails for NaN as well as for negatives.
    if (!(reach >= 0.)) {
        std::string message = std::string(functionName) + ": maxDistance must be 0 or more.";
        ScriptMistake::report(lua, message, "maxDistance >= 0", nullptr, __DATE__, __FILE__, __LINE__, __TIME__);
    }
    // Clamped before the cast, so a finite 1e300 becomes FLT_MAX instead of overflowing the float
    // conversion.
    return (float)std::fmin(reach, (double)FLT_MAX);
}

int pushPick(lua_State* lua, World& world, const Float3& origin, const Float3& direction, float reach)
{
    CubePick pick = CubePicker::pick(world.indexedWorld.worldIndexator, origin, direction, reach);
    lua_pushnumber(lua, pick.hit ? 1 : 0);
    // Pushes cx, cy, cz from pick.cube, then nx, ny, nz from pick.face, all 0 on a miss. With the
    // hit flag that makes 7 values every time.
    for (const Int3* v : {&pick.cube, &pick.face})
        for (int axis = 0; axis < 3; axis++)
            lua_pushnumber(lua, pick.hit ? (*v)[axis] : 0);
    return 7;
}

// The camera's viewing direction in world space: -Z of its frame turned by its orientation.
Float3 viewDirection(const Camera& camera)
{
    float m[16];
    quaternionToMatrix(camera.orientation, m);
    // normalize gives the unit length that getCameraPosition promises scripts for the direction.
    Float3 direction(-m[8], -m[9], -m[10]);
    direction.normalize();
    return direction;
}

}  // namespace

int ScriptApiPointing::pickCube(lua_State* lua)
{
    int argc = lua_gettop(lua);
    // The count is checked before requireWorld, so a wrong count is reported even when there is no
    // world.
    SCRIPT_CHECK_COUNT(lua, argc == 0 || argc == 1);
    World* world = LuaFuncs::requireWorld("pickCube");
    float reach = reachArgument(lua, 1, "pickCube", *world);
    const Camera& camera = scene().camera;
    return pushPick(lua, *world, camera.position, viewDirection(camera), reach);
}

int ScriptApiPointing::pickCubeAt(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 2 || argc == 3);
    World* world = LuaFuncs::requireWorld("pickCubeAt");
    double x = finiteArgument(lua, 1, "pickCubeAt", "pixelX");
    double y = finiteArgument(lua, 2, "pickCubeAt", "pixelY");
    float reach = reachArgument(lua, 3, "pickCubeAt", *world);
    Float3 origin, direction;
    // Pixels are whole numbers from LuaFuncs::truncateToInt; Scene3D fills origin and direction
    // with the ray through that pixel.
    scene().rayThroughPixel(Int2(LuaFuncs::truncateToInt(x), LuaFuncs::truncateToInt(y)), origin, direction);
    return pushPick(lua, *world, origin, direction, reach);
}

int ScriptApiPointing::getCameraPosition(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    const Camera& camera = scene().camera;
    Float3 direction = viewDirection(camera);
    // Pushes the eye's x, y, z and then the unit direction, six numbers to match the returned
    // count.
    for (float value : {camera.position.x(), camera.position.y(), camera.position.z(), direction.x(), direction.y(),
                        direction.z()})
        lua_pushnumber(lua, value);
    return 6;
}
