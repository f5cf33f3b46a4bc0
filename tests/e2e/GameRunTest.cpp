// The real game: the start-up checks and log, a fatal report in a user's run (the problem
// box) and without a display, the world file options, one frame step for a script that
// quits at once, a script's sound heard in the capture, and the engine's menus driven by
// real keys and clicks (xdotool) on a private X display, watched on screen (the menus are
// plain-coloured pictures) and in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "GameFolder.h"
#include "PressUntil.h"
#include "ProgramRun.h"
#include "WindowPixels.h"

namespace {

// The script clears to this blue while the game is played.
const Rgb playingBlue = {0, 0, 200};
const Rgb mainMenuRed = GameFolderColours::mainMenu;
const Rgb optionsGreen = GameFolderColours::optionsMenu;
const Rgb pointerYellow = GameFolderColours::pointer;

const char* const menuGame =
    "function lua_onInitGame() setFogColor(0, 0, 200) end\n"
    "function lua_loop() clearBackground() end\n"
    "function lua_onUninitGame() print('script stopped') end\n"
    "function lua_getNbObjects() return 0 end\n";

// Waits until the window shows the colour at (20, 20), a corner no pointer covers here.
::testing::AssertionResult shows(const VirtualDisplay& display, unsigned long window, Rgb colour, const char* step)
{
    return windowShows(display.name(), window, 20, 20, colour, step);
}

// Finds the lines in this order in the log; the first one missing is reported.
::testing::AssertionResult inOrder(const std::string& log, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        size_t found = log.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing or out of order: \"" << line << "\" in\n" << log;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        n++;
    return n;
}

}  // namespace

TEST(GameStart, AMissingFileIsReportedBeforeAnyWindow)
{
    struct Case {
        const char* file;
        const char* condition;
    };
    const Case cases[] = {
        {"world.dat", "FileManager::fileExists(worldDataFile)"},
        {"world.lua", "FileManager::fileExists(worldLuaFile)"},
        {"world.xml", "FileManager::fileExists(worldConfigFile)"},
    };
    for (const Case& c : cases) {
        GameFolder folder(menuGame);
        folder.remove(c.file);
        // No display at all: reaching the window would end in another report.
        ProgramResult result = runProgram({"--unattended"}, folder.path(), 20000);
        EXPECT_EQ(result.exitCode, 1) << c.file;
        EXPECT_NE(result.err.find(std::string("\nCondition: ") + c.condition + "\n"), std::string::npos)
            << c.file << ": " << result.err;
        EXPECT_EQ(result.out.find("Initializing"), std::string::npos) << result.out;
    }
}

