#include "script/ScriptLimits.h"

#include <algorithm>
#include <cstdlib>
#include <lua.hpp>
#include <utility>
#include <vector>
#ifdef CUBEWRIGHT_LUAJIT
#include <luajit.h>
#endif

#include "core/FatalError.h"
#include "core/MistakeReport.h"
#include "core/XMLSimple.h"
#include "platform/Clock.h"
#include "script/ScriptMistake.h"

namespace {

const uint64_t bytesPerMb = 1024 * 1024;

int currentTimeLimitMs = ScriptLimits::defaultTimeLimitMs;
int currentMemoryLimitMb = ScriptLimits::defaultMemoryLimitMb;

// The calls from the engine into the script now running, outermost first: the name and
// whether it is a file. The names are the callers', which outlive their calls (nothing is
// copied: an object type's function is called thousands of times a frame).
std::vector<std::pair<const char*, bool>> calls;
// When the outermost call began, as the hook first saw it running (unmeasured until then):
// reading the clock costs more than a short call (a script object's function), and the
// hook comes within a thousand instructions of the call's start.
const int64_t notMeasured = -1;
int64_t outermostCallStart = notMeasured;

// The place where the script stands: "<file>:<line>: " of the innermost Lua function, and
// "in function '<name>': " when Lua knows its name. Reads the stack only (no allocation).
std::string scriptPlace(lua_State* lua)
{
    if (lua == nullptr)
        return "";
    lua_Debug ar;
    for (int level = 0; lua_getstack(lua, level, &ar) != 0; level++) {
        if (lua_getinfo(lua, "Sln", &ar) == 0 || ar.currentline < 0)
            continue;  // a host function: its caller tells the place
        std::string place = std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ": ";
        if (ar.name != nullptr)
            place += std::string("in function '") + ar.name + "': ";
        return place;
    }
    return "";
}

[[noreturn]] void reportLimit(lua_State* lua, const std::string& what)
{
    std::string message = ScriptCall::reportPrefix() + scriptPlace(lua) + what;
    fatalMistake(ScriptMistake::heading(scriptPlace(lua) + what), __DATE__, __FILE__, nullptr, __LINE__, __TIME__,
                 message.c_str());
}

[[noreturn]] void reportMemoryLimit(lua_State* lua)
{
    reportLimit(lua, "stopped, the script's memory passed its limit (" + std::to_string(currentMemoryLimitMb) +
                         " MB, \"script_memory_limit_mb\")");
}

// The heap counts garbage not yet collected, and the collector lets it grow to about
// twice the live data before a cycle ends. Near the limit the hook collects at once, so
// that garbage does not end a game whose live data fits: from three quarters of the
// limit on, each time the heap grew by half the room left (at least a sixteenth of the
// limit) since the last such collection.
uint64_t heapAfterCollection = 0;

void collectNearTheLimit(lua_State* lua, uint64_t limit)
{
    uint64_t used = ScriptLimits::heapBytes(lua);
    if (used < limit / 4 * 3 || used >= limit)
        return;
    uint64_t room = limit - std::min(heapAfterCollection, limit);
    if (used < heapAfterCollection + std::max(room / 2, limit / 16))
        return;
    lua_gc(lua, LUA_GCCOLLECT, 0);
    heapAfterCollection = ScriptLimits::heapBytes(lua);
}

void limitHook(lua_State* lua, lua_Debug*)
{
    if (calls.empty())
        return;
    int64_t now = Clock::microseconds();
    if (outermostCallStart == notMeasured)
        outermostCallStart = now;
    if (now - outermostCallStart > (int64_t)currentTimeLimitMs * 1000)
        reportLimit(lua, "interrupted, the call ran longer than the script time limit (" +
                             std::to_string(currentTimeLimitMs) + " ms, \"script_time_limit_ms\")");
    uint64_t limit = (uint64_t)currentMemoryLimitMb * bytesPerMb;
    collectNearTheLimit(lua, limit);
    if (ScriptLimits::heapBytes(lua) > limit)
        reportMemoryLimit(lua);
}

int panicReport(lua_State* lua)
{
    const char* text = lua_tostring(lua, -1);
    std::string message = std::string("lua: unprotected error: ") + (text != nullptr ? text : "");
    FATAL(message.c_str());
}

#ifndef CUBEWRIGHT_LUAJIT
// The heap of one state, counted by its allocator. It deletes itself with the state's
// last block: the state frees everything when it is closed, its own block last.
struct HeapCounter {
    uint64_t used = 0;
    uint64_t limit = 0;
    lua_State* lua = nullptr;  // set once the state exists
};

void* countingAlloc(void* ud, void* block, size_t oldSize, size_t newSize)
{
    HeapCounter* heap = static_cast<HeapCounter*>(ud);
    uint64_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        heap->used -= held;
        if (heap->used == 0 && held > 0)
            delete heap;
        return nullptr;
    }
    uint64_t after = heap->used - held + newSize;
    if (newSize > held && after > heap->limit)
        reportMemoryLimit(heap->lua);
    void* moved = std::realloc(block, newSize);
    if (moved != nullptr)
        heap->used = after;
    return moved;  // null: the machine is out of memory, Lua raises its memory error
}
#endif

}  // namespace

