// Save games: the script's "saveGame" and "loadGame" requests and its "reloadWorld", carried
// out by the game manager between the World's update and "lua_loop".
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <lua.hpp>
#include <map>
#include <string>

#include "core/AtomicFile.h"
#include "core/FileManager.h"
#include "core/GameFiles.h"
#include "player/Player.h"
#include "scene/World.h"
#include "script/LuaFuncs.h"
#include "script/LuaManager.h"
#include "script/LuaStateCell.h"
#include "script/ScriptApiSaves.h"
#include "script/ScriptObjectRunner.h"
#include "world/SavedWorld.h"

namespace {

void putUint32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes.push_back((char)(value >> (8 * i) & 0xff));
}

// The 4 bytes at the offset, which must lie in the bytes.
uint32_t uint32At(const std::string& bytes, size_t offset)
{
    const unsigned char* raw = (const unsigned char*)bytes.data() + offset;
    return (uint32_t)raw[0] | (uint32_t)raw[1] << 8 | (uint32_t)raw[2] << 16 | (uint32_t)raw[3] << 24;
}

// No save this engine writes comes near this size (a world part unpacks to at most 1 GB):
// a larger file is refused unread.
const long long maxSaveBytes = 1LL << 31;


// The player's record from the save's first bytes (Player::readState); false when damaged.
bool readPlayerRecord(Player& player, const std::string& bytes)
{
    if (bytes.size() < (size_t)Player::stateRecordSize)
        return false;
    FILE* record = fmemopen((void*)bytes.data(), (size_t)Player::stateRecordSize, "rb");
    if (record == nullptr)
        return false;
    bool read = player.readState(record);
    std::fclose(record);
    return read;
}

// "lua_onGameLoaded" when the script defines it; a script without it is not asked.
void callOnGameLoaded()
{
    LuaStateCell* cell = LuaFuncs::state().luaStateCell;
    if (cell == nullptr || cell->lua == nullptr)
        return;
    LuaFuncs::callOptionalScriptFunction(cell->lua, "lua_onGameLoaded");
}

}  // namespace

void LuaManager::carryOutPendingRequests()
{
    if (ScriptApiSaves::takeReloadWorldRequest())
        reloadWorld();
    std::string loadName = LuaFuncs::takePendingLoad();
    if (!loadName.empty() && loadGame(loadName))
        callOnGameLoaded();
    std::string saveName = LuaFuncs::takePendingSave();
    if (!saveName.empty())
        saveGame(saveName);
}

void LuaManager::carryOutRequestsAtStop()
{
    // A load or a world reload would restore a game nobody plays any more: they are
    // dropped. A save is what a game that saves on quit relies on: it is written now, with
    // the state the stop function left.
    if (ScriptApiSaves::takeReloadWorldRequest())
        std::cout << "The script is stopping: the world reload is dropped\n";
    std::string loadName = LuaFuncs::takePendingLoad();
    if (!loadName.empty())
        std::cout << "The script is stopping: the load from file " << loadName << " is dropped\n";
    writePendingSave();
}

void LuaManager::writePendingSave()
{
    std::string saveName = LuaFuncs::takePendingSave();
    if (saveName.empty())
        return;
    if (world == nullptr || world->player == nullptr) {
        std::cout << "The script is stopping without a world: the save into file " << saveName << " is dropped\n";
        return;
    }
    saveGame(saveName);
}

bool LuaManager::saveGame(const std::string& fileName)
{
    std::cout << "Saving game into file " << fileName << "\n";
    std::string bytes;
    world->player->writeState(bytes);
    writeGlobalVars(bytes);
    bytes += SavedWorld::write(world->indexedWorld, FileManager::getFileName(world->worldDataFile));
    // Into the player's write folder: the game's own, or the data folder of an installed
    // or archived game.
    std::string reason;
    std::string path = GameFiles::state().writePath(fileName, &reason);
    if (!path.empty() && writeFileAtomically(path, bytes, &reason))
        return true;
    std::cout << "The game could not be saved into file " << fileName << " (" << reason
              << "); the previous save, if any, is unchanged\n";
    return false;
}

