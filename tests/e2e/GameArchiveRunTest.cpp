// One-file games and writes where the player may write, with the real program: a game
// packed with --pack; archives refused before any window opens (not a zip, an entry that
// climbs out, a link); a game in a folder the player cannot write (run as the unprivileged
// user "nobody", since root writes everywhere): the save lands in the data folder under
// XDG_DATA_HOME and the next start reads it back, and so does the world the editor's "s"
// saved; a save name that climbs out is a script mistake naming the line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EditorGame.h"
#include "GameFolder.h"
#include "PressUntil.h"
#include "ProgramRun.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "TestArchive.h"
#include "core/GameFiles.h"

namespace {

const int nobody = 65534;

// Runs the program as "nobody" in the folder, unattended, on the display, to its end.
ProgramResult playAsNobody(const std::string& folder, const VirtualDisplay& display)
{
    ProgramRun run({"--reuid=" + std::to_string(nobody), "--regid=" + std::to_string(nobody), "--clear-groups",
                    programEveryoneCanRun(), "--unattended", "--frames", "200"},
                   folder, display.name(), "/usr/bin/setpriv");
    return run.wait(60000);
}

const char* const slotScript =
    "function lua_onInitGame()\n"
    "  if savedGameExists('saves/slot1') == 1 then loadGame('saves/slot1')\n"
    "  else setGlobalVar('level', 7) saveGame('saves/slot1') end\n"
    "end\n"
    "frames = 0\n"
    "function lua_onGameLoaded() print('level ' .. getGlobalVar('level')) quitGame() end\n"
    "function lua_loop() frames = frames + 1 if frames == 3 then quitGame() end end\n"
    "function lua_onUninitGame() end\n"
    "function lua_getNbObjects() return 0 end\n";

}  // namespace

TEST(GameArchiveRun, ArchivesThatCannotBePlayedAreRefusedBeforeAnyWindow)
{
    TempDir place;
    place.write("text.cwg", "not an archive at all");
    ASSERT_TRUE(writeTestArchive(place.file("climbs.cwg"), {{"world.xml", "<world/>"}, {"../escaped.txt", "x"}}));
    ASSERT_TRUE(writeTestArchive(place.file("link.cwg"), {{"world.xml", "<world/>"}, {"sky", "/etc", true}}));
    const struct {
        std::vector<std::string> words;
        const char* said;
    } cases[] = {
        {{"text.cwg"}, "Cannot run the game 'text.cwg': it is not a sound zip archive (Not a zip archive)"},
        {{"--game", "climbs.cwg"},
         "Cannot run the game 'climbs.cwg': the entry '../escaped.txt' climbs out with '..': it would leave the game"},
        {{"link.cwg"}, "Cannot run the game 'link.cwg': the entry 'sky' is a link"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = c.words;
        words.push_back("--unattended");
        // No display: a run that got as far as a window would fail differently.
        ProgramResult result = runProgram(words, place.path(), 20000);
        EXPECT_EQ(result.exitCode, 1) << c.words[0];
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    }
    EXPECT_FALSE(isFile(place.path() + "/../escaped.txt"));
}

TEST(GameArchiveRun, PackWritesTheGameLeavingOutSavesBackupsAndScreenshots)
{
    GameFolder game("-- packed, never run\n");
    game.write("world.dat.savegame", "save");
    game.write("world.dat.bak", "backup");
    game.write("screenshot-20261214-010203.png", "picture");
    TempDir out;
    ProgramResult result = runProgram({"--pack", game.path(), out.file("game.cwg")}, out.path(), 20000);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("into '" + out.file("game.cwg") + "'"), std::string::npos) << result.out;
    std::vector<std::string> names = GameFiles::archiveNames(out.file("game.cwg"));
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* kept : {"world.xml", "world.dat", "world.lua", "default_font.png"})
        EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
    for (const char* left : {"world.dat.savegame", "world.dat.bak", "screenshot-20261214-010203.png"})
        EXPECT_EQ(std::find(names.begin(), names.end(), left), names.end()) << left;
}

