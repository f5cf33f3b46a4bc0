// ScriptApiPointing: pointing at the world and the camera's eye, for scripts.
//
// "pickCube", "pickCubeAt", "getCameraPosition". Picking is the editor's (editor/CubePicker):
// a ray from the camera's eye, through the centre of the view or through a window pixel,
// walks the cube cells it crosses and stops at the first cube of a collidable type, reading
// the regions' aggregates directly, so regions whose batches are not built count too. The
// camera is the one the last "draw3DWorld" placed: what the picture on screen shows.
// Results are cube coordinates (cube c spans c x size_one_cube to (c + 1) x size_one_cube
// world units on each axis) and the outward normal of the face the ray entered by.
//
// Depends on: script/LuaFuncs, scene/World, editor/CubePicker, gl/GLManager, gl/Scene3D,
// gl/Camera.
#pragma once

#include "script/ScriptApi.h"

struct lua_State;

class ScriptApiPointing {
public:
    // The records of the area, for ScriptApi::tables().
    static ScriptApiTable table();

    static int pickCube(lua_State* lua);
    static int pickCubeAt(lua_State* lua);
    static int getCameraPosition(lua_State* lua);
};
