// Save games that keep the world: a save after 1000 cubes were placed one by one (each its
// own block, as a script placing cubes where the player looks makes them), on the demo's
// island and on a landscape of 8 x 8 regions made here from the benchmarks' noise heightmap. For each world:
// the save's bytes (the world part: the world packed, plus the 28 bytes of a player and no
// variable) beside the size of the world file it packs, the time to build the world part, to
// write the file (temporary file, sync, rename), to read and check it, and to put it in
// place; each the mean of 5 rounds.
//
// Runs in the engine's window (needs DISPLAY); prints a table on standard error (the engine's
// log goes nowhere). Example: save_bench
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "BenchFolder.h"
#include "NoiseHeightmap.h"
#include "core/AtomicFile.h"
#include "editor/Editor3D.h"
#include "editor/Editor3DWorldGeneration.h"
#include "gl/DeviceManager.h"
#include "platform/Clock.h"
#include "world/IndexedWorld.h"
#include "world/SavedWorld.h"
#include "world/WorldFileWriter.h"

namespace {

double msSince(int64_t start) { return (double)(Clock::microseconds() - start) / 1000.0; }

void measure(const char* name, IndexedWorld& world, Editor3D& editor, const std::string& worldName)
{
    // 1000 single cubes high above the ground, two cubes apart.
    for (int x = 0; x < 10; x++)
        for (int y = 0; y < 10; y++)
            for (int z = 0; z < 10; z++) {
                Int3 at(2 * x, 80 + 2 * y, 2 * z);
                editor.createCubeAggregate(at, at + Int3(1, 1, 1), 0);
            }
    const int rounds = 5;
    double buildMs = 0, writeMs = 0, readMs = 0, applyMs = 0;
    size_t bytes = 0;
    for (int round = 0; round < rounds; round++) {
        int64_t start = Clock::microseconds();
        std::string save = std::string(28, '\0') + SavedWorld::write(world, worldName);
        buildMs += msSince(start);
        bytes = save.size();
        start = Clock::microseconds();
        if (!writeFileAtomically("bench.savegame", save))
            std::fprintf(stderr, "the save could not be written\n");
        writeMs += msSince(start);
        start = Clock::microseconds();
        SavedWorld saved;
        std::string why;
        if (saved.read(save.substr(28), world, worldName, &why) != SavedWorld::SAVED_WORLD_OK)
            std::fprintf(stderr, "the save was refused: %s\n", why.c_str());
        readMs += msSince(start);
        start = Clock::microseconds();
        saved.apply(world);
        applyMs += msSince(start);
    }
    WorldFileWriter unpacked;
    world.writeWorld(unpacked);
    std::fprintf(stderr, "%-10s %12zu %12zu %10.2f %10.2f %10.2f %10.2f\n", name, unpacked.bytes().size(), bytes,
                 buildMs / rounds, writeMs / rounds, readMs / rounds, applyMs / rounds);
}

}  // namespace

int main()
{
    std::string folder = makeBenchFolder("save_bench",
                                         "<c><double><size_one_cube>10</size_one_cube></double><int><size_one_region>32"
                                         "</size_one_region></int></c>",
                                         {"a.png"});
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    DeviceManager::create("save_bench", "", 800, 600, false);
    std::fprintf(stderr, "%-10s %12s %12s %10s %10s %10s %10s\n", "world", "world file", "save bytes", "build ms",
                 "write ms", "read ms", "apply ms");

    if (chdir(CUBEWRIGHT_DEMO_FOLDER) == 0) {
        deviceManager->config.load("world.xml");
        IndexedWorld demo(deviceManager->config, nullptr, nullptr, "world.dat");
        Editor3D editor(nullptr, &demo, "world.dat", "world.lua");
        if (chdir(folder.c_str()) != 0)
            return 1;
        measure("demo", demo, editor, "world.dat");
    }

    if (chdir(folder.c_str()) != 0)
        return 1;
    deviceManager->config.load("world.xml");
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    CubeTypeDescription type;
    for (std::string& name : type.textureNames)
        name = "a.png";
    world.addCubeType(type);
    Editor3D editor(nullptr, &world, "landscape.dat", "world.lua");
    AssetWriter::writeFile(Editor3DWorldGeneration::heightmapFile,
                           AssetWriter::encodePng(256, 256, 3, noiseHeightmap(256)));
    Editor3DWorldGeneration(editor).generateFromHeightmap(Int3(0, 0, 0), 32, 0, 0, 8, 0);
    measure("landscape", world, editor, "landscape.dat");
    std::system(("rm -rf " + folder).c_str());
    return 0;
}
