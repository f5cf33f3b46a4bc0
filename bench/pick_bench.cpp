// Cost of one cube pick (CubePicker) on a landscape of columns: 8 x 8 regions of 32 cubes,
// each region holding 32 x 32 one-cube-wide columns of heights 1 to 16 (1024 aggregates per
// region, as a generated landscape gives). Each cell the ray walks tests the aggregates of
// its region, so the cost grows with the cells walked times the aggregates per region.
//
// Cases: a ray looking down onto the ground from above (hits after a few cells), a ray
// skimming just above the tallest columns across the whole world (walks about 256 cells and
// hits nothing), and the same skim with a limit of 64 world units.
//
// Needs no window (collidability comes from a table). Example: pick_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "editor/CubePicker.h"
#include "world/CubeTypeList.h"
#include "world/CubeZone.h"
#include "world/WorldIndexator.h"

namespace {

const int regionEdge = 32;
const int nbRegionsAcross = 8;

class Landscape {
public:
    Landscape()
    {
        for (int x = 0; x < regionEdge * nbRegionsAcross; x++)
            for (int z = 0; z < regionEdge * nbRegionsAcross; z++) {
                int height = 1 + (x * 7 + z * 13) % 16;
                regions.addCubeZone(
                    CubeZone(Float3(1.f, (float)height, 1.f), Float3(x + 0.5f, height / 2.f, z + 0.5f), 0));
            }
    }
    CubeTypeList types;
    WorldIndexator regions{(float)regionEdge, types, 1.f};
    const std::vector<char> collidable = {1};
};

Landscape& landscape()
{
    static Landscape world;
    return world;
}

void pickCase(benchmark::State& state, Float3 origin, Float3 direction, float maxDistance)
{
    Landscape& world = landscape();
    for (auto _ : state) {
        CubePick pick = CubePicker::pick(world.regions, world.collidable, origin, direction, maxDistance);
        benchmark::DoNotOptimize(pick);
    }
}

void BM_PickLookingDown(benchmark::State& state)
{
    pickCase(state, Float3(100.5f, 30.f, 100.5f), Float3(0.3f, -1.f, 0.2f), 1000.f);
}
void BM_PickSkimmingAcross(benchmark::State& state)
{
    pickCase(state, Float3(0.5f, 16.5f, 0.5f), Float3(1.f, 0.f, 1.f), 1000.f);
}
void BM_PickSkimmingLimited(benchmark::State& state)
{
    pickCase(state, Float3(0.5f, 16.5f, 0.5f), Float3(1.f, 0.f, 1.f), 64.f);
}

}  // namespace

BENCHMARK(BM_PickLookingDown);
BENCHMARK(BM_PickSkimmingAcross);
BENCHMARK(BM_PickSkimmingLimited);
BENCHMARK_MAIN();
