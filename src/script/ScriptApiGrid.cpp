/*
 * Lua-callable functions that read and change the world's cubes by integer grid coordinates.
 * Arguments are checked first: coordinates are floored and bounded, cube types must exist in the
 * world, and a box may span at most Clipboard::maxEdge cubes along each axis. While the world is
 * in editor mode, a changing call does nothing and returns 0. Otherwise every change goes through
 * World::editCubes, and a failed edit becomes a script error. Counts go back to Lua as numbers,
 * and a record table describes the five functions.
 */
#include "script/ScriptApiGrid.h"

#include <cmath>
#include <lua.hpp>
#include <string>

#include "core/FatalError.h"
#include "editor/Clipboard.h"
#include "editor/CubeBox.h"
#include "editor/CubeGrid.h"
#include "scene/World.h"
#include "script/LuaFuncs.h"
#include "script/ScriptMistake.h"

// Each record gives the name, the function, the lowest and highest argument counts, then argument,
// result and effect texts.
static const ScriptApiEntry areaGrid[] = {
    {"getCubeType", ScriptApiGrid::getCubeType, 3, 3,
     "cx integer; cy integer; cz integer",
     "type integer cube type index, -1 for no cube",
     "The cube type of the cube at those grid coordinates (cube units: a world position divided by size_one_cube, floored)."},
    {"setCube", ScriptApiGrid::setCube, 4, 4,
     "cx integer; cy integer; cz integer; type integer cube type index",
     "done integer 1, or 0 in editor mode",
     "Puts one cube of that type there, in place of what was there; drawn from the next frame."},
    {"removeCube", ScriptApiGrid::removeCube, 3, 3,
     "cx integer; cy integer; cz integer",
     "removed integer 1, or 0 for an empty cell or in editor mode",
     "Takes that one cube away; the block it belonged to keeps its other cubes."},
    {"fillBox", ScriptApiGrid::fillBox, 7, 7,
     "cx1 integer; cy1 integer; cz1 integer; cx2 integer; cy2 integer; cz2 integer; type integer cube type index",
     "cubes integer cubes placed, 0 in editor mode",
     "Fills the box from cube 1 to cube 2 (both included, at most 256 cubes along each axis) with that type."},
    {"eraseBox", ScriptApiGrid::eraseBox, 6, 6,
     "cx1 integer; cy1 integer; cz1 integer; cx2 integer; cy2 integer; cz2 integer",
     "cubes integer cubes removed, 0 in editor mode",
     "Empties the box from cube 1 to cube 2 (both included, at most 256 cubes along each axis); objects stay."},
};

ScriptApiTable ScriptApiGrid::table()
{
    return scriptApiTable("Cubes by the grid", areaGrid);
}

