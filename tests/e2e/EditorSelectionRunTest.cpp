// Building with the mouse and selections in the real program, with real clicks and keys
// (xdotool) on a private X display: a right click adds a cube on a slab, Shift + right click
// removes one; a hollow box made from a selection, a door erased in it, a copy pasted beside
// it, then Ctrl+Z. Each result is saved with s and the world file is read back cube by cube.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "EditorGame.h"
#include "WorldCubes.h"

namespace {

// The overlay over blue, and in editor mode the world seen from the editor's camera: what
// the pointer points at.
const char* const editorViewScript =
    "function lua_onInitGame() setFogColor(0, 0, 200) end\n"
    "function lua_loop()\n"
    "  clearBackground()\n"
    "  if isEditorMode() == 1 then draw3DWorld() end\n"
    "  draw2DWorld()\n"
    "end\n"
    "function lua_onUninitGame() end\n"
    "function lua_getNbObjects() return 0 end\n";

const float cubeEdge = 10.f;
const float regionEdge = 80.f;

using Cube = WorldCubes::Cube;
using Cubes = std::map<Cube, int>;

WorldCubes savedWorld(const EditorGame& game)
{
    return WorldCubes::read(game.folder.read("world.dat"), cubeEdge, regionEdge);
}

// Presses s until the saved world holds exactly these cubes; the last world read comes back.
WorldCubes saveUntil(EditorGame& game, const Cubes& expected)
{
    WorldCubes last;
    pressUntil(game.display, game.focus() + keyTap("s"), [&] {
        last = savedWorld(game);
        return last.error.empty() && last.cubes == expected;
    });
    return last;
}

// A right click (button 3) at the window pixel, Shift held when asked.
std::string rightClickAt(unsigned long window, int x, int y, bool shift)
{
    std::string move = "mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                       std::to_string(y) + " ";
    return shift ? move + "keydown shift click 3 keyup shift" : move + "click 3";
}

void removeCubes(Cubes& from, const Cubes& what)
{
    for (const auto& cube : what)
        from.erase(cube.first);
}

// The cubes of the box [low, high) minus those strictly inside: a shell one cube thick.
Cubes shell(const Cube& low, const Cube& high, int type)
{
    Cubes cubes = WorldCubes::box(low, high, type);
    removeCubes(cubes, WorldCubes::box({low[0] + 1, low[1] + 1, low[2] + 1}, {high[0] - 1, high[1] - 1, high[2] - 1},
                                       type));
    return cubes;
}

}  // namespace

TEST(EditorSelectionRun, RightClickAddsACubeOnTheSlabAndShiftRightClickRemovesOne)
{
    // A slab of the red type, 4 x 1 x 4 cubes under the origin, in the four regions around it.
    const std::string slabWorld = worldFile({{0, {-10.f, -5.f, -10.f}, {20.f, 10.f, 20.f}, 0},
                                             {1, {-10.f, -5.f, 10.f}, {20.f, 10.f, 20.f}, 0},
                                             {4, {10.f, -5.f, -10.f}, {20.f, 10.f, 20.f}, 0},
                                             {5, {10.f, -5.f, 10.f}, {20.f, 10.f, 20.f}, 0}});
    const Cubes slab = WorldCubes::box({-2, -1, -2}, {2, 0, 2}, 0);
    EditorGame game(editorViewScript, slabWorld);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.editorModeOn());

    // The camera looks along +z at the cursor on the slab's top; a little right of and below
    // the window's centre lies the top of slab cube (-1, -1, -1) (screen right is -x, down is
    // toward the camera, -z). The new cube goes on it.
    const int x = 420, y = 320;
    ASSERT_EQ(game.display.xdotool(game.focus() + rightClickAt(game.window, x, y, false)), 0);
    Cubes withCube = slab;
    withCube[{-1, 0, -1}] = 0;
    WorldCubes saved = saveUntil(game, withCube);
    EXPECT_EQ(saved.cubes, withCube) << saved.error;

    // Shift + right click at the same place removes the cube on top, then the slab's cube
    // under it: the slab is cut around the hole, nothing else changes.
    ASSERT_EQ(game.display.xdotool(game.focus() + rightClickAt(game.window, x, y, true)), 0);
    saved = saveUntil(game, slab);
    EXPECT_EQ(saved.cubes, slab) << saved.error;
    ASSERT_EQ(game.display.xdotool(game.focus() + rightClickAt(game.window, x, y, true)), 0);
    Cubes holed = slab;
    holed.erase({-1, -1, -1});
    saved = saveUntil(game, holed);
    EXPECT_EQ(saved.cubes, holed) << saved.error;
    EXPECT_EQ(saved.nbOverlaps, 0);
    EXPECT_EQ(saved.nbMisplaced, 0);

    game.display.closeWindow(game.window);
    ProgramResult result = game.run->wait(20000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Added a cube at (-1, 0, -1)\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Removed the cube at (-1, -1, -1)\n"), std::string::npos) << result.out;
}

TEST(EditorSelectionRun, AHollowBoxWithADoorIsCopiedBesideItAndCtrlZTakesThePasteBack)
{
    EditorGame game(overlayScript);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.editorModeOn());

    // The camera looks along +z: Up is z + 1, Left x + 1, Prior (PgUp) y + 1.
    // Corners (0, 0, 0) and (3, 2, 3): a box of 4 x 3 x 4 cubes, made hollow with o.
    const std::string selectBox = "b Up Up Up Left Left Left Prior Prior b ";
    ASSERT_EQ(game.display.xdotool(keysTo(game.window, selectBox + "o")), 0);
    Cubes house = shell({0, 0, 0}, {4, 3, 4}, 0);
    EXPECT_EQ(saveUntil(game, house).cubes, house);

    // A door two cubes high in the front wall: from (3, 2, 3) to (1, 0, 0), select up to
    // (1, 1, 0) and erase.
    ASSERT_EQ(game.display.xdotool(keysTo(game.window, "b Right Right Down Down Down Next Next b Prior b e")), 0);
    house.erase({1, 0, 0});
    house.erase({1, 1, 0});
    EXPECT_EQ(saveUntil(game, house).cubes, house);

    // Copied (back to (0, 0, 0), the box selected again) and pasted at (5, 0, 0), across
    // the region border at x = 8.
    ASSERT_EQ(game.display.xdotool(keysTo(game.window, "b Right Next " + selectBox + "c Left Left Down Down Down "
                                                       "Next Next p")),
              0);
    Cubes both = house;
    for (const auto& cube : house)
        both[{cube.first[0] + 5, cube.first[1], cube.first[2]}] = cube.second;
    WorldCubes saved = saveUntil(game, both);
    EXPECT_EQ(saved.cubes, both) << saved.error;
    EXPECT_EQ(saved.nbOverlaps, 0);
    EXPECT_EQ(saved.nbMisplaced, 0);

    // Ctrl+Z takes the paste back.
    ASSERT_EQ(game.display.xdotool(keysTo(game.window, "ctrl+z")), 0);
    EXPECT_EQ(saveUntil(game, house).cubes, house);

    game.display.closeWindow(game.window);
    ProgramResult result = game.run->wait(20000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Hollow box of 4 x 3 x 4 cubes\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Erased 1 x 2 x 1 cubes\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Pasted 4 x 3 x 4 cubes at (5, 0, 0)\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Undone: paste\n"), std::string::npos) << result.out;
}
