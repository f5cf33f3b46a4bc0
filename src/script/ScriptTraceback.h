// ScriptTraceback: where the script was when something failed.
//
// Every call from the engine into the script goes through ScriptTraceback::call. While one
// runs, every fatal report (an argument or handle check of the script API, a missing
// picture the script asked for, the script host's own checks) ends with the script's
// location and its calls, innermost first, at most maxLevels of them:
//
//   Script: world.lua:12 in function 'drawScore'
//   Script calls, innermost first:
//     [C] in function 'drawText'
//     world.lua:12 in function 'drawScore'
//     world.lua:30 in function 'lua_loop'
//
// A Lua error (a runtime error, an error the time limit raises) unwinds the script's
// stack before the engine reports it: a message handler records the same lines where the
// error was raised, and the report adds those.
//
// Depends on: Lua 5.1 C API (Lua 5.1 or LuaJIT), core/FatalError.
#pragma once

#include <string>

struct lua_State;

class ScriptTraceback {
public:
    static const int maxLevels = 10;

    // lua_pcall of the function below its nbArgs arguments on top of the stack, with the
    // message handler; `name` is how the engine calls it ("lua_loop", "lua_manage_3"),
    // the name the lines give it (Lua itself knows no name for a function the engine calls;
    // kept, not copied, for the time of the call).
    static int call(lua_State* lua, int nbArgs, int nbResults, const char* name);
    // The same with the message handler already on the stack at handlerIndex, below the
    // function (pushMessageHandler); it stays there. For calls made many times a frame:
    // the handler is not moved in and out of the stack.
    static int callWithHandler(lua_State* lua, int handlerIndex, int nbArgs, int nbResults, const char* name);
    static void pushMessageHandler(lua_State* lua);

    // The state of the innermost call now running (null when none runs).
    static lua_State* runningState();

    // The lines the fatal report adds: those a failed call recorded, else those of the
    // script running now; "" when no script function runs.
    static std::string reportLines();

    // The lines for the stack of that state from that level outwards ("" when it holds
    // no script function).
    static std::string describe(lua_State* lua, int firstLevel);
};