TEST(GameArchiveRun, AFolderThePlayerCannotWriteSavesIntoTheDataFolderAndReadsItBack)
{
    GameFolder game(slotScript);
    game.write("world.xml",
               "<world><string><game_id>../../Slot Game</game_id><skybox_directory>sky"
               "</skybox_directory></string><double><size_one_cube>10</size_one_cube></double>"
               "<int><size_one_region>8</size_one_region></int></world>\n");
    game.write("saves/README", "the game keeps its saves here");
    ASSERT_EQ(chmod(game.path().c_str(), 0755), 0);
    TempDir home;
    ASSERT_EQ(chown(home.path().c_str(), nobody, nobody), 0);
    ScopedEnv dataHome("XDG_DATA_HOME", home.file("data"));
    VirtualDisplay display;

    ProgramResult first = playAsNobody(game.path(), display);
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    // The id that would climb out is reduced to one safe folder name.
    const std::string folder = home.file("data") + "/cubewright/_.._Slot_Game/";
    EXPECT_NE(first.out.find("Game '_.._Slot_Game': writes go into '" + folder + "'\n"), std::string::npos)
        << first.out;
    EXPECT_TRUE(isFile(folder + "saves/slot1")) << first.out;
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_FALSE(isFile(game.file("saves/slot1")));

    ProgramResult second = playAsNobody(game.path(), display);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("Loading game from file saves/slot1\nlua print: level 7\n"), std::string::npos)
        << second.out;
}

TEST(GameArchiveRun, TheEditorsSaveInAFolderThePlayerCannotWriteIsPlayedOnTheNextStart)
{
    TempDir home;
    ASSERT_EQ(chown(home.path().c_str(), nobody, nobody), 0);
    ScopedEnv dataHome("XDG_DATA_HOME", home.file("data"));
    EditorGame game(overlayScript, emptyWorldFile(), nobody);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.editorModeOn());
    // The game's id is its folder's name.
    const std::string folderName = game.folder.path().substr(game.folder.path().rfind('/') + 1);
    const std::string saved = home.file("data") + "/cubewright/" + folderName + "/world.dat";
    // An aggregate of the first type from (0, 0, 0) to z + 2, x + 1, y + 1, then s.
    ASSERT_EQ(game.display.xdotool(keysTo(game.window, "space Up Up Left Prior space")), 0);
    ASSERT_TRUE(pressUntil(game.display, game.focus() + keyTap("s"), fileAppears(saved)));
    game.display.closeWindow(game.window);
    ProgramResult result = game.run->wait(20000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(game.folder.read("world.dat"), emptyWorldFile());
    std::ifstream in(saved, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, worldFile({{7, {5.f, 5.f, 10.f}, {10.f, 10.f, 20.f}, 0}}));

    // The next start reads the saved world: the new aggregate is solid.
    game.folder.write("world.lua",
                      "function lua_onInitGame() print(isCollidingPoint(5, 5, 10)) quitGame() end\n"
                      "function lua_loop() end\nfunction lua_onUninitGame() end\n"
                      "function lua_getNbObjects() return 0 end\n");
    ProgramResult next = playAsNobody(game.folder.path(), game.display);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(next.out.find("==== Loading world from file 'world.dat'"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("lua print: 1\n"), std::string::npos) << next.out;
}

TEST(GameArchiveRun, ASaveNameThatLeavesTheGameIsAScriptMistakeNamingTheLine)
{
    for (const char* name : {"../../escaped", "/tmp/x", "saves\\\\x"}) {
        GameFolder game(std::string("function lua_onInitGame()\n  saveGame('") + name +
                        "')\nend\nfunction lua_loop() quitGame() end\nfunction lua_onUninitGame() end\n"
                        "function lua_getNbObjects() return 0 end\n");
        ProgramResult result = playToTheEnd(game.path());
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_NE(result.err.find("world.lua:2: saveGame expects a save name inside the game's folder: "),
                  std::string::npos)
            << result.err;
    }
}

#ifdef CUBEWRIGHT_DEMO_FOLDER
// Every picture, model, sound and the sky come out of the archive: a file read around the
// layer would be missing and end the game.
TEST(GameArchiveRun, TheDemoPackedRunsFromItsArchive)
{
    TempDir place;
    ProgramResult packed = runProgram({"--pack", CUBEWRIGHT_DEMO_FOLDER, place.file("demo.cwg")}, place.path(), 60000);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ScopedEnv dataHome("XDG_DATA_HOME", place.file("data"));
    VirtualDisplay display;
    ProgramRun run({"demo.cwg", "--unattended", "--frames", "60"}, place.path(), display.name());
    ProgramResult result = run.wait(120000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("writes go into '" + place.file("data") + "/cubewright/"), std::string::npos)
        << result.out;
}
#endif
