/*
 * Lets scripts check for a save file and ask for a world reload. reloadWorld only sets the
 * file-scope flag reloadWorldRequested, and takeReloadWorldRequest reads and clears it. Each
 * request is therefore seen by one poll, and several calls before a poll merge into one.
 * saveFileArgument picks the save file from an optional argument or from the world file's name.
 */
#include "script/ScriptApiSaves.h"

#include <lua.hpp>

#include "core/FatalError.h"
#include "core/FileManager.h"
#include "core/GameFiles.h"
#include "scene/World.h"
#include "script/LuaFuncs.h"
#include "script/ScriptMistake.h"

namespace {

bool reloadWorldRequested = false;

const ScriptApiEntry areaSavesAndRestarts[] = {
    {"savedGameExists", ScriptApiSaves::savedGameExists, 0, 1,
     "file? string save file (default: the world file's name followed by \".savegame\")",
     "exists integer 1 when the file is there to load, else 0",
     "Whether loadGame would find the save (it says nothing when there is none); a damaged save still counts."},
    {"reloadWorld", ScriptApiSaves::reloadWorld, 0, 0,
     "",
     "",
     "Asks for the world as its file holds it, in the next frame (for a restart); the player stays where it is."},
};

}  // namespace

ScriptApiTable ScriptApiSaves::table()
{
    return scriptApiTable("Saves and restarts", areaSavesAndRestarts);
}

std::string ScriptApiSaves::saveFileArgument(lua_State* lua, const char* functionName)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0 || argc == 1);
    if (argc == 1) {
        // A save stays inside the game's write folder: "saves/slot1" is fine, a name that
        // climbs out ("../x", "/tmp/x", a backslash) is a mistake; "" names no file.
        std::string file = LuaFuncs::checkString(lua, 1, functionName);
        std::string why;
        SCRIPT_CHECK(lua, file.empty() || GameFiles::isSafeName(file, &why),
                     std::string(functionName) + " expects a save name inside the game's folder: " + why, nullptr);
        return file;
    }
    // With no argument, a world file "maps/castle.world" gives "castle.world.savegame".
    return FileManager::getFileName(LuaFuncs::requireWorld(functionName)->worldDataFile) + ".savegame";
}

int ScriptApiSaves::savedGameExists(lua_State* lua)
{
    std::string file = saveFileArgument(lua, "savedGameExists");
    lua_pushnumber(lua, FileManager::fileExists(file) ? 1 : 0);
    return 1;
}

int ScriptApiSaves::reloadWorld(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0);
    // Its result is unused: the call is there for its check that a world exists, made before the
    // flag is set.
    LuaFuncs::requireWorld("reloadWorld");
    reloadWorldRequested = true;
    return 0;
}

bool ScriptApiSaves::takeReloadWorldRequest()
{
    // Read then cleared, so a second call in the same frame returns false.
    bool requested = reloadWorldRequested;
    reloadWorldRequested = false;
    return requested;
}
