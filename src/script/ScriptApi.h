// ScriptApi: the records of every engine function a script can call, and their
// registration as globals of a script state.
//
// Each function is described once, in its record: its name, the C function, the argument
// counts it accepts, its parameters and results with their types, and one line of help.
// The reference table of docs/script-api.md, the language-server definitions
// (share/cubewright/cubewright.lua) and the luacheck globals (share/cubewright/luacheckrc)
// are written from these records by ScriptApiReference (tools: scriptapi_docs), and a test
// fails when a committed file is out of step.
//
// The first table holds the functions every game has had, in their original registration
// order; each later API area (pointing, grid, sound, ...) keeps its records in its own
// table, registered after them, so adding a function touches its area's file, its record
// and its test.
//
// The functions themselves live in one class per API area (ScriptApiAssets,
// ScriptApiDrawing, ScriptApiInput, ScriptApiGame, ScriptApiWorld, ScriptApiPlayer,
// ScriptApiObjects, ...). Each checks its argument count first, then its handles, then acts.
//
// Depends on: Lua 5.1 C API, the ScriptApi* area classes.
#pragma once

#include <cstddef>
#include <vector>

struct lua_State;

typedef int (*ScriptApiFunction)(lua_State*);

// One script function.
//
// params: the parameters, separated by "; ", each "name type description" (the
// description may be empty). A name ending in '?' is optional; "..." stands for any number
// more of that type. Types are the language server's: integer, number, string, boolean,
// any, or a handle class (Model, Sprite, Sound, Music). Example:
//   "sprite Sprite; x integer left edge, in pixels; y integer top edge, in pixels"
// results: the results in the same form ("" for none), e.g. "hit integer 1 on a cube, else 0".
// help: one line saying what the function does, for the reference and the definitions.
struct ScriptApiEntry {
    const char* name;
    ScriptApiFunction function;
    // The arguments it takes: at least minArgs, at most maxArgs (ScriptApi::noLimit: any
    // number more). The function checks them itself; a test keeps both in step.
    int minArgs;
    int maxArgs;
    const char* params;
    const char* results;
    const char* help;
};

// The records of one API area, with the heading its functions have in the reference.
struct ScriptApiTable {
    const char* area;
    const ScriptApiEntry* entries;
    int nbEntries;
};

// The table of an area's array of records.
template <size_t N>
ScriptApiTable scriptApiTable(const char* area, const ScriptApiEntry (&entries)[N])
{
    return {area, entries, (int)N};
}

class ScriptApi {
public:
    // maxArgs of a function that takes any number of further arguments.
    static const int noLimit = -1;

    // Every area's table, in registration order.
    static const std::vector<ScriptApiTable>& tables();
    // Every function, in registration order.
    static const std::vector<ScriptApiEntry>& functions();
    // The record of that name, or null.
    static const ScriptApiEntry* find(const char* name);

    // Sets every function as a global of the state (a host function with no upvalues).
    static void registerAll(lua_State* lua);
};
