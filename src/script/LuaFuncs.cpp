#include "script/LuaFuncs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <GL/gl.h>
#include <lua.hpp>

#include "core/FatalError.h"
#include "core/GameFiles.h"
#include "core/MistakeReport.h"
#include "gl/GLManager.h"
#include "gl/Scene3D.h"
#include "script/LuaStateCell.h"
#include "script/ScriptApi.h"
#include "script/ScriptHandles.h"
#include "script/ScriptLibrary.h"
#include "script/ScriptLimits.h"
#include "script/ScriptMistake.h"
#include "script/ScriptTraceback.h"

ScriptHostState& LuaFuncs::state()
{
    // Never destroyed, like the window's state: nothing that runs while the process ends
    // finds it gone.
    static ScriptHostState* const current = new ScriptHostState();
    return *current;
}

// First byte of a precompiled chunk, the same for Lua 5.1 and LuaJIT.
static const char precompiledChunkMark = '\033';

void LuaFuncs::init(SoundManager* parSoundManager, Font* parFont, LuaStateCell* parCell,
                    const std::string& parFilename)
{
    ScriptHostState& host = state();
    host.soundManager = parSoundManager;
    host.font = parFont;
    host.globalVars.clear();
    host.quitRequested = false;
    loadScript(parFilename, parCell);
}

// Loads the file as a text chunk named "@<file>", so Lua's messages read "<file>:<line>:".
// A first line starting with '#' is skipped (its end of line kept, so line numbers stay
// right). A precompiled chunk is refused: the binary loader trusts its input. On failure
// the error message is left on the stack and false returned.
bool LuaFuncs::loadTextChunk(lua_State* lua, const std::string& filename)
{
    std::string text, reason;
    if (!GameFiles::state().exists(filename)) {
        lua_pushfstring(lua, "cannot open %s: %s", filename.c_str(), std::strerror(ENOENT));
        return false;
    }
    if (!GameFiles::state().readFile(filename, text, &reason)) {
        lua_pushfstring(lua, "%s", reason.c_str());
        return false;
    }
    size_t start = 0;
    if (!text.empty() && text[0] == '#') {
        start = text.find('\n');
        if (start == std::string::npos)
            start = text.size();
    }
    size_t firstByte = start < text.size() && text[start] == '\n' ? start + 1 : start;
    if (firstByte < text.size() && text[firstByte] == precompiledChunkMark) {
        lua_pushfstring(lua, "%s: precompiled chunks are refused, the script must be Lua source text",
                        filename.c_str());
        return false;
    }
    std::string chunkName = "@" + filename;
    return luaL_loadbuffer(lua, text.data() + start, text.size() - start, chunkName.c_str()) == 0;
}

void LuaFuncs::loadScript(const std::string& parFilename, LuaStateCell* parCell)
{
    std::printf("Loading script '%s' ... ", parFilename.c_str());
    std::fflush(stdout);
    lua_State* lua = ScriptLimits::newState();
    parCell->lua = lua;
    ScriptHandles::clear();
    ScriptLibrary::open(lua);
    ScriptApi::registerAll(lua);
    ScriptCall call(parFilename.c_str(), true);
    if (!loadTextChunk(lua, parFilename) || ScriptTraceback::call(lua, 0, LUA_MULTRET, "main chunk") != 0)
        reportScriptError(lua, parFilename.c_str(), true);
    lua_settop(lua, 0);
    std::printf("done.\n");
}

std::string LuaFuncs::takePendingLoad()
{
    std::string name;
    name.swap(state().pendingLoadFile);
    return name;
}

std::string LuaFuncs::takePendingSave()
{
    std::string name;
    name.swap(state().pendingSaveFile);
    return name;
}

void LuaFuncs::callScriptFunction(lua_State* lua, const char* functionName)
{
    int top = lua_gettop(lua);
    ScriptCall call(functionName, false);
    lua_getfield(lua, LUA_GLOBALSINDEX, functionName);
    if (ScriptTraceback::call(lua, 0, 1, functionName) != 0)
        reportScriptError(lua, functionName, false);
    ScriptLimits::checkMemory(lua);
    // The result is not used; dropping it keeps the stack from growing frame after frame.
    lua_settop(lua, top);
}

void LuaFuncs::callOptionalScriptFunction(lua_State* lua, const char* functionName)
{
    lua_getfield(lua, LUA_GLOBALSINDEX, functionName);
    bool defined = lua_isfunction(lua, -1);
    lua_pop(lua, 1);
    if (defined)
        callScriptFunction(lua, functionName);
}

