// Model loading figures for a model of 100 000 triangles that the bench writes itself: a
// rolling landscape of 250 x 200 quads, each triangle with three vertices of its own (as
// exporters write meshes split at every seam, 300 000 vertices), in one OBJ file.
//
// Times, each on its own: reading the file, facet and vertex normals, welding the
// vertices (distance 0.01, which brings them back to the 50 451 grid points), and the
// whole load the model cache runs before compiling the display list.
//
// Runs in a temporary folder; needs no display. Example: model_bench
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BenchFolder.h"
#include "model/ObjReader.h"

namespace {

const int quadsAcross = 250, quadsDeep = 200;  // 100 000 triangles
const float weldDistance = 0.01f;
const char* const modelFile = "landscape.obj";

float heightAt(int x, int z)
{
    return 3.f * std::sin(x * 0.1f) * std::cos(z * 0.13f);
}

void writeModel()
{
    std::ostringstream obj;
    obj << "# " << quadsAcross * quadsDeep * 2 << " triangles\n";
    int nbVertices = 0;
    auto corner = [&](int x, int z) {
        obj << "v " << x << ' ' << heightAt(x, z) << ' ' << z << "\n";
        return ++nbVertices;
    };
    for (int z = 0; z < quadsDeep; z++)
        for (int x = 0; x < quadsAcross; x++) {
            int a = corner(x, z), b = corner(x + 1, z), c = corner(x + 1, z + 1);
            obj << "f " << a << ' ' << b << ' ' << c << "\n";
            a = corner(x, z), b = corner(x + 1, z + 1), c = corner(x, z + 1);
            obj << "f " << a << ' ' << b << ' ' << c << "\n";
        }
    std::ofstream(modelFile) << obj.str();
}

std::unique_ptr<ObjMesh> readWithNormals()
{
    std::unique_ptr<ObjMesh> mesh = ObjReader::readObj(modelFile);
    mesh->computeFacetNormals();
    mesh->computeVertexNormals(90.f);
    return mesh;
}

void BM_Read_100000(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ObjReader::readObj(modelFile));
}

void BM_Normals_100000(benchmark::State& state)
{
    std::unique_ptr<ObjMesh> mesh = ObjReader::readObj(modelFile);
    for (auto _ : state) {
        mesh->computeFacetNormals();
        mesh->computeVertexNormals(90.f);
    }
}

void BM_Weld_100000(benchmark::State& state)
{
    std::unique_ptr<ObjMesh> read = readWithNormals();
    for (auto _ : state) {
        state.PauseTiming();
        ObjMesh mesh = *read;
        state.ResumeTiming();
        mesh.weld(weldDistance);
        state.counters["kept"] = (double)mesh.vertices.size();
    }
}

void BM_WholeLoad_100000(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<ObjMesh> mesh = readWithNormals();
        mesh->weld(weldDistance);
        benchmark::DoNotOptimize(mesh);
    }
}

BENCHMARK(BM_Read_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normals_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Weld_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeLoad_100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::string folder = makeTempBenchFolder("model_bench");
    if (chdir(folder.c_str()) != 0)
        return 1;
    writeModel();
    benchmark::RunSpecifiedBenchmarks();
    std::remove(modelFile);
    rmdir(folder.c_str());
    return 0;
}
