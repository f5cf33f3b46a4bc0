// Script object cost: 1000 objects (--count N) of three types around the camera, each managed and drawn
// every frame through the script host, as the game runs them. Type 0 spins and bobs (its
// draw function moves and turns the drawing position), type 1 sails a circle (it moves every
// frame, now and then into another region; its heading is drawn), type 2 watches the
// player's distance and counts in a global variable. No model is drawn: the figures are the
// host's and the scripts' time, not the driver's.
//
// Prints the median and p95 over the frames of the manage pass (the region update), the draw
// pass (the regions' objects, no aggregates) and both, in ms per frame and us per object, the
// draw functions called and skipped (out of view) per frame, and the Lua library the build
// links. Build it with -DCUBEWRIGHT_LUAJIT=ON in a second build
// folder to compare LuaJIT with Lua 5.1.
//
// Runs in a temporary folder, in the engine's window (needs DISPLAY).
// Example: object_bench --frames 300 --count 10000
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "BenchFolder.h"
#include "gl/DeviceManager.h"
#include "gl/Scene3D.h"
#include "platform/Clock.h"
#include "script/LuaFuncs.h"
#include "script/LuaManager.h"
#include "script/ScriptObjectRunner.h"
#include "world/CustomObject.h"
#include "world/IndexedWorld.h"
#include "world/RegionObjectDrawer.h"
#include "world/RegionWalk.h"
#include "world/WorldRegionRenderer.h"

