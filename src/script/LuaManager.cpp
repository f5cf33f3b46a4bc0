// The game manager's start-up, frame step and shutdown, and its script side.
#include "script/LuaManager.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <iostream>
#include <vector>

#include "core/FatalError.h"
#include "core/FileManager.h"
#include "gl/Camera.h"
#include "gl/DeviceManager.h"
#include "gl/KeyboardManager.h"
#include "gl/Scene3D.h"
#include "image/Font.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"
#include "platform/Clock.h"
#include "platform/FileWatcher.h"
#include "scene/World.h"
#include "script/FrameStatsReport.h"
#include "script/LuaFuncs.h"
#include "script/LuaStateCell.h"
#include "script/ScriptHandles.h"
#include "script/ScriptLimits.h"
#include "script/ScriptObjectRunner.h"
#include "sound/SoundManager.h"
#include "world/CustomObject.h"

// The build gives the project's version (CMakeLists.txt) to this file.
#ifndef CUBEWRIGHT_VERSION
#define CUBEWRIGHT_VERSION "(unknown)"
#endif
const std::string engineBanner = "Engine made by Quenwick, version " CUBEWRIGHT_VERSION;

namespace {

// The engine's menu pictures and its pointer, in creation order.
const char* const mainMenuPicture = "menus/main_menu.png";
const char* const optionsMenuPicture = "menus/options_menu.png";
const char* const menuCursorPicture = "menus/menu_mouse.png";

Sprite* menuSprite(const char* picture)
{
    Sprite* sprite = SpriteManager::getSprite(picture, GLManager::state().whiteTexturePath, SPRITE_HOTSPOT_TOP_LEFT);
    sprite->position = Int2(0, 0);
    sprite->cornersOutdated = true;
    return sprite;
}

// The listener hears from the camera of the frame just drawn (its eye, looking where it
// looks, its top up); the music's played buffers are refilled.
void stepSound(SoundManager* soundManager)
{
    if (soundManager == nullptr)
        return;
    if (Scene3D* scene = GLManager::state().scene3D.get()) {
        float axes[16];
        quaternionToMatrix(scene->camera.orientation, axes);
        soundManager->placeListener(scene->camera.position, Float3(-axes[8], -axes[9], -axes[10]),
                                    Float3(axes[4], axes[5], axes[6]));
    }
    soundManager->update();
}

}  // namespace

LuaManager::LuaManager() = default;

LuaManager::LuaManager(const std::string& programPath, bool fullscreen, const std::string& worldDataFile,
                       const std::string& worldLuaFile, const std::string& worldConfigFile)
    : ownsEngine(true)
{
    ASSERT(FileManager::fileExists(worldDataFile), nullptr);
    ASSERT(FileManager::fileExists(worldLuaFile), nullptr);
    ASSERT(FileManager::fileExists(worldConfigFile), nullptr);

    std::cout << "================ Initializing: " << engineBanner << "\n";
    DeviceManager::create(programPath, "", 800, 600, fullscreen);
    // The window's configuration, handed to the world, which keeps it for its parts.
    XMLSimple& config = deviceManager->config;
    config.load(worldConfigFile);
    ScriptLimits::configure(config);
    soundManager = new SoundManager(programPath);
    font = new Font();
    glutSetCursor(GLUT_CURSOR_NONE);
    mainMenuSprite = menuSprite(mainMenuPicture);
    optionsMenuSprite = menuSprite(optionsMenuPicture);
    menuCursorSprite = menuSprite(menuCursorPicture);

    world = new World(config, worldDataFile, worldLuaFile, font, soundManager);
    world->indexedWorld.worldIndexator.setObjectRunner(&ScriptObjectRunner::instance());
    startScript(worldLuaFile);
    std::cout << "================ Initialized, first draw ..." << std::endl;
}

LuaManager::~LuaManager()
{
    scriptWatcher.reset();
    statsReport.reset();
    if (!ownsEngine) {
        // The script side alone: a script still running loses its state without its stop
        // function.
        if (LuaFuncs::state().luaStateCell == luaStateCell.get())
            LuaFuncs::state().luaStateCell = nullptr;
        luaStateCell.reset();
        return;
    }
    stopScript();
    for (Sprite* sprite : {mainMenuSprite, optionsMenuSprite, menuCursorSprite})
        SpriteManager::removeSprite(sprite);
    // The host forgets the world, the managers and what the script left behind.
    LuaFuncs::state().reset();
    delete world;
    delete soundManager;
    delete font;
    DeviceManager::destroy();
}

void LuaManager::step()
{
    // This frame end is the one place where a closed window ends the game in order; a close
    // noticed at any other frame end (start-up, a progress bar) ends the process there.
    GLManager::nextFrame(WINDOW_CLOSE_BY_CALLER);
    // The window was closed: its GL context is gone, so nothing more is drawn and the game
    // ends as the quit button ends it.
    if (GLManager::state().windowClosed) {
        isRunning = false;
        return;
    }
    takeFrameStats();

    // Copies: a handler may end a frame of its own (a progress bar), which refills the lists.
    std::vector<int> keys = GLManager::state().keyboardManager->getTypedKeys();
    for (int code : keys)
        if (!makerToolKey(code))
            keyTyped(code);
    std::vector<MouseEvent> events = GLManager::state().mouseEvents;
    for (const MouseEvent& event : events)
        mouseEvent(event);

    reloadIfAsked();
    world->update();
    carryOutPendingRequests();
    for (int i = 0; i < 4; i++)
        world->fogColour[i] = LuaFuncs::state().fogColor[i];
    int64_t loopStart = Clock::microseconds();
    LuaFuncs::callScriptFunction(luaStateCell->lua, "lua_loop");
    loopMicros = Clock::microseconds() - loopStart;
    stepSound(soundManager);
    drawMenus();

    if (LuaFuncs::state().quitRequested)
        isRunning = false;
    endFrameForMakers();
}

void LuaManager::startScript(const std::string& parFilename)
{
    std::printf("==== Reload script file\n");
    stopScript();
    scriptFile = parFilename;
    std::unique_ptr<LuaStateCell> cell = std::make_unique<LuaStateCell>();
    LuaFuncs::init(soundManager, font, cell.get(), parFilename);
    luaStateCell = std::move(cell);
    LuaFuncs::state().luaStateCell = luaStateCell.get();
    LuaFuncs::state().world = world;
    LuaFuncs::callScriptFunction(luaStateCell->lua, "lua_onInitGame");
    std::printf("==== Script file reloaded\n");
}

void LuaManager::stopScript()
{
    if (luaStateCell == nullptr)
        return;
    writePendingSave();
    LuaFuncs::callScriptFunction(luaStateCell->lua, "lua_onUninitGame");
    // The type functions run through LuaFuncs::state().luaStateCell: make sure it is this script's.
    LuaFuncs::state().luaStateCell = luaStateCell.get();
    ScriptObjectRunner::instance().unloadAll();
    LuaFuncs::state().currentObject = nullptr;
    carryOutRequestsAtStop();
    LuaFuncs::state().globalVars.clear();
    LuaFuncs::state().luaStateCell = nullptr;
    ScriptHandles::clear();
    luaStateCell.reset();
}
