// Cost of one script pick (pickCube: the editor's CubePicker from the eye along the view,
// reaching the game's view distance of 1500 units, collidability read from the cube types
// as the script function does) on the demo island and on a landscape of
// 8 x 8 regions. Each ray is picked three times, each call timed alone; a ray's figure is
// its fastest call (free of the machine's interruptions). The table gives the median, the
// 95th percentile and the worst of the rays in microseconds, the slowest single call of all,
// and the share of rays that hit a cube; the slowest ray is named above its line.
//
// Poses, as a player would stand: eyes 20 units (2 cubes) above the ground on a grid of spots
// every 40 units across the world's ground, each looking around: yaw every 15 degrees,
// pitch from -60 to +15 degrees every 15.
// The landscape: columns of 2 x 2 cubes (the heightmap generator's default accuracy) on
// 8 x 8 regions of 32 cubes, 2 to 33 cubes high after the benchmarks' noise heightmap:
// 256 columns per region, 16384 in all, cube type 0.
//
// Runs in the demo folder the build makes, in the engine's window (needs DISPLAY); nothing
// is written. Example: script_pick_bench
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "NoiseHeightmap.h"
#include "editor/CubePicker.h"
#include "gl/Camera.h"
#include "gl/DeviceManager.h"
#include "scene/World.h"
#include "world/IndexedWorld.h"

namespace {

const float reach = World::defaultViewDistance;

void makeLandscape(IndexedWorld& world)
{
    world.clearWorld();
    const float cube = world.getSizeOneCube();
    const int edge = 8 * 32, column = 2;
    std::vector<unsigned char> heights = noiseHeightmap(edge);
    for (int x = 0; x < edge; x += column)
        for (int z = 0; z < edge; z += column) {
            int height = 2 + heights[((size_t)z * edge + x) * 3] / 8;
            Float3 size(column * cube, height * cube, column * cube);
            world.addCubeZone(size, Float3((x + 1) * cube, size.y() / 2.f, (z + 1) * cube), 0);
        }
}

struct Figures {
    double median, p95, worst, hitShare;
    size_t nbCalls;
    double slowestTry;
};

struct Ray {
    double us;
    Float3 eye;
    int pitch, yaw;
};

Figures measure(IndexedWorld& world)
{
    WorldIndexator& regions = world.worldIndexator;
    regions.viewDistance = reach;
    const float edge = regions.sizeOneRegion;
    std::vector<double> times;
    size_t nbHits = 0;
    double slowestTry = 0.;
    Ray worstRay = {0., Float3(0.f, 0.f, 0.f), 0, 0};
    for (int i = 0; i < regions.tableRegionSize.x() * 2; i++)
        for (int k = 0; k < regions.tableRegionSize.z() * 2; k++) {
            // Off the 20-unit grid of the landscape's columns: the ground test wants a spot
            // strictly inside a column.
            float x = (regions.tableMin.x() + i * 0.5f) * edge + 25.f, z = (regions.tableMin.z() + k * 0.5f) * edge + 25.f;
            float ground = regions.getGroundHeight(x, z);
            if (ground == WorldIndexator::noGround)
                continue;
            Float3 eye(x, ground + 20.f, z);
            for (int yaw = 0; yaw < 360; yaw += 15)
                for (int pitch = -60; pitch <= 15; pitch += 15) {
                    Camera camera;
                    camera.setRotation(Float3((float)pitch, (float)yaw, 0.f));
                    float m[16];
                    quaternionToMatrix(camera.orientation, m);
                    Float3 direction(-m[8], -m[9], -m[10]);
                    // The fastest of three tries: what the ray costs, without the machine's
                    // interruptions (the slowest single try is reported apart).
                    double fastest = 1e300;
                    CubePick pick;
                    for (int attempt = 0; attempt < 3; attempt++) {
                        auto start = std::chrono::steady_clock::now();
                        pick = CubePicker::pick(regions, eye, direction, reach);
                        auto end = std::chrono::steady_clock::now();
                        double us = std::chrono::duration<double, std::micro>(end - start).count();
                        fastest = std::min(fastest, us);
                        slowestTry = std::max(slowestTry, us);
                    }
                    times.push_back(fastest);
                    nbHits += pick.hit ? 1 : 0;
                    if (fastest > worstRay.us)
                        worstRay = {fastest, eye, pitch, yaw};
                }
        }
    Figures figures{0., 0., 0., 0., times.size(), slowestTry};
    std::fprintf(stderr, "  slowest ray: %.1f us from (%.0f, %.0f, %.0f), pitch %d, yaw %d\n", worstRay.us,
                 worstRay.eye.x(), worstRay.eye.y(), worstRay.eye.z(), worstRay.pitch, worstRay.yaw);
    if (times.empty())
        return figures;
    std::sort(times.begin(), times.end());
    figures.median = times[times.size() / 2];
    figures.p95 = times[times.size() * 95 / 100];
    figures.worst = times.back();
    figures.hitShare = (double)nbHits / (double)times.size();
    return figures;
}

void report(const char* name, const Figures& f)
{
    std::fprintf(stderr, "%-10s %8zu %10.2f %10.2f %10.2f %12.2f %7.0f%%\n", name, f.nbCalls, f.median, f.p95, f.worst,
                 f.slowestTry, f.hitShare * 100.);
}

}  // namespace

int main()
{
    if (chdir(CUBEWRIGHT_DEMO_FOLDER) != 0) {
        std::fprintf(stderr, "script_pick_bench: no demo folder at " CUBEWRIGHT_DEMO_FOLDER
                             " (build the demo_assets target)\n");
        return 1;
    }
    // The engine's log lines would drown the table: they go nowhere, the table to stderr.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    DeviceManager::create("script_pick_bench", "", 800, 600, false);
    deviceManager->config.load("world.xml");
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "world.dat");
    std::fprintf(stderr, "%-10s %8s %10s %10s %10s %12s %8s\n", "world", "rays", "us p50", "us p95", "us worst",
                 "slowest try", "hits");
    report("demo", measure(world));
    makeLandscape(world);
    report("landscape", measure(world));
    return 0;
}
