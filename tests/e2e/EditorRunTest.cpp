// The editor in the real program, driven by real keys and clicks (xdotool) on a private X
// display: editor mode on, the Menu button, a box, a cube type chosen from the type box,
// an aggregate made with the arrows and two spaces, saved with s; a landscape slab made with
// g and saved; and a script that runs the script-driven creation with the keys a player
// presses; Ctrl+Z and Ctrl+Y undoing and redoing a creation, with the backup of the save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorGame.h"

namespace {

const Rgb& green = EditorGame::green;

}  // namespace

TEST(EditorRun, RealKeysAndClicksChooseATypeCreateAnAggregateAndSaveIt)
{
    EditorGame game(overlayScript);
    ASSERT_TRUE(game.started());
    const VirtualDisplay& display = game.display;
    unsigned long window = game.window;
    GameFolder& folder = game.folder;

    // Editor mode: the overlay shows the six faces of the current type (red) at x = 10.
    std::string focus = game.focus();
    ASSERT_TRUE(game.editorModeOn());

    // The Menu button (top right) opens the root box at (100, 50).
    Effect rootShown = [&] {
        Rgb seen = windowPixel(display.name(), window, 103, 78);
        return seen.b >= 0 && seen.b < 150;
    };
    ASSERT_TRUE(pressUntil(display, clickAt(window, 790, 10), rootShown, 60000, 5000));
    // Root entry 1, "Cube aggregate types", opens its box at (150, 100); its entry 0 opens
    // "Select a cube type" at (200, 150), whose entry 1 (the second type) is chosen.
    ASSERT_EQ(display.xdotool(clickAt(window, 150, 155)), 0);
    ASSERT_EQ(display.xdotool(clickAt(window, 175, 155)), 0);
    ASSERT_TRUE(pressUntil(display, clickAt(window, 230, 255), pixelShows(display, window, 35, 85, green)));

    // Two corners: space at (0, 0, 0), then z + 2 (up, up), x + 1 (left), y + 1 (page up), space.
    ASSERT_EQ(display.xdotool(keysTo(window, "space Up Up Left Prior space")), 0);
    std::string before = folder.read("world.dat");
    Effect saved = [&] { return folder.read("world.dat") != before; };
    ASSERT_TRUE(pressUntil(display, focus + keyTap("s"), saved));
    // Region (0, 0, 0), the last cell: centre (5, 5, 10), size (10, 10, 20), type 1.
    EXPECT_EQ(folder.read("world.dat"), worldFile({{7, {5.f, 5.f, 10.f}, {10.f, 10.f, 20.f}, 1}}));

    display.closeWindow(window);
    ProgramResult result = game.run->wait(20000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("==== World saved to file\n"), std::string::npos) << result.out;
}

