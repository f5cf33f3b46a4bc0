// ScriptObjectRunner: the script host's side of the script objects: the running of the
// object types' script functions for the region index (its ObjectRunner).
//
// The type functions: for type N the script defines "lua_load_N", "lua_manage_N",
// "lua_draw_N" and "lua_unload_N". A type is loaded the first time one of its objects is
// run or drawn and unloaded at the end of a frame in which none of its objects ran. The
// scene brackets the region index's update with startFrame and endFrame. The type usage
// table, the player's position and the marker switch are the script host's state
// (LuaFuncs::state()).
//
// A call costs little beyond the script's own work: the names are made once per type, the
// functions are found through their names kept as Lua strings in the script state's
// registry, the message handler is kept there too, and no clock is read per call (the
// region passes time their objects together).
//
// Depends on: world/CustomObject, world/WorldIndexator (ObjectRunner), script/LuaFuncs,
// script/ScriptTraceback, script/ScriptLimits, gl/Scene3D, draw/BoxGeometry.
#pragma once

#include <cstdint>

#include "world/CustomObject.h"
#include "world/WorldIndexator.h"

class ScriptObjectRunner : public ObjectRunner {
public:
    // The one runner of the script host, to give the region index.
    static ScriptObjectRunner& instance();

    // The per-frame step of one object: the script's current object while "lua_manage_N"
    // runs (loading the type first when needed), with its distance to the player.
    void manage(CustomObject& object) override;
    // Draws the object through "lua_draw_N" with the modelview at its position (loading the
    // type first when needed), inside its marker box when markers are shown. While the draw
    // function runs, a copy of the object is the current object (its position, local
    // variables and distance to the player are what the script reads; what it changes
    // there is dropped); the previous current object comes back afterwards.
    void draw(const CustomObject& object) override;
    // Run types become merely loaded; the player's position is kept for manage.
    void startFrame(const Float3& playerPosition) override;
    // Every type still merely loaded is unloaded, in increasing type order.
    void endFrame() override;
    void showMarkers(bool show) override;
    // Unloads every loaded type (the script stops or is reloaded).
    void unloadAll();

    // The four functions of a type, in the order of their base names "lua_load",
    // "lua_manage", "lua_draw", "lua_unload".
    enum TypeFunction { LOAD_FUNCTION = 0, MANAGE_FUNCTION, DRAW_FUNCTION, UNLOAD_FUNCTION, nbTypeFunctions };
    // Calls the script function "<baseName>_<type>" (fatal report on error). The time it
    // takes is the caller's to count (FrameStats::scriptMicros): the clock costs more than
    // a short call, so the region passes time their objects together.
    static void callTypeFunction(int32_t type, TypeFunction function);
    // Grows the usage table to hold the type; a negative type or one above maxType is fatal.
    static void ensureType(int32_t type);
};
