// ScriptApiGrid: the world's cubes by their grid coordinates, for scripts.
//
// "getCubeType", "setCube", "removeCube", "fillBox", "eraseBox". Cube (cx, cy, cz) spans
// cx x size_one_cube to (cx + 1) x size_one_cube world units on x, and likewise on y and z;
// a fraction in a coordinate is floored, so a world position divided by the cube edge names
// the cube that holds it. A box names two opposite cubes, both inside it, in any order, at
// most 256 cubes along each axis (the editor's selection limit).
//
// Every change goes through the World's one entry point for the script's cube edits
// (World::editCubes), which cuts the aggregates the way the editor's selection operations
// do. Changes are refused (result 0) while the editor is on: the editor's undo history
// would take them back without a word, and the user's clicks there are the editor's.
// Wrong calls (a coordinate that is not a number or lies beyond +-2^29, a cube type that
// does not exist, a box over the limit, a box the region table cannot grow to) are script
// errors naming the function.
//
// Depends on: script/LuaFuncs, scene/World (editCubes, cubeTypeAt), editor/CubeBox,
// editor/Clipboard (the box limit), editor/CubeGrid (texts).
#pragma once

#include "script/ScriptApi.h"

struct lua_State;

class ScriptApiGrid {
public:
    // The records of the area, for ScriptApi::tables().
    static ScriptApiTable table();

    // Grid coordinates a script may name: from -maxCoordinate to maxCoordinate.
    static const int maxCoordinate = 1 << 29;

    static int getCubeType(lua_State* lua);
    static int setCube(lua_State* lua);
    static int removeCube(lua_State* lua);
    static int fillBox(lua_State* lua);
    static int eraseBox(lua_State* lua);
};
