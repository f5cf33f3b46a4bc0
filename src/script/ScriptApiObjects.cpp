/*
 * Gives scripts the current script object and objects by their numbers. The current object comes
 * from LuaFuncs::state().currentObject, and requireCurrentObject stops the script with a report
 * while it is null. The position and local-variable functions go through that object. The two
 * local variables share one getter and one setter helper, each taking a pointer to a CustomObject
 * float member. The identity functions reach the world's WorldIndexator through
 * LuaFuncs::requireWorld to count objects by type and remove them by number, and identityTable()
 * wraps their records.
 */
#include "script/ScriptApiObjects.h"

#include <lua.hpp>

#include <cmath>

#include "core/FatalError.h"
#include "scene/World.h"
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
    // Passes the address of the position's first component, so the three coordinates are reached
    // from that one pointer.
    LuaFuncs::placeDrawingAt(&position[0]);
    return 0;
}

// The two local variables share one pattern: the count check, then the current object.
static int setLocalVariable(lua_State* lua, float CustomObject::*variable)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    // The argument count is checked before requireCurrentObject, so a wrong count is reported even
    // when no object has run yet.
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
    // Read from the shared state with no current object needed, so it gives the last stored
    // distance whether or not an object has run.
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

// Objects with identity

int ScriptApiObjects::getCurrentObject(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    CustomObject* currentObject = LuaFuncs::state().currentObject;
    // 0 stands for no object; removeObject refuses numbers below 1, so 0 never names one.
    lua_pushnumber(lua, currentObject != nullptr ? (lua_Number)currentObject->id : 0);
    return 1;
}

int ScriptApiObjects::getObjectCount(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    int type = LuaFuncs::toRoundedInt(lua, 1);
    World* world = LuaFuncs::requireWorld("getObjectCount");
    lua_pushnumber(lua, (lua_Number)world->indexedWorld.worldIndexator.countObjectsOfType(type));
    return 1;
}

int ScriptApiObjects::removeObject(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    // Numbers are whole and from 1 up; anything else names no object.
    lua_Number number = lua_tonumber(lua, 1);
    // 2^53 is the largest double below which every whole number is exact, so the int64_t cast
    // below keeps the number unchanged; larger values are refused.
    const lua_Number largestExact = 9007199254740992.0;  // 2^53
    World* world = LuaFuncs::requireWorld("removeObject");
    // The && chain short-circuits, so the indexator's removeObject runs only for a whole number
    // from 1 to 2^53. 0, 2.5, -3, NaN (all its comparisons are false) and a non-number
    // (lua_tonumber gives 0) all push 0 without touching the world.
    bool removed = number >= 1 && number <= largestExact && number == std::floor(number) &&
                   world->indexedWorld.worldIndexator.removeObject((int64_t)number);
    lua_pushnumber(lua, removed ? 1 : 0);
    return 1;
}

static const ScriptApiEntry areaObjectsWithIdentity[] = {
    {"getCurrentObject", ScriptApiObjects::getCurrentObject, 0, 0,
     "",
     "number integer the current object's number, 0 before any object ran",
     "The number of the object whose lua_manage_N or lua_draw_N runs (or whose lua_manage_N ran last)."},
    {"getObjectCount", ScriptApiObjects::getObjectCount, 1, 1,
     "type integer object type",
     "count integer",
     "How many objects of that type the world holds, near the player or not."},
    {"removeObject", ScriptApiObjects::removeObject, 1, 1,
     "number integer an object's number, from createObject or getCurrentObject",
     "removed integer 1 when removed, 0 when there is no such object",
     "Removes that object from the world, wherever it is; the object running now stays readable until its function returns."},
};

ScriptApiTable ScriptApiObjects::identityTable()
{
    return scriptApiTable("Objects with identity", areaObjectsWithIdentity);
}