namespace {


const char* const objectScript = R"(
function lua_onInitGame() end
function lua_loop() end
function lua_onUninitGame() end
function lua_getNbObjects() return 3 end

-- A parabola for each half turn: close enough to a sine for motion.
function wave(d)
    d = d % 360
    local sign = 1
    if d >= 180 then d, sign = d - 180, -1 end
    return sign * d * (180 - d) / 8100
end

-- 0: spins and bobs, counts its runs.
function lua_load_0() end
function lua_manage_0()
    local x, y, z = getCurrentObjectPosition()
    setObjectLocalVariable1(getObjectLocalVariable1() + 1)
end
function lua_draw_0()
    local t = getTime()
    move3DPosition(0, 1.5 * wave(t * 0.2), 0)
    rotatePosition(0, (t * 0.12) % 360, 0)
end
function lua_unload_0() end

-- 1: sails a circle of radius 8 around where it started.
function lua_load_1() end
function lua_manage_1()
    local x, y, z = getCurrentObjectPosition()
    local angle = (getTime() * 0.02) % 360
    local placedAt = getObjectLocalVariable1()
    if getObjectLocalVariable2() == 0 then
        placedAt = angle
        setObjectLocalVariable2(1)
    end
    local cx = x - 8 * wave(placedAt + 90)
    local cz = z - 8 * wave(placedAt)
    setObjectLocalVariable1(angle)
    setCurrentObjectPosition(cx + 8 * wave(angle + 90), y, cz + 8 * wave(angle))
end
function lua_draw_1()
    rotatePosition(0, -((getTime() * 0.02) % 360), 0)
end
function lua_unload_1() end

-- 2: watches the player.
function lua_load_2() end
function lua_manage_2()
    if getDistanceToPlayer() < 20 then addToGlobalVar("near", 1) end
end
function lua_draw_2() end
function lua_unload_2() end
)";

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, (size_t)(fraction * (double)values.size()))];
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 200;
    int nbObjects = 1000;
    for (int i = 1; i + 1 < argc; i++) {
        if (std::string(argv[i]) == "--frames")
            frames = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--count")
            nbObjects = std::max(1, std::min(100000, std::atoi(argv[i + 1])));
    }

    std::string folder = makeBenchFolder("object_bench",
                                         "<c><double><size_one_cube>1</size_one_cube></double><int><size_one_region>"
                                         "32</size_one_region></int></c>",
                                         {"a.png"});
    if (chdir(folder.c_str()) != 0)
        return 1;
    AssetWriter::writeFile("world.lua", objectScript);
    FILE* table = fdopen(dup(fileno(stdout)), "w");
    if (table == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;

    DeviceManager::create("object_bench", "", 800, 600, false);
    deviceManager->config.load("world.xml");
    {
        IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
        WorldIndexator& regions = world.worldIndexator;
        regions.setObjectRunner(&ScriptObjectRunner::instance());
        regions.viewDistance = 100.f;
        regions.progressiveLoading = false;
        WorldRegionRenderer renderer(regions, deviceManager->config.getBool("render_under_water"));
        GLManager::state().scene3D->camera.position = Float3(30.f, 30.f, 30.f);
        GLManager::state().scene3D->setupProjection3D();
        LuaFuncs::state().playerPosition = Float3(30.f, 30.f, 30.f);
        // A cube grid, 6 units apart, of the smallest edge that holds them all: 10 x 10 x 10
        // over the 2 x 2 x 2 regions around the camera for 1000; larger grids grow around it
        // across and up (22 x 22 x 22 for 10 000, from 36 units west and north of it).
        int edge = 1;
        while (edge * edge * edge < nbObjects)
            edge++;
        float shift = 3.f * (float)(edge - 10);
        for (int i = 0; i < nbObjects; i++)
            world.addObject(Float3(2.f - shift + 6.f * (float)(i % edge), 2.f + 6.f * (float)(i / edge % edge),
                                   2.f - shift + 6.f * (float)(i / (edge * edge))),
                            i % 3);

        LuaManager host;
        host.startScript("world.lua");
        std::vector<double> manage, draw, both;
        int64_t drawnBefore = 0, skippedBefore = 0;
        for (int frame = 0; frame < frames + 5; frame++) {
            if (frame == 5) {
                drawnBefore = RegionObjectDrawer::nbDrawn;
                skippedBefore = RegionObjectDrawer::nbSkipped;
            }
            int64_t start = Clock::microseconds();
            ScriptObjectRunner::instance().startFrame(LuaFuncs::state().playerPosition);
            world.cubeTypeManager.clearCubeTypeUsage();
            regions.update(GLManager::state().scene3D->camera.position);
            world.cubeTypeManager.freeUnusedCubeTypeTextures();
            ScriptObjectRunner::instance().endFrame();
            int64_t managed = Clock::microseconds();
            renderer.draw(*GLManager::state().scene3D.get(), false);
            int64_t drawn = Clock::microseconds();
            GLManager::state().lastFrameTime = drawn - GLManager::minFrameDuration;  // no frame pacing
            GLManager::nextFrame();
            if (frame < 5)
                continue;  // types loading, batches of the empty regions
            manage.push_back((double)(managed - start) / 1000.0);
            draw.push_back((double)(drawn - managed) / 1000.0);
            both.push_back((double)(drawn - start) / 1000.0);
        }
        // Every type-0 object counts its runs: all of them ran in every frame.
        double runs = 0.0;
        int nbCounted = 0;
        for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
            for (const CustomObject& o : regions.getRegion(index)->objects)
                if (o.type == 0) {
                    runs += o.localVariable1;
                    nbCounted++;
                }
        host.stopScript();

#ifdef CUBEWRIGHT_LUAJIT
        const char* runtime = "LuaJIT";
#else
        const char* runtime = "Lua 5.1";
#endif
        std::fprintf(table, "%d objects, %s, %d frames (+5 warm-up); type 0: %d objects, %.1f runs each\n",
                     nbObjects, runtime, frames, nbCounted, nbCounted > 0 ? runs / nbCounted : 0.0);
        std::fprintf(table, "draw functions per frame: %lld called, %lld skipped (out of view)\n",
                     (long long)((RegionObjectDrawer::nbDrawn - drawnBefore) / frames),
                     (long long)((RegionObjectDrawer::nbSkipped - skippedBefore) / frames));
        std::fprintf(table, "%-14s %10s %10s %14s\n", "pass", "ms p50", "ms p95", "us/object p50");
        const struct {
            const char* name;
            const std::vector<double>& values;
        } rows[] = {{"manage", manage}, {"draw", draw}, {"manage + draw", both}};
        for (const auto& row : rows)
            std::fprintf(table, "%-14s %10.3f %10.3f %14.3f\n", row.name, percentile(row.values, 0.5),
                         percentile(row.values, 0.95), percentile(row.values, 0.5) * 1000.0 / nbObjects);
        std::fflush(table);
    }
    DeviceManager::destroy();
    std::system(("rm -rf " + folder).c_str());
    return 0;
}
