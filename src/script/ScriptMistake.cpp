/*
 * Turns a failed argument check of an engine function into the fatal report of a script mistake.
 * runningFunction compares the C function at stack level 0 with each record of
 * ScriptApi::functions(). functionName and wrongArgumentCount build on it, and where supplies the
 * file and line of the first Lua frame above. report joins place and text under the heading and
 * hands them to fatalMistake.
 */
#include "script/ScriptMistake.h"

#include <lua.hpp>

#include "core/MistakeReport.h"
#include "script/ScriptApi.h"

static const char* const mistakeHeading = "A mistake in the game's script stopped the game:";

const ScriptApiEntry* ScriptMistake::runningFunction(lua_State* lua)
{
    // The "f" info pushes the running function, which is popped before returning, so the caller's
    // stack is unchanged.
    lua_Debug frame;
    if (lua == nullptr || lua_getstack(lua, 0, &frame) == 0 || lua_getinfo(lua, "f", &frame) == 0)
        return nullptr;
    lua_CFunction running = lua_tocfunction(lua, -1);
    lua_pop(lua, 1);
    // A Lua function gives null here, so only an engine function can match a record.
    if (running == nullptr)
        return nullptr;
    // Linear search: the first record with the same C function wins.
    for (const ScriptApiEntry& entry : ScriptApi::functions())
        if (entry.function == running)
            return &entry;
    return nullptr;
}

std::string ScriptMistake::functionName(lua_State* lua)
{
    const ScriptApiEntry* entry = runningFunction(lua);
    if (entry != nullptr)
        return entry->name;
    lua_Debug frame;
    // Fallback when the function has no record: Lua's "n" info, which may give no name.
    if (lua != nullptr && lua_getstack(lua, 0, &frame) != 0 && lua_getinfo(lua, "n", &frame) != 0 &&
        frame.name != nullptr)
        return frame.name;
    return "?";
}

std::string ScriptMistake::where(lua_State* lua)
{
    if (lua == nullptr)
        return "";
    // Level 0 is the engine function; the script's line is the first Lua frame above it
    // (a call through pcall has pcall itself in between).
    lua_Debug frame;
    // A C frame such as pcall reports currentline -1, so the loop passes over it to the script's
    // line.
    for (int level = 1; lua_getstack(lua, level, &frame) != 0; level++) {
        if (lua_getinfo(lua, "Sl", &frame) != 0 && frame.currentline > 0)
            return std::string(frame.short_src) + ":" + std::to_string(frame.currentline) + ": ";
    }
    return "";
}

std::string ScriptMistake::heading(const std::string& text)
{
    return std::string(mistakeHeading) + "\n\n" + text;
}

void ScriptMistake::report(lua_State* lua, const std::string& what, const char* condition, const char* message,
                           const char* date, const char* file, int line, const char* time)
{
    fatalMistake(heading(where(lua) + what), date, file, condition, line, time, message);
}

std::string ScriptMistake::describeValue(lua_State* lua, int index)
{
    int type = lua_type(lua, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return luaL_typename(lua, index);
    lua_pushvalue(lua, index);  // tostring converts a number in place: work on a copy
    size_t length = 0;
    const char* text = lua_tolstring(lua, -1, &length);
    // A 50-byte string keeps its first 40 bytes and ends in "...'".
    std::string shown(text, length < 40 ? length : 40);
    lua_pop(lua, 1);
    if (type == LUA_TNUMBER)
        return shown;
    return "'" + shown + (length > 40 ? "...'" : "'");
}

std::string ScriptMistake::expectedCount(int minArgs, int maxArgs)
{
    auto arguments = [](int count) { return std::to_string(count) + (count == 1 ? " argument" : " arguments"); };
    // Worked cases: (2, 3) gives "expects 2 or 3 arguments", and (1, 4) gives "expects 1 to 4
    // arguments".
    if (maxArgs == ScriptApi::noLimit)
        return "expects at least " + arguments(minArgs);
    if (minArgs == maxArgs)
        return minArgs == 0 ? std::string("expects no arguments") : "expects " + arguments(minArgs);
    if (maxArgs == minArgs + 1)
        return "expects " + std::to_string(minArgs) + " or " + std::to_string(maxArgs) + " arguments";
    return "expects " + std::to_string(minArgs) + " to " + std::to_string(maxArgs) + " arguments";
}

void ScriptMistake::wrongArgumentCount(lua_State* lua, const char* condition, const char* date, const char* file,
                                       int line, const char* time)
{
    const ScriptApiEntry* entry = runningFunction(lua);
    std::string what = functionName(lua) + " ";
    what += entry != nullptr ? expectedCount(entry->minArgs, entry->maxArgs) : "was called with the wrong arguments";
    // The count got is the whole stack, which holds just the arguments while the check runs.
    what += ", got " + std::to_string(lua_gettop(lua));
    report(lua, what, condition, nullptr, date, file, line, time);
}
