// ScriptLimits: a script can neither freeze the game nor eat the machine's memory.
//
// Every call from the engine into the script (the file's top-level code, the entry
// functions, the object types' functions) runs inside a ScriptCall. A count hook runs
// every thousand Lua instructions and checks the time since the outermost call began
// (calls from the script into the engine and back count towards it; the clock starts at
// the hook's first run inside the call, at most a thousand instructions in, so that
// short calls never read it): past the time limit the game ends with the fatal report
// naming the function called, and the file, line and Lua function where the script was
// interrupted. The script's heap is limited
// too: past the memory limit the game ends with the same kind of report.
//
// Limits, from the configuration: "script_time_limit_ms" and "script_memory_limit_mb"
// (ints); a missing key, 0 or less gives the default (5000 ms, 512 MB).
//
// Lua 5.1: the state is made with an allocator of ours that counts the heap and refuses
// the allocation that would pass the limit, ending the game there. LuaJIT: a 64-bit
// build without its GC64 mode refuses an allocator of ours (lua_newstate fails, with a
// complaint on standard error), so the state keeps LuaJIT's own allocator and the hook
// compares the heap size that the collector reports with the limit (one allocation may
// pass it before the next check; such a LuaJIT heap has its own ceiling of a few GB
// anyway). LuaJIT never calls hooks inside compiled code, where a loop spends its time
// once it is hot: the JIT compiler is turned off for the script state, which leaves
// LuaJIT's fast interpreter.
//
// Depends on: Lua 5.1 C API (or LuaJIT), core/FatalError, core/XMLSimple, platform/Clock.
#pragma once

#include <cstdint>
#include <string>

struct lua_State;
class XMLSimple;

class ScriptLimits {
public:
    static const int defaultTimeLimitMs = 5000;
    static const int defaultMemoryLimitMb = 512;
    // Lua instructions between two checks of the hook.
    static const int instructionsPerCheck = 1000;

    // The limits of the states made from now on (the time limit applies at once).
    static void configure(XMLSimple& config);
    static void setLimits(int timeLimitMs, int memoryLimitMb);
    static int timeLimitMs();
    static int memoryLimitMb();

    // A new script state under the limits: the counting allocator (Lua 5.1), the hook, a
    // panic function that ends in the fatal report, and with LuaJIT the JIT compiler off.
    static lua_State* newState();
    // The bytes the state's heap holds.
    static uint64_t heapBytes(lua_State* lua);
    // The memory limit in bytes.
    static uint64_t memoryLimitBytes();
    // Ends the game with the memory limit's report, at the place where the script stands.
    [[noreturn]] static void reportMemoryLimit(lua_State* lua);
    // The same report when the heap holds more than the limit now (LuaJIT, whose heap the
    // hook only checks every thousand instructions); otherwise nothing.
    static void checkMemory(lua_State* lua);
};

// One call from the engine into the script, for as long as the object lives. The name is
// the function called, or the file whose top-level code runs (isFile); it is kept, not
// copied, and must stay valid while the object lives.
class ScriptCall {
public:
    ScriptCall(const char* name, bool isFile);
    ~ScriptCall();
    ScriptCall(const ScriptCall&) = delete;
    ScriptCall& operator=(const ScriptCall&) = delete;

    // The start of the report's message for the innermost call: "lua ('calling function
    // <name>'): " or "lua ('in file <name>'): " ("lua: " outside any call).
    static std::string reportPrefix();
};
