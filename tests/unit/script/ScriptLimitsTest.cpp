// Script limits: a call that runs too long and a heap that grows too big end in the fatal
// report naming the function called, the file, the line and the Lua function; the limits
// come from the configuration, with defaults.
#include <gtest/gtest.h>

#include "core/XMLSimple.h"
#include "script/LuaFuncs.h"
#include "script/ScriptLimits.h"
#include "ScriptTestSupport.h"

using ::testing::ExitedWithCode;

namespace {

// Small limits keep the tests short; every test puts the defaults back.
class ScriptLimitChecks : public ::testing::Test {
protected:
    void TearDown() override { ScriptLimits::setLimits(0, 0); }
};

const std::string scriptPath = "/tmp/[^/]*/world\\.lua";

}  // namespace

TEST(ScriptLimits, ReadFromTheConfigurationWithDefaults)
{
    TempDir dir;
    XMLSimple config;
    config.load(dir.write("world.xml", "<w><int><script_time_limit_ms>250</script_time_limit_ms>"
                                       "<script_memory_limit_mb>48</script_memory_limit_mb></int></w>"));
    ScriptLimits::configure(config);
    EXPECT_EQ(ScriptLimits::timeLimitMs(), 250);
    EXPECT_EQ(ScriptLimits::memoryLimitMb(), 48);
    // Missing keys, 0 and negative values give the defaults.
    for (const char* xml : {"<w/>", "<w><int><script_time_limit_ms>0</script_time_limit_ms>"
                                    "<script_memory_limit_mb>-3</script_memory_limit_mb></int></w>"}) {
        config.load(dir.write("world.xml", xml));
        ScriptLimits::configure(config);
        EXPECT_EQ(ScriptLimits::timeLimitMs(), 5000) << xml;
        EXPECT_EQ(ScriptLimits::memoryLimitMb(), 512) << xml;
    }
}

// The heap counts garbage too, and the collector alone would let it grow to about twice
// what the script keeps: here some 9 MB for 4 MB kept, past a 6 MB limit.
TEST_F(ScriptLimitChecks, GarbageDoesNotEndAScriptWhoseLiveDataFits)
{
    ScriptLimits::setLimits(60000, 6);
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) +
              "function lua_loop()\n"
              "  local kept = {}\n"
              "  for i = 1, 40000 do kept[i] = {} end\n"
              "  for i = 1, 300000 do local dropped = {} end\n"
              "  setGlobalVar('done', 1)\n"
              "end\n");
    LuaFuncs::callScriptFunction(run.lua(), "lua_loop");
    EXPECT_EQ(LuaFuncs::getGlobalVar("done"), 1);
}

TEST_F(ScriptLimitChecks, ALoopThatNeverEndsIsInterruptedWhereItRuns)
{
    ScriptLimits::setLimits(200, 64);
    const std::string timeLimit = "interrupted, the call ran longer than the script time limit \\(200 ms, "
                                  "\"script_time_limit_ms\"\\)";
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) +
              "function spin()\n"
              "  local i = 0\n"
              "  while true do i = i + 1 end\n"
              "end\n"
              "function lua_loop()\n"
              "  while true do end\n"
              "end\n"
              "function lua_manage_3()\n"
              "  spin()\n"
              "end\n");
    EXPECT_EXIT(LuaFuncs::callScriptFunction(run.lua(), "lua_loop"), ExitedWithCode(1),
                messageOnly("lua \\('calling function lua_loop'\\): " + scriptPath + ":10: " + timeLimit));
    EXPECT_EXIT(LuaFuncs::callScriptFunction(run.lua(), "lua_manage_3"), ExitedWithCode(1),
                messageOnly("lua \\('calling function lua_manage_3'\\): " + scriptPath +
                            ":7: in function 'spin': " + timeLimit));
    // The file's own top-level code.
    EXPECT_EXIT(run.start(std::string(emptyEntryFunctions) + "local n = 0\nwhile n >= 0 do n = n + 1 end\n"),
                ExitedWithCode(1),
                messageOnly("lua \\('in file " + scriptPath + "'\\): " + scriptPath + ":6: " + timeLimit));
}

TEST_F(ScriptLimitChecks, AHeapThatGrowsWithoutEndIsStoppedAtTheLimit)
{
    ScriptLimits::setLimits(600000, 16);
    ScriptRun run;
    run.start(std::string(emptyEntryFunctions) +
              "function lua_loop()\n"
              "  local t = {}\n"
              "  local i = 0\n"
              "  while true do i = i + 1 t[i] = {} end\n"
              "end\n");
    EXPECT_EXIT(LuaFuncs::callScriptFunction(run.lua(), "lua_loop"), ExitedWithCode(1),
                messageOnly("lua \\('calling function lua_loop'\\): " + scriptPath +
                            ":8: stopped, the script's memory passed its limit \\(16 MB, "
                            "\"script_memory_limit_mb\"\\)"));
}

// The paths the opened library adds keep both limits: a protected call, a coroutine, one
// huge string. The report is the limit's, headed as the script's mistake, and the script
// never gets to carry on.
TEST_F(ScriptLimitChecks, PcallAndCoroutinesCannotSwallowTheLimits)
{
    const std::string timeLimit = "interrupted, the call ran longer than the script time limit \\(300 ms, "
                                  "\"script_time_limit_ms\"\\)";
    const std::string memoryLimit = "stopped, the script's memory passed its limit \\(16 MB, "
                                    "\"script_memory_limit_mb\"\\)";
    const struct {
        const char* code;
        const std::string& report;
    } cases[] = {
        // Each time case runs under a short time limit, each memory case under a long one.
        {"  pcall(function() while true do end end)\n", timeLimit},
        {"  xpcall(function() while true do end end, function(m) return m end)\n", timeLimit},
        {"  coroutine.resume(coroutine.create(function() while true do end end))\n", timeLimit},
        {"  pcall(coroutine.wrap(function() coroutine.resume(coroutine.create(function() while true do end end)) end))\n",
         timeLimit},
        {"  pcall(string.rep, 'x', 2^30)\n", memoryLimit},
        {"  pcall(function() return ('ab'):rep(2^29, ',') end)\n", memoryLimit},
        {"  pcall(function() local t = {} for i = 1, 1e9 do t[i] = {} end end)\n", memoryLimit},
        {"  coroutine.resume(coroutine.create(function() local t = {} for i = 1, 1e9 do t[i] = {} end end))\n",
         memoryLimit},
    };
    for (const auto& c : cases) {
        ScriptLimits::setLimits(&c.report == &timeLimit ? 300 : 600000, 16);
        ScriptRun run;
        run.start(std::string(emptyEntryFunctions) + "function lua_loop()\n" + c.code +
                  "  setGlobalVar('carried on', 1)\nend\n");
        EXPECT_EXIT(LuaFuncs::callScriptFunction(run.lua(), "lua_loop"), ExitedWithCode(1),
                    "^ERROR : A mistake in the game's script stopped the game:\n\n" + scriptPath +
                        ":6: (in function '[^']*': )?" + c.report + "\n(.|\n)*" +
                        messageOnly("lua \\('calling function lua_loop'\\): " + scriptPath +
                                    ":6: (in function '[^']*': )?" + c.report))
            << c.code;
    }
}
