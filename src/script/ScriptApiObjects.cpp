#include "script/ScriptApiObjects.h"

#include <lua.hpp>

#include "core/FatalError.h"
#include "script/LuaFuncs.h"
#include "script/ScriptApiArgs.h"
#include "world/CustomObject.h"

// The object whose type function runs; the report "currentObject != NULL" while none ran.
static CustomObject& requireCurrentObject()
{
    CustomObject* currentObject = LuaFuncs::state().currentObject;
    ASSERT(currentObject != NULL, nullptr);
    return *currentObject;
}

int ScriptApiObjects::getCurrentObjectPosition(lua_State* lua)
{
    ASSERT(lua_gettop(lua) == 0, nullptr);
    const Float3& p = requireCurrentObject().position;
    return pushFloat3(lua, p.x(), p.y(), p.z());
}

int ScriptApiObjects::setCurrentObjectPosition(lua_State* lua)
{
    int argc = lua_gettop(lua);
    ASSERT(argc == 3, nullptr);
    Float3 position = readFloat3(lua);
    // The region index moves the object to its new region after the frame's update.
    CustomObject* currentObject = LuaFuncs::state().currentObject;
    if (currentObject != nullptr)
        currentObject->position = position;
    LuaFuncs::placeDrawingAt(&position[0]);
    return 0;
}

// The two local variables share one pattern: the count check, then the current object.
static int setLocalVariable(lua_State* lua, float CustomObject::*variable)
{
    int argc = lua_gettop(lua);
    ASSERT(argc == 1, nullptr);
    requireCurrentObject().*variable = LuaFuncs::toFloat(lua, 1);
    return 0;
}

static int getLocalVariable(lua_State* lua, float CustomObject::*variable)
{
    ASSERT(lua_gettop(lua) == 0, nullptr);
    lua_pushnumber(lua, requireCurrentObject().*variable);
    return 1;
}

int ScriptApiObjects::getDistanceToPlayer(lua_State* lua)
{
    int argc = lua_gettop(lua);
    ASSERT(argc == 0, nullptr);
    lua_pushnumber(lua, LuaFuncs::state().distanceToPlayer);
    return 1;
}

int ScriptApiObjects::setObjectLocalVariable1(lua_State* lua)
{
    return setLocalVariable(lua, &CustomObject::localVariable1);
}

int ScriptApiObjects::setObjectLocalVariable2(lua_State* lua)
{
    return setLocalVariable(lua, &CustomObject::localVariable2);
}

int ScriptApiObjects::getObjectLocalVariable1(lua_State* lua)
{
    return getLocalVariable(lua, &CustomObject::localVariable1);
}

int ScriptApiObjects::getObjectLocalVariable2(lua_State* lua)
{
    return getLocalVariable(lua, &CustomObject::localVariable2);
}
