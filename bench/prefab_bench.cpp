// Prefab loading on large and hostile files: the decoding of full-size prefabs (256 cubes
// on every axis) whose pieces cost the overlap check the most, accepted and refused.
//
// No window. Example: prefab_bench --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <string>

#include "editor/PrefabFile.h"

namespace {

const int edge = Clipboard::maxEdge;

Clipboard fullSize()
{
    Clipboard c;
    c.size = Int3(edge, edge, edge);
    c.types.push_back(CubeTypeDescription());
    return c;
}

// One piece per column of cubes (x, z): 65 536 pieces, each one cube across and the full
// height, so the check visits every row of every piece.
std::string columns(bool lastOverlaps)
{
    Clipboard c = fullSize();
    for (int x = 0; x < edge; x++)
        for (int z = 0; z < edge; z++)
            c.pieces.push_back({CubeBox(Int3(x, 0, z), Int3(x + 1, edge, z + 1)), 0});
    if (lastOverlaps)
        c.pieces.push_back({CubeBox(Int3(edge - 2, 0, edge - 2), Int3(edge, 1, edge)), 0});
    return PrefabFile::encode(c);
}

std::string twoWholePieces()
{
    Clipboard c = fullSize();
    c.pieces.push_back({CubeBox(Int3(0, 0, 0), Int3(edge, edge, edge)), 0});
    c.pieces.push_back({CubeBox(Int3(0, 0, 0), Int3(edge, edge, edge)), 0});
    return PrefabFile::encode(c);
}

void decode(benchmark::State& state, const std::string& bytes, bool accepted)
{
    for (auto _ : state) {
        Clipboard out;
        std::string failure;
        if (PrefabFile::decode(bytes, "bench.prefab", out, failure) != accepted)
            state.SkipWithError(failure.c_str());
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = (double)bytes.size();
}

void BM_Decode_65536Columns(benchmark::State& state)
{
    decode(state, columns(false), true);
}

void BM_Decode_65536Columns_LastOverlaps(benchmark::State& state)
{
    decode(state, columns(true), false);
}

void BM_Decode_TwoWholePiecesOverlap(benchmark::State& state)
{
    decode(state, twoWholePieces(), false);
}

}  // namespace

BENCHMARK(BM_Decode_65536Columns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_65536Columns_LastOverlaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_TwoWholePiecesOverlap)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
