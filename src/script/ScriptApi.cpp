/*
 * Lists the engine functions a script can call, as static arrays of ScriptApiEntry records grouped
 * by area, and joins them with the tables that other area classes supply into one ordered list.
 * tables() builds the ordered list of area tables once, and functions() flattens it once into a
 * single vector of records. find() and registerAll() both walk that vector, so the lookup and the
 * Lua globals see the same records in the same order. The arrays have static storage, so the entry
 * pointers a table holds stay valid for the whole run.
 */
#include "script/ScriptApi.h"

#include <cstring>
#include <lua.hpp>

#include "script/ScriptApiAssets.h"
#include "script/ScriptApiDrawing.h"
#include "script/ScriptApiGame.h"
#include "script/ScriptApiGrid.h"
#include "script/ScriptApiInput.h"
#include "script/ScriptApiKeys.h"
#include "script/ScriptApiObjects.h"
#include "script/ScriptApiPlayer.h"
#include "script/ScriptApiPointing.h"
#include "script/ScriptApiSaves.h"
#include "script/ScriptApiSound.h"
#include "script/ScriptApiWorld.h"

// The functions every game has had, area by area.

// Models and animation
static const ScriptApiEntry areaModelsAndAnimation[] = {
    {"load3DModel", ScriptApiAssets::load3DModel, 1, 1,
     "file string model file name (OBJ, or glTF: .gltf or .glb)",
     "model Model",
     "Loads a model of one frame (frame time 500 ms)."},
    {"load3DModelAnimated", ScriptApiAssets::load3DModelAnimated, 2, ScriptApi::noLimit,
     "ms integer frame time in milliseconds; file string first frame's model file (OBJ or glTF); ... string "
     "further frames' model files",
     "model Model",
     "Loads an animated model: the files are its frames, in order; it plays, looping."},
    {"draw3DModel", ScriptApiAssets::draw3DModel, 1, 1,
     "model Model",
     "",
     "Draws the model at the current modelview matrix; an animated one moves on when its frame time has passed."},
    {"unload3DModel", ScriptApiAssets::unload3DModel, 1, 1,
     "model Model",
     "",
     "Frees the model; the handle is dead afterwards."},
    {"setModelAnimationSpeed", ScriptApiAssets::setModelAnimationSpeed, 2, 2,
     "model Model; speed number",
     "",
     "Sets the frame time to trunc(100000 / speed) ms: 100 is one frame a second; 0 is an error."},
    {"stopModelAnimation", ScriptApiAssets::stopModelAnimation, 1, 1,
     "model Model",
     "",
     "Stops the animation on its current frame."},
    {"startModelAnimation", ScriptApiAssets::startModelAnimation, 1, 1,
     "model Model",
     "",
     "Plays the animation again."},
};

// Sprites
static const ScriptApiEntry areaSprites[] = {
    {"load2DSprite", ScriptApiAssets::load2DSprite, 1, 1,
     "file string image file name",
     "sprite Sprite",
     "Loads a sprite of an image (PNG, JPEG, TGA); the image is loaded once and shared."},
    {"draw2DSprite", ScriptApiDrawing::draw2DSprite, 3, 3,
     "sprite Sprite; x integer; y integer",
     "",
     "Draws the sprite's top-left corner at (x, y) in window pixels, tinted by the current colour."},
    {"unload2DSprite", ScriptApiAssets::unload2DSprite, 1, 1,
     "sprite Sprite",
     "",
     "Frees the sprite; every sprite must be unloaded by the end of lua_onUninitGame."},
    {"drawSpriteFullscreen", ScriptApiDrawing::drawSpriteFullscreen, 1, 1,
     "sprite Sprite",
     "",
     "Clears the window to black and draws the sprite centred at its own size; hides the world."},
    {"drawSpriteFullscreenStretched", ScriptApiDrawing::drawSpriteFullscreenStretched, 1, 1,
     "sprite Sprite",
     "",
     "Like drawSpriteFullscreen, scaled to fill the window in one direction, keeping its proportions."},
};

