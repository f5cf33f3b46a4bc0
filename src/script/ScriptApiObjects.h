// ScriptApiObjects: the current script object for scripts.
//
// "getCurrentObjectPosition", "setCurrentObjectPosition", "getDistanceToPlayer",
// "setObjectLocalVariable1", "setObjectLocalVariable2", "getObjectLocalVariable1",
// "getObjectLocalVariable2". The current object is the one whose manage or draw function
// runs, or whose manage function ran last (currentObject); before any object ran there is
// none and these functions
// end in the report "currentObject != NULL" ("setCurrentObjectPosition" then only
// places the drawing position, and "getDistanceToPlayer" gives the last distance).
//
// Objects with identity: every object has a number of its own (world/CustomObject), which
// "createObject" returns and "getCurrentObject" tells; "removeObject" removes an object by
// its number, wherever it is (the object being run included: it is gone after its
// function returns), and "getObjectCount" counts the objects of a type in the whole world,
// live regions or not.
//
// Depends on: script/LuaFuncs, script/ScriptApi (the area's table), world/CustomObject,
// world/WorldIndexator, scene/World, gl/GLManager, gl/Scene3D, OpenGL.
#pragma once

#include "script/ScriptApi.h"

struct lua_State;

class ScriptApiObjects {
public:
    // The records of "Objects with identity".
    static ScriptApiTable identityTable();

    static int getCurrentObject(lua_State* lua);
    static int getObjectCount(lua_State* lua);
    static int removeObject(lua_State* lua);

    static int getCurrentObjectPosition(lua_State* lua);
    static int setCurrentObjectPosition(lua_State* lua);
    static int getDistanceToPlayer(lua_State* lua);
    static int setObjectLocalVariable1(lua_State* lua);
    static int setObjectLocalVariable2(lua_State* lua);
    static int getObjectLocalVariable1(lua_State* lua);
    static int getObjectLocalVariable2(lua_State* lua);
};
