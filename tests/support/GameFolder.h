// GameFolder: a temporary working folder holding everything the game needs to start: the
// configuration (cube edge 10, region edge 8 cubes), the empty world file of
// AssetWriter::emptyWorldFile, the font, the menus and the pointer, the loading picture, the
// skybox, the water, the player's model frames and sounds, and the script given by the test.
//
// The menu pictures are plain colours (main menu red, options menu green, pointer yellow)
// so a screenshot tells which menu is shown; the script's own frame is whatever it draws.
// Making a folder points ALSOFT_CONF at an OpenAL Soft configuration with no output, so the
// programs this process starts play silently instead of looking for a sound card.
#pragma once

#include <string>

#include "TempDir.h"
#include "WindowPixels.h"

struct GameFolderColours {
    static const Rgb mainMenu;
    static const Rgb optionsMenu;
    static const Rgb pointer;  // 8 x 8, its top-left corner at the pointer
};

class GameFolder {
public:
    // Writes every file; the script goes into "world.lua".
    explicit GameFolder(const std::string& script);

    const std::string& path() const { return dir.path(); }
    std::string file(const std::string& name) const { return dir.file(name); }
    std::string read(const std::string& name) const { return dir.read(name); }
    std::string write(const std::string& name, const std::string& bytes) const { return dir.write(name, bytes); }
    void remove(const std::string& name) const;
    // Makes the folder the working folder until the GameFolder goes.
    void enter() { dir.enter(); }

private:
    TempDir dir;
};
