// Sound in space in the real game: the listener follows the camera, so a sound the script
// places to the right of the view is heard louder in the right ear of the capture of
// OpenAL Soft's wave backend; and a music file the game cannot play ends the run with a
// report naming it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AudioFixture.h"
#include "GameFolder.h"
#include "ProgramRun.h"

namespace {

// Runs the game in the folder with its audio captured into captured.wav.
ProgramResult runCaptured(const GameFolder& folder)
{
    std::string config = folder.write("alsoft-wave.conf", openalConfig("wave", folder.file("captured.wav")));
    std::string silent = std::getenv("ALSOFT_CONF") ? std::getenv("ALSOFT_CONF") : "";
    VirtualDisplay display;
    setenv("ALSOFT_CONF", config.c_str(), 1);  // inherited by the program
    ProgramRun run({"--unattended"}, folder.path(), display.name());
    setenv("ALSOFT_CONF", silent.c_str(), 1);
    return run.wait(60000);
}

}  // namespace

// The player stands far west of the origin, looking west (yaw 90) in first person: north
// (-Z) is on the right. A listener left at the origin looking north would hear the sound,
// which lies west of it, in the left ear.
TEST(GameSound, APlacedSoundIsHeardFromTheCamerasSide)
{
    GameFolder folder(
        "function lua_onInitGame()\n"
        "  setPlayerMovementNone()\n"
        "  setPlayerPosition(-1000, 50, 0)\n"
        "  setCameraAngleAndDistance(0, 90, 0)\n"
        "  beep = loadSound('beep.wav')\n"
        "  frames = 0\n"
        "end\n"
        "function lua_loop()\n"
        "  clearBackground()\n"
        "  draw3DWorld()\n"
        "  frames = frames + 1\n"
        "  if frames == 5 then playSoundAt(beep, -1000, 60, -60) end\n"
        "  if frames > 5 and isPlayingSound(beep) == 0 then quitGame() end\n"
        "end\n"
        "function lua_onUninitGame() end\n"
        "function lua_getNbObjects() return 0 end\n");
    folder.write("beep.wav", makeSquareWav(22050, 22050 / 4, 12000));
    ProgramResult result = runCaptured(folder);
    EXPECT_FALSE(result.timedOut);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    CapturedAudio audio;
    ASSERT_TRUE(readCapturedAudio(folder.file("captured.wav"), audio)) << "no capture";
    ASSERT_EQ(audio.channels, 2);
    double left = 0., right = 0.;
    for (size_t i = 0; i + 1 < audio.samples.size(); i += 2) {
        left += std::abs((double)audio.samples[i]);
        right += std::abs((double)audio.samples[i + 1]);
    }
    EXPECT_GT(right, 1e6) << "the sound is not in the capture";
    EXPECT_GT(right, 2. * left);
}

TEST(GameSound, AMusicFileThatCannotBePlayedEndsTheRunNamingIt)
{
    GameFolder folder(
        "function lua_onInitGame() theme = loadMusic('music/theme.ogg') end\n"
        "function lua_loop() quitGame() end\n"
        "function lua_onUninitGame() end\n"
        "function lua_getNbObjects() return 0 end\n");
    VirtualDisplay display;
    ProgramRun run({"--unattended"}, folder.path(), display.name());
    ProgramResult result = run.wait(60000);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("loadMusic cannot play 'music/theme.ogg': the file cannot be opened."), std::string::npos)
        << result.err;
}
