// World content benchmarks: building the batches of one dense region (1000 one-cube
// aggregates; 200 larger ones), the hidden-face test through the grid index against the
// plain search over the same region, and loading and saving a world: a flat ground of
// 100 000 aggregates and the editor's 32 x 32 region landscape, each against reading its
// bytes (MB/s in bytes_per_second).
//
// Runs in a temporary folder with its own configuration and textures, in the engine's
// window (needs DISPLAY). Example: world_bench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "BenchFolder.h"
#include "NoiseHeightmap.h"
#include "core/GameFiles.h"
#include "editor/Editor3D.h"
#include "editor/Editor3DWorldGeneration.h"
#include "gl/DeviceManager.h"
#include "gl/VBOBatchSet.h"
#include "world/CubeZoneIndex.h"
#include "world/IndexedWorld.h"
#include "world/RegionWalk.h"

namespace {

const int regionEdge = 32;  // cubes; one cube is one world unit
IndexedWorld* world = nullptr;

// Region (0, 0, 0): a solid block of 10 x 10 x 10 one-cube aggregates.
std::vector<CubeZone> oneCubeRegion()
{
    std::vector<CubeZone> zones;
    for (int x = 0; x < 10; x++)
        for (int y = 0; y < 10; y++)
            for (int z = 0; z < 10; z++)
                zones.emplace_back(Float3(1.f, 1.f, 1.f), Float3(x + 0.5f, y + 0.5f, z + 0.5f), 0);
    return zones;
}

// Region (0, 0, 0): 5 x 8 x 5 blocks of 4 x 4 x 4 cubes side by side (200 aggregates).
std::vector<CubeZone> largeRegion()
{
    std::vector<CubeZone> zones;
    for (int x = 0; x < 5; x++)
        for (int y = 0; y < 8; y++)
            for (int z = 0; z < 5; z++)
                zones.emplace_back(Float3(4.f, 4.f, 4.f), Float3(4 * x + 2.f, 4 * y + 2.f, 4 * z + 2.f), 0);
    return zones;
}

WorldRegion& regionWith(const std::vector<CubeZone>& zones)
{
    world->clearWorld();
    for (const CubeZone& zone : zones)
        world->worldIndexator.addCubeZone(zone);
    WorldIndexator& regions = world->worldIndexator;
    return *regions.getRegion(regions.regionIndexOfPoint(Float3(0.5f, 0.5f, 0.5f)));
}

void buildBatches(benchmark::State& state, const std::vector<CubeZone>& zones, bool upload)
{
    WorldRegion& region = regionWith(zones);
    int nbQuads = 0;
    for (auto _ : state) {
        VBOBatchSet set;
        region.fillBatches(set, world->cubeTypeManager, 1.f);
        if (upload)
            nbQuads = set.upload().nbVertices / 4;
        benchmark::DoNotOptimize(set);
    }
    state.counters["aggregates"] = (double)zones.size();
    if (upload)
        state.counters["quads"] = nbQuads;
}

void BM_BuildBatches_1000OneCube(benchmark::State& state) { buildBatches(state, oneCubeRegion(), false); }
void BM_BuildBatches_200Large(benchmark::State& state) { buildBatches(state, largeRegion(), false); }
void BM_BuildAndUpload_1000OneCube(benchmark::State& state) { buildBatches(state, oneCubeRegion(), true); }
void BM_BuildAndUpload_200Large(benchmark::State& state) { buildBatches(state, largeRegion(), true); }

// Every face of every aggregate of the region, as building does; the grid index is built
// once per pass, as building does.
void hiddenFaces(benchmark::State& state, const std::vector<CubeZone>& zones, bool indexed)
{
    std::vector<bool> collidable(zones.size(), true);
    CubeTypeDescription options;
    std::vector<std::vector<Float3>> points;
    for (const CubeZone& zone : zones) {
        CubeZoneFace faces[nbCubeFaces];
        zone.faces(options, 1.f, faces);
        for (int f = 0; f < nbCubeFaces; f++) {
            std::vector<Float3> p(4);
            zone.hiddenFaceTestPoints(f, faces[f], p.data());
            points.push_back(p);
        }
    }
    int nbHidden = 0;
    for (auto _ : state) {
        nbHidden = 0;
        CubeZoneIndex index(zones, collidable);
        for (size_t i = 0; i < points.size(); i++) {
            int self = (int)(i / nbCubeFaces);
            int cover = indexed ? index.findCover(points[i].data(), self)
                                : CubeZoneIndex::findCoverLinear(zones, collidable, points[i].data(), self);
            nbHidden += cover >= 0;
        }
        benchmark::DoNotOptimize(nbHidden);
    }
    state.counters["hidden"] = nbHidden;
}

void BM_HiddenFaces_1000OneCube_Indexed(benchmark::State& state) { hiddenFaces(state, oneCubeRegion(), true); }
void BM_HiddenFaces_1000OneCube_Quadratic(benchmark::State& state) { hiddenFaces(state, oneCubeRegion(), false); }
void BM_HiddenFaces_200Large_Indexed(benchmark::State& state) { hiddenFaces(state, largeRegion(), true); }
void BM_HiddenFaces_200Large_Quadratic(benchmark::State& state) { hiddenFaces(state, largeRegion(), false); }

// A ground of 500 x 200 one-cube aggregates over 16 x 7 regions, saved once.
const char* const groundFile = "ground.dat";
void makeGround()
{
    world->clearWorld();
    for (int x = 0; x < 500; x++)
        for (int z = 0; z < 200; z++)
            world->addCubeZone(Float3(1.f, 1.f, 1.f), Float3(x + 0.5f, 0.5f, z + 0.5f), 0);
    world->saveWorld(groundFile);
}

// The editor's landscape of 32 x 32 regions from a 1024 x 1024 noise heightmap (default
// settings, as landscape_bench makes it; about 110 000 aggregates, 6 MB), saved once.
const char* const landscapeFile = "landscape.dat";
void makeLandscape()
{
    AssetWriter::writeFile(Editor3DWorldGeneration::heightmapFile,
                           AssetWriter::encodePng(1024, 1024, 3, noiseHeightmap(1024)));
    world->clearWorld();
    Editor3D editor(nullptr, world, landscapeFile, "world.lua");
    Editor3DWorldGeneration(editor).generateFromHeightmap(Int3(0, 0, 0), regionEdge, 0, 0, 32, 0);
    world->saveWorld(landscapeFile);
}

const char* fileOf(int which)
{
    static bool made[2] = {false, false};
    if (!made[which])
        which == 0 ? makeGround() : makeLandscape();
    made[which] = true;
    return which == 0 ? groundFile : landscapeFile;
}

int aggregatesOf(WorldIndexator& regions)
{
    int count = 0;
    for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
        count += (int)regions.getRegion(index)->cubeZones.size();
    return count;
}

// The floor of loading: the file's bytes read through the engine's file layer, as loading
// reads them (the file is in the page cache after the first pass).
void BM_ReadBytes(benchmark::State& state)
{
    const char* file = fileOf((int)state.range(0));
    std::string bytes;
    for (auto _ : state) {
        GameFiles::state().readFile(file, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

void BM_LoadWorld(benchmark::State& state)
{
    const char* file = fileOf((int)state.range(0));
    for (auto _ : state)
        world->loadWorld(file);
    std::string bytes;
    GameFiles::state().readFile(file, bytes);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
    state.counters["aggregates"] = aggregatesOf(world->worldIndexator);
    Int3 table = world->worldIndexator.tableRegionSize;
    state.counters["regions"] = (double)table.x() * table.y() * table.z();
    state.counters["file_MB"] = (double)bytes.size() / 1e6;
}

void BM_SaveWorld_100000(benchmark::State& state)
{
    fileOf(0);
    world->loadWorld(groundFile);
    for (auto _ : state)
        world->saveWorld("saved.dat");
}

BENCHMARK(BM_BuildBatches_1000OneCube)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildBatches_200Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndUpload_1000OneCube)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndUpload_200Large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenFaces_1000OneCube_Indexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenFaces_1000OneCube_Quadratic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenFaces_200Large_Indexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenFaces_200Large_Quadratic)->Unit(benchmark::kMillisecond);
// Argument 0: the ground of 100 000 aggregates; 1: the landscape. On a shared machine the
// fastest of several repetitions (--benchmark_repetitions=N) is the figure to compare.
double fastest(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}
BENCHMARK(BM_ReadBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_LoadWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_SaveWorld_100000)->Unit(benchmark::kMillisecond);

// A temporary working folder with the configuration, the textures and an empty world.
std::string makeFolder()
{
    return makeBenchFolder("world_bench",
                           "<c><double><size_one_cube>1</size_one_cube></double><int><size_one_region>" +
                               std::to_string(regionEdge) + "</size_one_region></int></c>",
                           {"a.png"});
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::string folder = makeFolder();
    if (chdir(folder.c_str()) != 0)
        return 1;
    // The engine's log lines would drown the table: they go nowhere, the table to stderr.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    DeviceManager::create("world_bench", "", 800, 600, false);
    deviceManager->config.load("world.xml");
    world = new IndexedWorld(deviceManager->config, nullptr, nullptr, "empty.dat");
    CubeTypeDescription type;
    for (std::string& name : type.textureNames)
        name = "a.png";
    world->addCubeType(type);

    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    delete world;
    std::system(("rm -rf " + folder).c_str());
    return 0;
}
