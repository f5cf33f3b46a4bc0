/*
 * Gives scripts positioned sounds and streamed music. Sound and music handles are light userdata
 * that ScriptHandles checks against their kind, so each handle function first takes its object
 * from argument 1. Number arguments pass through readCoordinate, readVolume and readFlag, which
 * clamp or coerce rather than report. Music calls go through the run's SoundManager from
 * musicPlayer, which ends in a fatal error when none is set, while sounds are driven directly on
 * their Sound_Abstract.
 */
#include "script/ScriptApiSound.h"

#include <lua.hpp>
#include <string>

#include "core/FatalError.h"
#include "script/LuaFuncs.h"
#include "script/ScriptHandles.h"
#include "script/ScriptMistake.h"
#include "sound/MusicStream.h"
#include "sound/SoundManager.h"

static const ScriptApiEntry areaSoundInSpaceAndMusic[] = {
    {"playSoundAt", ScriptApiSound::playSoundAt, 4, 4,
     "sound Sound; x number; y number; z number",
     "",
     "Plays the sound from the start at that point of the world, louder on the side it is and fading with distance."},
    {"stopSound", ScriptApiSound::stopSound, 1, 1,
     "sound Sound",
     "",
     "Stops the sound; nothing when it does not play."},
    {"setSoundVolume", ScriptApiSound::setSoundVolume, 2, 2,
     "sound Sound; volume number 0 silent to 1 as recorded (clamped)",
     "",
     "The sound's volume, kept for its later plays."},
    {"setSoundLooping", ScriptApiSound::setSoundLooping, 2, 2,
     "sound Sound; loop integer 1 to start over at its end, 0 to stop there",
     "",
     "Whether the sound loops, kept for its later plays; stopSound ends a loop."},
    {"loadMusic", ScriptApiSound::loadMusic, 1, 1,
     "file string Ogg Vorbis or WAV file name",
     "music Music",
     "A music streamed from its file while it plays; the same name gives the same handle."},
    {"playMusic", ScriptApiSound::playMusic, 1, 2,
     "music Music; loop? integer 1 (default) to start over at its end, 0 to play it once",
     "",
     "Plays the music from the start, stopping any other: one music plays at a time."},
    {"stopMusic", ScriptApiSound::stopMusic, 0, 1,
     "music? Music only when it is the one playing",
     "",
     "Stops the music that plays (or that music, when it is the one playing)."},
    {"setMusicVolume", ScriptApiSound::setMusicVolume, 1, 1,
     "volume number 0 silent to 1 as recorded (clamped)",
     "",
     "The volume of music, now and for the musics played later."},
};

const ScriptApiTable& ScriptApiSound::table()
{
    static const ScriptApiTable sound = scriptApiTable("Sound in space and music", areaSoundInSpaceAndMusic);
    return sound;
}

