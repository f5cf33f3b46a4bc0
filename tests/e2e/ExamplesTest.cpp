// The example games of examples/, each played as a user would: the build's runnable copy of
// the example (build/examples/NAME) in a temporary folder, the real program on a private
// virtual display, real keys tapped until the effect the example promises shows in its log,
// in its files or on its screen (F12 writes the screen to a PNG file).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "AudioFixture.h"
#include "PressUntil.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "image/PngDecoder.h"
#include "image/Picture.h"

namespace fs = std::filesystem;

namespace {

// Software GL on a loaded machine: start-up can take most of a minute.
const int startTimeoutMs = 180000;
const int stepTimeoutMs = 120000;
const int exitTimeoutMs = 90000;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One example played in a copy of its folder; the copy stays for a second run.
class ExamplePlay {
public:
    explicit ExamplePlay(const std::string& name)
    {
        fs::copy(std::string(CUBEWRIGHT_EXAMPLES_FOLDER) + "/" + name, dir.path(), fs::copy_options::recursive);
        dir.write("openal.conf", openalConfig("null"));
        setenv("ALSOFT_CONF", dir.file("openal.conf").c_str(), 1);
    }

    // Routes what the game plays into capture.wav (before start).
    void captureAudio()
    {
        dir.write("openal.conf", openalConfig("wave", dir.file("capture.wav")));
    }

    ::testing::AssertionResult start()
    {
        display = std::make_unique<VirtualDisplay>();
        run = std::make_unique<ProgramRun>(std::vector<std::string>{"--unattended"}, dir.path(), display->name());
        window = display->waitForWindow(startTimeoutMs);
        if (window == 0)
            return ::testing::AssertionFailure() << "no window; log: " << log();
        // The first frames are drawn once the script has started.
        if (!waitUntil([&] { return log().find("==== Script file reloaded") != std::string::npos; }, startTimeoutMs))
            return ::testing::AssertionFailure() << "the script did not start; log: " << log();
        return ::testing::AssertionSuccess();
    }

    std::string log() const { return readText(dir.file(".program-stdout")); }

