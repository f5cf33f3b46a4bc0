// Fatal reports raised while the script runs end with the script's location and calls:
// an argument check inside nested functions, a Lua runtime error, a deep recursion cut at
// ten levels, and nothing once the script has returned.
#include <gtest/gtest.h>

#include "script/LuaFuncs.h"
#include "script/ScriptTraceback.h"
#include "ScriptTestSupport.h"

using ::testing::ExitedWithCode;

namespace {

// Death tests run again in a child with its own temporary folder: the path is a pattern.
const std::string scriptFile = "/tmp/[^/]*/world\\.lua";

std::string at(int line, const std::string& function)
{
    return scriptFile + ":" + std::to_string(line) + " in function '" + function + "'";
}

// Lines 1 to 4 are the entry functions; the script's own code starts at line 5.
const char* const nestedCalls =
    "function inner()\n"          // 5
    "  setGlobalVar('score')\n"   // 6: one argument where two are needed
    "end\n"                       // 7
    "function outer()\n"          // 8
    "  inner()\n"                 // 9
    "end\n"                       // 10
    "function lua_loop()\n"       // 11
    "  outer()\n"                 // 12
    "end\n"                       // 13
    "function broken()\n"         // 14
    "  local t = nil\n"           // 15
    "  return t.x\n"              // 16
    "end\n"                       // 17
    "function lua_manage_2()\n"   // 18
    "  broken()\n"                // 19
    "end\n"                       // 20
    "function deeper(n)\n"        // 21
    "  if n == 0 then setGlobalVar() end\n"  // 22
    "  deeper(n - 1)\n"           // 23
    "end\n"                       // 24
    "function lua_load_1()\n"     // 25
    "  deeper(20)\n"              // 26
    "end\n";                      // 27

}  // namespace

TEST(ScriptTracebackDeathTest, AnArgumentErrorNamesTheScriptLineAndItsCallers)
{
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) + nestedCalls);
    EXPECT_EXIT(LuaFuncs::callScriptFunction(run.lua(), "lua_loop"), ExitedWithCode(1),
                "\nCondition: argc == 2\n"
                "Script: " + at(6, "inner") + "\n"
                "Script calls, innermost first:\n"
                "  \\[C\\] in function 'setGlobalVar'\n"
                "  " + at(6, "inner") + "\n"
                "  " + at(9, "outer") + "\n"
                "  " + at(12, "lua_loop") + "\n\n$");
}

TEST(ScriptTracebackDeathTest, ALuaErrorKeepsItsMessageAndAddsTheCalls)
{
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) + nestedCalls);
    EXPECT_EXIT(LuaFuncs::callScriptFunction(run.lua(), "lua_manage_2"), ExitedWithCode(1),
                "\nMessage: lua \\('calling function lua_manage_2'\\): " + scriptFile +
                ":16: attempt to index local 't' \\(a nil value\\)\n"
                "Script: " + at(16, "broken") + "\n"
                "Script calls, innermost first:\n"
                "  " + at(16, "broken") + "\n"
                "  " + at(19, "lua_manage_2") + "\n\n$");
}

TEST(ScriptTracebackDeathTest, ADeepStackShowsItsTenInnermostLevels)
{
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) + nestedCalls);
    // Ten levels: the engine function, the failing line, eight of its callers.
    std::string eight;
    for (int i = 0; i < 8; i++)
        eight += "  " + at(23, "deeper") + "\n";
    EXPECT_EXIT(LuaFuncs::callScriptFunction(run.lua(), "lua_load_1"), ExitedWithCode(1),
                "\nCondition: argc == 2\n"
                "Script: " + at(22, "deeper") + "\n"
                "Script calls, innermost first:\n"
                "  \\[C\\] in function 'setGlobalVar'\n"
                "  " + at(22, "deeper") + "\n" + eight + "  \\.\\.\\.\n\n$");
}

TEST(ScriptTraceback, NoLinesOnceTheScriptReturned)
{
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) + "function lua_loop() setGlobalVar('a', 1) end\n");
    LuaFuncs::callScriptFunction(run.lua(), "lua_loop");
    EXPECT_EQ(ScriptTraceback::reportLines(), "");
    EXPECT_EQ(lua_gettop(run.lua()), 0);
}