// Sounds
static const ScriptApiEntry areaSounds[] = {
    {"loadSound", ScriptApiAssets::loadSound, 1, 1,
     "file string WAV or Ogg Vorbis file name",
     "sound Sound",
     "The sound of a WAV or Ogg Vorbis file, held whole; the same name gives the same handle."},
    {"playSound", ScriptApiAssets::playSound, 1, 1,
     "sound Sound",
     "",
     "Plays the sound from the start, without waiting."},
    {"isPlayingSound", ScriptApiAssets::isPlayingSound, 1, 1,
     "sound Sound",
     "playing integer",
     "1 while the sound plays (or is paused), 0 when stopped or never played."},
};

// Text, colour and screen
static const ScriptApiEntry areaTextColourAndScreen[] = {
    {"drawText", ScriptApiDrawing::drawText, 3, 3,
     "text string; x integer; y integer",
     "",
     "Draws the text with the bitmap font, top-left corner at (x, y); \"\\n\" starts a new line."},
    {"drawTextCenter", ScriptApiDrawing::drawTextCenter, 1, 1,
     "text string",
     "",
     "Draws the text centred in the window."},
    {"setColor", ScriptApiDrawing::setColor, 4, 4,
     "r integer; g integer; b integer; a integer",
     "",
     "The colour of everything drawn next, each component 0 to 255."},
    {"setFogColor", ScriptApiDrawing::setFogColor, 3, 3,
     "r integer; g integer; b integer",
     "",
     "The fog colour of the world, also the colour clearBackground uses (128, 128, 128 at start)."},
    {"clearBackground", ScriptApiDrawing::clearBackground, 0, 0,
     "",
     "",
     "Clears the window to the fog colour (and the depth buffer)."},
};

// Output and checks
static const ScriptApiEntry areaOutputAndChecks[] = {
    {"print", ScriptApiGame::scriptPrint, 1, 1,
     "value any",
     "",
     "Writes \"lua print: \" and the value on standard output (a number as a rounded integer)."},
    {"assert", ScriptApiGame::scriptAssert, 1, 1,
     "value number",
     "",
     "Ends the game with a report when the value, as a rounded integer, is 0; pass 1 or 0, not true or false."},
};

// Input, time and window
static const ScriptApiEntry areaInputTimeAndWindow[] = {
    {"getKey", ScriptApiInput::getKey, 1, 1,
     "char string one character",
     "held integer",
     "1 while the key is held. Letters carry their case; \"\\28\" right, \"\\29\" left, \"\\30\" up, \"\\31\" down arrow."},
    {"getMouseInfos", ScriptApiInput::getMouseInfos, 0, 0,
     "",
     "left integer; middle integer; right integer; x integer; y integer",
     "The three mouse buttons (1 held) and the pointer in window pixels."},
    {"getWindowSize", ScriptApiInput::getWindowSize, 0, 0,
     "",
     "width integer; height integer",
     "The window's size in pixels."},
    {"getTime", ScriptApiInput::getTime, 0, 0,
     "",
     "ms integer",
     "A millisecond clock, for animations."},
    {"getPeriodDuration", ScriptApiInput::getPeriodDuration, 0, 0,
     "",
     "us integer",
     "The last frame's length in microseconds, at most 200000."},
};

// Global variables
static const ScriptApiEntry areaGlobalVariables[] = {
    {"setGlobalVar", ScriptApiGame::setGlobalVar, 2, 2,
     "name string; value integer",
     "",
     "Stores the value (2.9 stores 2)."},
    {"getGlobalVar", ScriptApiGame::getGlobalVar, 1, 1,
     "name string",
     "value integer",
     "The value, 0 for a name never set."},
    {"addToGlobalVar", ScriptApiGame::addToGlobalVar, 2, 2,
     "name string; amount integer",
     "value integer",
     "Adds the amount (an absent name starts at 0) and returns the new value."},
};