namespace {

// The names of the coordinates, as the records give them.
const char* const oneCube[3] = {"cx", "cy", "cz"};
// Corner names for box calls: arguments 1 to 3 and 4 to 6.
const char* const firstCorner[3] = {"cx1", "cy1", "cz1"};
const char* const secondCorner[3] = {"cx2", "cy2", "cz2"};

// Marked noreturn because every caller continues as if the check had passed.
[[noreturn]] void scriptMistake(lua_State* lua, const char* condition, const std::string& message)
{
    ScriptMistake::report(lua, message, condition, nullptr, __DATE__, __FILE__, __LINE__, __TIME__);
}

// One grid coordinate: a number, floored, within +-maxCoordinate.
int coordinateArgument(lua_State* lua, int index, const char* functionName, const char* name)
{
    // Message prefix such as "Argument 2 of setCube (cy)".
    std::string where = std::string("Argument ") + std::to_string(index) + " of " + functionName + " (" + name + ")";
    if (!lua_isnumber(lua, index))
        scriptMistake(lua, ("lua_isnumber(lua, " + std::to_string(index) + ")").c_str(),
                      where + " must be a number, not " + luaL_typename(lua, index) + ".");
    // Flooring names the cube that holds a point: 2.9 becomes 2 and -0.5 becomes -1.
    double value = std::floor(lua_tonumber(lua, index));
    // NaN fails both comparisons.
    if (!(value >= -(double)ScriptApiGrid::maxCoordinate && value <= (double)ScriptApiGrid::maxCoordinate))
        scriptMistake(lua, "std::fabs(coordinate) <= ScriptApiGrid::maxCoordinate",
                      where + " must be a grid coordinate from -" + std::to_string(ScriptApiGrid::maxCoordinate) +
                          " to " + std::to_string(ScriptApiGrid::maxCoordinate) + ".");
    // Within plus or minus 2^29, so the value fits in an int.
    return (int)value;
}

// The three coordinates from that argument on.
Int3 cubeArguments(lua_State* lua, int first, const char* functionName, const char* const names[3] = oneCube)
{
    Int3 cube;
    for (int axis = 0; axis < 3; axis++)
        cube[axis] = coordinateArgument(lua, first + axis, functionName, names[axis]);
    return cube;
}

// A cube type index that exists in the world.
int typeArgument(lua_State* lua, int index, const char* functionName, const World& world)
{
    if (!lua_isnumber(lua, index))
        scriptMistake(lua, ("lua_isnumber(lua, " + std::to_string(index) + ")").c_str(),
                      std::string("Argument ") + std::to_string(index) + " of " + functionName +
                          " (type) must be a number, not " + luaL_typename(lua, index) + ".");
    // Rounded, not floored: 2.6 names type 3. A world with 4 types accepts 0 to 3.
    int type = LuaFuncs::toRoundedInt(lua, index);
    int count = world.indexedWorld.getNbCubeType();
    if (type < 0 || type >= count)
        scriptMistake(lua, "type >= 0 && type < getNbCubeType()",
                      std::string(functionName) + ": there is no cube type " + std::to_string(type) + " (the world has " +
                          std::to_string(count) + " cube types, numbered from 0).");
    return type;
}

// The box of two opposite cubes, both included, within the editor's selection limit.
CubeBox boxArguments(lua_State* lua, const char* functionName)
{
    Int3 a = cubeArguments(lua, 1, functionName, firstCorner), b = cubeArguments(lua, 4, functionName, secondCorner);
    // The corners may come in any order.
    CubeBox box = CubeBox::spanning(a, b);
    Int3 size = box.size();
    // A size over the limit on any single axis is rejected.
    if (size.x() > Clipboard::maxEdge || size.y() > Clipboard::maxEdge || size.z() > Clipboard::maxEdge)
        scriptMistake(lua, "size <= Int3(Clipboard::maxEdge)",
                      std::string(functionName) + ": a box is at most " + std::to_string(Clipboard::maxEdge) +
                          " cubes along each axis; this one is " + CubeGrid::sizeText(size) + " cubes.");
    return box;
}

// Changes the box through the world; a box the region table cannot grow to is a script error.
long long edit(lua_State* lua, World& world, const CubeBox& box, int type, const char* functionName)
{
    SelectionEdit::Counts counts = world.editCubes(box, type);
    // A box's max lies one past its far cube, as setCube's one-cube box shows, so the message
    // subtracts one to name that cube.
    if (!counts.done)
        scriptMistake(lua, "World::editCubes",
                      std::string(functionName) + ": the world's region table cannot grow to hold the cubes " +
                          CubeGrid::pointText(box.min) + " to " + CubeGrid::pointText(box.max - Int3(1, 1, 1)) + ".");
    // Erasing reports cubes removed, and every other type reports cubes added.
    return type == World::noCubeType ? counts.cubesRemoved : counts.cubesAdded;
}

int pushCount(lua_State* lua, long long count)
{
    lua_pushnumber(lua, (lua_Number)count);
    return 1;
}

}  // namespace

int ScriptApiGrid::getCubeType(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    World* world = LuaFuncs::requireWorld("getCubeType");
    Int3 cube = cubeArguments(lua, 1, "getCubeType");
    // The type found there goes back to Lua as a number.
    return pushCount(lua, world->cubeTypeAt(cube));
}

int ScriptApiGrid::setCube(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 4);
    World* world = LuaFuncs::requireWorld("setCube");
    Int3 cube = cubeArguments(lua, 1, "setCube");
    int type = typeArgument(lua, 4, "setCube", *world);
    // Editor mode is checked after the arguments, so bad arguments are still script errors while
    // the editor is on.
    if (world->editorMode)
        return pushCount(lua, 0);
    // Always reports 1 here; a failed edit raises a script error instead of returning.
    edit(lua, *world, CubeBox(cube, cube + Int3(1, 1, 1)), type, "setCube");
    return pushCount(lua, 1);
}

int ScriptApiGrid::removeCube(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
    World* world = LuaFuncs::requireWorld("removeCube");
    Int3 cube = cubeArguments(lua, 1, "removeCube");
    // An empty cell returns 0 without calling editCubes.
    if (world->editorMode || world->cubeTypeAt(cube) == World::noCubeType)
        return pushCount(lua, 0);
    // 1 when at least one cube was removed, else 0.
    return pushCount(lua, edit(lua, *world, CubeBox(cube, cube + Int3(1, 1, 1)), World::noCubeType, "removeCube") > 0 ? 1 : 0);
}

int ScriptApiGrid::fillBox(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 7);
    World* world = LuaFuncs::requireWorld("fillBox");
    CubeBox box = boxArguments(lua, "fillBox");
    int type = typeArgument(lua, 7, "fillBox", *world);
    if (world->editorMode)
        return pushCount(lua, 0);
    // Returns the count of cubes added, which can differ from the box's volume.
    return pushCount(lua, edit(lua, *world, box, type, "fillBox"));
}

int ScriptApiGrid::eraseBox(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 6);
    World* world = LuaFuncs::requireWorld("eraseBox");
    CubeBox box = boxArguments(lua, "eraseBox");
    if (world->editorMode)
        return pushCount(lua, 0);
    // Objects inside the box are not touched; only cubes count.
    return pushCount(lua, edit(lua, *world, box, World::noCubeType, "eraseBox"));
}
