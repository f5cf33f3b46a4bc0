// ScriptApiSaves: saves and restarts for scripts.
//
// "savedGameExists" tells whether a save game is there to load (loading a missing save
// stays silent, as it always was); "reloadWorld" asks for the world as its file holds it,
// for a restart. Like a load, the reload is a request: the game manager carries it out in
// its next frame step, after the World's update (no region is being walked then) and
// before "lua_loop", and before a load or a save asked for in the same frame.
//
// A save file named by a script, here as in "loadGame" and "saveGame": the argument,
// unchanged, or by default the world file's last path component followed by ".savegame",
// in the working folder.
//
// Depends on: script/ScriptApi (the record table), script/LuaFuncs, scene/World,
// core/FileManager.
#pragma once

#include <string>

#include "script/ScriptApi.h"

class ScriptApiSaves {
public:
    // The area's records, "Saves and restarts".
    static ScriptApiTable table();

    static int savedGameExists(lua_State* lua);
    static int reloadWorld(lua_State* lua);

    // True once after "reloadWorld" was called (the request is cleared).
    static bool takeReloadWorldRequest();
    // The save file of a call with no argument or one file name argument.
    static std::string saveFileArgument(lua_State* lua, const char* functionName);
};