int LuaFuncs::getNbObjects(lua_State* lua)
{
    int top = lua_gettop(lua);
    ScriptCall call("lua_getNbObjects", false);
    lua_getfield(lua, LUA_GLOBALSINDEX, "lua_getNbObjects");
    if (ScriptTraceback::call(lua, 0, 1, "lua_getNbObjects") != 0)
        reportScriptError(lua, "lua_getNbObjects", false);
    ASSERT(lua_isnumber(lua, -1), nullptr);
    int count = toRoundedInt(lua, -1);
    lua_settop(lua, top);
    return count;
}

void LuaFuncs::reportScriptError(lua_State* lua, const char* functionName, bool isFile)
{
    ASSERT(functionName != NULL, nullptr);
    // Lua's own memory error (LuaJIT's allocator gave up before the heap reached the
    // limit the hook checks) is the memory limit's report.
    const char* errorText = lua_type(lua, -1) == LUA_TSTRING ? lua_tostring(lua, -1) : nullptr;
    if (errorText != nullptr && std::strcmp(errorText, "not enough memory") == 0)
        ScriptLimits::reportMemoryLimit(lua);
    std::string message = "lua ('";
    message += isFile ? "in file " : "calling function ";
    message += functionName;
    message += "'): ";
    // An error value with no text form (a table) leaves the Lua text empty.
    const char* luaText = lua_tostring(lua, -1);
    if (luaText != nullptr)
        message += luaText;
    std::string what = luaText != nullptr ? luaText : "an error without a text (" + std::string(luaL_typename(lua, -1)) + ")";
    fatalMistake(ScriptMistake::heading(what), __DATE__, __FILE__, nullptr, __LINE__, __TIME__, message.c_str());
}

void LuaFuncs::setGlobalVar(const std::string& name, int32_t value)
{
    state().globalVars[name] = value;
}

int32_t LuaFuncs::getGlobalVar(const std::string& name)
{
    const std::map<std::string, int32_t>& vars = state().globalVars;
    auto found = vars.find(name);
    return found == vars.end() ? 0 : found->second;
}

int32_t LuaFuncs::addToGlobalVar(const std::string& name, int32_t amount)
{
    std::map<std::string, int32_t>& vars = state().globalVars;
    auto found = vars.find(name);
    if (found == vars.end())
        return vars[name] = amount;
    // Two's complement wrap-around, done on unsigned values to stay defined.
    found->second = (int32_t)((uint32_t)found->second + (uint32_t)amount);
    return found->second;
}

static int saturateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return (int)value;
}

int LuaFuncs::roundHalfEven(double value)
{
    // nearbyint rounds in the current mode, which the engine never changes from
    // round-to-nearest-even.
    return saturateToInt(std::nearbyint(value));
}

int LuaFuncs::truncateToInt(double value)
{
    return saturateToInt(std::trunc(value));
}

float LuaFuncs::toFloat(lua_State* lua, int index)
{
    return (float)lua_tonumber(lua, index);
}

int LuaFuncs::toInt(lua_State* lua, int index)
{
    return truncateToInt(lua_tonumber(lua, index));
}

int LuaFuncs::toRoundedInt(lua_State* lua, int index)
{
    return roundHalfEven(lua_tonumber(lua, index));
}

const char* LuaFuncs::checkString(lua_State* lua, int index, const char* functionName)
{
    if (!lua_isstring(lua, index)) {
        std::string condition = "lua_isstring(lua, " + std::to_string(index) + ")";
        std::string message = std::string("Argument ") + std::to_string(index) + " of " + functionName +
                              " must be a string, not " + luaL_typename(lua, index) + ".";
        ScriptMistake::report(lua,
                              std::string(functionName) + " expects a string as argument " + std::to_string(index) +
                                  ", got " + luaL_typename(lua, index),
                              condition.c_str(), message.c_str(), __DATE__, __FILE__, __LINE__, __TIME__);
    }
    return lua_tostring(lua, index);
}

World* LuaFuncs::requireWorld(const char* functionName)
{
    World* world = state().world;
    if (world == nullptr) {
        std::string message = std::string(functionName) +
                              " acts on the world, which does not exist yet while the script file's "
                              "top-level code runs: call it from lua_onInitGame or later.";
        // The state the script runs in tells the line (a function running in a coroutine
        // shows the line that resumed it).
        ScriptMistake::report(ScriptTraceback::runningState(), std::string(functionName) + " needs the world: call it from lua_onInitGame or later",
                              "LuaFuncs::world != NULL", message.c_str(), __DATE__, __FILE__, __LINE__, __TIME__);
    }
    return world;
}

void LuaFuncs::placeDrawingAt(const float* position)
{
    ASSERT_NAMED(GLManager::state().scene3D != nullptr, "GLManager::scene3D != NULL",
                 "Placing a drawing needs the 3D scene.");
    GLManager::state().scene3D->loadView();
    glTranslatef(position[0], position[1], position[2]);
}
