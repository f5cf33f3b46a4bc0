/*
 * Builds a new game folder from files found beside the program. create refuses a target that is a
 * file or a non-empty folder, finds the kit and demo folders with findSources, copies demoAssets
 * from the demo and kitFiles from the kit, then writes world.dat from NewGameWorld::fileBytes. The
 * first failed write stops every later one and its message is printed; what was written before it
 * stays in place.
 */
#include "maker/NewGame.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "core/AtomicFile.h"
#include "maker/NewGameWorld.h"
#include "platform/ProgramLocation.h"

namespace fs = std::filesystem;

// Paths relative to the demo folder, each copied to the same relative path in the game folder; a
// folder is copied with everything under it.
const std::vector<std::string> NewGame::demoAssets = {
    "default_font.png",
    "whiteTexture.png",
    "loading.png",
    "black_semi_transparent.png",
    "water.png",
    "water_sub.png",
    "world_heightmap.png",
    "menus",
    "skybox",
    "cube_textures",
    "cube_shadowed_textures",
    "obj_player",
    "sound",
};

// A target in a subfolder, such as types/, gets that folder created by copyInto.
const std::vector<std::pair<std::string, std::string>> NewGame::kitFiles = {
    {"newgame/world.lua", "world.lua"},          // the game's script
    {"newgame/world.xml", "world.xml"},          // its configuration
    {"newgame/.luarc.json", ".luarc.json"},      // points the language server at types/
    {"luacheckrc", ".luacheckrc"},               // the engine's globals for luacheck
    {"cubewright.lua", "types/cubewright.lua"},  // the script API's definitions
};

namespace {

bool isFile(const std::string& path)
{
    // The error-code overload makes a path that cannot be examined count as not a file instead of
    // throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Whether a new game may go there: a folder that does not exist yet or is empty. Else
// why not.
bool mayWriteInto(const std::string& folder, std::string& why)
{
    std::error_code error;
    fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status))
        return true;
    if (!fs::is_directory(status)) {
        why = "'" + folder + "' exists and is not a folder";
        return false;
    }
    // A folder whose contents cannot be listed is refused too, with the same message as a
    // non-empty one.
    if (!fs::is_empty(folder, error) || error) {
        why = "the folder '" + folder + "' is not empty";
        return false;
    }
    return true;
}

bool copyInto(const std::string& from, const std::string& to, std::string& why)
{
    std::error_code error;
    // Parents are made first so that types/cubewright.lua, or the very first copy while the game
    // folder does not exist yet, has a folder to land in; if that fails the copy is skipped and
    // its error reported.
    fs::create_directories(fs::path(to).parent_path(), error);
    if (!error)
        fs::copy(from, to, fs::copy_options::recursive, error);
    if (error)
        why = "copying '" + from + "' to '" + to + "': " + error.message();
    return !error;
}

}  // namespace

bool NewGame::findSources(const std::string& programFolder, std::string& kitFolder, std::string& demoFolder)
{
    // The build folder first (share/cubewright/ and demo/ beside the program), then the
    // installed layout (PREFIX/games beside PREFIX/share/games/cubewright, its demo/ inside).
    for (const std::string& kit : {programFolder + "/share/cubewright", programFolder + "/../share/games/cubewright"}) {
        // A kit counts only with both the API definitions and the new game's script; the demo
        // inside it is tried before one beside the program, and the outputs are set only on
        // success.
        if (!isFile(kit + "/cubewright.lua") || !isFile(kit + "/newgame/world.lua"))
            continue;
        for (const std::string& demo : {kit + "/demo", programFolder + "/demo"})
            if (isFile(demo + "/default_font.png")) {
                kitFolder = kit;
                demoFolder = demo;
                return true;
            }
    }
    return false;
}

int NewGame::create(const std::string& programPath, const std::string& folder)
{
    std::string why;
    if (!mayWriteInto(folder, why)) {
        std::cerr << "cubewright: no new game written: " << why << ". Name a new or empty folder.\n";
        return 1;
    }
    std::string programFolder = ProgramLocation::folder(programPath);
    std::string kitFolder, demoFolder;
    if (!findSources(programFolder, kitFolder, demoFolder)) {
        std::cerr << "cubewright: no new game written: the engine's share/cubewright folder and demo were not "
                     "found beside the program in '"
                  << programFolder << "' (build the demo, or install the engine).\n";
        return 1;
    }
    // Each && below stops at the first failure, so no later copy runs and why keeps that failure's
    // message.
    bool written = true;
    for (const std::string& asset : demoAssets)
        written = written && copyInto(demoFolder + "/" + asset, folder + "/" + asset, why);
    for (const auto& kitFile : kitFiles)
        written = written && copyInto(kitFolder + "/" + kitFile.first, folder + "/" + kitFile.second, why);
    if (written && !writeFileAtomically(folder + "/world.dat", NewGameWorld::fileBytes(), &why))
        written = false;
    if (!written) {
        std::cerr << "cubewright: the new game in '" << folder << "' is incomplete: " << why << "\n";
        return 1;
    }
    std::cout << "A new game is ready in '" << folder << "'. Play it: cd " << folder
              << " && cubewright (or cubewright --game " << folder << ")\n";
    return 0;
}
