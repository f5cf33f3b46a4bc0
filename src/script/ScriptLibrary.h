// ScriptLibrary: the part of Lua's standard library a game script gets.
//
// Open: the base functions a game needs (pairs, ipairs, next, select, type, tostring,
// tonumber, unpack, pcall, xpcall, error, setmetatable, getmetatable, rawget, rawset,
// rawequal), collectgarbage with the options "count", "collect" and "step" only, and the
// libraries math, string (without string.dump), table and coroutine, with _G and
// _VERSION. Closed: io, os, debug, package, require, dofile, load, loadstring, loadfile,
// getfenv, setfenv, module, gcinfo, newproxy; the script file itself is loaded as text
// only (LuaFuncs::loadTextChunk), so no path runs a precompiled chunk.
//
// The script limits (script/ScriptLimits) hold on every path these open:
// - the time limit: the count hook is the state's (Lua 5.1 gives a new coroutine the hook
//   of the thread that creates it; LuaJIT has one hook for all), and its report ends the
//   process, so neither pcall nor a coroutine catches it;
// - the memory limit: string.rep checks the size it would make first and ends the game
//   with the memory report instead of trying; pcall, xpcall and coroutine.resume end it
//   the same way when what they caught was a memory error (LuaJIT's own allocator fails
//   with "not enough memory" rather than reaching our limit) or the heap passed the limit.
// pcall and xpcall are the engine's (Lua 5.1's behaviour): a coroutine cannot yield
// across them, with LuaJIT either.
//
// The engine's own print and assert are registered after this, over Lua's.
//
// Depends on: Lua 5.1 C API (Lua 5.1 or LuaJIT), script/ScriptLimits.
#pragma once

struct lua_State;

class ScriptLibrary {
public:
    // Opens the library into the state's globals and closes the rest.
    static void open(lua_State* lua);
};
