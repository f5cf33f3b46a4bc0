// Saves that keep the world, with the game manager and a real World: cubes placed and
// removed and script objects come back with a load; a save killed at every step of its
// write leaves the old save or the new one; a save of an older engine still loads; damaged
// and foreign world parts are refused naming the file, the game as it was;
// "savedGameExists"; "lua_onGameLoaded"; "reloadWorld".
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "EditorGame.h"
#include "GameWithWorld.h"
#include "TestBytes.h"
#include "TestPictures.h"
#include "WorldCubes.h"
#include "WriteFaults.h"
#include "player/Player.h"
#include "script/LuaFuncs.h"
#include "script/ScriptObjectRunner.h"
#include "world/WorldFileWriter.h"

namespace {

using Cubes = std::map<WorldCubes::Cube, int>;

// The world file: two cubes of type 0 at x 0 and 1, one of type 1 at x 4 (cube edge 10,
// all in region (0, 0, 0), cell 7 of the initial table).
const std::vector<SavedBox> fileBoxes = {{7, {10.f, 5.f, 5.f}, {20.f, 10.f, 10.f}, 0},
                                         {7, {45.f, 5.f, 5.f}, {10.f, 10.f, 10.f}, 1}};
const Cubes fileCubes = {{{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{4, 0, 0}, 1}};

// What the save of SaveAndChange holds: the block at x 4 removed, two cubes of type 1 put
// at height 2.
const Cubes savedCubes = {{{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{0, 2, 0}, 1}, {{1, 2, 0}, 1}};
const char* const changesToSave = "createCube(0, 2, 0, 2, 3, 1, 1) removeElement(45, 5, 5)";
// Then the game goes on: the first block removed, another one placed.
const char* const changesAfterTheSave = "removeElement(10, 5, 5) createCube(5, 0, 5, 6, 1, 6, 0)";
const Cubes changedCubes = {{{0, 2, 0}, 1}, {{1, 2, 0}, 1}, {{5, 0, 5}, 0}};

// A save game's first part as older engines wrote it: the player at (7, 8, 9) walking,
// and the variable "a" = 42.
std::string playerAndVariables()
{
    std::string bytes;
    for (float value : {7.f, 8.f, 9.f, 0.f, 0.f})
        bytes += leFloat(value);
    return bytes + le32(0) + le32(1) + le32(1) + "a" + le32(42);
}

// A world part built by hand: the header, the content packed by zlib with the unpacked
// size declared, and the CRC-32 of it all.
std::string worldPart(const std::string& worldName, const std::string& content, uint32_t declaredSize)
{
    uLongf packedSize = compressBound((uLong)content.size());
    std::string packed(packedSize, '\0');
    compress((Bytef*)&packed[0], &packedSize, (const Bytef*)content.data(), (uLong)content.size());
    packed.resize(packedSize);
    std::string part = std::string("CWSAVEWD") + le32(1) + le32((uint32_t)worldName.size()) + worldName +
                       le32(declaredSize) + le32((uint32_t)packed.size()) + packed;
    return part + le32((uint32_t)crc32(0L, (const Bytef*)part.data(), (uInt)part.size()));
}

std::string worldPart(const std::string& worldName, const std::string& content)
{
    return worldPart(worldName, content, (uint32_t)content.size());
}

}  // namespace

class GameWithCubes : public GameWithWorld {
protected:
    void SetUp() override
    {
        folder.write("world.dat", worldFile(fileBoxes));
        for (const char* texture : {"r.png", "g.png"}) {
            folder.write(std::string("cube_textures/") + texture, solidPng({200, 50, 50}));
            folder.write(std::string("cube_shadowed_textures/") + texture, solidPng({100, 25, 25}));
        }
        GameWithWorld::SetUp();
    }

    // The cubes of the world as it stands, read from its file bytes by the tests' own reader.
    Cubes cubes()
    {
        WorldFileWriter out;
        world->indexedWorld.writeWorld(out);
        WorldCubes read = WorldCubes::read(out.bytes(), 10.f, 80.f);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(read.nbOverlaps, 0);
        return read.cubes;
    }

    // Every object of the world: type, position and the two script numbers.
    std::vector<std::vector<float>> objects()
    {
        std::vector<std::vector<float>> all;
        WorldIndexator& regions = world->indexedWorld.worldIndexator;
        for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
            for (const CustomObject& object : regions.getRegion(index)->objects)
                all.push_back({(float)object.type, object.position.x(), object.position.y(), object.position.z(),
                               object.localVariable1, object.localVariable2});
        return all;
    }

    void setObjectNumbers(float first, float second)
    {
        WorldIndexator& regions = world->indexedWorld.worldIndexator;
        for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
            for (CustomObject& object : regions.getRegion(index)->objects) {
                object.localVariable1 = first;
                object.localVariable2 = second;
            }
    }

    // The save of savedCubes with one object of type 3 whose numbers are (1.5, -2), the
    // variable "kept" = 5 and the player at (4, 5, 6); then the game changes all of it.
    void saveAndChange(const std::string& file)
    {
        lua(std::string(changesToSave) + " createObject(25, 5, 25, 3)");
        setObjectNumbers(1.5f, -2.f);
        lua("setGlobalVar('kept', 5) setPlayerPosition(4, 5, 6) saveGame('" + file + "')");
        EXPECT_EQ(requests(), "Saving game into file " + file + "\n");
        lua(std::string(changesAfterTheSave) + " createObject(-30, 5, 5, 1)");
        setObjectNumbers(7.f, 8.f);
        lua("setGlobalVar('kept', 6) setGlobalVar('other', 1) setPlayerPosition(1, 2, 3)");
    }

    // Defines lua_onGameLoaded, which counts its calls in the variable "loaded".
    void countGameLoadedCalls() { lua("function lua_onGameLoaded() addToGlobalVar('loaded', 1) end"); }

    // The game exactly as saveAndChange left it.
    void expectChangedGame(const std::string& context)
    {
        EXPECT_EQ(cubes(), changedCubes) << context;
        // In table order: the region at x -1 first.
        EXPECT_EQ(objects(), (std::vector<std::vector<float>>{{1, -30, 5, 5, 7, 8}, {3, 25, 5, 25, 7, 8}})) << context;
        EXPECT_EQ(LuaFuncs::state().globalVars, (std::map<std::string, int32_t>{{"kept", 6}, {"other", 1}}))
            << context;
        EXPECT_EQ(playerPosition(), Float3(1.f, 2.f, 3.f)) << context;
    }
};

TEST_F(GameWithCubes, ALoadBringsBackThePlacedAndRemovedCubesTheObjectsThePlayerAndTheVariables)
{
    saveAndChange("w.savegame");
    countGameLoadedCalls();
    lua("loadGame('w.savegame')");
    EXPECT_EQ(requests(), "Loading game from file w.savegame\n");

    EXPECT_EQ(cubes(), savedCubes);
    EXPECT_EQ(objects(), (std::vector<std::vector<float>>{{3, 25, 5, 25, 1.5f, -2}}));
    EXPECT_EQ(LuaFuncs::state().globalVars, (std::map<std::string, int32_t>{{"kept", 5}, {"loaded", 1}}));
    EXPECT_EQ(playerPosition(), Float3(4.f, 5.f, 6.f));
    // The world file itself is never written by a save.
    EXPECT_EQ(folder.read("world.dat"), worldFile(fileBoxes));

    // The save begins with what older engines read: the player, then the variables.
    std::string bytes = folder.read("w.savegame");
    EXPECT_EQ(bytes.substr(24, 4 + 4 + 4 + 4), le32(1) + le32(4) + "kept" + le32(5));
    EXPECT_EQ(bytes.substr(40, 8), "CWSAVEWD");
}

TEST_F(GameWithCubes, LuaOnGameLoadedRunsOnceAfterEachAppliedLoadOnly)
{
    lua("saveGame('w.savegame')");
    requests();
    countGameLoadedCalls();
    lua("loadGame('w.savegame')");
    requests();
    lua("setGlobalVar('loaded', 10) loadGame('missing.savegame')");
    requests();
    EXPECT_EQ(LuaFuncs::getGlobalVar("loaded"), 10);  // loaded 1, then 10, no call since
    lua("loadGame('w.savegame')");
    requests();
    EXPECT_EQ(LuaFuncs::getGlobalVar("loaded"), 1);
    // A script without it loads as before (the fixture's script defines none): see the
    // other tests of this suite.
}

TEST_F(GameWithCubes, ASaveOfAnOlderEngineLoadsAndLeavesTheWorldAsItIs)
{
    lua(changesAfterTheSave);
    folder.write("old.savegame", playerAndVariables());
    lua("setGlobalVar('b', 1) loadGame('old.savegame')");
    EXPECT_EQ(requests(), "Loading game from file old.savegame\n");
    EXPECT_EQ(LuaFuncs::state().globalVars, (std::map<std::string, int32_t>{{"a", 42}}));
    EXPECT_EQ(playerPosition(), Float3(7.f, 8.f, 9.f));
    EXPECT_EQ(cubes(), (Cubes{{{4, 0, 0}, 1}, {{5, 0, 5}, 0}}));
}

// A save killed right after any step of its write (create, write, flush, rename, sync)
// leaves the previous save with its world, or the new one with its own.
TEST_F(GameWithCubes, ASaveKilledAtAnyStepLeavesTheOldSaveAndWorldOrTheNew)
{
    lua("saveGame('kept.savegame')");
    requests();
    std::string before = folder.read("kept.savegame");
    lua(changesToSave);

    std::vector<std::string> contents;
    saveKilledAtEveryStep([&] { manager.saveGame("kept.savegame"); },
                          [&](int, bool) { contents.push_back(folder.read("kept.savegame")); });
    ASSERT_EQ(contents.size(), 6u);
    for (size_t i = 0; i < contents.size(); i++)
        EXPECT_EQ(contents[i], i < 3 ? before : contents.back()) << "killed after step " << i + 1;

    for (const auto& expected : std::vector<std::pair<std::string, Cubes>>{{before, fileCubes}, {contents[3], savedCubes}}) {
        lua(changesAfterTheSave);
        folder.write("copy.savegame", expected.first);
        lua("loadGame('copy.savegame')");
        EXPECT_EQ(requests(), "Loading game from file copy.savegame\n");
        EXPECT_EQ(cubes(), expected.second);
    }
}

TEST_F(GameWithCubes, ADamagedOrForeignWorldPartIsRefusedNamingTheFileAndTheGameStaysAsItWas)
{
    saveAndChange("good.savegame");
    countGameLoadedCalls();
    std::string good = folder.read("good.savegame");
    size_t part = good.find("CWSAVEWD");
    ASSERT_NE(part, std::string::npos);

    std::string flipped = good;
    flipped[good.size() - 10] ^= 0x20;
    std::string version2 = good;
    version2.replace(part + 8, 4, le32(2));
    // A world as the engine writes it, without objects: no cube type, the initial table.
    const std::string noTypes = "WORLD" + le32(1) + le32(0) + le32((uint32_t)-1) + le32((uint32_t)-1) +
                                le32((uint32_t)-1) + le32(2) + le32(2) + le32(2) + std::string(8 * 16, '\0');
    const std::string sameWorld = worldFile(fileBoxes);
    std::string aggregateOfType9 = sameWorld;
    size_t typeAt = sameWorld.size() - 8 - 24 - 4 - 4;  // the last block's type
    ASSERT_EQ(sameWorld.substr(typeAt, 4), le32(1));
    aggregateOfType9.replace(typeAt, 4, le32(9));

    const struct {
        const char* name;
        std::string bytes;
        const char* kind;
        const char* why;
    } cases[] = {
        {"a byte changed", flipped, "it is damaged",
         "the checksum of its world part does not match its bytes"},
        {"cut", good.substr(0, good.size() - 1), "it is damaged", "its world part is cut at byte "},
        {"bytes after the variables", playerAndVariables() + "xyz", "it is damaged",
         "it has bytes after the global variables that are no saved world"},
        {"version 2", version2, "it is damaged", "its world part has version 2; this engine reads version 1"},
        {"unpacked size lies", playerAndVariables() + worldPart("world.dat", sameWorld + le32(0), 4000000),
         "it is damaged", "its world part does not unpack"},
        {"no world inside", playerAndVariables() + worldPart("world.dat", "hello"), "it is damaged",
         "it holds no world file of version 1"},
        {"a block of cube type 9", playerAndVariables() + worldPart("world.dat", aggregateOfType9 + le32(0)),
         "it is damaged", "its world is damaged at byte "},
        {"object numbers missing", playerAndVariables() + worldPart("world.dat", sameWorld), "it is damaged",
         "its object numbers are damaged"},
        {"another world file", playerAndVariables() + worldPart("level2.dat", sameWorld + le32(0)),
         "it belongs to another game or world", "it was saved for the world file 'level2.dat', not 'world.dat'"},
        {"other cube types", playerAndVariables() + worldPart("world.dat", noTypes + le32(0)),
         "it belongs to another game or world", "its cube types are not those of the world 'world.dat'"},
    };
    for (const auto& c : cases) {
        folder.write("bad.savegame", c.bytes);
        lua("loadGame('bad.savegame')");
        std::string log = requests();
        std::string head = std::string("Loading game from file bad.savegame\nThe save game bad.savegame is refused: ") +
                           c.kind + " (" + c.why;
        EXPECT_EQ(log.substr(0, head.size()), head) << c.name;
        const std::string ending = "); the game is unchanged\n";
        EXPECT_EQ(log.substr(log.size() - ending.size()), ending) << c.name;
        expectChangedGame(c.name);
    }
    // A file larger than any save is refused unread (a sparse file of 3 GB).
    ASSERT_EQ(truncate(folder.write("huge.savegame", good).c_str(), 3LL << 30), 0);
    lua("loadGame('huge.savegame')");
    EXPECT_EQ(requests(), "Loading game from file huge.savegame\nThe save game huge.savegame is refused: it is "
                          "damaged (it is larger than 2 GB); the game is unchanged\n");
    expectChangedGame("huge");
    folder.remove("huge.savegame");

    // The sound save still loads after all that.
    lua("loadGame('good.savegame')");
    requests();
    EXPECT_EQ(cubes(), savedCubes);
    EXPECT_EQ(LuaFuncs::getGlobalVar("loaded"), 1);
}

TEST_F(GameWithCubes, SavedGameExistsTellsWhetherLoadGameFindsASave)
{
    ASSERT_EQ(mkdir("saves", 0755), 0);
    lua("setGlobalVar('default', savedGameExists())");
    lua("saveGame() saveGame('named.savegame')");
    requests();  // only the last save asked for in a frame is written
    lua("saveGame()");
    requests();
    const struct {
        const char* call;
        int expected;
    } cases[] = {
        {"savedGameExists()", 1},
        {"savedGameExists('world.dat.savegame')", 1},
        {"savedGameExists('named.savegame')", 1},
        {"savedGameExists('nothing.savegame')", 0},
        {"savedGameExists('saves')", 0},
        {"savedGameExists('')", 0},
        {"savedGameExists(1e300)", 0},
        {"savedGameExists(2^31)", 0},
        {"savedGameExists(-1e9)", 0},
        {"savedGameExists(0/0)", 0},
    };
    EXPECT_EQ(LuaFuncs::getGlobalVar("default"), 0);
    for (const auto& c : cases) {
        lua(std::string("setGlobalVar('r', ") + c.call + ")");
        EXPECT_EQ(LuaFuncs::getGlobalVar("r"), c.expected) << c.call;
    }
}

TEST_F(GameWithCubes, ReloadWorldPutsBackTheFilesWorldAndUnloadsTheObjectTypes)
{
    lua("function lua_load_3() addToGlobalVar('load3', 1) end function lua_manage_3() end "
        "function lua_draw_3() end function lua_unload_3() addToGlobalVar('unload3', 1) end");
    lua(std::string(changesToSave) + " createObject(25, 5, 25, 3) setPlayerPosition(4, 5, 6) setGlobalVar('v', 3)");
    // The objects' part of a frame around the object: its type is loaded.
    ScriptObjectRunner& runner = ScriptObjectRunner::instance();
    world->indexedWorld.worldIndexator.setObjectRunner(&runner);
    runner.startFrame(playerPosition());
    world->indexedWorld.worldIndexator.update(Float3(25.f, 5.f, 25.f));
    runner.endFrame();
    ASSERT_EQ(LuaFuncs::getGlobalVar("load3"), 1);
    lua("setPlayerPosition(4, 5, 6) reloadWorld()");
    EXPECT_EQ(requests(), "==== Reloading world from file 'world.dat'\n==== World reloaded\n");
    EXPECT_EQ(cubes(), fileCubes);
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(LuaFuncs::getGlobalVar("unload3"), 1);
    EXPECT_EQ(LuaFuncs::getGlobalVar("v"), 3);
    EXPECT_EQ(playerPosition(), Float3(4.f, 5.f, 6.f));  // the script restarts the player itself

    // A world file gone bad since: the world stays, the game goes on.
    lua(changesToSave);
    folder.write("world.dat", "WORLD" + le32(1) + le32((uint32_t)-5));
    lua("reloadWorld()");
    EXPECT_EQ(requests(), "==== Reloading world from file 'world.dat'\n"
                          "The world could not be reloaded from file 'world.dat' (its world is damaged at byte 9: "
                          "the cube type count is negative (-5)); the world is unchanged\n");
    EXPECT_EQ(cubes(), savedCubes);
    folder.remove("world.dat");
    lua("reloadWorld()");
    EXPECT_EQ(requests(), "==== Reloading world from file 'world.dat'\n"
                          "The world could not be reloaded from file 'world.dat' (it cannot be read); "
                          "the world is unchanged\n");
}
