// ScriptApiSound: sound in space and music for scripts.
//
// "playSoundAt", "stopSound", "setSoundVolume", "setSoundLooping" act on the sounds of
// "loadSound" (handles checked through ScriptHandles); "loadMusic", "playMusic",
// "stopMusic", "setMusicVolume" on musics, a handle kind of their own: a music is streamed
// from its file (Ogg Vorbis or WAV) by the sound manager, which keeps it for the whole run
// and plays one at a time. Positions are world units; volumes are clamped to 0..1.
// A music file that cannot be opened or is no sound the engine plays ends the game with
// a report naming the file; one that turns out damaged while it plays only stops.
//
// Depends on: script/ScriptApi (its records), script/LuaFuncs, script/ScriptHandles,
// sound/SoundManager, sound/MusicStream.
#pragma once

#include "script/ScriptApi.h"

struct lua_State;

class ScriptApiSound {
public:
    // The records of this area, registered after the older areas.
    static const ScriptApiTable& table();

    static int playSoundAt(lua_State* lua);
    static int stopSound(lua_State* lua);
    static int setSoundVolume(lua_State* lua);
    static int setSoundLooping(lua_State* lua);
    static int loadMusic(lua_State* lua);
    static int playMusic(lua_State* lua);
    static int stopMusic(lua_State* lua);
    static int setMusicVolume(lua_State* lua);
};
