// Application: the program's outermost frame.
//
// Turns the command line into the start options, creates the game with them, runs its
// frame step until it stops, and returns 0. Fatal errors never come back here.
//
// Options: "--fullscreen", "--world_dat" file, "--world_lua" file, "--world_config"
// file, and "--unattended" (no dialog is ever shown; for tests and servers). For game
// makers: "--game" folder (the game runs in that folder), "--watch" (the script reloads
// when its file is written), "--frames" N (the game ends after N frames), "--screenshot"
// file (the last frame as a PNG), "--new-game" folder (writes a new game there, then
// exits), "--pack" folder [file] (writes the game as one archive, then exits),
// "--package-deb" folder [file] (makes the game's Debian package, then exits), "--version"
// and "--help" (print, then exit 0). A word ending in ".cwg" is the game to run, as with
// "--game". Any other word is ignored.
#pragma once

#include <string>
#include <vector>

struct StartOptions {
    std::string programPath;
    std::string worldDataFile = "world.dat";
    std::string worldLuaFile = "world.lua";
    std::string worldConfigFile = "world.xml";
    bool fullscreen = false;
    bool unattended = false;
    std::string gameFolder;      // "": the working folder; a folder or a game archive
    std::string packFolder;      // "--pack": write this folder's game as one archive
    std::string packFile;        // where ("": the folder's name with ".cwg" beside it)
    std::string packageFolder;   // "--package-deb": make a Debian package of this folder's game
    std::string packageFile;     // where ("": <package>_<version>_all.deb beside the folder)
    bool watchScript = false;
    int frames = 0;              // 0: no limit
    std::string screenshotFile;  // "": none
    bool showVersion = false;
    bool showHelp = false;
    bool frameStats = false;     // "--stats": a line of frame figures every second
    std::string newGameFolder;   // "--new-game": write a new game there instead of playing
};

class Application {
public:
    static std::vector<std::string> getArguments(int argc, char** argv);
    // Scans the options; a value-taking option without a value ends in the fatal report.
    static StartOptions parseOptions(const std::vector<std::string>& arguments);
    static int run(std::vector<std::string> arguments);
    // The text of --help.
    static std::string usage();

private:
    // Mounts the game (a folder: entered, as always; an archive: read in place) and says
    // where writes go; a game that cannot be mounted ends in the fatal report.
    static void mountGame(StartOptions& options);
    // 0, or 1 when the last frame's picture was asked for and not written.
    static int runGame(const StartOptions& options);
};
