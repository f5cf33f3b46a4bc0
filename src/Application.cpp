/*
 * Turns the command line into StartOptions and chooses what the program does: print help or the
 * version, create a game, pack a game, build a package, or mount and run a game. run() installs
 * the problem box first, so later failures report through it, then takes these choices in that
 * order. Only the last one mounts the game's files, changing the working folder when the game is a
 * folder, and steps the LuaManager until it stops. A run exits with 0 or 1 depending on whether
 * its last frame was written; the maker tools return their own results.
 */
#include "Application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "core/FatalError.h"
#include "core/GameFiles.h"
#include "maker/GameDebPackager.h"
#include "maker/GamePacker.h"
#include "maker/NewGame.h"
#include "platform/ProblemBox.h"
#include "script/LuaManager.h"

std::vector<std::string> Application::getArguments(int argc, char** argv)
{
    // argv[0] is kept, since parseOptions reads arguments[0] as the program path.
    return std::vector<std::string>(argv, argv + argc);
}

StartOptions Application::parseOptions(const std::vector<std::string>& arguments)
{
    StartOptions options;
    std::string frames;
    bool framesGiven = false;
    std::string* optionalFile = nullptr;  // the optional FILE after --pack or --package-deb FOLDER
    if (!arguments.empty())
        options.programPath = arguments[0];
    for (size_t i = 1; i < arguments.size(); i++) {
        const std::string& word = arguments[i];
        // An option that takes a value points value at its field; the word after it is stored
        // below.
        std::string* value = nullptr;
        if (word == "--fullscreen")
            options.fullscreen = true;
        else if (word == "--unattended")
            options.unattended = true;
        else if (word == "--watch")
            options.watchScript = true;
        else if (word == "--stats")
            options.frameStats = true;
        else if (word == "--version")
            options.showVersion = true;
        else if (word == "--help")
            options.showHelp = true;
        else if (word == "--game")
            value = &options.gameFolder;
        else if (word == "--new-game")
            value = &options.newGameFolder;
        else if (word == "--pack" || word == "--package-deb") {
            bool deb = word == "--package-deb";
            value = deb ? &options.packageFolder : &options.packFolder;
            // The file's name is optional: the word after the folder, unless it is an option.
            if (i + 2 < arguments.size() && arguments[i + 2].compare(0, 2, "--") != 0)
                optionalFile = deb ? &options.packageFile : &options.packFile;
        }
        else if (word.size() > 4 && word.compare(0, 2, "--") != 0 && word.compare(word.size() - 4, 4, ".cwg") == 0)
            options.gameFolder = word;
        else if (word == "--screenshot")
            value = &options.screenshotFile;
        else if (word == "--frames") {
            value = &frames;
            framesGiven = true;
        }
        else if (word == "--world_dat")
            value = &options.worldDataFile;
        else if (word == "--world_lua")
            value = &options.worldLuaFile;
        else if (word == "--world_config")
            value = &options.worldConfigFile;
        // A word that matches no branch sets nothing and is skipped.
        if (value != nullptr) {
            i++;
            // i is the index of the value: there must be a word at that index.
            ASSERT(arguments.size() >= i+1, "Bad arguments!");  // NOLINT: the condition text is part of the report
            *value = arguments[i];
        }
        // The folder was taken just above, so ++i reaches the word that was checked, when the
        // option was seen, to exist and not to start with "--".
        if (optionalFile != nullptr) {
            *optionalFile = arguments[++i];
            optionalFile = nullptr;
        }
    }
    if (framesGiven) {
        char* end = nullptr;
        // strtol stops at the first non-digit: "12x" fails because end is not at the string's end,
        // while "" and "0" fail the range check, which also keeps the count within an int.
        long count = std::strtol(frames.c_str(), &end, 10);
        bool isCount = *end == '\0' && count > 0 && count <= 1000000000;
        ASSERT(isCount, "--frames takes a number of frames, 1 or more.");
        options.frames = (int)count;
    }
    return options;
}

int Application::run(std::vector<std::string> arguments)
{
    // The problem box and --unattended must hold before anything can fail, the option
    // scan included.
    setProblemBox(&ProblemBox::show);
    for (const std::string& word : arguments)
        if (word == "--unattended")
            ProblemBox::setUnattended(true);
    StartOptions options = parseOptions(arguments);
    if (options.showHelp || options.showVersion) {
        // Help wins when both --help and --version are given.
        std::printf("%s", options.showHelp ? usage().c_str() : ("cubewright: " + engineBanner + "\n").c_str());
        return 0;
    }
    // The first of new game, pack and package that is set decides, and its tool's result becomes
    // the exit code.
    if (!options.newGameFolder.empty())
        return NewGame::create(options.programPath, options.newGameFolder);
    if (!options.packFolder.empty())
        return GamePacker::pack(options.packFolder, options.packFile);
    if (!options.packageFolder.empty())
        return GameDebPackager::package(options.packageFolder, options.packageFile, programVersion);
    mountGame(options);
    return runGame(options);
}

