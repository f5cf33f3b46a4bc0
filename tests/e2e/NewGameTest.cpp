// "cubewright --new-game DIR" with the real program: the folder it writes runs 30 frames
// unattended and passes luacheck with its own configuration; a folder that is not empty,
// or a file of that name, is refused with a message and left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "AudioFixture.h"
#include "ProgramRun.h"
#include "TempDir.h"

namespace {

// Every file and folder below the folder, as relative paths.
std::vector<std::string> listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(NewGame, TheFolderItWritesRunsThirtyFramesAndPassesLuacheck)
{
    TempDir parent;
    std::string game = parent.file("my game");
    ProgramResult made = runProgram({"--new-game", game}, parent.path(), 60000);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "A new game is ready in '" + game + "'. Play it: cd " + game +
                            " && cubewright (or cubewright --game " + game + ")\n");
    for (const char* file :
         {"world.dat", "world.lua", "world.xml", ".luarc.json", ".luacheckrc", "types/cubewright.lua",
          "default_font.png", "whiteTexture.png", "loading.png", "menus/main_menu.png", "skybox/top.png",
          "cube_textures/grass_top.png", "cube_shadowed_textures/stone.png", "obj_player/player_frame1.obj",
          "sound/walk.wav", "water.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(game + "/" + file)) << file;
    EXPECT_NE(parent.read("my game/.luarc.json").find("\"library\": [\"types\"]"), std::string::npos);
    EXPECT_EQ(parent.read("my game/types/cubewright.lua").rfind("---@meta", 0), 0u);

    setenv("ALSOFT_CONF", parent.write("alsoft.conf", openalConfig("null")).c_str(), 1);
    VirtualDisplay display;
    ProgramRun run({"--unattended", "--frames", "30"}, game, display.name());
    ProgramResult result = run.wait(180000);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("==== 30 frames run: the game ends\n"), std::string::npos) << result.out;

#ifdef CUBEWRIGHT_LUACHECK
    // The whole folder, as a game maker runs it there: the definitions in types/ are no game code.
    std::string check = "cd '" + game + "' && " CUBEWRIGHT_LUACHECK " --no-color . >'" + parent.file("luacheck.log") +
                        "' 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << parent.read("luacheck.log");
#endif
}

TEST(NewGame, AFolderThatIsNotEmptyOrAFileIsRefusedAndLeftAsItWas)
{
    const struct {
        const char* name;      // what --new-game is given, in the test's folder
        const char* existing;  // the file the test writes first
        const char* why;
    } cases[] = {
        {"game", "game/notes.txt", "the folder '%s' is not empty"},
        {"game", "game/.hidden", "the folder '%s' is not empty"},
        {"taken", "taken", "'%s' exists and is not a folder"},
    };
    for (const auto& c : cases) {
        TempDir parent, runFolder;
        parent.write(c.existing, "mine");
        std::vector<std::string> before = listing(parent.path());
        ProgramResult result = runProgram({"--new-game", parent.file(c.name)}, runFolder.path(), 60000);
        EXPECT_EQ(result.exitCode, 1) << c.existing;
        std::string why = c.why;
        why.replace(why.find("%s"), 2, parent.file(c.name));
        EXPECT_EQ(result.err, "cubewright: no new game written: " + why + ". Name a new or empty folder.\n");
        EXPECT_EQ(listing(parent.path()), before) << c.existing;
        EXPECT_EQ(parent.read(c.existing), "mine");
    }
}
