// ScriptApi: the one table of the 63 engine functions a script can call, in their
// registration order, with the arguments each takes, and their registration as globals
// of a script state.
//
// The functions themselves live in one class per API area (ScriptApiAssets,
// ScriptApiDrawing, ScriptApiInput, ScriptApiGame, ScriptApiWorld, ScriptApiPlayer,
// ScriptApiObjects). Each checks its argument count first (the fatal report names the
// failed condition, such as "argc == 3"), then its handles, then acts.
//
// Depends on: Lua 5.1 C API, the ScriptApi* area classes.
#pragma once

struct lua_State;

typedef int (*ScriptApiFunction)(lua_State*);

struct ScriptApiEntry {
    const char* name;
    ScriptApiFunction function;
    // The arguments it takes: at least minArgs, at most maxArgs (ScriptApi::noLimit: any
    // number more). The function checks them itself; these are what the reference and the
    // editor definitions say, and a test keeps the three in step.
    int minArgs;
    int maxArgs;
};

class ScriptApi {
public:
    static const int nbFunctions = 63;
    // maxArgs of a function that takes any number of further arguments.
    static const int noLimit = -1;
    // The functions in registration order.
    static const ScriptApiEntry functions[nbFunctions];

    // Sets every function as a global of the state (a host function with no upvalues).
    static void registerAll(lua_State* lua);
};
