/*
 * Sets up the end-to-end editor game. It builds a world file by hand and a game folder with two
 * single-colour cube types. It then starts the program unattended on a private display, either
 * directly or as another user through setpriv, using a copy of the program that any user can run.
 * The constructor waits for the window, and started and editorModeOn then check its pixels. The
 * xdotool helpers build command strings aimed at that window, and fileReplaced detects a save by a
 * change of inode.
 */
#include "EditorGame.h"

#include <sys/stat.h>
#include <cstdint>

#include <filesystem>

#include "AssetWriter.h"
#include "TempDir.h"
#include "TestBytes.h"
#include "TestPictures.h"

const Rgb EditorGame::playingBlue = {0, 0, 200};
const Rgb EditorGame::red = {220, 20, 20};
const Rgb EditorGame::green = {20, 220, 20};

namespace {

// Little-endian bytes, as the world file keeps them.
void putInt(std::string& bytes, int32_t v)
{
    bytes += le32((uint32_t)v);
}

void putFloat(std::string& bytes, float f)
{
    bytes += leFloat(f);
}

// The game folder with the two cube types' textures and their world.
void addCubeTypes(GameFolder& folder, const std::string& world)
{
    folder.write("world.dat", world);
    folder.write("cube_textures/r.png", solidPng(EditorGame::red));
    folder.write("cube_shadowed_textures/r.png", solidPng(EditorGame::red));
    folder.write("cube_textures/g.png", solidPng(EditorGame::green));
    folder.write("cube_shadowed_textures/g.png", solidPng(EditorGame::green));
}

}  // namespace

std::string worldFile(const std::vector<SavedBox>& boxes)
{
    std::string bytes = "WORLD";
    putInt(bytes, 1);
    putInt(bytes, 2);
    for (const char* texture : {"r.png", "g.png"}) {
        // Each type names a texture for each of its six faces, with the name's length first: 5 is
        // the length of "r.png".
        for (int face = 0; face < 6; face++) {
            putInt(bytes, 5);
            bytes += texture;
        }
        bytes += std::string("\x01\x01\x01\x01", 4);
    }
    // The table's origin (-1, -1, -1) and its extent of 2 on each axis.
    for (int v : {-1, -1, -1, 2, 2, 2})
        putInt(bytes, v);
    // The table's 8 cells are written in order, each listing only its own boxes, so a box whose
    // cell is outside 0 to 7 is never written.
    for (int cell = 0; cell < 8; cell++) {
        std::vector<SavedBox> inCell;
        for (const SavedBox& box : boxes)
            if (box.cell == cell)
                inCell.push_back(box);
        putInt(bytes, (int32_t)inCell.size());
        putInt(bytes, 0);
        for (const SavedBox& box : inCell) {
            for (float f : box.centre)
                putFloat(bytes, f);
            for (float f : box.size)
                putFloat(bytes, f);
            putInt(bytes, box.type);
            putInt(bytes, 0);
            for (int face = 0; face < 6; face++)
                putInt(bytes, 0);  // no shadow triangles
        }
        putInt(bytes, 0);  // no objects
        putInt(bytes, 0);
    }
    return bytes;
}

// The two cube types and no aggregate (unlike AssetWriter::emptyWorldFile, which has no types).
std::string emptyWorldFile()
{
    return worldFile({});
}

const std::string& programEveryoneCanRun()
{
    // Function-local statics make the copy once per process, and its folder lives until the
    // process ends.
    static TempDir place;
    static const std::string copy = [] {
        // The folder must be enterable by other users, or they cannot reach the copy inside it.
        chmod(place.path().c_str(), 0755);
        std::string path = place.file("cubewright");
        std::filesystem::copy_file(CUBEWRIGHT_BINARY, path, std::filesystem::copy_options::overwrite_existing);
        chmod(path.c_str(), 0755);
        return path;
    }();
    return copy;
}

EditorGame::EditorGame(const std::string& script, const std::string& world, int asUser) : folder(script)
{
    addCubeTypes(folder, world);
    // A negative id runs the program directly as the current user.
    if (asUser < 0) {
        run.reset(new ProgramRun({"--unattended"}, folder.path(), display.name()));
    } else {
        // Lets other users read and enter the game folder without being able to write to it.
        chmod(folder.path().c_str(), 0755);
        std::string id = std::to_string(asUser);
        // setpriv sets the real and effective user and group ids, drops the supplementary groups,
        // and then runs the shared copy of the program.
        run.reset(new ProgramRun(
            {"--reuid=" + id, "--regid=" + id, "--clear-groups", programEveryoneCanRun(), "--unattended"},
            folder.path(), display.name(), "/usr/bin/setpriv"));
    }
    // The wait is limited to 20000; if no window appears, the window stays 0 and started() reports
    // it.
    window = display.waitForWindow(20000);
}

::testing::AssertionResult EditorGame::started() const
{
    if (window == 0)
        return ::testing::AssertionFailure() << "no window";
    return windowShows(display.name(), window, 400, 300, playingBlue, "start");
}

std::string EditorGame::focus() const
{
    return "windowfocus --sync " + std::to_string(window) + " ";
}

bool EditorGame::editorModeOn() const
{
    // Keeps tapping "a" until pixel (35, 85) of the window shows the red type in the overlay.
    return pressUntil(display, focus() + keyTap("a"), pixelShows(display, window, 35, 85, red));
}

Effect fileReplaced(const std::string& path)
{
    struct stat before = {};
    // If the file does not exist yet, before stays zeroed.
    stat(path.c_str(), &before);
    return [path, before] {
        struct stat now = {};
        // A save renames a new file over the path, which gives a new inode; rewriting the file in
        // place keeps the inode and does not count.
        return stat(path.c_str(), &now) == 0 && now.st_ino != before.st_ino;
    };
}

const char* const overlayScript =
    "function lua_onInitGame() setFogColor(0, 0, 200) end\n"
    "function lua_loop() clearBackground() draw2DWorld() end\n"
    "function lua_onUninitGame() end\n"
    "function lua_getNbObjects() return 0 end\n";

std::string keysTo(unsigned long window, const std::string& keys)
{
    // Waits 50 between keys so that the program sees each tap.
    return "windowfocus --sync " + std::to_string(window) + " key --delay 50 " + keys;
}
