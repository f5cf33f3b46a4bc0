// The script functions of sound in space and music: their argument checks, the handles
// they accept, the report of a music file that cannot be played (naming the file), and
// hostile values taken without harm. Each case runs in a child process with OpenAL Soft
// playing into nothing, so a script's sounds and music really play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AudioFixture.h"
#include "ScriptTestSupport.h"
#include "script/ScriptApi.h"
#include "sound/SoundManager.h"

using ::testing::ExitedWithCode;

namespace {

// Runs the script's top-level code with a sound manager, in a folder holding a beep as WAV
// and a music; exits 0 when the script ran to its end.
[[noreturn]] void runWithSound(const std::string& code)
{
    {
        TempDir dir;
        setenv("ALSOFT_CONF", dir.write("alsoft.conf", openalConfig("null")).c_str(), 1);
        dir.enter();
        dir.write("beep.wav", makeSquareWav(22050, 2205, 8000));
        dir.write("music.wav", makeSquareWav(22050, 22050, 8000));
        dir.write("notes.txt", "a text, not a sound");
        SoundManager manager("cubewright");
        ScriptRun run;
        run.manager.soundManager = &manager;
        run.start(std::string(emptyEntryFunctions) + code);
        run.manager.soundManager = nullptr;
    }
    std::exit(0);
}

const struct {
    const char* name;
    int minArgs;
    int maxArgs;
    const char* condition;
} soundFunctions[] = {
    {"playSoundAt", 4, 4, "argc == 4"},      {"stopSound", 1, 1, "argc == 1"},
    {"setSoundVolume", 2, 2, "argc == 2"},   {"setSoundLooping", 2, 2, "argc == 2"},
    {"loadMusic", 1, 1, "argc == 1"},        {"playMusic", 1, 2, "argc == 1 || argc == 2"},
    {"stopMusic", 0, 1, "argc == 0 || argc == 1"}, {"setMusicVolume", 1, 1, "argc == 1"},
};

// The report's condition line (OpenAL may add a line of its own after the report, at exit).
std::string conditionLine(const char* condition)
{
    return "\nCondition: " + regexQuote(condition) + "\n";
}

}  // namespace

TEST(ScriptApiSoundDeathTest, WrongArgumentCountsReportTheFunctionsCondition)
{
    for (const auto& function : soundFunctions) {
        const ScriptApiEntry* entry = ScriptApi::find(function.name);
        ASSERT_NE(entry, nullptr) << function.name;
        EXPECT_EQ(entry->minArgs, function.minArgs) << function.name;
        EXPECT_EQ(entry->maxArgs, function.maxArgs) << function.name;
        for (int count : {function.minArgs - 1, function.maxArgs + 1}) {
            if (count < 0)
                continue;
            std::string call = std::string(function.name) + "(";
            for (int i = 0; i < count; i++)
                call += i == 0 ? "1" : ", 1";
            EXPECT_EXIT(runWithSound(call + ")\n"), ExitedWithCode(1), conditionLine(function.condition))
                << function.name << " with " << count << " arguments";
        }
    }
}

TEST(ScriptApiSoundDeathTest, HandlesMustBeLoadedOfTheirKind)
{
    const struct {
        const char* call;
        const char* condition;
    } nullHandles[] = {
        {"playSoundAt(nil, 0, 0, 0)", "soundp != 0"}, {"stopSound(nil)", "soundp != 0"},
        {"setSoundVolume(5, 1)", "soundp != 0"},      {"setSoundLooping(nil, 1)", "soundp != 0"},
        {"playMusic(nil)", "musicp != 0"},            {"stopMusic('x')", "musicp != 0"},
    };
    for (const auto& c : nullHandles)
        EXPECT_EXIT(runWithSound(std::string(c.call) + "\n"), ExitedWithCode(1), conditionLine(c.condition)) << c.call;
    // A sound where a music belongs, and the other way round.
    EXPECT_EXIT(runWithSound("playMusic(loadSound('beep.wav'))\n"), ExitedWithCode(1),
                "Message: Argument 1 of playMusic is not a loaded music \\(unloaded already, or another kind of handle\\)\\.");
    EXPECT_EXIT(runWithSound("playSoundAt(loadMusic('music.wav'), 0, 0, 0)\n"), ExitedWithCode(1),
                "Message: Argument 1 of playSoundAt is not a loaded sound ");
}

TEST(ScriptApiSoundDeathTest, AMusicFileThatCannotBePlayedIsReportedByName)
{
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"loadMusic('music/missing.ogg')",
         "world\\.lua:[0-9]+: loadMusic cannot play 'music/missing\\.ogg': the file cannot be opened\\."},
        {"loadMusic('notes.txt')",
         "world\\.lua:[0-9]+: loadMusic cannot play 'notes\\.txt': neither an Ogg Vorbis nor a WAV file\\."},
        {"loadMusic(nil)", "Message: Argument 1 of loadMusic must be a string, not nil\\."},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(runWithSound(std::string(c.code) + "\n"), ExitedWithCode(1), std::string(c.message))
            << c.code;
}

// Every new function given each hostile value where it takes a number or a flag: the
// script runs on (the sanitizer build checks that nothing undefined happens).
TEST(ScriptApiSoundDeathTest, HostileValuesAreTakenWithoutHarm)
{
    EXPECT_EXIT(runWithSound("local s = loadSound('beep.wav')\n"
                             "local m = loadMusic('music.wav')\n"
                             "if loadMusic('music.wav') ~= m then assert(0) end\n"
                             "local values = {'x', {}, print, 1e300, -1e300, 0/0, -1e9, 2^31, 1/0}\n"
                             "for i = 1, 9 do\n"
                             "  local v = values[i]\n"
                             "  playSoundAt(s, v, v, v)\n"
                             "  setSoundVolume(s, v)\n"
                             "  setSoundLooping(s, v)\n"
                             "  setMusicVolume(v)\n"
                             "  playMusic(m, v)\n"
                             "end\n"
                             "playSoundAt(s, nil, nil, nil) setSoundVolume(s, nil) setSoundLooping(s, nil)\n"
                             "setMusicVolume(nil) playMusic(m, nil) playMusic(m)\n"
                             "stopSound(s) stopMusic(m) stopMusic()\n"
                             "print('done')\n"),
                ExitedWithCode(0), "");
}