std::string Application::usage()
{
    return "cubewright [--game FOLDER] [--world_dat FILE] [--world_lua FILE] [--world_config FILE]\n"
           "           [--fullscreen] [--unattended] [--watch] [--frames N] [--screenshot FILE]\n"
           "           [--stats] [--version] [--help]\n"
           "cubewright GAME.cwg [options]\n"
           "cubewright --new-game FOLDER\n"
           "cubewright --pack FOLDER [FILE]\n"
           "cubewright --package-deb FOLDER [FILE]\n"
           "\n"
           "  --game FOLDER        run the game in that folder or game archive (default: the\n"
           "                       working folder); GAME.cwg alone does the same\n"
           "  --world_dat FILE     the world file (default world.dat)\n"
           "  --world_lua FILE     the game script (default world.lua)\n"
           "  --world_config FILE  the configuration file (default world.xml)\n"
           "  --fullscreen         start fullscreen\n"
           "  --unattended         never show a dialog (errors go to standard error only)\n"
           "  --watch              reload the script whenever its file is written (F5 reloads too)\n"
           "  --frames N           end the game after N frames\n"
           "  --screenshot FILE    write the last frame to FILE (PNG)\n"
           "  --stats              print frame figures once a second (fps, ms per frame, draw calls,\n"
           "                       regions drawn and built, script time)\n"
           "  --new-game FOLDER    write a new game into FOLDER (new or empty) and exit; then\n"
           "                       cd FOLDER && cubewright\n"
           "  --pack FOLDER [FILE] write the game in FOLDER as one archive (default FOLDER.cwg)\n"
           "                       leaving out saves, backups and screenshots, and exit\n"
           "  --package-deb FOLDER [FILE]\n"
           "                       make a Debian package of the game in FOLDER (default\n"
           "                       PACKAGE_VERSION_all.deb beside it), and exit\n"
           "  --version            print the version and exit\n"
           "  --help               print this text and exit\n"
           "\n"
           "Keys for game makers: F5 reloads the script, F12 writes screenshot-YYYYMMDD-HHMMSS.png.\n";
}

void Application::mountGame(StartOptions& options)
{
    // The last frame's file is named from where the program was started.
    char* startFolder = getcwd(nullptr, 0);
    // Only when a game is named, because the chdir below would otherwise change what a relative
    // name points to: shot.png given from /work becomes /work/shot.png.
    if (!options.gameFolder.empty() && !options.screenshotFile.empty() && options.screenshotFile[0] != '/' &&
        startFolder != nullptr)
        options.screenshotFile = std::string(startFolder) + "/" + options.screenshotFile;
    // getcwd with a null buffer allocates the string it returns; free does nothing when it is
    // null.
    std::free(startFolder);
    struct stat info;
    // No game named means the working folder; a name that is not a directory, or that stat cannot
    // read, is taken as an archive.
    bool folder = options.gameFolder.empty() ||
                  (stat(options.gameFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
    if (folder && !options.gameFolder.empty()) {
        // A game in a folder runs in it: its relative names are as they always were.
        int changed = chdir(options.gameFolder.c_str());
        ASSERT(changed == 0, ("Cannot run the game in the folder '" + options.gameFolder + "'.").c_str());
    }
    // After chdir, a folder game is mounted as "."; an archive is mounted under the name it was
    // given.
    std::string problem = GameFiles::state().mount(folder ? "." : options.gameFolder, options.worldConfigFile);
    if (!problem.empty())
        FATAL(problem.c_str());
    std::cout << GameFiles::state().describeWrites() << std::endl;
}

// The game manager brings the engine up, then steps until the game ends (quit button,
// 'q' in the main menu, "quitGame", or the window closed) and takes it all down.
int Application::runGame(const StartOptions& options)
{
    auto game = std::make_unique<LuaManager>(options.programPath, options.fullscreen, options.worldDataFile,
                                             options.worldLuaFile, options.worldConfigFile);
    // Set before the loop so that a frame limit counts from the first step.
    game->setUnattendedRun(options.frames, options.screenshotFile);
    if (options.watchScript)
        game->watchScriptFile();
    game->reportFrameStats(options.frameStats);
    while (game->isRunning)
        game->step();
    bool lastFrameWritten = game->lastFrameWritten();
    // lastFrameWritten is read before the game is destroyed, so the result survives the teardown.
    game.reset();
    return lastFrameWritten ? 0 : 1;
}
