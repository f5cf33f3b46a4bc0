#include "script/ScriptApiObjects.h"

#include <lua.hpp>

#include "core/FatalError.h"
#include "script/LuaFuncs.h"
#include "script/ScriptApiArgs.h"
#include "script/ScriptMistake.h"
#include "world/CustomObject.h"

// The object whose type function runs; the report "currentObject != NULL" while none ran.
static CustomObject& requireCurrentObject(lua_State* lua)
{
    CustomObject* currentObject = LuaFuncs::state().currentObject;
    SCRIPT_CHECK(lua, currentObject != NULL,
                 ScriptMistake::functionName(lua) + " needs a current object, and no script object has run yet",
                 nullptr);
    return *currentObject;
}

int ScriptApiObjects::getCurrentObjectPosition(lua_State* lua)
{
    SCRIPT_CHECK_COUNT(lua, lua_gettop(lua) == 0);
    const Float3& p = requireCurrentObject(lua).position;
    return pushFloat3(lua, p.x(), p.y(), p.z());
}

int ScriptApiObjects::setCurrentObjectPosition(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 3);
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
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    requireCurrentObject(lua).*variable = LuaFuncs::toFloat(lua, 1);
    return 0;
}

static int getLocalVariable(lua_State* lua, float CustomObject::*variable)
{
    SCRIPT_CHECK_COUNT(lua, lua_gettop(lua) == 0);
    lua_pushnumber(lua, requireCurrentObject(lua).*variable);
    return 1;
}

int ScriptApiObjects::getDistanceToPlayer(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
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
