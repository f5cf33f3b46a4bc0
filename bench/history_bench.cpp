// The editor's edit history on a small and a large world: for each edit, the time of the edit
// with its step recorded, the bytes the step keeps, and the time of its undo and redo. The
// edit of one cube (made, then deleted) is the one whose cost should not grow with the
// world. For reference, the time of one copy of the whole world (what a step cost when each
// edit compared two of them; the verification of the tests still does).
//
// Worlds: the demo's island (its folder from the build: cubes of 10 units, regions of 32
// cubes), and a landscape of 32 x 32 regions made here from a 1024 x 1024 heightmap of
// rolling waves (default heightmap settings), whose generation is itself the first step.
//
// Runs in the engine's window (needs DISPLAY); prints a table on standard error (the engine's
// log goes nowhere). Example: history_bench
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "BenchFolder.h"
#include "editor/Editor3D.h"
#include "editor/Editor3DWorldGeneration.h"
#include "gl/DeviceManager.h"
#include "gl/KeyboardManager.h"
#include "platform/Clock.h"
#include "world/IndexedWorld.h"
#include "world/WorldContent.h"

namespace {

const unsigned char keyUndo = 26, keyRedo = 25, keyDelete = 127;
const int keyF2 = KEY_F1 + 1;

double msSince(int64_t start)
{
    return (double)(Clock::microseconds() - start) / 1000.0;
}

// A heightmap of crossing waves, 0 to 255.
std::vector<unsigned char> wavesHeightmap(int edge)
{
    std::vector<unsigned char> pixels;
    pixels.reserve((size_t)edge * edge * 3);
    for (int y = 0; y < edge; y++)
        for (int x = 0; x < edge; x++) {
            double v = 0.5 + 0.25 * std::sin(x * 0.009) + 0.25 * std::cos(y * 0.013 + x * 0.004);
            unsigned char grey = (unsigned char)std::lround(v * 255.0);
            pixels.insert(pixels.end(), {grey, grey, grey});
        }
    return pixels;
}

int countAggregates(IndexedWorld& world)
{
    int count = 0;
    for (int type = 0; type < world.getNbCubeType(); type++)
        count += world.worldIndexator.countCubeZonesOfType(type);
    return count;
}

void press(Editor3D& editor, unsigned char key, bool f2 = false)
{
    GLManager::state().keyboardManager->keyStates[keyF2] = f2 ? 1 : 0;
    editor.keyPressed(key, 0);
    GLManager::state().keyboardManager->keyStates[keyF2] = 0;
}

// One edit through the editor's keys, its step, then its undo and redo.
void measureEdit(const char* worldName, const char* editName, Editor3D& editor, const std::function<void()>& edit)
{
    int undoBefore = editor.getHistory().nbUndo();
    int64_t start = Clock::microseconds();
    edit();
    double editMs = msSince(start);
    bool kept = editor.getHistory().nbUndo() > undoBefore;
    size_t bytes = kept ? editor.getHistory().allSteps().back().memory : 0;
    double undoMs = 0.0, redoMs = 0.0;
    if (kept) {
        start = Clock::microseconds();
        press(editor, keyUndo);
        undoMs = msSince(start);
        start = Clock::microseconds();
        press(editor, keyRedo);
        redoMs = msSince(start);
    }
    std::fprintf(stderr, "%-10s %-34s %10.3f %14zu %9.3f %9.3f\n", worldName, editName, editMs, bytes, undoMs, redoMs);
}

void measureWorld(const char* name, IndexedWorld& world, Editor3D& editor)
{
    int64_t start = Clock::microseconds();
    WorldContent copy = WorldContent::capture(world);
    double captureMs = msSince(start);
    size_t copyBytes = 0;
    for (const auto& region : copy.regions)
        copyBytes += region.second.size();
    std::fprintf(stderr, "%-10s %d aggregates, %zu regions with content, a copy of %zu bytes in %.1f ms\n", name,
                 countAggregates(world), copy.regions.size(), copyBytes, captureMs);

    // High above the ground: alone in its region, so d (the nearest) takes it.
    editor.setCursor(Int3(7, 60, 7));
    measureEdit(name, "one cube (space, move, space)", editor, [&] {
        press(editor, ' ');
        editor.setCursor(Int3(8, 61, 8));
        press(editor, ' ');
    });
    measureEdit(name, "d, that cube", editor, [&] { press(editor, 'd'); });
    editor.setCursor(Int3(3, 40, 3));
    measureEdit(name, "one block (space, move, space)", editor, [&] {
        press(editor, ' ');
        editor.setCursor(Int3(5, 42, 6));
        press(editor, ' ');
    });
    editor.setCursor(Int3(100000, 0, 0));
    measureEdit(name, "Del where nothing is (no step)", editor, [&] { press(editor, keyDelete); });
    editor.setCursor(Int3(0, 0, 0));
    measureEdit(name, "h, shadows of one region", editor, [&] { press(editor, 'h'); });
    measureEdit(name, "F2 + Del, clear all", editor, [&] { press(editor, keyDelete, true); });
}

}  // namespace

int main()
{
    std::string folder = makeBenchFolder("history_bench",
                                         "<c><double><size_one_cube>10</size_one_cube></double><int><size_one_region>32"
                                         "</size_one_region></int><int><editor_history_mb>1024</editor_history_mb></int></c>",
                                         {"a.png", "b.png"});
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    DeviceManager::create("history_bench", "", 800, 600, false);
    std::fprintf(stderr, "%-10s %-34s %10s %14s %9s %9s\n", "world", "edit", "edit ms", "step bytes", "undo ms",
                 "redo ms");

    if (chdir(CUBEWRIGHT_DEMO_FOLDER) == 0) {
        deviceManager->config.load("world.xml");
        IndexedWorld demo(deviceManager->config, nullptr, nullptr, "world.dat");
        Editor3D editor(nullptr, &demo, "world.dat", "world.lua");
        measureWorld("demo", demo, editor);
    }

    if (chdir(folder.c_str()) != 0)
        return 1;
    deviceManager->config.load("world.xml");
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    CubeTypeDescription type;
    for (const char* texture : {"a.png", "b.png"}) {
        for (std::string& name : type.textureNames)
            name = texture;
        world.addCubeType(type);
    }
    Editor3D editor(nullptr, &world, "landscape.dat", "world.lua");
    AssetWriter::writeFile(Editor3DWorldGeneration::heightmapFile,
                           AssetWriter::encodePng(1024, 1024, 3, wavesHeightmap(1024)));
    // The generation as the editor records it (the menu's 32 x 32 entry).
    measureEdit("landscape", "32 x 32 regions from the heightmap", editor, [&] {
        editor.getHistory().begin(world);
        Editor3DWorldGeneration(editor).generateFromHeightmap(Int3(0, 0, 0), 32, 0, 1, 32, 0);
        editor.getHistory().end(world, "generate from the heightmap");
    });
    measureWorld("landscape", world, editor);
    std::system(("rm -rf " + folder).c_str());
    return 0;
}
