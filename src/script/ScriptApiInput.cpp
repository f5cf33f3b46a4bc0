/*
 * Lua-callable functions that read input and timing: one key's state, the mouse buttons and
 * pointer, the window size, the clock and the period duration. Each reads GLManager state or the
 * clock and pushes numbers, changing nothing.
 */
#include "script/ScriptApiInput.h"

#include <lua.hpp>
#include <string>

#include "core/FatalError.h"
#include "gl/GLManager.h"
#include "gl/KeyboardManager.h"
#include "gl/Scene2D.h"
#include "platform/Clock.h"
#include "script/LuaFuncs.h"
#include "script/ScriptMistake.h"

int ScriptApiInput::getKey(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    LuaFuncs::checkString(lua, 1, "getKey");
    size_t length = 0;
    // Read with its length, so a string holding a zero byte still counts each byte: "ab" or "" is
    // rejected, and "a" passes.
    const char* text = lua_tolstring(lua, 1, &length);
    std::string chars(text, length);
    SCRIPT_CHECK(lua, chars.size() == 1, "getKey expects one character, got " + ScriptMistake::describeValue(lua, 1),
                 nullptr);
    ASSERT_NAMED(GLManager::state().keyboardManager != nullptr, "GLManager::keyboardManager != NULL",
                 "getKey needs the window's keyboard.");
    // The byte is taken as unsigned char so characters from 128 to 255 index the table without
    // going negative.
    lua_pushnumber(lua, GLManager::state().keyboardManager->keyStates[(unsigned char)chars[0]]);
    return 1;
}

int ScriptApiInput::getMouseInfos(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    // Results are each button state in table order, then the pointer's x and y.
    for (unsigned char held : GLManager::state().mouseButtons)
        lua_pushnumber(lua, held);
    lua_pushnumber(lua, GLManager::state().scenePointerPosition.x());
    lua_pushnumber(lua, GLManager::state().scenePointerPosition.y());
    return 5;
}

int ScriptApiInput::getWindowSize(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    ASSERT_NAMED(GLManager::state().scene2D != nullptr, "GLManager::scene2D != NULL",
                 "getWindowSize needs the window.");
    lua_pushnumber(lua, GLManager::state().scene2D->size2D.x());
    lua_pushnumber(lua, GLManager::state().scene2D->size2D.y());
    return 2;
}

int ScriptApiInput::getTime(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    // The clock reading, pushed as a Lua number.
    lua_pushnumber(lua, getTimeMs());
    return 1;
}

int ScriptApiInput::getPeriodDuration(lua_State* lua)
{
    // The one function that takes any arguments.
    lua_pushnumber(lua, (lua_Number)GLManager::state().periodDuration);
    return 1;
}
