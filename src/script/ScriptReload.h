// ScriptReload: a new version of the game script put into the running game.
//
// The file is compiled first: a chunk that does not compile changes nothing, and the
// caller gets Lua's message. Otherwise every loaded object type is unloaded with its
// (old) unload function, and the new chunk's top-level code runs in the running script
// state: the functions it defines replace the old ones, global variables it does not
// assign keep their values, and the engine's global variables, the world, the player and
// the script objects stay as they are. The entry functions "lua_onUninitGame" and
// "lua_onInitGame" are not called; the object types are loaded again, with their new
// load functions, the next time one of their objects runs or is drawn. Then, when the
// script defines "lua_onReload", it is called (no arguments), so the game can take up its
// state again: reload what the new code needs, fix what changed. A runtime error of the
// top-level code or of "lua_onReload" is fatal, as when the script is first loaded.
//
// The top-level code runs again: a top-level `local` starts afresh, so state meant to last
// lives in globals created only when absent (`game = game or {}`), handles included.
//
// Depends on: Lua 5.1 C API, script/LuaFuncs, script/LuaStateCell, script/ScriptTraceback,
// world/CustomObject.
#pragma once

#include <string>

class LuaStateCell;

class ScriptReload {
public:
    // The entry point called after a reload: "lua_onReload".
    static const char* const onReloadFunction;

    // True when the new chunk runs; false with Lua's message in *error when it does not
    // compile (or no script runs).
    static bool reload(LuaStateCell* cell, const std::string& file, std::string* error);
};