TEST(GameStart, QuittingInTheInitFunctionRunsOneFrameWithTheStartUpLogInOrder)
{
    GameFolder folder(
        "function lua_onInitGame() print('init') quitGame() end\n"
        "function lua_loop() print('frame') end\n"
        "function lua_onUninitGame() print('uninit') end\n"
        "function lua_getNbObjects() return 0 end\n");
    ProgramResult result = playToTheEnd(folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(inOrder(result.out, {"================ Initializing: Engine made by Quenwick, version 0.27\n",
                                     "==== Loading world from file 'world.dat'\n", "==== Loading player\n",
                                     "==== Loading skybox\n", "==== Reload script file\n",
                                     "Loading script 'world.lua' ... done.\n", "lua print: init\n",
                                     "==== Script file reloaded\n", "================ Initialized, first draw ...\n",
                                     "lua print: frame\n", "lua print: uninit\n"}));
    EXPECT_EQ(count(result.out, "lua print: frame\n"), 1u);
}

// Every kind of node libxml2 makes inside a type element is a setting, the nameless CDATA
// section included: the game starts as with any configuration.
TEST(GameStart, AConfigurationWithCDataAProcessingInstructionAndAnEntityStarts)
{
    GameFolder folder("function lua_onInitGame() quitGame() end\nfunction lua_loop() end\n"
                      "function lua_onUninitGame() end\nfunction lua_getNbObjects() return 0 end\n");
    std::string config = folder.read("world.xml");
    config.insert(config.rfind("</world>"), "<string><note>a</note><![CDATA[x]]><?tool data?>&five;</string>");
    folder.write("world.xml", "<!DOCTYPE world [<!ENTITY five \"5\">]>\n" + config);
    ProgramResult result = playToTheEnd(folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
}

// A game that saves on quit: "saveGame" then "quitGame" in the same frame.
TEST(GameStop, ASaveAskedForInTheLastFrameIsWritten)
{
    GameFolder folder(
        "function lua_onInitGame() end\n"
        "function lua_loop() setGlobalVar('level', 3) saveGame('quit.savegame') quitGame() end\n"
        "function lua_onUninitGame() end\n"
        "function lua_getNbObjects() return 0 end\n");
    ProgramResult result = playToTheEnd(folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Saving game into file quit.savegame\n"), std::string::npos) << result.out;
    // After the variables, the world as the game changed it.
    std::string bytes = folder.read("quit.savegame");
    EXPECT_EQ(bytes.substr(28, 9), std::string("\x05\0\0\0level", 9));
    EXPECT_EQ(bytes.substr(37, 4 + 8), std::string("\x03\0\0\0", 4) + "CWSAVEWD");
}

// The save of the last frame and the one the stop function asks for are both written, in
// that order: the second does not replace the first.
TEST(GameStop, TheLastFramesSaveAndTheStopFunctionsSaveAreBothWritten)
{
    GameFolder folder(
        "function lua_onInitGame() end\n"
        "function lua_loop() setGlobalVar('a', 1) saveGame('a.sav') quitGame() end\n"
        "function lua_onUninitGame() setGlobalVar('b', 2) saveGame('b.sav') end\n"
        "function lua_getNbObjects() return 0 end\n");
    ProgramResult result = playToTheEnd(folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(inOrder(result.out, {"Saving game into file a.sav\n", "Saving game into file b.sav\n"})) << result.out;
    // After the player's 24 bytes: the count, then each name's length, name and value; then
    // the world.
    std::string a = folder.read("a.sav");
    EXPECT_EQ(a.substr(24, 13 + 8), std::string("\x01\0\0\0\x01\0\0\0a\x01\0\0\0", 13) + "CWSAVEWD");
    std::string b = folder.read("b.sav");
    EXPECT_EQ(b.substr(24, 22 + 8),
              std::string("\x02\0\0\0\x01\0\0\0a\x01\0\0\0\x01\0\0\0b\x02\0\0\0", 22) + "CWSAVEWD");
}

// A user's run (no --unattended): the report waits in the problem box until it is
// dismissed; with no display to show it on, the run ends at once.
TEST(GameStart, AFatalErrorOfAUsersRunWaitsInTheProblemBox)
{
    GameFolder folder(menuGame);
    folder.remove("world.dat");
    const std::string condition = "\nCondition: FileManager::fileExists(worldDataFile)\n";
    {
        VirtualDisplay display;
        ProgramRun run({}, folder.path(), display.name());
        unsigned long box = display.waitForWindow(20000);
        ASSERT_NE(box, 0ul) << "no problem box";
        std::string id = std::to_string(box);
        EXPECT_EQ(display.xdotool("getwindowname " + id + " | grep -qx Problem"), 0);
        EXPECT_FALSE(run.hasEnded()) << "the run ended with the box open";
        EXPECT_TRUE(pressUntil(display, "windowfocus --sync " + id + " key Return", [&] { return run.hasEnded(); },
                               30000, 3000))
            << "Return did not close the box";
        ProgramResult result = run.wait(20000);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find(condition), std::string::npos) << result.err;
    }
    ProgramResult result = runProgram({}, folder.path(), 20000);
    EXPECT_FALSE(result.timedOut) << "without a display the run waited";
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find(condition), std::string::npos) << result.err;
}

// With only other names in the folder, the run starts only if each option reaches the
// file it names.
TEST(GameStart, TheWorldFileOptionsNameTheFilesTheGameLoads)
{
    GameFolder folder(
        "function lua_onInitGame() print('island script') quitGame() end\n"
        "function lua_loop() end\n"
        "function lua_onUninitGame() end\n"
        "function lua_getNbObjects() return 0 end\n");
    for (const char* name : {"world.dat", "world.lua", "world.xml"}) {
        std::string extension = std::string(name).substr(5);
        folder.write("island" + extension, folder.read(name));
        folder.remove(name);
    }
    VirtualDisplay display;
    ProgramRun run({"--world_dat", "island.dat", "--world_lua", "island.lua", "--world_config", "island.xml",
                    "--unattended"},
                   folder.path(), display.name());
    ProgramResult result = run.wait(30000);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(inOrder(result.out, {"==== Loading world from file 'island.dat'\n",
                                     "Loading script 'island.lua' ... done.\n", "lua print: island script\n"}));
}

// A script plays a quarter-second beep: it is reported playing, then stopped, and the
// capture of OpenAL Soft's wave backend holds it.
TEST(GameSound, AScriptsSoundIsHeardAndReportedPlaying)
{
    GameFolder folder(
        "function lua_onInitGame() beep = loadSound('beep.wav') playSound(beep) end\n"
        "function lua_loop()\n"
        "  if isPlayingSound(beep) == 1 then\n"
        "    if not heard then print('playing') heard = 1 end\n"
        "  elseif heard then print('stopped') quitGame() end\n"
        "end\n"
        "function lua_onUninitGame() end\n"
        "function lua_getNbObjects() return 0 end\n");
    const int rate = 22050;
    folder.write("beep.wav", makeSquareWav(rate, rate / 4, 12000));
    std::string capture = folder.file("captured.wav");
    std::string config = folder.write("alsoft-wave.conf", openalConfig("wave", capture));
    std::string silent = std::getenv("ALSOFT_CONF") ? std::getenv("ALSOFT_CONF") : "";
    VirtualDisplay display;
    setenv("ALSOFT_CONF", config.c_str(), 1);  // inherited by the program
    ProgramRun run({"--unattended"}, folder.path(), display.name());
    setenv("ALSOFT_CONF", silent.c_str(), 1);
    ProgramResult result = run.wait(60000);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(inOrder(result.out, {"lua print: playing\n", "lua print: stopped\n"}));

    CapturedAudio audio;
    ASSERT_TRUE(readCapturedAudio(capture, audio)) << "no capture";
    const size_t perSecond = (size_t)audio.sampleRate * audio.channels;
    size_t firstLoud = audio.samples.size(), lastLoud = 0;
    for (size_t i = 0; i < audio.samples.size(); i++)
        if (std::abs(audio.samples[i]) > 2000) {
            firstLoud = std::min(firstLoud, i);
            lastLoud = i;
        }
    ASSERT_LT(firstLoud, audio.samples.size()) << "the beep is not in the capture";
    double heard = (double)(lastLoud - firstLoud) / (double)perSecond;
    EXPECT_GT(heard, 0.2);
    EXPECT_LT(heard, 0.3);
}

TEST(GameMenus, RealKeysAndClicksOpenTheMenusChangeOptionsResumeAndQuit)
{
    GameFolder folder(menuGame);
    VirtualDisplay display;
    ProgramRun run({"--unattended"}, folder.path(), display.name());
    unsigned long window = display.waitForWindow(20000);
    ASSERT_NE(window, 0ul);
    std::string id = std::to_string(window);
    ASSERT_EQ(display.xdotool("windowfocus --sync " + id), 0);
    // A menu opened or left shows its colour at (20, 20), a corner no pointer covers here.
    // The keys and clicks below toggle: they are sent again only when nothing showed for
    // long, so a slow frame does not undo them.
    const int toggleRetryMs = 10000;
    auto keyUntil = [&](const std::string& key, Rgb colour) {
        return pressUntil(display, "key " + key, pixelShows(display, window, 20, 20, colour), 60000, toggleRetryMs);
    };
    auto clickUntil = [&](int x, int y, Rgb colour) {
        return pressUntil(display, clickAt(window, x, y), pixelShows(display, window, 20, 20, colour), 60000,
                          toggleRetryMs);
    };
    // A click whose own effect does not show on screen: the frame that drew the pointer
    // at the click's place (a place it was not before) handled the click too, since the
    // pointer moves with the events of the same frame.
    auto clickSeen = [&](int x, int y) {
        return pressUntil(display, clickAt(window, x, y), pixelShows(display, window, x + 2, y + 2, pointerYellow),
                          60000, toggleRetryMs);
    };

    ASSERT_TRUE(shows(display, window, playingBlue, "start"));
    ASSERT_TRUE(keyUntil("Escape", mainMenuRed)) << "Escape";
    ASSERT_TRUE(clickUntil(100, 280, optionsGreen)) << "options button";
    ASSERT_TRUE(clickUntil(235, 30, mainMenuRed)) << "back button";
    ASSERT_TRUE(clickSeen(150, 280));  // on the options button's border: nothing
    ASSERT_TRUE(shows(display, window, mainMenuRed, "the options button's border"));
    ASSERT_TRUE(clickUntil(100, 280, optionsGreen)) << "options button again";

    ASSERT_TRUE(clickSeen(350, 260));  // view distance, right: 1500 -> 1720
    ASSERT_TRUE(clickSeen(300, 260));  // left: back to 1500
    ASSERT_EQ(display.xdotool("click 1"), 0);  // left again: 1316.67
    ASSERT_TRUE(clickSeen(350, 360));  // reversed mouse on
    // Typed keys are handled before the clicks of the same frame: the key waits until the
    // last click was seen.
    ASSERT_TRUE(clickSeen(300, 410));  // progressive loading off
    ASSERT_TRUE(keyUntil("x", mainMenuRed)) << "a key in the options";  // any key: back to the main menu
    ASSERT_TRUE(clickUntil(100, 180, playingBlue)) << "resume button";
    ASSERT_TRUE(keyUntil("Escape", mainMenuRed)) << "Escape again";
    ASSERT_EQ(display.xdotool(clickAt(window, 100, 380)), 0);  // quit: the run ends

    ProgramResult result = run.wait(20000);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(inOrder(result.out, {"================ Initialized, first draw ...\n", "View distance: 1720\n",
                                     "View distance: 1500\n", "View distance: 1316.67\n",
                                     "isReverseMouseYCamera: 1\n", "Set optimizsation world load progressive: 0\n",
                                     "lua print: script stopped\n"}));
    EXPECT_EQ(count(result.out, "View distance: "), 3u);
}
