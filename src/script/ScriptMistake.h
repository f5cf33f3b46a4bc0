// ScriptMistake: a wrong call of an engine function, reported as a mistake in the game's
// script rather than as an engine crash.
//
// The script's own errors (a syntax error, a runtime error, the time and memory limits)
// carry the same heading, over Lua's message.
//
// Every argument check of the script API (the count, a type, a handle that is not loaded,
// a number out of range, a function called before the world exists) fails through here.
// The game ends with the fatal report (core/MistakeReport) headed
//
//   A mistake in the game's script stopped the game:
//
//   world.lua:12: drawText expects 3 arguments, got 2
//
// the script's file and line where the call was made, the function and what was wrong,
// followed by the usual lines: where the check is, the program version, the condition
// ("Condition: argc == 3"), the message when there is one, the script's calls. A mistake
// is never a Lua error: a pcall in the script cannot catch it and carry on with a broken
// state.
//
// The function is the record (script/ScriptApi) of the engine function now running, found
// from the running C function, so a check needs no name of its own.
//
// Depends on: Lua 5.1 C API, core/MistakeReport, script/ScriptApi.
#pragma once

#include <string>

struct lua_State;
struct ScriptApiEntry;

class ScriptMistake {
public:
    // The record of the engine function the script is calling now, or null.
    static const ScriptApiEntry* runningFunction(lua_State* lua);
    // Its name: the record's, else the name Lua knows the running function by, else "?".
    static std::string functionName(lua_State* lua);
    // "<file>:<line>: " of the script line that is running (the innermost Lua function), ""
    // when no script line runs.
    static std::string where(lua_State* lua);

    // "A mistake in the game's script stopped the game:", a blank line, then the text.
    static std::string heading(const std::string& text);

    // Ends the game with the report of a script mistake: "<where><what>" under the heading.
    [[noreturn]] static void report(lua_State* lua, const std::string& what, const char* condition,
                                    const char* message, const char* date, const char* file, int line,
                                    const char* time);
    // The count check: "<function> expects <counts of its record>, got <count>".
    [[noreturn]] static void wrongArgumentCount(lua_State* lua, const char* condition, const char* date,
                                                const char* file, int line, const char* time);
    // A value as a report shows it: a number as its text, a string quoted (its first 40
    // bytes), anything else as its kind ("nil", "table").
    static std::string describeValue(lua_State* lua, int index);
    // "expects 1 argument", "expects 0 or 1 arguments", "expects at least 2 arguments"...
    static std::string expectedCount(int minArgs, int maxArgs);
};

// The argument count check every script function starts with, e.g.
// SCRIPT_CHECK_COUNT(lua, argc == 3): the report's condition is the text "argc == 3".
#define SCRIPT_CHECK_COUNT(lua, condition)                                                         \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ScriptMistake::wrongArgumentCount((lua), #condition, __DATE__, __FILE__, __LINE__, __TIME__); \
    } while (0)

// Any other argument check: `what` (a string, built only when the check fails) says what
// was wrong after the function's name, e.g. "setColor expects ...".
#define SCRIPT_CHECK(lua, condition, what, message)                                                     \
    do {                                                                                                \
        if (!(condition))                                                                               \
            ScriptMistake::report((lua), (what), #condition, (message), __DATE__, __FILE__, __LINE__, __TIME__); \
    } while (0)
