// Static shadow benchmarks: the all-regions calculation on the demo world and on a
// landscape of 8 x 8 regions made here, with one worker thread and with one per core
// (counters: aggregates, regions, shadow triangles emitted), and the time of drawing the
// regions around a camera before and after the calculation (shadow triangles add geometry).
//
// Runs in the demo folder the build makes (its configuration and textures: a cube is 10
// units, a region 32 cubes), in the engine's window (needs DISPLAY). Nothing is written.
// Example: shadow_bench --benchmark_filter=Landscape
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "gl/DeviceManager.h"
#include "gl/Scene3D.h"
#include "world/IndexedWorld.h"
#include "world/RegionWalk.h"
#include "world/WorldRegionRenderer.h"

namespace {

IndexedWorld* world = nullptr;

enum BenchWorld { DEMO_WORLD, LANDSCAPE_WORLD };

// 8 x 8 regions of ground: columns of 4 x 4 cubes rising from y = 0 to a rolling height
// of 2 to 30 cubes, 64 columns per region, 4096 in all; cube type 0.
void makeLandscape()
{
    world->clearWorld();
    const float cube = world->getSizeOneCube();
    const int columnCubes = 4, columnsPerAxis = 8 * 32 / columnCubes;
    for (int cx = 0; cx < columnsPerAxis; cx++)
        for (int cz = 0; cz < columnsPerAxis; cz++) {
            float wave = std::sin(cx * 0.23f) + std::cos(cz * 0.17f) + 0.5f * std::sin((cx + cz) * 0.41f);
            int height = 16 + (int)std::lround(5.6f * wave);
            Float3 size(columnCubes * cube, height * cube, columnCubes * cube);
            Float3 centre((cx + 0.5f) * columnCubes * cube, size.y() / 2.f, (cz + 0.5f) * columnCubes * cube);
            world->addCubeZone(size, centre, 0);
        }
}

void load(BenchWorld which)
{
    if (which == DEMO_WORLD)
        world->loadWorld("world.dat");
    else
        makeLandscape();
}

void countContent(benchmark::State& state)
{
    WorldIndexator& regions = world->worldIndexator;
    long long nbZones = 0, nbTriangles = 0;
    for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
        for (const CubeZone& zone : regions.getRegion(index)->cubeZones) {
            nbZones++;
            for (const std::vector<Float3>& points : zone.shadowTriangles)
                nbTriangles += (long long)points.size() / 3;
        }
    const Int3& size = regions.tableRegionSize;
    state.counters["regions"] = (double)size.x() * size.y() * size.z();
    state.counters["aggregates"] = (double)nbZones;
    state.counters["triangles"] = (double)nbTriangles;
}

// Argument 0: the world; argument 1: worker threads (0: one per core).
void BM_ShadowsAllRegions(benchmark::State& state)
{
    BenchWorld which = (BenchWorld)state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        load(which);
        state.ResumeTiming();
        world->worldIndexator.calculateShadowsAllRegions((int)state.range(1));
    }
    countContent(state);
}

// The regions drawn around a camera over the middle of the world, looking down at 30
// degrees; argument 1: with the shadows calculated first. The batches are built in an
// untimed first frame; each timed frame clears, draws the regions and waits for the GL.
void BM_DrawRegions(benchmark::State& state)
{
    BenchWorld which = (BenchWorld)state.range(0);
    load(which);
    WorldIndexator& regions = world->worldIndexator;
    if (state.range(1))
        regions.calculateShadowsAllRegions(0);
    float edge = regions.sizeOneRegion;
    Float3 middle((regions.tableMin.x() + regions.tableRegionSize.x() / 2.f) * edge, 0.f,
                  (regions.tableMin.z() + regions.tableRegionSize.z() / 2.f) * edge);
    float ground = regions.getGroundHeight(middle.x(), middle.z());
    middle.y() = (ground > 0.f ? ground : 0.f) + 150.f;
    regions.viewDistance = 1000.f;
    regions.progressiveLoading = false;
    Camera& camera = GLManager::state().scene3D->camera;
    camera.setRotation(Float3(-30.f, 45.f, 0.f));
    camera.position = middle;
    GLManager::state().scene3D->setupProjection3D();
    WorldRegionRenderer renderer(regions, deviceManager->config.getBool("render_under_water"));
    renderer.draw(*GLManager::state().scene3D.get(), false);
    glFinish();
    for (auto _ : state) {
        GLManager::clearScreen(0, 0, 0, 255);
        renderer.draw(*GLManager::state().scene3D.get(), false);
        glFinish();
    }
    regions.freeAllVBOs();
    countContent(state);
}

BENCHMARK(BM_ShadowsAllRegions)
    ->ArgsProduct({{DEMO_WORLD, LANDSCAPE_WORLD}, {1, 0}})
    ->ArgNames({"world", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_DrawRegions)
    ->ArgsProduct({{DEMO_WORLD, LANDSCAPE_WORLD}, {0, 1}})
    ->ArgNames({"world", "shadows"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (chdir(CUBEWRIGHT_DEMO_FOLDER) != 0) {
        std::cerr << "shadow_bench: no demo folder at " CUBEWRIGHT_DEMO_FOLDER " (build the demo_assets target)\n";
        return 1;
    }
    // The engine's log lines would drown the table: they go nowhere, the table to stderr.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    DeviceManager::create("shadow_bench", "", 800, 600, false);
    deviceManager->config.load("world.xml");
    world = new IndexedWorld(deviceManager->config, nullptr, nullptr, "world.dat");

    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    delete world;
    return 0;
}