// Game control
static const ScriptApiEntry areaGameControl[] = {
    {"quitGame", ScriptApiGame::quitGame, 0, 0,
     "",
     "",
     "The game ends after this frame (lua_onUninitGame runs)."},
    {"loadGame", ScriptApiGame::loadGame, 0, 1,
     "file? string save file (default: the world file's name followed by \".savegame\")",
     "",
     "Asks for a load in the next frame: the world, the player and the global variables come back, then lua_onGameLoaded runs."},
    {"saveGame", ScriptApiGame::saveGame, 0, 1,
     "file? string save file (default: the world file's name followed by \".savegame\")",
     "",
     "Asks for a save in the next frame (or at the end of this one when the game quits): the world as the game changed it, the player and the global variables."},
};

// World drawing and transforms
static const ScriptApiEntry areaWorldDrawingAndTransforms[] = {
    {"draw3DWorld", ScriptApiWorld::draw3DWorld, 0, 0,
     "",
     "us number microseconds it took",
     "Places the camera and draws the skybox, the player, the cubes, the script objects and the water."},
    {"draw2DWorld", ScriptApiWorld::draw2DWorld, 0, 0,
     "",
     "us number microseconds it took",
     "Sets up 2D drawing in window pixels and draws the under-water tint and the editor's overlay."},
    {"isEditorMode", ScriptApiWorld::isEditorMode, 0, 0,
     "",
     "editing integer",
     "1 while the editor is on (key a)."},
    {"setCurrentPosition", ScriptApiWorld::setCurrentPosition, 3, 3,
     "x number; y number; z number",
     "",
     "Following 3D draws happen at that world position."},
    {"move3DPosition", ScriptApiWorld::move3DPosition, 3, 3,
     "dx number; dy number; dz number",
     "",
     "Moves the drawing position by that much, in the current rotation."},
    {"rotatePosition", ScriptApiWorld::rotatePosition, 3, 3,
     "ax number; ay number; az number",
     "",
     "Turns the drawing position about X, then Y, then Z (degrees)."},
    {"isCollidingPoint", ScriptApiWorld::isCollidingPoint, 3, 3,
     "x number; y number; z number",
     "inside integer",
     "1 when the point lies in a solid cube (its faces included)."},
};

// Player and camera
static const ScriptApiEntry areaPlayerAndCamera[] = {
    {"getPlayerPosition", ScriptApiPlayer::getPlayerPosition, 0, 0,
     "",
     "x number; y number; z number",
     "The player's position."},
    {"setPlayerPosition", ScriptApiPlayer::setPlayerPosition, 3, 3,
     "x number; y number; z number",
     "",
     "Moves the player there; place it a little above the ground and let it land."},
    {"getPlayerSpeed", ScriptApiPlayer::getPlayerSpeed, 0, 0,
     "",
     "forward number; vertical number; strafe number",
     "The player's speeds times 100."},
    {"setPlayerSpeed", ScriptApiPlayer::setPlayerSpeed, 3, 3,
     "forward number; vertical number; strafe number",
     "",
     "Sets the player's speeds, each times 0.01."},
    {"getCameraAngleAndDistance", ScriptApiPlayer::getCameraAngleAndDistance, 0, 0,
     "",
     "pitch number; yaw number; distance number",
     "The camera's pitch and yaw (degrees) and its distance behind the player."},
    {"setCameraAngleAndDistance", ScriptApiPlayer::setCameraAngleAndDistance, 3, 3,
     "pitch number; yaw number; distance number",
     "",
     "Sets the camera's pitch, yaw and distance (0 is first person)."},
    {"setPlayerMovementWalk", ScriptApiPlayer::setPlayerMovementWalk, 0, 0,
     "",
     "",
     "Walking: gravity, jump, strafing. Speeds reset to 0."},
    {"setPlayerMovementCar", ScriptApiPlayer::setPlayerMovementCar, 0, 0,
     "",
     "",
     "Driving: faster, no strafing, no jumping. Speeds reset to 0."},
    {"setPlayerMovementFly", ScriptApiPlayer::setPlayerMovementFly, 0, 0,
     "",
     "",
     "Flying: no gravity, space rises, C descends. Speeds reset to 0."},
    {"setPlayerMovementNone", ScriptApiPlayer::setPlayerMovementNone, 0, 0,
     "",
     "",
     "The player stands still. Speeds reset to 0."},
    {"getPlayerMovementType", ScriptApiPlayer::getPlayerMovementType, 0, 0,
     "",
     "kind integer",
     "0 walk, 1 car, 2 fly, 3 none."},
};

