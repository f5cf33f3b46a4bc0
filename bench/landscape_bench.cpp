// Large-world figures: the editor's landscape generation of 8 x 8 and 32 x 32 regions from a
// 256 x 256 and a 1024 x 1024 heightmap (smooth value noise made here), with the time it
// takes, the aggregates it makes, the world file it saves into (size, save and load time) and
// the process's peak memory; then, in each 32 x 32 landscape, the time of a frame of the
// regions at view distance 1500 seen from its middle (median of a full turn of frames).
//
// The world is configured as the demo's (cubes of 10 units, regions of 32 cubes) with the
// default heightmap settings (2 cubes a sample, height factor 2), no random heaps, no
// objects. The frame is the regions' pass of the game (far plane, fog, region batches) in
// the engine's 800 x 600 window; the sky, the water and the player are left out.
//
// Runs in a temporary folder, in the engine's window (needs DISPLAY); prints a table on
// standard error (the engine's log goes nowhere). Example: landscape_bench
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "BenchFolder.h"
#include "NoiseHeightmap.h"
#include "editor/Editor3D.h"
#include "editor/Editor3DWorldGeneration.h"
#include "gl/DeviceManager.h"
#include "gl/Scene3D.h"
#include "platform/Clock.h"
#include "scene/World.h"
#include "world/IndexedWorld.h"
#include "world/RegionWalk.h"
#include "world/WorldRegionRenderer.h"

namespace {

const int regionEdgeInCubes = 32;
const float sizeOneCube = 10.f;
const float viewDistance = 1500.f;
const int nbTurnFrames = 240;  // one full turn of the camera

double seconds(int64_t microseconds)
{
    return (double)microseconds / 1e6;
}

long peakMemoryKb()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentMemoryKb()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int countAggregates(WorldIndexator& regions)
{
    int count = 0;
    for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
        count += (int)regions.getRegion(index)->cubeZones.size();
    return count;
}

// One frame of the regions' pass, as the world scene draws it, then presented.
void drawFrame(IndexedWorld& world, const Float3& eye, float yaw)
{
    Scene3D* scene = GLManager::state().scene3D.get();
    GLManager::clearScreen(255, 255, 255, 255);
    scene->farPlane = World::farPlaneFor(viewDistance);
    scene->camera.setRotation(Float3(-10.f, yaw, 0.f));
    scene->placeCamera(eye, 0.f);
    scene->setFog(255, 255, 255, 255, World::fogDistanceFor(viewDistance));
    world.worldIndexator.viewDistance = viewDistance;
    WorldRegionRenderer(world.worldIndexator, deviceManager->config.getBool("render_under_water")).draw(*scene, false);
    glDisable(GL_FOG);
    GLManager::nextFrame();
}

// The first frame (which builds every region's batches, and logs how many vertices) and
// the median of a full turn.
void measureFrames(IndexedWorld& world, double& firstMs, double& medianMs, long& nbQuads)
{
    WorldIndexator& regions = world.worldIndexator;
    regions.progressiveLoading = false;
    float ground = regions.getGroundHeight(sizeOneCube / 2.f, sizeOneCube / 2.f);
    Float3 eye(sizeOneCube / 2.f, ground + 20.f, sizeOneCube / 2.f);
    std::ostringstream log;
    std::streambuf* previous = std::cout.rdbuf(log.rdbuf());
    int64_t start = Clock::microseconds();
    drawFrame(world, eye, 0.f);
    glFinish();
    firstMs = (double)(Clock::microseconds() - start) / 1000.0;
    std::cout.rdbuf(previous);
    // "Loaded <regions> regions (<buffers> VBO, <vertices> vertices)"
    std::string text = log.str();
    size_t at = text.find(" VBO, ");
    nbQuads = at == std::string::npos ? -1 : std::atol(text.c_str() + at + 6) / 4;

    std::vector<double> frames;
    int64_t last = Clock::microseconds();
    for (int i = 1; i <= nbTurnFrames; i++) {
        drawFrame(world, eye, 360.f * (float)i / (float)nbTurnFrames);
        int64_t now = Clock::microseconds();
        frames.push_back((double)(now - last) / 1000.0);
        last = now;
    }
    std::sort(frames.begin(), frames.end());
    medianMs = frames[frames.size() / 2];
}

// A temporary working folder with the configuration, two cube types' textures and an empty
// world.
std::string makeFolder()
{
    return makeBenchFolder("landscape_bench",
                           "<c><double><size_one_cube>10</size_one_cube></double><int><size_one_region>32"
                           "</size_one_region></int></c>",
                           {"a.png", "b.png"});
}

CubeTypeDescription typeOf(const std::string& texture)
{
    CubeTypeDescription type;
    for (std::string& name : type.textureNames)
        name = texture;
    return type;
}

}  // namespace

