/*
 * Lets scripts ask about keys, mouse buttons and wheel steps by name. Each query function takes
 * exactly one argument and turns that name into a key code with NamedKeys::find. It then reads the
 * window's key state through NamedKeys::window() and pushes 1 or 0. The keysByName records
 * describe both functions, and table() turns them into the area's table once.
 */
#include "script/ScriptApiKeys.h"

#include <lua.hpp>
#include <string>

#include "gl/NamedKeys.h"
#include "script/LuaFuncs.h"
#include "script/ScriptApi.h"
#include "script/ScriptMistake.h"

// The key named by the one argument; a name that is no key ends the game with a report
// naming the function and the name.
static int checkKeyName(lua_State* lua, const char* functionName)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    const char* name = LuaFuncs::checkString(lua, 1, functionName);
    int key = NamedKeys::find(name);
    // Any negative code from NamedKeys::find counts as no key and is reported. The hint in the
    // message names only some keys; keyNameParam lists them all.
    SCRIPT_CHECK(lua, key >= 0,
                 std::string(functionName) + " knows no key named " + ScriptMistake::describeValue(lua, 1) +
                     " (names: \"a\".. \"z\", \"0\".. \"9\", \"space\", \"enter\", \"left\", \"pageup\", \"f1\", "
                     "\"shift\", \"mouseleft\", \"wheelup\"...)",
                 nullptr);
    return key;
}

int ScriptApiKeys::isKeyDown(lua_State* lua)
{
    int key = checkKeyName(lua, "isKeyDown");
    // The result is a number, not a Lua boolean, and in a Lua condition 0 is true too, so scripts
    // must compare the result with 1.
    lua_pushnumber(lua, NamedKeys::window().isDown(key) ? 1 : 0);
    return 1;
}

int ScriptApiKeys::isKeyPressed(lua_State* lua)
{
    int key = checkKeyName(lua, "isKeyPressed");
    lua_pushnumber(lua, NamedKeys::window().wasPressed(key) ? 1 : 0);
    return 1;
}

static const char* const keyNameParam =
    "name string \"a\"..\"z\", \"0\"..\"9\", \"space\", \"enter\", \"escape\", \"tab\", \"backspace\", "
    "\"delete\", \"insert\", \"home\", \"end\", \"pageup\", \"pagedown\", \"left\", \"right\", \"up\", \"down\", "
    "\"f1\"..\"f12\", \"shift\", \"ctrl\", \"alt\", \"mouseleft\", \"mousemiddle\", \"mouseright\", \"wheelup\", "
    "\"wheeldown\"";

static const ScriptApiEntry keysByName[] = {
    {"isKeyDown", ScriptApiKeys::isKeyDown, 1, 1, keyNameParam, "held integer",
     "1 while the key or mouse button is held (letters in either case; a wheel step is never held)."},
    {"isKeyPressed", ScriptApiKeys::isKeyPressed, 1, 1, keyNameParam, "pressed integer",
     "1 in the frame after the key, button or wheel step went down (once per press: holding it does not repeat)."},
};

const ScriptApiTable& ScriptApiKeys::table()
{
    // A function-local static, so the table is built on the first call and the same reference is
    // returned afterwards.
    static const ScriptApiTable records = scriptApiTable("Keys by name", keysByName);
    return records;
}
