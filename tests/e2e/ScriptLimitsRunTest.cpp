// The real game with a script that never returns from "lua_loop", and one whose heap grows
// without end: the game ends with exit code 1 and the report naming the function, the file
// and the line, after the limits that world.xml sets.
#include <gtest/gtest.h>

#include <string>

#include "GameFolder.h"
#include "ProgramRun.h"

TEST(ScriptLimitsRun, AStuckOrGreedyScriptEndsTheGameWithTheReport)
{
    const struct {
        const char* limits;
        const char* loop;
        const char* report;
    } cases[] = {
        {"<script_time_limit_ms>200</script_time_limit_ms>", "function lua_loop() while true do end end\n",
         "lua ('calling function lua_loop'): world.lua:2: interrupted, the call ran longer than the script "
         "time limit (200 ms, \"script_time_limit_ms\")\n"},
        {"<script_memory_limit_mb>64</script_memory_limit_mb>",
         "function lua_loop() local t, i = {}, 0 while true do i = i + 1 t[i] = {} end end\n",
         "lua ('calling function lua_loop'): world.lua:2: stopped, the script's memory passed its limit "
         "(64 MB, \"script_memory_limit_mb\")\n"},
    };
    for (const auto& c : cases) {
        GameFolder folder(std::string("function lua_onInitGame() end\n") + c.loop +
                          "function lua_onUninitGame() end\nfunction lua_getNbObjects() return 0 end\n");
        // A second "int" type element feeds the same table.
        std::string config = folder.read("world.xml");
        config.insert(config.rfind("</world>"), std::string("<int>") + c.limits + "</int>");
        folder.write("world.xml", config);
        VirtualDisplay display;
        ProgramRun run({"--unattended"}, folder.path(), display.name());
        ProgramResult result = run.wait(60000);
        EXPECT_FALSE(result.timedOut) << c.loop;
        EXPECT_EQ(result.exitCode, 1) << c.loop;
        // Headed as the script's mistake, not as an engine crash.
        EXPECT_EQ(result.err.find("ERROR : A mistake in the game's script stopped the game:\n\nworld.lua:2: "), 0u)
            << result.err;
        EXPECT_NE(result.err.find(std::string("\nMessage: ") + c.report), std::string::npos) << result.err;
    }
}
