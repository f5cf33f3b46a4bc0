/*
 * Keeps, for each handle kind, the set of engine addresses a script currently holds, stored in the
 * host state's liveHandles array, and checks the handles Lua passes back. add and remove keep each
 * set in step with loading and unloading. check first rejects a null or non-userdata argument,
 * then any address that is not in the set of the expected kind. A handle of another kind, or one
 * already unloaded, is therefore reported instead of used.
 */
#include "script/ScriptHandles.h"

#include <lua.hpp>
#include <set>
#include <string>

#include "core/FatalError.h"
#include "script/LuaFuncs.h"
#include "script/ScriptMistake.h"

namespace {

std::set<void*>& live(ScriptHandles::HandleKind kind)
{
    // kind indexes the fixed array directly, so it must be below HANDLE_NB_KINDS.
    return LuaFuncs::state().liveHandles[kind];
}

}  // namespace

void ScriptHandles::add(HandleKind kind, void* handle)
{
    live(kind).insert(handle);
}

void ScriptHandles::remove(HandleKind kind, void* handle)
{
    live(kind).erase(handle);
}

bool ScriptHandles::isLive(HandleKind kind, void* handle)
{
    // A set holds each address at most once, so count is either 0 or 1.
    return live(kind).count(handle) == 1;
}

void ScriptHandles::clear()
{
    for (std::set<void*>& handles : LuaFuncs::state().liveHandles)
        handles.clear();
}

// Indexed by HandleKind in enum order and used in both reports.
static const char* const kindNames[ScriptHandles::HANDLE_NB_KINDS] = {"model", "sprite", "sound", "music"};

void* ScriptHandles::check(lua_State* lua, int index, HandleKind kind, const char* functionName)
{
    // lua_touserdata gives null for any value that is not userdata, so a number or a string fails
    // the null check below, and the report names its Lua type.
    void* handle = lua_touserdata(lua, index);
    std::string expected = std::string(functionName) + " expects a " + kindNames[kind] + " as argument " +
                           std::to_string(index) + ", got ";
    // The null checks are written out so each report names its own condition.
    if (kind == HANDLE_MODEL) {
        void* modelp = handle;
        SCRIPT_CHECK(lua, modelp != 0, expected + luaL_typename(lua, index), nullptr);
    } else if (kind == HANDLE_SPRITE) {
        void* spritep = handle;
        SCRIPT_CHECK(lua, spritep != 0, expected + luaL_typename(lua, index), nullptr);
    } else if (kind == HANDLE_SOUND) {
        void* soundp = handle;
        SCRIPT_CHECK(lua, soundp != 0, expected + luaL_typename(lua, index), nullptr);
    } else {
        void* musicp = handle;
        SCRIPT_CHECK(lua, musicp != 0, expected + luaL_typename(lua, index), nullptr);
    }
    if (!isLive(kind, handle)) {
        std::string message = std::string("Argument ") + std::to_string(index) + " of " + functionName +
                              " is not a loaded " + kindNames[kind] + " (unloaded already, or another kind of handle).";
        ScriptMistake::report(lua, expected + "one that is not loaded (unloaded already, or another kind of handle)",
                              "ScriptHandles::isLive(kind, handle)", message.c_str(), __DATE__, __FILE__, __LINE__,
                              __TIME__);
    }
    return handle;
}
