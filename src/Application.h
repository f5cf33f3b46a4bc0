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
// exits), "--version" and "--help" (print, then exit 0). Any other word is ignored.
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
    std::string gameFolder;      // "": the working folder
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
    // 0, or 1 when the last frame's picture was asked for and not written.
    static int runGame(const StartOptions& options);
};