    // Taps the key until the log holds the text.
    ::testing::AssertionResult tapUntilLog(const std::string& key, const std::string& text)
    {
        if (pressUntil(*display, keyTap(key), [&] { return log().find(text) != std::string::npos; }, stepTimeoutMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "key " << key << ": no \"" << text << "\" in the log: " << log()
                                             << readText(dir.file(".program-stderr"));
    }

    ::testing::AssertionResult tapUntilFile(const std::string& key, const std::string& name)
    {
        if (pressUntil(*display, keyTap(key), fileAppears(dir.file(name)), stepTimeoutMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "key " << key << ": no " << name << "; log: " << log();
    }

    // F12's screenshot: how many distinct colours a grid of its pixels shows (0: none written).
    int screenshotColours()
    {
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("screenshot-", 0) == 0)
                fs::remove(entry.path());
        std::string shot;
        bool written = pressUntil(*display, keyTap("F12"), [&] {
            for (const auto& entry : fs::directory_iterator(dir.path()))
                if (entry.path().filename().string().rfind("screenshot-", 0) == 0) {
                    shot = entry.path().string();
                    return true;
                }
            return false;
        }, stepTimeoutMs);
        if (!written || !waitUntil([&] { return fs::file_size(shot) > 0; }))
            return 0;
        FILE* file = std::fopen(shot.c_str(), "rb");
        Picture picture;
        std::string error;
        bool read = file != nullptr && PngDecoder::read_png_file(file, 4096, picture, error);
        if (file != nullptr)
            std::fclose(file);
        if (!read)
            return 0;
        std::set<int> colours;
        for (int y = 0; y < picture.height; y += 10)
            for (int x = 0; x < picture.width; x += 10) {
                const unsigned char* p = &picture.pixels[(size_t(y) * picture.width + x) * picture.channels];
                colours.insert(p[0] >> 3 << 10 | p[1] >> 3 << 5 | p[2] >> 3);
            }
        return (int)colours.size();
    }

    // Closes the window as a user would and waits for a clean end.
    ::testing::AssertionResult quit()
    {
        display->closeWindow(window);
        ProgramResult result = run->wait(exitTimeoutMs);
        run.reset();
        display.reset();
        if (result.exitCode == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "exit code " << result.exitCode << "; " << result.out << result.err;
    }

    TempDir dir;
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<ProgramRun> run;
    unsigned long window = 0;
};

}  // namespace

TEST(ExampleGames, BuildingWhereYouLookKeepsTheCubeInTheSave)
{
    ExamplePlay play("build-where-you-look");
    ASSERT_TRUE(play.start());
    ASSERT_TRUE(play.tapUntilLog("b", "lua print: built planks at"));
    ASSERT_TRUE(play.tapUntilFile("k", "world.dat.savegame"));
    EXPECT_GT(play.screenshotColours(), 20);
    ASSERT_TRUE(play.quit());

    // A new run starts from the world file; the load brings the built cube back.
    ASSERT_TRUE(play.start());
    ASSERT_TRUE(play.tapUntilLog("l", "lua print: loaded: 1 cubes built, the last one planks"));
    ASSERT_TRUE(play.quit());
}

TEST(ExampleGames, ASaveKeepsTheWorldAcrossARestart)
{
    ExamplePlay play("save-the-world");
    ASSERT_TRUE(play.start());
    ASSERT_TRUE(play.tapUntilLog("x", "lua print: dug "));
    ASSERT_TRUE(play.tapUntilFile("k", "world.dat.savegame"));
    ASSERT_TRUE(play.tapUntilLog("r", "lua print: Started again"));
    ASSERT_TRUE(play.tapUntilLog("l", "lua print: Loaded: 1 dug, 0 built, the dug cube still gone"));
    ASSERT_TRUE(play.quit());
}

TEST(ExampleGames, ObjectsKnowWhoTheyAre)
{
    ExamplePlay play("objects-that-know");
    ASSERT_TRUE(play.start());
    // Eight coins, each with a number of its own.
    std::set<std::string> numbers;
    std::istringstream lines(play.log());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("lua print: coin ", 0) == 0)
            numbers.insert(line.substr(16));
    EXPECT_EQ(numbers.size(), 8u) << play.log();
    EXPECT_GT(play.screenshotColours(), 20);
    ASSERT_TRUE(play.quit());
}

TEST(ExampleGames, TheHudOpensItsMenu)
{
    ExamplePlay play("hud-menu-dialogue");
    ASSERT_TRUE(play.start());
    ASSERT_TRUE(play.tapUntilLog("Tab", "lua print: menu open"));
    EXPECT_GT(play.screenshotColours(), 20);
    ASSERT_TRUE(play.quit());
}

TEST(ExampleGames, SoundInSpacePlaysTheBellAndTheMusic)
{
    ExamplePlay play("sound-in-space");
    play.captureAudio();
    ASSERT_TRUE(play.start());
    ASSERT_TRUE(play.tapUntilLog("m", "lua print: music off"));
    ASSERT_TRUE(play.quit());
    CapturedAudio audio;
    ASSERT_TRUE(readCapturedAudio(play.dir.file("capture.wav"), audio));
    int loudest = 0;
    for (int16_t sample : audio.samples)
        loudest = std::max(loudest, std::abs((int)sample));
    EXPECT_GT(loudest, 1000) << "the game was silent";
}

TEST(ExampleGames, TheTowerClimbStartsAndSaves)
{
    ExamplePlay play("tower-climb");
    ASSERT_TRUE(play.start());
    ASSERT_TRUE(play.tapUntilFile("k", "world.dat.savegame"));
    EXPECT_GT(play.screenshotColours(), 20);
    ASSERT_TRUE(play.quit());
}
