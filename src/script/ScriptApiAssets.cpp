/*
 * Lua-callable functions that load, draw, animate and release 3D models, sprites and sounds for
 * scripts. Each loaded asset is registered with ScriptHandles under its kind and handed to Lua as
 * a light userdata pointer. Later calls pass that pointer back as argument 1, and
 * ScriptHandles::check matches it against the kind before it is cast. Models are made with new
 * here and deleted in unload3DModel, sprites come from and go back to SpriteManager, and sounds
 * come from the sound manager. Every function first checks its argument count.
 */
#include "script/ScriptApiAssets.h"

#include <lua.hpp>
#include <string>
#include <vector>

#include "core/FatalError.h"
#include "gl/GLManager.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"
#include "model/Animated3DModel.h"
#include "script/LuaFuncs.h"
#include "script/ScriptHandles.h"
#include "script/ScriptMistake.h"
#include "sound/SoundManager.h"

// Scripts' models keep the size of their model files.
static const float scriptModelScale = 1.f;

// Argument 1 as a model handle; the function name goes into the message when the check fails.
static Animated3DModel* checkModel(lua_State* lua, const char* functionName)
{
    return static_cast<Animated3DModel*>(ScriptHandles::check(lua, 1, ScriptHandles::HANDLE_MODEL, functionName));
}

static Sound_Abstract* checkSound(lua_State* lua, const char* functionName)
{
    return static_cast<Sound_Abstract*>(ScriptHandles::check(lua, 1, ScriptHandles::HANDLE_SOUND, functionName));
}

// Registers the model before Lua sees it, so later calls can pass the check; returns 1, the count
// of Lua results.
static int pushModel(lua_State* lua, Animated3DModel* model)
{
    ScriptHandles::add(ScriptHandles::HANDLE_MODEL, model);
    lua_pushlightuserdata(lua, model);
    return 1;
}

// A missing sound manager stops the run through fatalError rather than a script error, with a
// message such as "loadSound needs the sound manager, which this run does not have."
static SoundManager* requireSoundManager(const char* functionName)
{
    if (LuaFuncs::state().soundManager == nullptr) {
        std::string message = std::string(functionName) + " needs the sound manager, which this run does not have.";
        fatalError(__DATE__, __FILE__, "LuaFuncs::soundManager != NULL", __LINE__, __TIME__, message.c_str());
    }
    return LuaFuncs::state().soundManager;
}

int ScriptApiAssets::load3DModel(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    std::string fileName = LuaFuncs::checkString(lua, 1, "load3DModel");
    // A one-frame model: the frame list holds just this file name.
    return pushModel(lua, new Animated3DModel({fileName}, scriptModelScale));
}

int ScriptApiAssets::load3DModelAnimated(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc >= 2);
    // Argument 1 is the frame duration and arguments 2 to argc are frame files in order, so
    // load3DModelAnimated(100, "a", "b") gives frames {"a", "b"} and a duration of 100.
    int frameDuration = LuaFuncs::toInt(lua, 1);
    std::vector<std::string> frames;
    for (int i = 2; i <= argc; i++)
        frames.push_back(LuaFuncs::checkString(lua, i, "load3DModelAnimated"));
    Animated3DModel* model = new Animated3DModel(frames, scriptModelScale);
    model->frameDuration = frameDuration;
    return pushModel(lua, model);
}

int ScriptApiAssets::draw3DModel(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    checkModel(lua, "draw3DModel")->draw();
    return 0;
}

int ScriptApiAssets::unload3DModel(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    Animated3DModel* model = checkModel(lua, "unload3DModel");
    // Unregistered before the delete, so the handle table no longer lists the pointer once its
    // model is freed.
    ScriptHandles::remove(ScriptHandles::HANDLE_MODEL, model);
    delete model;
    return 0;
}

int ScriptApiAssets::setModelAnimationSpeed(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 2);
    Animated3DModel* model = checkModel(lua, "setModelAnimationSpeed");
    float speed = LuaFuncs::toFloat(lua, 2);
    // 100000 / speed: a speed of 0 has no frame duration.
    SCRIPT_CHECK(lua, speed != 0, "setModelAnimationSpeed expects a speed other than 0",
                 "setModelAnimationSpeed: the speed must not be 0.");
    // Speed scales inversely: 50 gives 100000 / 50 = 2000, and 3 gives 33333.33, truncated to
    // 33333; a negative speed gives a negative duration.
    model->frameDuration = LuaFuncs::truncateToInt(100000.f / speed);
    return 0;
}

int ScriptApiAssets::stopModelAnimation(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    // Only the playing flag changes; the frame duration and frames stay as they are.
    checkModel(lua, "stopModelAnimation")->isPlaying = false;
    return 0;
}

int ScriptApiAssets::startModelAnimation(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    checkModel(lua, "startModelAnimation")->isPlaying = true;
    return 0;
}

int ScriptApiAssets::load2DSprite(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    std::string fileName = LuaFuncs::checkString(lua, 1, "load2DSprite");
    // Sprites come from SpriteManager rather than new, so unload2DSprite hands them back to it
    // instead of deleting them.
    Sprite* sprite = SpriteManager::getSprite(fileName, GLManager::state().whiteTexturePath, SPRITE_HOTSPOT_TOP_LEFT);
    ScriptHandles::add(ScriptHandles::HANDLE_SPRITE, sprite);
    lua_pushlightuserdata(lua, sprite);
    return 1;
}

int ScriptApiAssets::unload2DSprite(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    Sprite* sprite = static_cast<Sprite*>(ScriptHandles::check(lua, 1, ScriptHandles::HANDLE_SPRITE, "unload2DSprite"));
    ScriptHandles::remove(ScriptHandles::HANDLE_SPRITE, sprite);
    // The handle is dropped before the manager removes the sprite, in the same order as
    // unload3DModel.
    SpriteManager::removeSprite(sprite);
    return 0;
}

int ScriptApiAssets::loadSound(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    std::string fileName = LuaFuncs::checkString(lua, 1, "loadSound");
    Sound_Abstract* sound = requireSoundManager("loadSound")->getSound(fileName);
    ScriptHandles::add(ScriptHandles::HANDLE_SOUND, sound);
    lua_pushlightuserdata(lua, sound);
    return 1;
}

int ScriptApiAssets::playSound(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    checkSound(lua, "playSound")->play(false);
    return 0;
}

int ScriptApiAssets::isPlayingSound(lua_State* lua)
{
    int argc = lua_gettop(lua);
    SCRIPT_CHECK_COUNT(lua, argc == 1);
    // Pushes 1 or 0, not a Lua boolean, so a script compares the result with 0.
    lua_pushnumber(lua, checkSound(lua, "isPlayingSound")->isPlaying() ? 1 : 0);
    return 1;
}
