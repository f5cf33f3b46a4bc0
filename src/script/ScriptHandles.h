// ScriptHandles: the models, sprites, sounds and musics a script currently holds.
//
// Handles reach the script as light userdata holding an engine object's address. A
// handle that is null ends in the report "modelp != 0", "spritep != 0", "soundp != 0" or
// "musicp != 0". A handle the script already unloaded, or one of another kind (a sprite
// given where a model is expected), would otherwise reach freed or foreign memory: the
// engine remembers which handles are live and ends such a call with a report naming the
// function instead. Sounds and musics stay owned by the sound manager for the whole run. The live
// sets are the script host's (LuaFuncs::state().liveHandles).
//
// Depends on: Lua 5.1 C API, core/FatalError, script/LuaFuncs.
#pragma once

struct lua_State;

class ScriptHandles {
public:
    enum HandleKind { HANDLE_MODEL, HANDLE_SPRITE, HANDLE_SOUND, HANDLE_MUSIC, HANDLE_NB_KINDS };

    static void add(HandleKind kind, void* handle);
    static void remove(HandleKind kind, void* handle);
    static bool isLive(HandleKind kind, void* handle);
    // Forgets every handle (the script state is gone).
    static void clear();

    // The handle at that argument: fatal report when it is null or not a live handle of
    // that kind.
    static void* check(lua_State* lua, int index, HandleKind kind, const char* functionName);
};
