// LuaManager: the game manager. Brings the whole engine up in a fixed order, runs one
// frame per step, owns the engine's own main and options menus, carries out the script's
// save and load requests, and takes everything down again.
//
// Start-up: the three files are checked before any window opens; then the device manager
// (window, GL, input), the configuration, the sound manager, the font, the menu sprites,
// the World, and the world script ("lua_onInitGame"). A frame step: end the previous
// frame, route typed keys and mouse events to the menus or to the World, update the
// World, a pending load then a pending save, the fog colour, "lua_loop", then the menus
// and the engine's pointer on top. The game is never paused by the engine: the World's
// update and "lua_loop" run while a menu is shown, only input stops reaching the world.
//
// The parts: LuaManager.cpp (start-up, frame step, shutdown, script start and stop),
// LuaManagerMenus.cpp (keys, clicks, the button tables, menu drawing),
// LuaManagerSaveGame.cpp (save games), LuaManagerMakerTools.cpp (hot reload of the script,
// screenshots, runs of a fixed number of frames, the "--stats" line).
//
// Save game file, little-endian: the player's 24-byte state record (player/Player), the
// number of global variables (uint32), then per variable in name order its name length
// (uint32), the name's bytes and the value (int32); then the world as the game has changed
// it (world/SavedWorld), which saves of older engines lack and older engines do not read.
// The whole file goes through a temporary file (core/AtomicFile): a failed or killed save
// keeps the previous one, world included, and is logged.
//
// Depends on: gl/DeviceManager, image/SpriteManager, image/Font, sound/SoundManager,
// scene/World, world/CustomObject, player/Player, script/LuaFuncs, script/LuaStateCell,
// platform/DisplayModes (through GLManager), core/AtomicFile, world/SavedWorld.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

class FileWatcher;
class Font;
class FrameStatsReport;
class LuaStateCell;
class SoundManager;
class Sprite;
class World;
struct MouseEvent;

// The engine's name and version, in the start-up log line and on the main menu.
extern const std::string engineBanner;

class LuaManager {
public:
    // Options-menu view distance steps: v = viewDistanceBase + (v - base) / or * factor;
    // the decrease stops once v - base is no more than viewDistanceMinimumMargin.
    static constexpr float viewDistanceBase = 400.f;
    static constexpr float viewDistanceFactor = 1.2f;
    static constexpr float viewDistanceMinimumMargin = 10.f;

    // The script side alone (no window, no world): for tests of the script host.
    LuaManager();
    // The whole engine up, in order (see above). A missing file is a fatal report naming
    // it, before any window exists.
    LuaManager(const std::string& programPath, bool fullscreen, const std::string& worldDataFile,
               const std::string& worldLuaFile, const std::string& worldConfigFile);
    // The script stopped, the menu sprites, the World, the sound manager and the font
    // released, the device manager destroyed (only what this manager brought up).
    ~LuaManager();
    LuaManager(const LuaManager&) = delete;
    LuaManager& operator=(const LuaManager&) = delete;

    // One frame.
    void step();

    // Logs "==== Reload script file", stops a running script, loads the file into a new
    // state cell, hands the world to the API, calls "lua_onInitGame" and logs
    // "==== Script file reloaded".
    void startScript(const std::string& parFilename);
    // Writes the save the last frame asked for, calls "lua_onUninitGame", unloads every
    // loaded object type, carries out a save asked for since (carryOutRequestsAtStop),
    // empties the global variables and frees the state cell (closing the state). Nothing
    // when no script runs.
    void stopScript();

    // Input of one frame (steps 2 and 3): one typed key code, one mouse event.
    void keyTyped(int code);
    void mouseEvent(const MouseEvent& event);
    // Clicks on the menus, in 2D window pixels (button bounds are exclusive).
    void clickMainMenu(int x, int y);
    void clickOptionsMenu(int x, int y);