void ScriptLimits::configure(XMLSimple& config)
{
    setLimits(config.getInt("script_time_limit_ms"), config.getInt("script_memory_limit_mb"));
}

void ScriptLimits::setLimits(int parTimeLimitMs, int parMemoryLimitMb)
{
    currentTimeLimitMs = parTimeLimitMs > 0 ? parTimeLimitMs : defaultTimeLimitMs;
    currentMemoryLimitMb = parMemoryLimitMb > 0 ? parMemoryLimitMb : defaultMemoryLimitMb;
}

int ScriptLimits::timeLimitMs()
{
    return currentTimeLimitMs;
}

int ScriptLimits::memoryLimitMb()
{
    return currentMemoryLimitMb;
}

lua_State* ScriptLimits::newState()
{
#ifdef CUBEWRIGHT_LUAJIT
    lua_State* lua = luaL_newstate();
    ASSERT(lua != NULL, "Cannot create the script state.");
    luaJIT_setmode(lua, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
#else
    HeapCounter* heap = new HeapCounter();
    heap->limit = (uint64_t)currentMemoryLimitMb * bytesPerMb;
    lua_State* lua = lua_newstate(countingAlloc, heap);
    ASSERT(lua != NULL, "Cannot create the script state.");
    heap->lua = lua;
#endif
    heapAfterCollection = 0;
    lua_atpanic(lua, panicReport);
    lua_sethook(lua, limitHook, LUA_MASKCOUNT, instructionsPerCheck);
    return lua;
}

uint64_t ScriptLimits::memoryLimitBytes()
{
    return (uint64_t)currentMemoryLimitMb * bytesPerMb;
}

void ScriptLimits::reportMemoryLimit(lua_State* lua)
{
    ::reportMemoryLimit(lua);
}

void ScriptLimits::checkMemory(lua_State* lua)
{
    if (heapBytes(lua) > memoryLimitBytes())
        ::reportMemoryLimit(lua);
}

uint64_t ScriptLimits::heapBytes(lua_State* lua)
{
#ifndef CUBEWRIGHT_LUAJIT
    void* ud = nullptr;
    if (lua_getallocf(lua, &ud) == countingAlloc)
        return static_cast<HeapCounter*>(ud)->used;
#endif
    return (uint64_t)lua_gc(lua, LUA_GCCOUNT, 0) * 1024 + (uint64_t)lua_gc(lua, LUA_GCCOUNTB, 0);
}

ScriptCall::ScriptCall(const char* name, bool isFile)
{
    if (calls.empty())
        outermostCallStart = notMeasured;
    calls.emplace_back(name != nullptr ? name : "", isFile);
}

ScriptCall::~ScriptCall()
{
    calls.pop_back();
}

std::string ScriptCall::reportPrefix()
{
    if (calls.empty())
        return "lua: ";
    const auto& call = calls.back();
    return std::string("lua ('") + (call.second ? "in file " : "calling function ") + call.first + "'): ";
}