TEST(EditorRun, CtrlZUndoesTheCreationCtrlYRedoesItAndSavingKeepsTheBackup)
{
    EditorGame game(overlayScript);
    ASSERT_TRUE(game.started());
    const VirtualDisplay& display = game.display;
    std::string focus = game.focus();
    std::string path = game.folder.file("world.dat");
    ASSERT_TRUE(game.editorModeOn());

    // An aggregate of the first type, undone at once: the saved world is still empty.
    ASSERT_EQ(display.xdotool(keysTo(game.window, "space Up Up Left Prior space ctrl+z")), 0);
    ASSERT_TRUE(pressUntil(display, focus + keyTap("s"), fileReplaced(path)));
    EXPECT_EQ(game.folder.read("world.dat"), emptyWorldFile());

    // Redone: the saved world holds it, and the backup holds the previous save.
    ASSERT_EQ(display.xdotool(keysTo(game.window, "ctrl+y")), 0);
    const std::string withBox = worldFile({{7, {5.f, 5.f, 10.f}, {10.f, 10.f, 20.f}, 0}});
    ASSERT_TRUE(pressUntil(display, focus + keyTap("s"), [&] { return game.folder.read("world.dat") == withBox; }));
    EXPECT_EQ(game.folder.read("world.dat.bak"), emptyWorldFile());

    display.closeWindow(game.window);
    ProgramResult result = game.run->wait(20000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Undone: create an aggregate\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Redone: create an aggregate\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Previous world file kept as 'world.dat.bak'\n"), std::string::npos) << result.out;
}

TEST(EditorRun, AScriptDrivenCreationTakesThePlayersKeysAndAddsTheAggregate)
{
    EditorGame game(
        "function lua_onInitGame() setFogColor(0, 0, 200) startCubeCreation(3, 4, 9) end\n"
        "function lua_loop()\n"
        "  clearBackground()\n"
        "  local done, x1, y1, z1, x2, y2, z2 = manageCubeCreation()\n"
        "  if done == 1 then\n"
        "    createCube(x1, y1, z1, x2, y2, z2, 1)\n"
        "    print('created ' .. x1 .. ' ' .. y1 .. ' ' .. z1 .. ' ' .. x2 .. ' ' .. y2 .. ' ' .. z2)\n"
        "    print('solid ' .. isCollidingPoint(5, 5, 10) .. ' ' .. isCollidingPoint(5, 5, 25))\n"
        "    quitGame()\n"
        "  end\n"
        "end\n"
        "function lua_onUninitGame() end\n"
        "function lua_getNbObjects() return 0 end\n");
    ASSERT_TRUE(game.started());

    // The creation started at (3, 4, 9) world units: cube (0, 0, 0) with cubes of edge 10.
    ASSERT_EQ(game.display.xdotool(keysTo(game.window, "Up Up Left Prior space")), 0);
    ProgramResult result = game.run->wait(30000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("lua print: created 0 0 0 1 1 2\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("lua print: solid 1 0\n"), std::string::npos) << result.out;
}

TEST(EditorRun, GMakesTheSlabOfTheNextTypeAroundTheCursorAndSSavesIt)
{
    EditorGame game(overlayScript);
    ASSERT_TRUE(game.started());
    const VirtualDisplay& display = game.display;
    std::string focus = game.focus();
    ASSERT_TRUE(game.editorModeOn());

    // Regions of 8 cubes of edge 10: the slab from (-4, 0, -4) to (4, 1, 4) in cubes, of the
    // type after the selected one, cut into the four regions around the cursor.
    ASSERT_EQ(display.xdotool(keysTo(game.window, "g")), 0);
    std::string before = game.folder.read("world.dat");
    Effect saved = [&] { return game.folder.read("world.dat") != before; };
    ASSERT_TRUE(pressUntil(display, focus + keyTap("s"), saved));
    EXPECT_EQ(game.folder.read("world.dat"), worldFile({{2, {-20.f, 5.f, -20.f}, {40.f, 10.f, 40.f}, 1},
                                                        {3, {-20.f, 5.f, 20.f}, {40.f, 10.f, 40.f}, 1},
                                                        {6, {20.f, 5.f, -20.f}, {40.f, 10.f, 40.f}, 1},
                                                        {7, {20.f, 5.f, 20.f}, {40.f, 10.f, 40.f}, 1}}));

    display.closeWindow(game.window);
    ProgramResult result = game.run->wait(20000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Generate random at BasicVector<3,?(sizeof=4)> (0;0;0;) (type 0)=\n"), std::string::npos)
        << result.out;
}

TEST(EditorRun, F2AndHShadeTheWorldAndTheSavedShadowsLoadBack)
{
    // A slab (60 x 10 x 60) with a block floating above it: its shadow falls on the slab.
    std::string plain = worldFile({{7, {30.f, 5.f, 30.f}, {60.f, 10.f, 60.f}, 0}, {7, {25.f, 35.f, 25.f}, {30.f, 10.f, 30.f}, 0}});
    std::string shaded;
    {
        EditorGame game(overlayScript, plain);
        ASSERT_TRUE(game.started());
        std::string focus = game.focus();
        ASSERT_TRUE(game.editorModeOn());
        // F2 stays down until the save is seen, so the h typed after it finds it held.
        ASSERT_EQ(game.display.xdotool(focus + "keydown F2 key h"), 0);
        bool saved = pressUntil(game.display, focus + keyTap("s"), fileReplaced(game.folder.file("world.dat")));
        game.display.xdotool("keyup F2");
        ASSERT_TRUE(saved);
        shaded = game.folder.read("world.dat");
        game.display.closeWindow(game.window);
        ProgramResult result = game.run->wait(20000);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("Calculating shadows ... please wait ..."), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("... calculating shadows done.\n"), std::string::npos) << result.out;
    }
    // Shadow points follow the slab's record: the file grew by whole points (12 bytes each).
    ASSERT_GT(shaded.size(), plain.size());
    EXPECT_EQ((shaded.size() - plain.size()) % 12, 0u);

    // Loaded by a new run and saved again: the same bytes.
    EditorGame again(overlayScript, shaded);
    ASSERT_TRUE(again.started());
    std::string focus = again.focus();
    ASSERT_TRUE(again.editorModeOn());
    ASSERT_TRUE(pressUntil(again.display, focus + keyTap("s"), fileReplaced(again.folder.file("world.dat"))));
    EXPECT_TRUE(again.folder.read("world.dat") == shaded);
    again.display.closeWindow(again.window);
    EXPECT_EQ(again.run->wait(20000).exitCode, 0);
}
