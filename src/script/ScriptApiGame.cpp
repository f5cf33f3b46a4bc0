/*
 * Lua-callable functions that print values, check script assertions, read and change named integer
 * global variables, and ask for quitting, loading or saving. Quit, load and save only record a
 * request in LuaFuncs state for the game manager to carry out later. Setting and adding share one
 * helper that checks the name and the number.
 */
#include "script/ScriptApiGame.h"

#include <cstdint>
#include <cstdio>
#include <lua.hpp>
#include <string>

#include "core/FatalError.h"
#include "script/LuaFuncs.h"
#include "script/ScriptApiSaves.h"
#include "script/ScriptMistake.h"

int ScriptApiGame::scriptPrint(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    std::string text;
    // The order of tests matters: Lua counts numeric strings as numbers and numbers as strings, so
    // numbers are tried first. Both 3.7 and "3.7" print as 4, and a userdata prints its address in
    // decimal.
    if (lua_isuserdata(lua, 1))
        text = std::to_string((uintptr_t)lua_touserdata(lua, 1));
    else if (lua_isnumber(lua, 1))
        text = std::to_string(LuaFuncs::toRoundedInt(lua, 1));
    else if (lua_isstring(lua, 1))
        text = lua_tostring(lua, 1);
    else if (lua_isboolean(lua, 1))
        text = lua_toboolean(lua, 1) ? "true" : "false";
    else
        text = luaL_typename(lua, 1);  // nil, a table or a function: its kind
    std::printf("lua print: %s\n", text.c_str());
    return 0;
}

int ScriptApiGame::scriptAssert(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    // The value is rounded first, so 0.4 fails the assert and 0.6 passes.
    if (LuaFuncs::toRoundedInt(lua, 1) == 0)
        ScriptMistake::report(lua, std::string("assert failed: its value ") + ScriptMistake::describeValue(lua, 1) + " reads as 0",
                              "lua_tointeger(lua, 1)", "An assert condition into lua script was false.", __DATE__,
                              __FILE__, __LINE__, __TIME__);
    return 0;
}

// "setGlobalVar" and "addToGlobalVar": a name and a number (truncated).
static std::string readNameAndValue(lua_State* lua, const char* functionName, int32_t& value)
{
    // Checks the argument count itself, so setGlobalVar and addToGlobalVar skip their own check.
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 2);
    std::string name = LuaFuncs::checkString(lua, 1, functionName);
    SCRIPT_CHECK(lua, lua_isnumber(lua, 2),
                 std::string(functionName) + " expects a number as argument 2, got " + luaL_typename(lua, 2), nullptr);
    value = LuaFuncs::toInt(lua, 2);
    return name;
}

int ScriptApiGame::setGlobalVar(lua_State* lua)
{
    int32_t value = 0;
    std::string name = readNameAndValue(lua, "setGlobalVar", value);
    LuaFuncs::setGlobalVar(name, value);
    return 0;
}

int ScriptApiGame::getGlobalVar(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    const char* name = LuaFuncs::checkString(lua, 1, "getGlobalVar");
    lua_pushnumber(lua, LuaFuncs::getGlobalVar(name));
    return 1;
}

int ScriptApiGame::addToGlobalVar(lua_State* lua)
{
    int32_t amount = 0;
    std::string name = readNameAndValue(lua, "addToGlobalVar", amount);
    // Pushes the number that LuaFuncs::addToGlobalVar returns.
    lua_pushnumber(lua, LuaFuncs::addToGlobalVar(name, amount));
    return 1;
}

int ScriptApiGame::quitGame(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    LuaFuncs::state().quitRequested = true;
    return 0;
}

int ScriptApiGame::loadGame(lua_State* lua)
{
    // saveFileArgument checks the arguments; the game manager loads the file later, not during
    // this call.
    LuaFuncs::state().pendingLoadFile = ScriptApiSaves::saveFileArgument(lua, "loadGame");
    return 0;
}

int ScriptApiGame::saveGame(lua_State* lua)
{
    LuaFuncs::state().pendingSaveFile = ScriptApiSaves::saveFileArgument(lua, "saveGame");
    return 0;
}
