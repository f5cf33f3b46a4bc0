// The real game keeps the world in its saves: one run places and removes cubes and saves;
// a fresh run finds the save, loads it, and its lua_onGameLoaded sees those cubes; the
// world file itself is unchanged.
#include <gtest/gtest.h>

#include <string>

#include "EditorGame.h"
#include "GameFolder.h"
#include "ProgramRun.h"

TEST(SaveWorldRun, CubesPlacedAndRemovedInOneRunComeBackInTheNext)
{
    // Cube edge 10: a block of type 0 over cubes x 0 and 1, one of type 1 at x 4.
    const std::string world = worldFile({{7, {10.f, 5.f, 5.f}, {20.f, 10.f, 10.f}, 0},
                                         {7, {45.f, 5.f, 5.f}, {10.f, 10.f, 10.f}, 1}});
    GameFolder first(
        "function lua_onInitGame() end\n"
        "function lua_loop()\n"
        "  createCube(0, 2, 0, 2, 3, 1, 1) removeElement(45, 5, 5) setGlobalVar('level', 2)\n"
        "  saveGame('w.savegame') quitGame()\n"
        "end\n"
        "function lua_onUninitGame() end\n"
        "function lua_getNbObjects() return 0 end\n");
    first.write("world.dat", world);
    ProgramResult saved = playToTheEnd(first.path());
    ASSERT_EQ(saved.exitCode, 0) << saved.err;

    GameFolder second(
        "frames = 0\n"
        "function lua_onInitGame() print(savedGameExists('w.savegame')) loadGame('w.savegame') end\n"
        "function lua_onGameLoaded()\n"
        "  print(isCollidingPoint(15, 25, 5)) print(isCollidingPoint(45, 5, 5)) print(isCollidingPoint(5, 5, 5))\n"
        "  print(getGlobalVar('level')) quitGame()\n"
        "end\n"
        "function lua_loop() frames = frames + 1 if frames > 5 then print('no load') quitGame() end end\n"
        "function lua_onUninitGame() end\n"
        "function lua_getNbObjects() return 0 end\n");
    second.write("world.dat", world);
    second.write("w.savegame", first.read("w.savegame"));
    ProgramResult loaded = playToTheEnd(second.path());
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
    // Found at start; after the load, the placed cube solid, the removed one gone, the kept
    // one there, and the variable.
    EXPECT_NE(loaded.out.find("lua print: 1\n==== Script file reloaded\n"), std::string::npos) << loaded.out;
    EXPECT_NE(loaded.out.find("Loading game from file w.savegame\n"
                              "lua print: 1\nlua print: 0\nlua print: 1\nlua print: 2\n"),
              std::string::npos)
        << loaded.out;
    EXPECT_EQ(second.read("world.dat"), world);
}