    // Step 6: the pending world reload, the pending load (then "lua_onGameLoaded" when the
    // load was applied and the script defines it), then the pending save. No region is
    // being walked here, so the world may be replaced.
    void carryOutPendingRequests();
    // When the script stops, after its stop function: a save still pending (asked for by
    // the stop function or by an unload function) is written; a pending load or world
    // reload is dropped, logged.
    void carryOutRequestsAtStop();
    // Writes the pending save, if any, now: at the end of the game the save of the last
    // frame goes out before the stop function runs, so a save that function asks for
    // comes after it instead of replacing it.
    void writePendingSave();
    // Logs "Saving game into file <name>" and writes the save; false, logged, when it could
    // not be written (the previous file is then untouched).
    bool saveGame(const std::string& fileName);
    // Logs "Loading game from file <name>" and reads the save; false, silently, when the
    // name is no readable file (missing, or a folder). The whole file is read and checked
    // first: a world part that is damaged or belongs to another world (world/SavedWorld) is
    // refused with a log line naming the file, and nothing changes (false). Otherwise the
    // world (when the save has one: the object types are unloaded first, and start again
    // with the new objects), the player and the variables are restored. A damaged player
    // record (Player::readState) is logged and leaves the player as it was; the rest is
    // restored all the same.
    bool loadGame(const std::string& fileName);
    // Puts the world back as its file holds it (cube types, aggregates, objects; object
    // types unloaded as for a load); the player and the variables stay. A file that cannot
    // be read or is damaged is logged and the world stays (false).
    bool reloadWorld();
    // The count and the records of the global variables, appended to the bytes.
    static void writeGlobalVars(std::string& bytes);
    // Replaces the global variables with those of the file, from its current position.
    // A damaged file gives what it holds: a count or a name longer than the rest of the
    // file ends the reading there, a missing value reads as -1.
    static void readGlobalVars(FILE* file);
    // The same rules on bytes from the offset, into variables; returns where the records
    // end (the bytes' end when they were cut short).
    static size_t parseGlobalVars(const std::string& bytes, size_t offset, std::map<std::string, int32_t>& variables);
    // The view distance after one press of the options' left (decrease) or right button.
    static float nextViewDistance(float viewDistance, bool increase);
    // The main menu's frame rate line for a frame period in microseconds: "FPS: " and
    // 1000000 / period rounded to one decimal, then a line end.
    static std::string fpsText(int64_t periodDuration);

    // Tools for game makers (LuaManagerMakerTools.cpp). F5 reloads the script into the
    // running game (script/ScriptReload), logging "==== Hot reload of '<file>' (F5)" then
    // "==== Hot reload done"; a chunk that does not compile logs "Hot reload failed, the
    // running script stays: " and Lua's message, and shows it in the window for
    // reloadErrorMs. F12 writes the window to "screenshot-YYYYMMDD-HHMMSS.png" in the
    // working folder and logs "Screenshot written to <name>".
    static const int reloadErrorMs = 8000;
    // Reloads the script as the log above says; false when the new chunk does not compile.
    bool reloadScript(const char* cause);
    // Reloads by itself whenever the script file is written (cause "file changed").
    void watchScriptFile();
    // Ends the game after that many frames (0: no limit); the last frame, however the
    // game ends, is written to the file when one is named.
    void setUnattendedRun(int frames, const std::string& lastFrameFile);
    // "--stats": once a second, one line of frame figures on standard output
    // (script/FrameStatsReport).
    void reportFrameStats(bool on);
    // False when the last frame's picture was asked for and could not be written.
    bool lastFrameWritten() const { return !lastFrameFailed; }
    // The message of the last failed reload ("" after a good one).
    const std::string& lastReloadError() const { return reloadError; }

    World* world = nullptr;
    bool isRunning = true;
    bool inMainMenu = false;
    bool inOptionsMenu = false;
    Font* font = nullptr;
    SoundManager* soundManager = nullptr;
    std::unique_ptr<LuaStateCell> luaStateCell;
    Sprite* mainMenuSprite = nullptr;
    Sprite* optionsMenuSprite = nullptr;
    Sprite* menuCursorSprite = nullptr;

private:
    bool ownsEngine = false;
    std::string scriptFile;
    bool reloadRequested = false;
    bool screenshotRequested = false;
    std::unique_ptr<FileWatcher> scriptWatcher;
    std::unique_ptr<FrameStatsReport> statsReport;
    int64_t loopMicros = 0;  // the last frame's "lua_loop", for the script's share
    std::string reloadError;
    int reloadErrorUntilMs = 0;
    int frameLimit = 0;
    int framesRun = 0;
    std::string lastFrameFile;
    bool lastFrameFailed = false;

    // F5 and F12: true when the key is a maker's tool key (it then goes no further).
    bool makerToolKey(int code);
    // Before the World's update: a reload asked for by F5 or by the watched file.
    void reloadIfAsked();
    // After the menus: the failed reload's message, the screenshots, the frame count.
    void endFrameForMakers();
    // Right after the frame end: hands the finished frame's figures to the "--stats" report
    // (when on) and starts the counts of the next frame.
    void takeFrameStats();
    void drawReloadError();  // made by the full constructor: the destructor takes it all down

    // Steps 9 to 12: the darkening, the menu pictures with the banner and FPS line, the pointer.
    void drawMenus();
    // Options rows.
    void chooseDisplayMode(int row, int column);
    void changeSetting(int row, bool rightButton);
    // After the world's content was replaced: the edit history, which holds the old one,
    // is emptied.
    void worldReplaced();
    // Whether an editor dialogue keeps Escape for itself.
    bool editorDialogueOpen() const;
};