// The current object
static const ScriptApiEntry areaTheCurrentObject[] = {
    {"getCurrentObjectPosition", ScriptApiObjects::getCurrentObjectPosition, 0, 0,
     "",
     "x number; y number; z number",
     "Its position; an error before any object ever ran."},
    {"setCurrentObjectPosition", ScriptApiObjects::setCurrentObjectPosition, 3, 3,
     "x number; y number; z number",
     "",
     "Moves it there (into another region if need be) and the drawing position with it."},
    {"getDistanceToPlayer", ScriptApiObjects::getDistanceToPlayer, 0, 0,
     "",
     "distance number",
     "The distance from the object to the player's feet, measured when it was run."},
    {"setObjectLocalVariable1", ScriptApiObjects::setObjectLocalVariable1, 1, 1,
     "value number",
     "",
     "Sets the object's first own number."},
    {"setObjectLocalVariable2", ScriptApiObjects::setObjectLocalVariable2, 1, 1,
     "value number",
     "",
     "Sets the object's second own number."},
    {"getObjectLocalVariable1", ScriptApiObjects::getObjectLocalVariable1, 0, 0,
     "",
     "value number",
     "The object's first own number."},
    {"getObjectLocalVariable2", ScriptApiObjects::getObjectLocalVariable2, 0, 0,
     "",
     "value number",
     "The object's second own number."},
};

// World editing
static const ScriptApiEntry areaWorldEditing[] = {
    {"createObject", ScriptApiWorld::createObject, 4, 4,
     "x number; y number; z number; type integer object type, 0 or more",
     "number integer the new object's number, which stays its own while it exists",
     "A new script object of that type at the position, its own numbers 0; returns its number."},
    {"removeElement", ScriptApiWorld::removeElement, 3, 3,
     "x number; y number; z number",
     "",
     "Removes the first cube block whose centre is exactly that point, or else the first object there."},
    {"createCube", ScriptApiWorld::createCube, 7, 7,
     "x1 integer; y1 integer; z1 integer; x2 integer; y2 integer; z2 integer; type integer cube type index",
     "",
     "Outside editor mode, a block of cubes of that type between two corners in cube units."},
    {"startCubeCreation", ScriptApiWorld::startCubeCreation, 3, 3,
     "x number; y number; z number",
     "",
     "Outside editor mode, starts an interactive block creation at that world position."},
    {"manageCubeCreation", ScriptApiWorld::manageCubeCreation, 0, 0,
     "",
     "done integer; x1 integer; y1 integer; z1 integer; x2 integer; y2 integer; z2 integer",
     "The running creation: done is 1 in the one call after the user pressed space; then both corners in cube units."},
};
// Built on the first call and never changed afterwards, so the returned reference and every
// entries pointer in it stay valid until the program ends. The order of the list is the
// registration order, and also the order of the areas in the reference written from these records.
// Each scriptApiTable call takes its count from the array's own size. For example,
// areaPlayerAndCamera yields nbEntries 11, so a record added to or removed from an array needs no
// count to be kept by hand.
const std::vector<ScriptApiTable>& ScriptApi::tables()
{
    // A function-local static is initialised exactly once, even when the first calls come from
    // several threads at the same time, as the language guarantees. The twelve local arrays come
    // first and hold 63 records in all: 7, 5, 3, 5, 2, 5, 3, 3, 7, 11, 7 and 5. The area classes'
    // tables follow, with ScriptApiKeys last; moving a line here changes where its functions fall
    // in functions() and in the reference.
    static const std::vector<ScriptApiTable> all = {
        scriptApiTable("Models and animation", areaModelsAndAnimation),
        scriptApiTable("Sprites", areaSprites),
        scriptApiTable("Sounds", areaSounds),
        scriptApiTable("Text, colour and screen", areaTextColourAndScreen),
        scriptApiTable("Output and checks", areaOutputAndChecks),
        scriptApiTable("Input, time and window", areaInputTimeAndWindow),
        scriptApiTable("Global variables (named 32-bit integers, kept in saved games)", areaGlobalVariables),
        scriptApiTable("Game control", areaGameControl),
        scriptApiTable("World drawing and transforms", areaWorldDrawingAndTransforms),
        scriptApiTable("Player and camera (Y is up; the position is the point under the player's feet)", areaPlayerAndCamera),
        scriptApiTable("The current object (the one whose lua_manage_N runs, or ran last)", areaTheCurrentObject),
        scriptApiTable("World editing", areaWorldEditing),
        ScriptApiPointing::table(),
        ScriptApiGrid::table(),
        ScriptApiSound::table(),
        ScriptApiSaves::table(),
        ScriptApiObjects::identityTable(),
        ScriptApiDrawing::screenTable(),
        // Each later area adds its table here.
        ScriptApiKeys::table(),
    };
    // The static vector outlives every caller, so handing out a reference to it is sound; callers
    // must not expect a copy they could change.
    return all;
}