int main()
{
    std::string folder = makeFolder();
    if (chdir(folder.c_str()) != 0)
        return 1;
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    DeviceManager::create("landscape_bench", "", 800, 600, false);
    deviceManager->config.load("world.xml");
    std::unique_ptr<IndexedWorld> world(new IndexedWorld(deviceManager->config, nullptr, nullptr, "empty.dat"));
    world->addCubeType(typeOf("a.png"));
    world->addCubeType(typeOf("b.png"));
    Editor3D editor(nullptr, world.get(), "landscape.dat", "world.lua");

    struct Case {
        int heightmapEdge;
        int regionsPerSide;
    };
    const Case cases[] = {{256, 8}, {1024, 8}, {256, 32}, {1024, 32}};
    std::fprintf(stderr, "%-11s %-8s %10s %11s %8s %7s %7s %12s %11s %12s %12s %11s\n", "heightmap", "regions",
                 "generate s", "aggregates", "file MB", "save s", "load s", "world RSS MB", "peak RSS MB",
                 "1st frame ms", "frame ms p50", "quads drawn");
    for (const Case& c : cases) {
        AssetWriter::writeFile(Editor3DWorldGeneration::heightmapFile,
                               AssetWriter::encodePng(c.heightmapEdge, c.heightmapEdge, 3,
                                                      noiseHeightmap(c.heightmapEdge)));
        world->clearWorld();
        long before = currentMemoryKb();
        int64_t start = Clock::microseconds();
        Editor3DWorldGeneration(editor).generateFromHeightmap(Int3(0, 0, 0), regionEdgeInCubes, 0, 1,
                                                             c.regionsPerSide, 0);
        double generate = seconds(Clock::microseconds() - start);
        long held = currentMemoryKb() - before;
        int aggregates = countAggregates(world->worldIndexator);

        start = Clock::microseconds();
        world->saveWorld("landscape.dat");
        double save = seconds(Clock::microseconds() - start);
        struct stat file;
        double fileMb = stat("landscape.dat", &file) == 0 ? (double)file.st_size / 1e6 : -1.0;
        start = Clock::microseconds();
        world->loadWorld("landscape.dat");
        double load = seconds(Clock::microseconds() - start);

        double firstMs = 0.0, medianMs = 0.0;
        long nbQuads = 0;
        if (c.regionsPerSide == 32)
            measureFrames(*world, firstMs, medianMs, nbQuads);
        std::fprintf(stderr, "%4d x %-4d  %2d x %-3d %10.3f %11d %8.1f %7.3f %7.3f %12.1f %11.1f", c.heightmapEdge,
                     c.heightmapEdge, c.regionsPerSide, c.regionsPerSide, generate, aggregates, fileMb, save, load,
                     (double)held / 1024.0, (double)peakMemoryKb() / 1024.0);
        if (c.regionsPerSide == 32)
            std::fprintf(stderr, " %12.1f %12.1f %11ld", firstMs, medianMs, nbQuads);
        std::fprintf(stderr, "\n");
    }

    world.reset();
    std::system(("rm -rf " + folder).c_str());
    return 0;
}
