// NewGame: "cubewright --new-game DIR" writes a game folder that runs at once
// (cd DIR && cubewright): the assets the engine needs, copied from the demo beside the
// program; a small world (NewGameWorld); a short commented world.lua and its world.xml;
// the script API's definitions for the Lua language server in types/cubewright.lua with
// a .luarc.json naming them; a .luacheckrc naming the engine's globals.
//
// The program finds what it copies beside itself: in the build folder (share/cubewright/
// and demo/ next to the program) or where it is installed (PREFIX/share/games/cubewright/
// and its demo/ for PREFIX/games/cubewright). An existing non-empty DIR, or a file named DIR,
// is refused before anything is written.
//
// Depends on: maker/NewGameWorld, platform/ProgramLocation, core/AtomicFile, <filesystem>.
#pragma once

#include <string>
#include <vector>

class NewGame {
public:
    // What a new game copies from the demo folder: files and whole folders.
    static const std::vector<std::string> demoAssets;
    // What it copies from share/cubewright: source name there, name in the game folder.
    static const std::vector<std::pair<std::string, std::string>> kitFiles;

    // Writes the game into folder; returns the exit code: 0, or 1 after a message on
    // standard error (folder not empty, the engine's files not found, a failed write).
    static int create(const std::string& programPath, const std::string& folder);

    // The folder holding the definitions and the new game's files beside the program in
    // folder programFolder, and the demo folder to copy assets from; false when either
    // is missing.
    static bool findSources(const std::string& programFolder, std::string& kitFolder, std::string& demoFolder);
};
