// The game makers' tools in the real program on a private display: a run of a fixed
// number of frames that leaves a picture of its last frame, the "--stats" line, hot reload
// by F5 (a good chunk, then one that does not compile) and by a watched file, F12
// screenshots, and the installed program running the installed demo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "AudioFixture.h"
#include "GameFolder.h"
#include "PressUntil.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "WindowPixels.h"
#include "image/PngDecoder.h"

namespace {

const int startTimeoutMs = 60000;
const int endTimeoutMs = 60000;

const Rgb blue = {0, 0, 200};
const Rgb green = {0, 200, 0};

// The colour the frame is cleared to comes from a function that a reload replaces.
std::string colourGame(const char* colour)
{
    return std::string("function colour() return ") + colour + " end\n"
           "function lua_onInitGame() end\n"
           "function lua_loop() setFogColor(colour()) clearBackground() end\n"
           "function lua_onUninitGame() print('script stopped') end\n"
           "function lua_getNbObjects() return 0 end\n";
}

Effect logShows(const GameFolder& folder, const std::string& line)
{
    return [&folder, line] { return folder.read(".program-stdout").find(line) != std::string::npos; };
}

Effect someScreenshotIn(const std::string& folder)
{
    return [folder] {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("screenshot-", 0) == 0 && entry.path().extension() == ".png")
                return true;
        }
        return false;
    };
}

}  // namespace

TEST(UnattendedRun, TenFramesEndCleanlyAndLeaveAPictureOfTheLastFrame)
{
    GameFolder folder(colourGame("0, 0, 200") +
                      "function lua_loop() setFogColor(colour()) clearBackground() addToGlobalVar('frames', 1) end\n"
                      "function lua_onUninitGame() print(getGlobalVar('frames')) end\n");
    VirtualDisplay display;
    ProgramRun run({"--unattended", "--frames", "10", "--screenshot", "last.png"}, folder.path(), display.name());
    ProgramResult result = run.wait(endTimeoutMs);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // lua_onUninitGame ran after the last frame was written, and saw ten frames.
    EXPECT_NE(result.out.find("==== 10 frames run: the game ends\nLast frame written to last.png\nlua print: 10\n"),
              std::string::npos)
        << result.out;

    FILE* file = std::fopen(folder.file("last.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    Picture picture;
    std::string error;
    ASSERT_TRUE(PngDecoder::read_png_file(file, 4096, picture, error)) << error;
    std::fclose(file);
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
    ASSERT_EQ(picture.rowBytes(), 800u * 3);
    const unsigned char* pixel = picture.at(400, 300);
    EXPECT_TRUE(looksLike({pixel[0], pixel[1], pixel[2]}, blue))
        << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
}

// "--stats": a line of frame figures for every second of frames. The game draws nothing but
// its clear: no draw call, no region.
TEST(UnattendedRun, StatsPrintALineOfFrameFiguresEverySecond)
{
    GameFolder folder(colourGame("0, 0, 200"));
    VirtualDisplay display;
    ProgramRun run({"--unattended", "--stats", "--frames", "250"}, folder.path(), display.name());
    ProgramResult result = run.wait(endTimeoutMs);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // 250 frames of at least 10 ms each make two whole seconds or more.
    const std::regex line("Stats: [0-9]+\\.[0-9] fps, frame [0-9]+\\.[0-9] ms median [0-9]+\\.[0-9] ms worst, "
                          "0 draw calls, 0 regions drawn, 0 built, script [0-9]+\\.[0-9][0-9] ms\n");
    auto begin = std::sregex_iterator(result.out.begin(), result.out.end(), line);
    EXPECT_GE(std::distance(begin, std::sregex_iterator()), 2) << result.out;
}

TEST(HotReload, F5TakesANewFunctionKeepsTheGameOnABrokenOneAndF12WritesAScreenshot)
{
    GameFolder folder(colourGame("0, 0, 200"));
    VirtualDisplay display;
    ProgramRun run({"--unattended"}, folder.path(), display.name());
    unsigned long window = display.waitForWindow(startTimeoutMs);
    ASSERT_NE(window, 0ul);
    ASSERT_TRUE(windowShows(display.name(), window, 400, 500, blue, "start", startTimeoutMs));

    folder.write("world.lua", colourGame("0, 200, 0"));
    ASSERT_TRUE(pressUntil(display, keyTap("F5"), pixelShows(display, window, 400, 500, green)));

    folder.write("world.lua", colourGame("0, 0, = 200"));
    ASSERT_TRUE(pressUntil(display, keyTap("F5"), logShows(folder, "Hot reload failed, the running script stays: ")));
    // The game goes on with the previous functions; the error shows at the top.
    EXPECT_TRUE(windowShows(display.name(), window, 400, 500, green, "after the broken reload"));
    // The log line is written before the frame that draws the error: wait for that frame.
    EXPECT_TRUE(waitUntil([&] { return !looksLike(windowPixel(display.name(), window, 4, 4), green); }, 20000))
        << "no error text at the top left";

    ASSERT_TRUE(pressUntil(display, keyTap("F12"), someScreenshotIn(folder.path())));
    display.closeWindow(window);
    ProgramResult result = run.wait(endTimeoutMs);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("==== Hot reload of 'world.lua' (F5)\n==== Hot reload done\n"), std::string::npos);
    EXPECT_NE(result.out.find("Screenshot written to screenshot-"), std::string::npos) << result.out;
}

TEST(HotReload, AWatchedScriptReloadsWhenItsFileIsWritten)
{
    GameFolder folder(colourGame("0, 0, 200"));
    VirtualDisplay display;
    ProgramRun run({"--unattended", "--watch"}, folder.path(), display.name());
    unsigned long window = display.waitForWindow(startTimeoutMs);
    ASSERT_NE(window, 0ul);
    ASSERT_TRUE(windowShows(display.name(), window, 400, 500, blue, "start", startTimeoutMs));
    folder.write("world.lua", colourGame("0, 200, 0"));
    EXPECT_TRUE(windowShows(display.name(), window, 400, 500, green, "file written"));
    display.closeWindow(window);
    ProgramResult result = run.wait(endTimeoutMs);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("==== Hot reload of 'world.lua' (file changed)\n==== Hot reload done\n"),
              std::string::npos)
        << result.out;
}

#ifdef CUBEWRIGHT_DEMO_FOLDER
TEST(Install, TheInstalledProgramRunsTheInstalledDemoFromAnyFolder)
{
    TempDir prefix, elsewhere;
    std::string install = std::string(CUBEWRIGHT_CMAKE) + " --install " + CUBEWRIGHT_BUILD_DIR + " --prefix " +
                          prefix.path() + " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    for (const char* installed :
         {"games/cubewright", "share/games/cubewright/demo/world.lua", "share/games/cubewright/demo/world.dat",
          "share/doc/cubewright/README.md", "share/doc/cubewright/docs/script-api.md"})
        EXPECT_TRUE(std::filesystem::exists(prefix.file(installed))) << installed;

    setenv("ALSOFT_CONF", elsewhere.write("alsoft.conf", openalConfig("null")).c_str(), 1);
    VirtualDisplay display;
    ProgramRun run({"--game", prefix.file("share/games/cubewright/demo"), "--unattended", "--frames", "5",
                    "--screenshot", "demo.png"},
                   elsewhere.path(), display.name(), prefix.file("games/cubewright"));
    ProgramResult result = run.wait(180000);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("==== 5 frames run: the game ends\n"), std::string::npos) << result.out;
    EXPECT_TRUE(std::filesystem::exists(elsewhere.file("demo.png")));
}
#endif
