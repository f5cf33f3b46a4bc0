// Hot reload of the game script: new functions in the running state, what stays (Lua
// globals, the engine's global variables, the state itself), the object types unloaded
// with their old code and loaded again with the new, and a chunk that does not compile
// leaving the running script as it was.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "script/LuaFuncs.h"
#include "script/ScriptObjectRunner.h"
#include "world/CustomObject.h"

namespace {

// Version 1 and 2 differ in what "answer" returns and in what the type functions log.
std::string version(int n)
{
    std::string v = std::to_string(n);
    return "function lua_onInitGame() print('init') kept = 5 end\n"
           "function lua_onUninitGame() end\n"
           "function lua_getNbObjects() return 1 end\n"
           "function answer() return " + v + " end\n"
           "function lua_loop() setGlobalVar('answer', answer()) setGlobalVar('kept', kept) end\n"
           "function lua_load_0() print('load " + v + "') end\n"
           "function lua_manage_0() end\n"
           "function lua_unload_0() print('unload " + v + "') end\n";
}

int loopAnswer(ScriptRun& run, const char* name)
{
    LuaFuncs::callScriptFunction(run.lua(), "lua_loop");
    return LuaFuncs::getGlobalVar(name);
}

}  // namespace

TEST(ScriptReload, NewFunctionsRunInTheSameGameAndObjectTypesReload)
{
    LuaFuncs::state().customObjectIsUsed.clear();
    ScriptRun run;
    run.start(version(1));
    lua_State* stateBefore = run.lua();
    LuaFuncs::setGlobalVar("score", 12);
    CustomObject object;
    ::testing::internal::CaptureStdout();
    ScriptObjectRunner::instance().manage(object);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "lua print: load 1\n");
    EXPECT_EQ(loopAnswer(run, "answer"), 1);

    run.dir.write("world.lua", version(2));
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(run.manager.reloadScript("F5"));
    ScriptObjectRunner::instance().manage(object);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "==== Hot reload of '" + run.path + "' (F5)\nlua print: unload 1\n==== Hot reload done\n"
              "lua print: load 2\n");
    EXPECT_EQ(run.lua(), stateBefore);
    EXPECT_EQ(loopAnswer(run, "answer"), 2);
    EXPECT_EQ(loopAnswer(run, "kept"), 5);  // set by lua_onInitGame, which did not run again
    EXPECT_EQ(LuaFuncs::getGlobalVar("score"), 12);
    EXPECT_EQ(run.manager.lastReloadError(), "");
}

TEST(ScriptReload, AChunkThatDoesNotCompileKeepsTheRunningScript)
{
    LuaFuncs::state().customObjectIsUsed.clear();
    ScriptRun run;
    run.start(version(1));
    CustomObject object;
    ScriptObjectRunner::instance().manage(object);

    run.dir.write("world.lua", version(2) + "function broken()\n  x = = 1\nend\n");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(run.manager.reloadScript("file changed"));
    std::string log = ::testing::internal::GetCapturedStdout();
    std::string message = run.path + ":10: unexpected symbol near '='";
    EXPECT_EQ(log, "==== Hot reload of '" + run.path + "' (file changed)\n"
                   "Hot reload failed, the running script stays: " + message + "\n");
    EXPECT_EQ(run.manager.lastReloadError(), message);
    EXPECT_EQ(loopAnswer(run, "answer"), 1);
    EXPECT_EQ(LuaFuncs::state().customObjectIsUsed[0], CUSTOM_OBJECT_RUN);  // not unloaded
    EXPECT_EQ(lua_gettop(run.lua()), 0);

    // Mended, the next reload takes it and forgets the error.
    run.dir.write("world.lua", version(2));
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(run.manager.reloadScript("F5"));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(run.manager.lastReloadError(), "");
    EXPECT_EQ(loopAnswer(run, "answer"), 2);
}

TEST(ScriptReload, LuaOnReloadRunsAfterTheNewCodeWhenTheScriptDefinesIt)
{
    LuaFuncs::state().customObjectIsUsed.clear();
    ScriptRun run;
    run.start(version(1));  // no lua_onReload: reloading it is no error (the tests above)
    run.dir.write("world.lua", version(2) + "function lua_onReload()\n"
                                            "  addToGlobalVar('reloads', 1) setGlobalVar('answerSeen', answer())\n"
                                            "end\n");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(run.manager.reloadScript("F5"));
    EXPECT_TRUE(run.manager.reloadScript("file changed"));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(LuaFuncs::getGlobalVar("reloads"), 2);
    EXPECT_EQ(LuaFuncs::getGlobalVar("answerSeen"), 2);  // the new code's answer()
}
