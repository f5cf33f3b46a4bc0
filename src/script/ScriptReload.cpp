#include "script/ScriptReload.h"

#include <lua.hpp>

#include "script/LuaFuncs.h"
#include "script/LuaStateCell.h"
#include "script/ScriptLimits.h"
#include "script/ScriptObjectRunner.h"
#include "script/ScriptTraceback.h"
#include "world/CustomObject.h"

const char* const ScriptReload::onReloadFunction = "lua_onReload";

bool ScriptReload::reload(LuaStateCell* cell, const std::string& file, std::string* error)
{
    if (cell == nullptr || cell->lua == nullptr) {
        *error = "no script runs";
        return false;
    }
    lua_State* lua = cell->lua;
    int top = lua_gettop(lua);
    if (!LuaFuncs::loadTextChunk(lua, file)) {
        const char* message = lua_tostring(lua, -1);
        *error = message != nullptr ? message : "the script does not compile";
        lua_settop(lua, top);
        return false;
    }
    // The old code unloads what the old code loaded. The chunk waits on the stack.
    LuaStateCell* previousCell = LuaFuncs::state().luaStateCell;
    LuaFuncs::state().luaStateCell = cell;
    ScriptObjectRunner::instance().unloadAll();
    LuaFuncs::state().luaStateCell = previousCell;
    // The new top-level code is bounded by the script limits like any call into the script.
    ScriptCall call(file.c_str(), true);
    if (ScriptTraceback::call(lua, 0, 0, "main chunk") != 0)
        LuaFuncs::reportScriptError(lua, file.c_str(), true);
    lua_settop(lua, top);
    // The game's own step after a reload, for a script that defines one.
    LuaFuncs::callOptionalScriptFunction(lua, onReloadFunction);
    return true;
}