namespace {

// Places beyond this many world units from the origin are taken as this far.
const double farthestCoordinate = 1e9;

Sound_Abstract* checkSound(lua_State* lua, const char* functionName)
{
    // Always reads argument 1, because every sound function takes the handle first.
    return static_cast<Sound_Abstract*>(ScriptHandles::check(lua, 1, ScriptHandles::HANDLE_SOUND, functionName));
}

MusicStream* checkMusic(lua_State* lua, const char* functionName)
{
    return static_cast<MusicStream*>(ScriptHandles::check(lua, 1, ScriptHandles::HANDLE_MUSIC, functionName));
}

SoundManager* musicPlayer(const char* functionName)
{
    SoundManager* manager = LuaFuncs::state().soundManager;
    if (manager == nullptr) {
        std::string message = std::string(functionName) + " needs the sound manager, which this run does not have.";
        // Unlike argument mistakes, a missing sound manager ends through fatalError rather than
        // ScriptMistake::report.
        fatalError(__DATE__, __FILE__, "LuaFuncs::soundManager != NULL", __LINE__, __TIME__, message.c_str());
    }
    return manager;
}

// A coordinate: no number reads as 0, NaN too; far values are kept within reach of a float.
float readCoordinate(lua_State* lua, int index)
{
    double value = lua_tonumber(lua, index);
    // value != value holds only for NaN; a non-number argument already reads as 0 from
    // lua_tonumber.
    if (value != value)
        return 0.f;
    // The clamp keeps the value inside float range: 1e40 would overflow a float, while 1e9 does
    // not.
    if (value > farthestCoordinate)
        value = farthestCoordinate;
    if (value < -farthestCoordinate)
        value = -farthestCoordinate;
    return (float)value;
}

// A volume, clamped to 0..1 (NaN reads as 0).
float readVolume(lua_State* lua, int index)
{
    double value = lua_tonumber(lua, index);
    // The negated test sends 0, negatives and NaN to 0. For example, -0.3 gives 0, 0.4 stays 0.4
    // and 2 gives 1.
    if (!(value > 0.))
        return 0.f;
    return value < 1. ? (float)value : 1.f;
}

// A flag: true, or a number that rounds to anything but 0.
bool readFlag(lua_State* lua, int index)
{
    // Booleans are taken as they are before any number conversion; other values go through
    // LuaFuncs::toRoundedInt.
    if (lua_isboolean(lua, index))
        return lua_toboolean(lua, index) != 0;
    return LuaFuncs::toRoundedInt(lua, index) != 0;
}

}  // namespace

int ScriptApiSound::playSoundAt(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 4);
    Sound_Abstract* sound = checkSound(lua, "playSoundAt");
    // All three coordinates are read after checkSound, so a bad handle is reported before any
    // coordinate is looked at.
    sound->playAt(Float3(readCoordinate(lua, 2), readCoordinate(lua, 3), readCoordinate(lua, 4)));
    return 0;
}

int ScriptApiSound::stopSound(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    checkSound(lua, "stopSound")->stop();
    return 0;
}

int ScriptApiSound::setSoundVolume(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 2);
    checkSound(lua, "setSoundVolume")->setVolume(readVolume(lua, 2));
    return 0;
}

int ScriptApiSound::setSoundLooping(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 2);
    checkSound(lua, "setSoundLooping")->setLooping(readFlag(lua, 2));
    return 0;
}

int ScriptApiSound::loadMusic(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    std::string fileName = LuaFuncs::checkString(lua, 1, "loadMusic");
    std::string error;
    MusicStream* music = musicPlayer("loadMusic")->getMusic(fileName, error);
    // getMusic fills error when it gives no music, and the report quotes both the file name and
    // that text.
    if (music == nullptr) {
        std::string message = "loadMusic cannot play '" + fileName + "': " + error + ".";
        ScriptMistake::report(lua, message, "music != NULL", nullptr, __DATE__, __FILE__, __LINE__, __TIME__);
    }
    // The pointer is recorded as a music handle before it is pushed, so checkMusic accepts it in
    // later playMusic and stopMusic calls.
    ScriptHandles::add(ScriptHandles::HANDLE_MUSIC, music);
    lua_pushlightuserdata(lua, music);
    return 1;
}

int ScriptApiSound::playMusic(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1 || argc == 2);
    MusicStream* music = checkMusic(lua, "playMusic");
    // With one argument the music loops, and readFlag is never called. With two arguments the flag
    // decides, so playMusic(m, 0) plays it once.
    musicPlayer("playMusic")->playMusic(music, argc == 1 || readFlag(lua, 2));
    return 0;
}

int ScriptApiSound::stopMusic(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 0 || argc == 1);
    // With no argument nullptr is passed on; with one, the handle is checked before the manager is
    // fetched.
    MusicStream* music = argc == 1 ? checkMusic(lua, "stopMusic") : nullptr;
    musicPlayer("stopMusic")->stopMusic(music);
    return 0;
}

int ScriptApiSound::setMusicVolume(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    // The volume is clamped by readVolume before it reaches the manager, so 5 sets 1 and -2 sets
    // 0.
    musicPlayer("setMusicVolume")->setMusicVolume(readVolume(lua, 1));
    return 0;
}
