#include "script/ScriptTraceback.h"

#include <lua.hpp>

#include <cstring>
#include <vector>

#include "core/FatalError.h"

namespace {

// The calls from the engine into the script now running, outermost first. The names are
// the callers', valid while their calls run.
struct RunningCall {
    lua_State* lua;
    const char* name;
};
std::vector<RunningCall> runningCalls;

// What the message handler recorded for the last failed call.
std::string failedCallLines;

int recordErrorPlace(lua_State* lua)
{
    // Level 0 is this handler; the error was raised at level 1. The error value is
    // handed on as it is.
    failedCallLines = ScriptTraceback::describe(lua, 1);
    return 1;
}

// The name of a frame: Lua's own, else the engine's name for the call it started
// (the frames without a name are matched with the engine's calls, innermost first).
std::string frameName(const lua_Debug& frame, size_t& nbEngineCallsNamed)
{
    if (frame.name != nullptr)
        return frame.name;
    if (std::strcmp(frame.what, "main") == 0)
        return "main chunk";
    if (std::strcmp(frame.what, "Lua") == 0 && nbEngineCallsNamed < runningCalls.size()) {
        nbEngineCallsNamed++;
        return runningCalls[runningCalls.size() - nbEngineCallsNamed].name;
    }
    return "?";
}

}  // namespace

// The message handler lives in the state's registry under this key: pushing a C function
// makes a new closure each time, and a call runs for every script object every frame.
static const char errorHandlerKey = 0;

void ScriptTraceback::pushMessageHandler(lua_State* lua)
{
    lua_pushlightuserdata(lua, (void*)&errorHandlerKey);
    lua_rawget(lua, LUA_REGISTRYINDEX);
    if (!lua_isnil(lua, -1))
        return;
    lua_pop(lua, 1);
    lua_pushcfunction(lua, recordErrorPlace);
    lua_pushlightuserdata(lua, (void*)&errorHandlerKey);
    lua_pushvalue(lua, -2);
    lua_rawset(lua, LUA_REGISTRYINDEX);
}

int ScriptTraceback::call(lua_State* lua, int nbArgs, int nbResults, const char* name)
{
    int functionIndex = lua_gettop(lua) - nbArgs;
    pushMessageHandler(lua);
    lua_insert(lua, functionIndex);
    int status = callWithHandler(lua, functionIndex, nbArgs, nbResults, name);
    lua_remove(lua, functionIndex);
    return status;
}

int ScriptTraceback::callWithHandler(lua_State* lua, int handlerIndex, int nbArgs, int nbResults, const char* name)
{
    setFatalReportExtraLines(reportLines);
    runningCalls.push_back(RunningCall{lua, name != nullptr ? name : "?"});
    failedCallLines.clear();
    int status = lua_pcall(lua, nbArgs, nbResults, handlerIndex);
    runningCalls.pop_back();
    if (status == 0)
        failedCallLines.clear();
    return status;
}

lua_State* ScriptTraceback::runningState()
{
    return runningCalls.empty() ? nullptr : runningCalls.back().lua;
}

std::string ScriptTraceback::reportLines()
{
    if (!failedCallLines.empty())
        return failedCallLines;
    if (runningCalls.empty())
        return "";
    return describe(runningCalls.back().lua, 0);
}

std::string ScriptTraceback::describe(lua_State* lua, int firstLevel)
{
    std::string location, calls;
    size_t nbEngineCallsNamed = 0;
    lua_Debug frame;
    int level = firstLevel;
    for (; lua_getstack(lua, level, &frame) == 1; level++) {
        if (level - firstLevel == maxLevels) {
            calls += "  ...\n";
            break;
        }
        if (lua_getinfo(lua, "Snl", &frame) == 0)
            break;
        std::string place = frame.currentline > 0
                                ? std::string(frame.short_src) + ":" + std::to_string(frame.currentline)
                                : std::string(frame.what != nullptr && std::strcmp(frame.what, "C") == 0 ? "[C]"
                                                                                                        : frame.short_src);
        std::string line = place + " in function '" + frameName(frame, nbEngineCallsNamed) + "'";
        if (location.empty() && frame.currentline > 0)
            location = line;
        calls += "  " + line + "\n";
    }
    if (location.empty())
        return "";
    return "Script: " + location + "\nScript calls, innermost first:\n" + calls;
}
