// EditorGame: the real program with the editor's test world, for the end-to-end tests of
// the editor: a game folder (cubes of edge 10, regions of 8 cubes) with two cube types,
// "r.png" (red) and "g.png" (green) on all faces, a world file built by hand, the program
// running unattended on a private X display, and small helpers to type keys into it and
// to wait for a save.
//
// Depends on: GameFolder, ProgramRun (VirtualDisplay), PressUntil, WindowPixels, AssetWriter.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFolder.h"
#include "PressUntil.h"
#include "ProgramRun.h"
#include "WindowPixels.h"

// One aggregate of a world file: its table cell (x outermost, z innermost, in the initial
// 2 x 2 x 2 table at (-1, -1, -1)), centre and size in world units, cube type.
struct SavedBox {
    int cell;
    float centre[3];
    float size[3];
    int type;
};

// A world file with the two cube types, the initial 2 x 2 x 2 table and the aggregates
// given, listed in cell order.
std::string worldFile(const std::vector<SavedBox>& boxes);
// The two cube types and no aggregate (unlike AssetWriter::emptyWorldFile, which has no types).
std::string emptyWorldFile();

// A copy of the program that any user may run (in a folder of its own under /tmp, made
// once per test process): a run as another user cannot reach the build's binary when the
// checkout lives in a folder only its owner may enter.
const std::string& programEveryoneCanRun();

// The game of a script, with the two cube types, running on a private display.
struct EditorGame {
    // The script's background, and the colours of the two cube types.
    static const Rgb playingBlue;
    static const Rgb red;
    static const Rgb green;

    // With a user id, the program runs as that user (through setpriv) in a folder it can
    // read but not write, as an installed game does.
    explicit EditorGame(const std::string& script, const std::string& world = emptyWorldFile(), int asUser = -1);
    // The window shows the script's blue.
    ::testing::AssertionResult started() const;
    // "windowfocus --sync <window> " for xdotool commands.
    std::string focus() const;
    // Editor mode on: taps "a" until the overlay shows the current type (red, at (35, 85)).
    bool editorModeOn() const;

    GameFolder folder;
    VirtualDisplay display;
    std::unique_ptr<ProgramRun> run;
    unsigned long window = 0;
};

// The file at the path is replaced (saving renames a new file over it) after this call.
Effect fileReplaced(const std::string& path);

// A script that shows the world's 2D pass (the editor overlay) over blue.
extern const char* const overlayScript;

// xdotool arguments that type the keys (X key names, blank-separated) into the window.
std::string keysTo(unsigned long window, const std::string& keys);