// Every record of every table, in the same order as tables(). The first 63 are this file's own
// arrays, in the order the arrays are listed, and each later area's records follow.
const std::vector<ScriptApiEntry>& ScriptApi::functions()
{
    // Initialised once from a lambda that runs on the first call. The lambda calls tables()
    // itself, so tables() is always built before this vector and the two can never disagree.
    static const std::vector<ScriptApiEntry> all = [] {
        // The records are copied into this vector by value, but their strings and function
        // pointers still point at the same static data as the arrays.
        std::vector<ScriptApiEntry> list;
        // Appends each table's nbEntries records, from entries to entries plus nbEntries, keeping
        // the table order and the order within each table. An area table with nbEntries 0 adds
        // nothing.
        for (const ScriptApiTable& table : tables())
            list.insert(list.end(), table.entries, table.entries + table.nbEntries);
        // Returned by value from the lambda and moved into the static, so the list is built just
        // once.
        return list;
    }();
    // The elements never move after initialisation, so pointers into this vector, such as those
    // find() returns, stay valid for the rest of the run.
    return all;
}

// A linear search by exact name over functions(). The name must be a non-null, zero-terminated
// string, because it goes straight to strcmp.
const ScriptApiEntry* ScriptApi::find(const char* name)
{
    // The comparison is exact and case-sensitive, so "load3DModel" matches only its own record and
    // not "load3DModelAnimated". If two records shared a name, the earlier one in registration
    // order would be found.
    for (const ScriptApiEntry& entry : functions())
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    // Returned for an unknown name, and for the empty string, since no record here has an empty
    // name.
    return nullptr;
}

// Called once per script state, before the script's own functions run; a state without this call
// has none of the engine functions as globals.
void ScriptApi::registerAll(lua_State* lua)
{
    // The globals are set in registration order. If two records shared a name, the later one would
    // overwrite the earlier global, while find() would still return the earlier record.
    for (const ScriptApiEntry& entry : functions()) {
        // Pushes the C function as a closure with no upvalues, so each function finds everything
        // it needs through the lua_State it is given.
        lua_pushcfunction(lua, entry.function);
        // In Lua 5.1, lua_setfield with LUA_GLOBALSINDEX stores the value under that name in the
        // globals table and pops it. This leaves the stack as it was after each record. It also
        // replaces any global of the same name that was already set, such as a base-library print
        // or assert if that library was opened first.
        lua_setfield(lua, LUA_GLOBALSINDEX, entry.name);
    }
}
