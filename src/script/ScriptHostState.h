// ScriptHostState: what the script host and the script API functions share, in one place.
//
// There is one script host per process, so there is one of these, reached through
// LuaFuncs::state(). It names the world and the managers the API acts on (none of them
// owned here: the game manager owns them), the script state cell the object type functions
// are called through, the script object being run, the object types' usage table, the
// handles the script holds, the requests the script leaves for the game manager (quit,
// load, save), the fog colour, and the script's global variables. reset() puts every field
// back to its value before any script ran.
//
// Depends on: core/BasicVector, script/ScriptHandles (the handle kinds); World,
// SoundManager, Font, LuaStateCell and CustomObject are only named here.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/BasicVector.h"
#include "script/ScriptHandles.h"

struct CustomObject;
class Font;
class LuaStateCell;
class SoundManager;
class World;

class ScriptHostState {
public:
    // Every field as before the first script ran.
    void reset();

    World* world = nullptr;
    SoundManager* soundManager = nullptr;
    Font* font = nullptr;
    LuaStateCell* luaStateCell = nullptr;
    // The script object whose type function runs, or ran last; null until the first one.
    CustomObject* currentObject = nullptr;
    float distanceToPlayer = 0.f;
    // One CustomObjectTypeState per object type number (world/CustomObject), empty at start.
    std::vector<int32_t> customObjectIsUsed;
    // Set through the object runner (script/ScriptObjectRunner) each frame: the player's position, from which distanceToPlayer is
    // measured, and whether drawn objects show their editor marker box.
    Float3 playerPosition = Float3(0.f, 0.f, 0.f);
    bool showEditorMarker = false;
    // The models, sprites and sounds the script holds, one set per ScriptHandles kind.
    std::set<void*> liveHandles[ScriptHandles::HANDLE_NB_KINDS];
    bool quitRequested = false;
    bool fullscreenPictureDrawn = false;
    std::string pendingLoadFile;
    std::string pendingSaveFile;
    unsigned char fogColor[4] = {128, 128, 128, 255};
    std::map<std::string, int32_t> globalVars;
};
