// The part of Lua's library a game script gets: the base functions, math, string, table and
// coroutine are there; io, os, debug, package, the loaders and string.dump are not; print
// and assert stay the engine's; a script mistake cannot be caught by pcall.
#include <gtest/gtest.h>

#include <string>

#include "script/LuaFuncs.h"
#include "ScriptTestSupport.h"

using ::testing::ExitedWithCode;

TEST(ScriptLibrary, TheSafeLibraryIsThere)
{
    ScriptRun run;
    // walked is 1 + 2 + 10 + 20 + 30 = 63. formatted joins '07' and '2' into 72. selected is a
    // count of 3 plus the 5 picked by select(2, ...). meta is 5 + 1 and raw is 3 + 1. The
    // coroutine yields 2 and then returns 4 * 10. rep adds lengths 6 and 2.
    run.start(std::string(emptyEntryFunctions) +
              "local t, n = {b = 2, a = 1}, 0\n"
              "for k, v in pairs(t) do n = n + v end\n"
              "for i, v in ipairs({10, 20, 30}) do n = n + v end\n"
              "setGlobalVar('walked', n)\n"
              "setGlobalVar('formatted', tonumber(string.format('%02d', 7) .. tostring(math.floor(2.7))))\n"
              "local names = {'c', 'a', 'b'}\n"
              "table.sort(names)\n"
              "setGlobalVar('sorted', table.concat(names) == 'abc' and 1 or 0)\n"
              "setGlobalVar('selected', select('#', unpack({1, 2, 3})) + select(2, 'x', 5))\n"
              "setGlobalVar('typed', (type(next) == 'function' and type({}) == 'table') and 1 or 0)\n"
              "local ok, value = pcall(function(x) return x * 2 end, 21)\n"
              "setGlobalVar('pcalled', ok and value or -1)\n"
              "local caught, object = pcall(error, {code = 7})\n"
              "setGlobalVar('errorObject', (not caught and object.code) or -1)\n"
              "local _, handled = xpcall(function() error('boom', 0) end, function(m) return m .. '!' end)\n"
              "setGlobalVar('handled', handled == 'boom!' and 1 or 0)\n"
              "local meta = setmetatable({}, {__index = function() return 5 end})\n"
              "setGlobalVar('meta', meta.anything + (getmetatable(meta) and 1 or 0))\n"
              "rawset(meta, 'x', 3)\n"
              "setGlobalVar('raw', rawget(meta, 'x') + (rawequal(meta, meta) and 1 or 0))\n"
              "local co = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 10 end)\n"
              "setGlobalVar('coroutine', co(1) + co(4))\n"
              "setGlobalVar('memory', collectgarbage('count') > 0 and 1 or 0)\n"
              "setGlobalVar('stop', pcall(collectgarbage, 'stop') and 1 or 0)\n"
              "setGlobalVar('rep', #string.rep('ab', 3) + #('x'):rep(2))\n");
    // "stop" at 0 means pcall returned false: stopping the collector raises an ordinary Lua error,
    // which pcall catches, unlike the engine's reports.
    const struct {
        const char* name;
        int value;
    } expected[] = {
        {"walked", 63}, {"formatted", 72}, {"sorted", 1}, {"selected", 8}, {"typed", 1},
        {"pcalled", 42}, {"errorObject", 7}, {"handled", 1}, {"meta", 6}, {"raw", 4},
        {"coroutine", 42}, {"memory", 1},
        // The collector cannot be stopped: the memory limit counts on it.
        {"stop", 0}, {"rep", 8},
    };
    for (const auto& e : expected)
        EXPECT_EQ(LuaFuncs::getGlobalVar(e.name), e.value) << e.name;
}

TEST(ScriptLibrary, WhatReachesFilesTheSystemOrBytecodeIsNotThere)
{
    ScriptRun run;
    // Every closed name still present is counted and printed, so a failure shows which one.
    // string.dump is looked up both on the table and through a string's methods.
    run.start(std::string(emptyEntryFunctions) +
              "local closed = {'io', 'os', 'debug', 'package', 'require', 'module', 'dofile', 'load', 'loadstring',\n"
              "  'loadfile', 'getfenv', 'setfenv', 'gcinfo', 'newproxy'}\n"
              "local open = 0\n"
              "for _, name in ipairs(closed) do if _G[name] ~= nil then open = open + 1 print(name) end end\n"
              "if string.dump ~= nil or ('').dump ~= nil then open = open + 1 end\n"
              "setGlobalVar('open', open)\n");
    EXPECT_EQ(LuaFuncs::getGlobalVar("open"), 0);
}

TEST(ScriptLibraryDeathTest, PrintAndAssertAreTheEngines)
{
    // The engine's print takes one value; Lua's would take any number.
    EXPECT_EXIT(ScriptRun().start(std::string(emptyEntryFunctions) + "print(1, 2)\n"), ExitedWithCode(1),
                conditionOnly("argc == 1"));
    // The engine's assert reads a number: true reads as 0.
    EXPECT_EXIT(ScriptRun().start(std::string(emptyEntryFunctions) + "assert(true)\n"), ExitedWithCode(1),
                "world\\.lua:5: assert failed: its value boolean reads as 0\n(.|\n)*"
                "\nCondition: lua_tointeger\\(lua, 1\\)\nMessage: An assert condition into lua script was false\\.\n");
}

// What the engine reports ends the game even inside pcall, xpcall or a coroutine.
TEST(ScriptLibraryDeathTest, PcallCannotCatchTheEnginesReports)
{
    const char* const calls[] = {
        "pcall(setColor, 300, 0, 0, 0)\n",
        "xpcall(function() setColor(300, 0, 0, 0) end, function(m) return m end)\n",
        "coroutine.resume(coroutine.create(function() setColor(300, 0, 0, 0) end))\n",
        "pcall(coroutine.wrap(function() setColor(300, 0, 0, 0) end))\n",
    };
    for (const char* call : calls)
        EXPECT_EXIT(ScriptRun().start(std::string(emptyEntryFunctions) + call + "setGlobalVar('after', 1)\n"),
                    ExitedWithCode(1),
                    "world\\.lua:5: setColor expects each component from 0 to 255, got 300, 0, 0, 0\n(.|\n)*" +
                        conditionOnly("r < 256 && g < 256 && b < 256 && a < 256"))
            << call;
}
