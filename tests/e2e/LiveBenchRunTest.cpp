// The live benchmark (bench/live_bench) plays a small game folder with its script for short
// stretches and prints its table: a row for the warm-up and for each stretch of the
// input path, the draw calls counted by kind. A folder that is not a game is reported.
// No timing is checked: the figures depend on the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameFolder.h"
#include "ProgramRun.h"

#ifdef CUBEWRIGHT_LIVE_BENCH

namespace {

const int runTimeoutMs = 240000;

// One frame: the world (an empty one: sky and water), then the 2D pass with one line of text.
const char* const hudGame =
    "function lua_onInitGame() setFogColor(100, 120, 140) end\n"
    "function lua_loop() clearBackground() draw3DWorld() draw2DWorld() drawText('HUD', 10, 10) end\n"
    "function lua_onUninitGame() end\n"
    "function lua_getNbObjects() return 0 end\n";

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

}  // namespace

TEST(LiveBench, PlaysTheGameAlongThePathAndPrintsATableRowPerStretch)
{
    GameFolder folder(hudGame);
    VirtualDisplay display;
    ProgramRun run({"--seconds", "0.2", folder.path()}, folder.path(), display.name(), CUBEWRIGHT_LIVE_BENCH);
    ProgramResult result = run.wait(runTimeoutMs);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;

    // The header names the columns; each row has one value per column.
    std::vector<std::string> header;
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> w = words(line);
        if (!w.empty() && w[0] == "stretch")
            header = w;
        else if (!header.empty() && !w.empty())
            rows[w[0]] = w;
    }
    ASSERT_FALSE(header.empty()) << result.out;
    ASSERT_EQ(header.size(), 15u) << result.out;
    auto column = [&](const std::string& name) {
        for (size_t i = 0; i < header.size(); i++)
            if (header[i] == name)
                return i;
        ADD_FAILURE() << "no column " << name;
        return size_t(0);
    };
    for (const char* stretch : {"warm-up", "stand", "turn", "walk", "fly"}) {
        SCOPED_TRACE(stretch);
        ASSERT_EQ(rows.count(stretch), 1u) << result.out;
        const std::vector<std::string>& row = rows[stretch];
        ASSERT_EQ(row.size(), 15u) << result.out;
        // 60 frames of warm-up; a stretch lasts its time, 3 frames at least.
        if (stretch == std::string("warm-up"))
            EXPECT_EQ(row[1], "60");
        else
            EXPECT_GE(std::atoi(row[1].c_str()), 3) << result.out;
        // An empty world: no region; the sky box, and the line of text in the 2D pass.
        EXPECT_EQ(row[column("regions")], "0") << result.out;
        EXPECT_NE(row[column("sky")], "0") << result.out;
        EXPECT_NE(row[column("2D")], "0") << result.out;
    }
}

TEST(LiveBench, AFolderThatIsNotAGameIsReported)
{
    GameFolder folder(hudGame);
    folder.remove("world.lua");
    // No display: the report comes before any window.
    ProgramRun run({"--seconds", "0.2", folder.path()}, folder.path(), "", CUBEWRIGHT_LIVE_BENCH);
    ProgramResult result = run.wait(20000);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("is not a game folder: it has no world.lua"), std::string::npos) << result.err;
}

#endif