bool LuaManager::loadGame(const std::string& fileName)
{
    // A folder opens for reading too, then reads as an empty file: the variables would be
    // emptied by a load that has no save game to read.
    if (!FileManager::fileExists(fileName))
        return false;
    std::cout << "Loading game from file " << fileName << "\n";
    struct stat info;
    if (stat(fileName.c_str(), &info) == 0 && (long long)info.st_size > maxSaveBytes) {
        std::cout << "The save game " << fileName
                  << " is refused: it is damaged (it is larger than 2 GB); the game is unchanged\n";
        return false;
    }
    std::string bytes;
    if (!GameFiles::state().readFile(fileName, bytes)) {
        std::cout << "The save game " << fileName << " could not be read; the game is unchanged\n";
        return false;
    }

    // Everything is read and checked before anything changes: a refused world part leaves
    // the game as it was.
    std::map<std::string, int32_t> variables;
    size_t variablesEnd = parseGlobalVars(bytes, std::min(bytes.size(), (size_t)Player::stateRecordSize), variables);
    SavedWorld savedWorld;
    bool withWorld = variablesEnd < bytes.size();
    if (withWorld) {
        std::string why;
        SavedWorld::Verdict verdict = savedWorld.read(bytes.substr(variablesEnd), world->indexedWorld,
                                                      FileManager::getFileName(world->worldDataFile), &why);
        if (verdict != SavedWorld::SAVED_WORLD_OK) {
            std::cout << "The save game " << fileName << " is refused: "
                      << (verdict == SavedWorld::SAVED_WORLD_FOREIGN ? "it belongs to another game or world"
                                                                     : "it is damaged")
                      << " (" << why << "); the game is unchanged\n";
            return false;
        }
    }

    if (withWorld) {
        // The object types start again with the world's new objects, as after a restart.
        ScriptObjectRunner::instance().unloadAll();
        savedWorld.apply(world->indexedWorld);
        worldReplaced();
    }
    // A damaged player record leaves the player as it was; the variables after it are
    // still read (saves without a world part).
    if (!readPlayerRecord(*world->player, bytes))
        std::cout << "The player record of " << fileName << " is damaged; the player is unchanged\n";
    LuaFuncs::state().globalVars.swap(variables);
    return true;
}

bool LuaManager::reloadWorld()
{
    const std::string& fileName = world->worldDataFile;
    std::cout << "==== Reloading world from file '" << fileName << "'\n";
    std::string bytes, why = "it cannot be read";
    if (!GameFiles::state().readFile(fileName, bytes) || !SavedWorld::checkWorldBytes(bytes, fileName, world->indexedWorld, &why)) {
        std::cout << "The world could not be reloaded from file '" << fileName << "' (" << why
                  << "); the world is unchanged\n";
        return false;
    }
    ScriptObjectRunner::instance().unloadAll();
    SavedWorld::replaceWorld(world->indexedWorld, bytes, fileName);
    worldReplaced();
    std::cout << "==== World reloaded\n";
    return true;
}

void LuaManager::worldReplaced()
{
    // Undoing an edit of the world that was there would mix the two.
    world->editor.getHistory().clear();
    if (world->editor.getCurrentCubeType() >= world->indexedWorld.getNbCubeType())
        world->editor.setCurrentCubeType(0);
}

void LuaManager::writeGlobalVars(std::string& bytes)
{
    putUint32(bytes, (uint32_t)LuaFuncs::state().globalVars.size());
    for (const auto& variable : LuaFuncs::state().globalVars) {
        putUint32(bytes, (uint32_t)variable.first.size());
        bytes += variable.first;
        putUint32(bytes, (uint32_t)variable.second);
    }
}

void LuaManager::readGlobalVars(FILE* file)
{
    std::string rest;
    char buffer[1 << 12];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        rest.append(buffer, got);
    std::map<std::string, int32_t> variables;
    parseGlobalVars(rest, 0, variables);
    LuaFuncs::state().globalVars.swap(variables);
}

size_t LuaManager::parseGlobalVars(const std::string& bytes, size_t offset, std::map<std::string, int32_t>& variables)
{
    variables.clear();
    auto left = [&] { return bytes.size() - offset; };
    uint32_t count = 0;
    if (left() >= 4) {
        count = uint32At(bytes, offset);
        offset += 4;
    } else {
        offset = bytes.size();
    }
    // Records are read while the bytes hold them: a count beyond what is left (even a
    // damaged one near 4 billion) ends with the bytes, and no length reaches the allocator
    // before it is known to fit.
    for (uint32_t i = 0; i < count && left() >= 4; i++) {
        uint32_t length = uint32At(bytes, offset);
        offset += 4;
        if (length > left())
            return offset;
        std::string name = bytes.substr(offset, length);
        offset += length;
        name.resize(std::strlen(name.c_str()));  // the name ends at its first zero byte
        uint32_t value = (uint32_t)-1;
        if (left() >= 4) {
            value = uint32At(bytes, offset);
            offset += 4;
        } else {
            offset = bytes.size();
        }
        variables[name] = (int32_t)value;
    }
    return offset;
}
