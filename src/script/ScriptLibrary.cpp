#include "script/ScriptLibrary.h"

#include <cstring>
#include <lua.hpp>
#include <string>
#include <vector>

#include "script/ScriptLimits.h"

namespace {

// The globals the libraries below define that a script keeps; every other one is removed.
const char* const keptGlobals[] = {
    "pairs", "ipairs", "next", "select", "type", "tostring", "tonumber", "unpack", "pcall", "xpcall", "error",
    "setmetatable", "getmetatable", "rawget", "rawset", "rawequal", "collectgarbage", "_G", "_VERSION",
    "math", "string", "table", "coroutine",
};

const struct {
    const char* name;
    lua_CFunction open;
} libraries[] = {
    {"", luaopen_base},  // with LuaJIT and Lua 5.1, the base library opens coroutine too
    {LUA_STRLIBNAME, luaopen_string},
    {LUA_TABLIBNAME, luaopen_table},
    {LUA_MATHLIBNAME, luaopen_math},
};

bool isKept(const char* name)
{
    for (const char* kept : keptGlobals)
        if (std::strcmp(kept, name) == 0)
            return true;
    return false;
}

// What a protected call caught is a memory error: Lua's own (LuaJIT's allocator failed),
// or the heap is past the limit: the game ends with the memory report, as it would have
// without the pcall.
void checkCaughtError(lua_State* lua, int status, int errorIndex)
{
    // Only a string is read: lua_tostring would turn a number error value into a string.
    const char* text = status != 0 && lua_type(lua, errorIndex) == LUA_TSTRING ? lua_tostring(lua, errorIndex) : nullptr;
    if (status == LUA_ERRMEM || (text != nullptr && std::strcmp(text, "not enough memory") == 0))
        ScriptLimits::reportMemoryLimit(lua);
    ScriptLimits::checkMemory(lua);
}

int guardedPcall(lua_State* lua)
{
    luaL_checkany(lua, 1);
    int status = lua_pcall(lua, lua_gettop(lua) - 1, LUA_MULTRET, 0);
    checkCaughtError(lua, status, -1);
    lua_pushboolean(lua, status == 0);
    lua_insert(lua, 1);
    return lua_gettop(lua);
}

int guardedXpcall(lua_State* lua)
{
    luaL_checkany(lua, 2);
    lua_settop(lua, 2);
    lua_insert(lua, 1);  // the handler below the function
    int status = lua_pcall(lua, 0, LUA_MULTRET, 1);
    checkCaughtError(lua, status, -1);
    lua_pushboolean(lua, status == 0);
    lua_replace(lua, 1);
    return lua_gettop(lua);
}

// coroutine.resume: Lua's, its upvalue; a memory error inside the coroutine ends the game.
int guardedResume(lua_State* lua)
{
    int nbArgs = lua_gettop(lua);
    lua_pushvalue(lua, lua_upvalueindex(1));
    lua_insert(lua, 1);
    lua_call(lua, nbArgs, LUA_MULTRET);
    bool resumed = lua_toboolean(lua, 1) != 0;
    checkCaughtError(lua, resumed ? 0 : LUA_ERRRUN, 2);
    return lua_gettop(lua);
}

// string.rep: Lua's, its upvalue, once the size it would make fits the memory left.
int guardedRep(lua_State* lua)
{
    size_t length = 0, separatorLength = 0;
    luaL_checklstring(lua, 1, &length);
    double count = luaL_checknumber(lua, 2);
    if (lua_type(lua, 3) == LUA_TSTRING)
        lua_tolstring(lua, 3, &separatorLength);
    if (count >= 1) {
        double size = (double)length * count + (double)separatorLength * (count - 1);
        double room = (double)ScriptLimits::memoryLimitBytes() - (double)ScriptLimits::heapBytes(lua);
        if (size > room)
            ScriptLimits::reportMemoryLimit(lua);
    }
    int nbArgs = lua_gettop(lua);
    lua_pushvalue(lua, lua_upvalueindex(1));
    lua_insert(lua, 1);
    lua_call(lua, nbArgs, 1);
    return 1;
}

// collectgarbage with the options that neither stop nor retune the collector (the
// memory limit counts on it running): "collect" (the default), "count", "step".
int collectGarbage(lua_State* lua)
{
    static const char* const options[] = {"collect", "count", "step", nullptr};
    int option = luaL_checkoption(lua, 1, "collect", options);
    if (option == 1) {
        lua_pushnumber(lua, lua_gc(lua, LUA_GCCOUNT, 0) + lua_gc(lua, LUA_GCCOUNTB, 0) / 1024.0);
    } else if (option == 2) {
        lua_pushboolean(lua, lua_gc(lua, LUA_GCSTEP, luaL_optint(lua, 2, 0)));
    } else {
        lua_gc(lua, LUA_GCCOLLECT, 0);
        lua_pushnumber(lua, 0);
    }
    return 1;
}

// Replaces table[name] (the table on top of the stack) by the C function, which gets the
// original as its upvalue.
void wrapField(lua_State* lua, const char* name, lua_CFunction wrapper)
{
    lua_getfield(lua, -1, name);
    lua_pushcclosure(lua, wrapper, 1);
    lua_setfield(lua, -2, name);
}

}  // namespace

void ScriptLibrary::open(lua_State* lua)
{
    for (const auto& library : libraries) {
        lua_pushcfunction(lua, library.open);
        lua_pushstring(lua, library.name);
        lua_call(lua, 1, 0);
    }

    // Everything the libraries defined that is not kept goes.
    std::vector<std::string> removed;
    lua_pushnil(lua);
    while (lua_next(lua, LUA_GLOBALSINDEX) != 0) {
        lua_pop(lua, 1);
        if (lua_type(lua, -1) == LUA_TSTRING && !isKept(lua_tostring(lua, -1)))
            removed.push_back(lua_tostring(lua, -1));
    }
    for (const std::string& name : removed) {
        lua_pushnil(lua);
        lua_setfield(lua, LUA_GLOBALSINDEX, name.c_str());
    }

    lua_pushcfunction(lua, guardedPcall);
    lua_setfield(lua, LUA_GLOBALSINDEX, "pcall");
    lua_pushcfunction(lua, guardedXpcall);
    lua_setfield(lua, LUA_GLOBALSINDEX, "xpcall");
    lua_pushcfunction(lua, collectGarbage);
    lua_setfield(lua, LUA_GLOBALSINDEX, "collectgarbage");

    lua_getfield(lua, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    lua_pushnil(lua);
    lua_setfield(lua, -2, "dump");  // a function's bytecode, the way to a binary chunk
    wrapField(lua, "rep", guardedRep);
    lua_pop(lua, 1);

    lua_getfield(lua, LUA_GLOBALSINDEX, LUA_COLIBNAME);
    if (lua_istable(lua, -1))
        wrapField(lua, "resume", guardedResume);
    lua_pop(lua, 1);
}
