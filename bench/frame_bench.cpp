// Frame cost of the world scene, pose by pose: the demo island (the build's demo folder)
// and a large generated landscape (32 x 32 regions, as landscape_bench makes it, with the
// demo's cube types), each seen from a fixed set of camera poses in the engine's 800 x 600
// window (multisampled, as the game opens it), without frame pacing.
//
// A frame is what the game draws: clear to the fog colour, the world update, the camera,
// the 3D pass (sky, player, regions, water), the 2D pass of the world, the frame end. The
// script does not run: its objects are neither run nor drawn, so every frame of a pose is
// the same picture (the water's tide aside).
//
// Per pose it prints: wall-clock ms per frame (median and p95), CPU ms per frame of the
// whole process (the driver's rasterizer threads included; median), and the figures that
// do not depend on the machine's load: draw calls, vertices, samples that passed the depth
// test (an occlusion query over the 3D pass) divided by the window's samples, fragments
// rasterized in the 3D pass (fragment shader invocations, a pipeline statistics query; the
// driver counts them before the depth test; -1 where it has none) divided by the window's
// pixels, regions drawn.
//
// --pictures DIR writes each pose's picture (raw RGB, 800 x 600, bottom row first) into DIR;
// --compare DIR compares each pose's picture with the one in DIR and fails (exit code 1)
// when more than maxDifferentPixels pixels differ by more than channelTolerance in some
// channel. The pictures are taken at the same phase of the water's 4-second tide.
// --frames N sets the timed frames per pose (default 60); --demo-only skips the landscape;
// --fly-only runs the flight alone.
//
// After the landscape's poses comes a flight across it: the camera flies along x at a fixed
// height above its highest ground, one eighth of a region a frame, with progressive loading
// on as the game has it, so regions come into range and are built while it flies. It
// prints the frames' median, p95 and worst wall-clock ms, and the regions built; a frame
// that stalls on building shows as a worst far above the median.
//
// Needs DISPLAY. Example: frame_bench --frames 100 --pictures /tmp/before
#include <unistd.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "BenchFolder.h"
#include "BenchPictures.h"
#include "NoiseHeightmap.h"
#include "editor/Editor3DWorldGeneration.h"
#include "gl/DeviceManager.h"
#include "gl/FrameStats.h"
#include "gl/Scene3D.h"
#include "model/Animated3DModel.h"
#include "platform/Clock.h"
#include "player/Player.h"
#include "scene/World.h"
#include "sound/SoundManager.h"
#include "world/IndexedWorld.h"

namespace {

const unsigned char fogColour[3] = {184, 214, 242};  // the demo script's
const int tidePhaseMs = 1000;                          // pictures are drawn at this tide time

// Where the camera looks from: the player's feet, the camera's pitch and yaw in degrees,
// its distance behind the player (0: first person).
struct Pose {
    const char* name;
    Float3 player;
    float pitch, yaw, distance;
};

const Pose demoPoses[] = {
    {"demo start", Float3(95.f, 62.f, 245.f), -18.f, 0.f, 40.f},
    {"demo east", Float3(95.f, 62.f, 245.f), -18.f, 90.f, 40.f},
    {"demo north", Float3(95.f, 62.f, 245.f), -18.f, 180.f, 40.f},
    {"demo west", Float3(95.f, 62.f, 245.f), -18.f, 270.f, 40.f},
    {"demo eye level", Float3(95.f, 62.f, 245.f), -3.f, 150.f, 0.f},
    {"demo high", Float3(0.f, 450.f, 700.f), -35.f, 0.f, 40.f},
};

// The landscape poses stand above its ground at the origin; only the height is filled in.
const Pose landscapePoses[] = {
    {"land 0", Float3(5.f, 0.f, 5.f), -10.f, 0.f, 40.f},
    {"land 90", Float3(5.f, 0.f, 5.f), -10.f, 90.f, 40.f},
    {"land 180", Float3(5.f, 0.f, 5.f), -10.f, 180.f, 40.f},
    {"land 270", Float3(5.f, 0.f, 5.f), -10.f, 270.f, 40.f},
    {"land high", Float3(5.f, 400.f, 5.f), -30.f, 45.f, 40.f},
};

struct Options {
    int frames = 60;
    bool demoOnly = false;
    bool flyOnly = false;
    std::string picturesOut;
    std::string picturesIn;
};

struct PoseFigures {
    double wallMedian = 0, wallP95 = 0, cpuMedian = 0;
    int64_t drawCalls = 0, vertices = 0;
    double overdraw = 0;
    double rasterized = 0;
    int regionsDrawn = 0;
    int differentPixels = -1;
};

int64_t processCpuMicros()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    size_t at = std::min(values.size() - 1, (size_t)(fraction * (double)values.size()));
    return values[at];
}

void placePose(World& world, const Pose& pose)
{
    world.player->setMovementType(MVT_TYPE_NONE);
    world.player->cameraDistance = pose.distance;
    world.player->model->position = pose.player;
    GLManager::state().scene3D->camera.setRotation(Float3(pose.pitch, pose.yaw, 0.f));
}

// Queries over the 3D pass: samples that passed the depth test and, where the driver
// counts them, fragment shader runs (fragments that reach the depth test, passing or not).
struct PassQueries {
    GLuint samples = 0, rasterized = 0;
};

bool countsShadedFragments()
{
    return GLEW_ARB_pipeline_statistics_query || GLEW_VERSION_4_6;
}

// One frame as the game draws it; the queries, when given, cover the 3D pass.
void drawFrame(World& world, const PassQueries* queries)
{
    FrameStats::current().reset();
    GLManager::clearScreen(fogColour[0], fogColour[1], fogColour[2], 255);
    world.update();
    world.placeCameraForFrame();
    if (queries != nullptr) {
        glBeginQuery(GL_SAMPLES_PASSED, queries->samples);
        if (queries->rasterized != 0)
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries->rasterized);
    }
    world.draw();
    if (queries != nullptr) {
        glEndQuery(GL_SAMPLES_PASSED);
        if (queries->rasterized != 0)
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    }
    GLManager::begin2DPass();
    world.draw2D(0);
}

// Ends the frame without the engine's pacing (it holds frames shorter than 10 ms).
void endFrameUnpaced()
{
    GLManager::state().lastFrameTime = Clock::microseconds() - GLManager::minFrameDuration;
    GLManager::nextFrame();
}

PoseFigures measurePose(World& world, const Pose& pose, const Options& options)
{
    PoseFigures figures;
    placePose(world, pose);
    world.regionRenderer.completeNextFrame();  // the pose's picture whole, background builds done
    for (int i = 0; i < 3; i++) {  // builds the batches, loads the textures
        drawFrame(world, nullptr);
        endFrameUnpaced();
    }

    std::vector<double> wall, cpu;
    for (int i = 0; i < options.frames; i++) {
        int64_t wallStart = Clock::microseconds(), cpuStart = processCpuMicros();
        drawFrame(world, nullptr);
        glFinish();
        endFrameUnpaced();
        wall.push_back((double)(Clock::microseconds() - wallStart) / 1000.0);
        cpu.push_back((double)(processCpuMicros() - cpuStart) / 1000.0);
    }
    figures.wallMedian = percentile(wall, 0.5);
    figures.wallP95 = percentile(wall, 0.95);
    figures.cpuMedian = percentile(cpu, 0.5);

    // The counted frame, at the tide phase of the pictures.
    while (getTimeMs() % 4000 != tidePhaseMs)
        Clock::sleepUs(200);
    PassQueries queries;
    glGenQueries(1, &queries.samples);
    if (countsShadedFragments())
        glGenQueries(1, &queries.rasterized);
    drawFrame(world, &queries);
    GLuint samples = 0, rasterized = 0;
    glGetQueryObjectuiv(queries.samples, GL_QUERY_RESULT, &samples);
    if (queries.rasterized != 0)
        glGetQueryObjectuiv(queries.rasterized, GL_QUERY_RESULT, &rasterized);
    glDeleteQueries(1, &queries.samples);
    glDeleteQueries(1, &queries.rasterized);
    GLint samplesPerPixel = 0;
    glGetIntegerv(GL_SAMPLES, &samplesPerPixel);
    double windowPixels = (double)GLManager::state().windowSize.x() * GLManager::state().windowSize.y();
    figures.overdraw = samples / (windowPixels * std::max(1, samplesPerPixel));
    figures.rasterized = queries.rasterized != 0 ? rasterized / windowPixels : -1.0;
    figures.drawCalls = FrameStats::current().drawCalls;
    figures.vertices = FrameStats::current().vertices;
    figures.regionsDrawn = FrameStats::current().regionsDrawn;

    std::vector<unsigned char> picture = readWindow();
    if (!options.picturesOut.empty())
        writePicture(pictureFile(options.picturesOut, pose.name), picture);
    if (!options.picturesIn.empty())
        figures.differentPixels = countDifferentPixels(picture,
                                                       readPicture(pictureFile(options.picturesIn, pose.name)));
    endFrameUnpaced();
    return figures;
}

// The table goes to the real standard output; the engine's log to /dev/null.
FILE* table = nullptr;

// The flight across the landscape: frame times and the regions built on the way.
void flyAcross(World& world)
{
    WorldIndexator& regions = world.indexedWorld.worldIndexator;
    const float sizeOneRegion = regions.sizeOneRegion;
    const float startX = -14.f * sizeOneRegion, endX = 14.f * sizeOneRegion, z = 5.f;
    const float step = sizeOneRegion / 8.f;
    float highest = regions.getGroundHeight(startX, z);
    for (float x = startX; x <= endX; x += step)
        highest = std::max(highest, regions.getGroundHeight(x, z));
    Pose pose = {"fly", Float3(startX, highest + 60.f, z), -15.f, 90.f, 40.f};
    regions.progressiveLoading = true;
    placePose(world, pose);
    for (int i = 0; i < 3; i++) {  // the start's regions and textures
        drawFrame(world, nullptr);
        endFrameUnpaced();
    }
    std::vector<double> wall;
    std::vector<int> built;
    for (float x = startX; x <= endX; x += step) {
        world.player->model->position[0] = x;
        int64_t wallStart = Clock::microseconds();
        drawFrame(world, nullptr);
        glFinish();
        endFrameUnpaced();
        wall.push_back((double)(Clock::microseconds() - wallStart) / 1000.0);
        built.push_back(FrameStats::current().regionsBuilt);
    }
    regions.progressiveLoading = false;
    double median = percentile(wall, 0.5);
    size_t worst = (size_t)(std::max_element(wall.begin(), wall.end()) - wall.begin());
    int nbBuilt = 0;
    for (int n : built)
        nbBuilt += n;
    std::fprintf(table,
                 "%-16s %8.1f %8.1f  worst %.1f ms (%.2f x median, %d regions built in it), %zu frames, %d regions "
                 "built\n",
                 pose.name, median, percentile(wall, 0.95), wall[worst], wall[worst] / median, built[worst],
                 wall.size(), nbBuilt);
    std::fflush(table);
}

bool report(const Pose& pose, const PoseFigures& f)
{
    std::fprintf(table, "%-16s %8.1f %8.1f %8.1f %7lld %9lld %9.2f %9.2f %8d", pose.name, f.wallMedian, f.wallP95,
                 f.cpuMedian, (long long)f.drawCalls, (long long)f.vertices, f.overdraw, f.rasterized, f.regionsDrawn);
    bool ok = f.differentPixels <= maxDifferentPixels;
    if (f.differentPixels >= 0)
        std::fprintf(table, " %9d %s", f.differentPixels, ok ? "ok" : "DIFFERENT");
    std::fprintf(table, "\n");
    std::fflush(table);
    return ok;
}

// The 32 x 32 regions of landscape_bench (1024 x 1024 heightmap, default settings) in place
// of the island, with the demo's dirt and grass.
void makeLandscape(World& world)
{
    AssetWriter::writeFile(Editor3DWorldGeneration::heightmapFile,
                           AssetWriter::encodePng(1024, 1024, 3, noiseHeightmap(1024)));
    world.indexedWorld.worldIndexator.reset();
    Editor3DWorldGeneration(world.editor).generateFromHeightmap(Int3(0, 0, 0), 32, 0, 1, 32, 0);
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; i++) {
        std::string word = argv[i];
        if (word == "--frames" && i + 1 < argc)
            options.frames = std::max(1, std::atoi(argv[++i]));
        else if (word == "--pictures" && i + 1 < argc)
            options.picturesOut = argv[++i];
        else if (word == "--compare" && i + 1 < argc)
            options.picturesIn = argv[++i];
        else if (word == "--demo-only")
            options.demoOnly = true;
        else if (word == "--fly-only")
            options.flyOnly = true;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options = parse(argc, argv);
    for (std::string* folder : {&options.picturesOut, &options.picturesIn})
        *folder = absoluteFolder(*folder);
    if (!options.picturesOut.empty())
        std::system(("mkdir -p '" + options.picturesOut + "'").c_str());

    // A copy of the demo folder: the landscape generator reads its heightmap from there.
    std::string folder = makeTempBenchFolder("frame_bench");
    if (std::system(("cp -r '" CUBEWRIGHT_DEMO_FOLDER "'/. '" + folder + "'").c_str()) != 0 ||
        chdir(folder.c_str()) != 0)
        return 1;
    table = fdopen(dup(fileno(stdout)), "w");
    if (table == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;

    DeviceManager::create("frame_bench", "", 800, 600, false);
    deviceManager->config.load("world.xml");
    std::unique_ptr<SoundManager> sound(new SoundManager("frame_bench"));
    std::unique_ptr<World> world(new World(deviceManager->config, "world.dat", "world.lua", nullptr, sound.get()));
    for (int i = 0; i < 3; i++)
        world->fogColour[i] = fogColour[i];
    world->indexedWorld.worldIndexator.progressiveLoading = false;

    std::fprintf(table, "%-16s %8s %8s %8s %7s %9s %9s %9s %8s%s\n", "pose", "ms p50", "ms p95", "cpu p50", "draws",
                 "vertices", "samples/w", "frags/w", "regions", options.picturesIn.empty() ? "" : "  diff px");
    bool allSame = true;
    if (!options.flyOnly)
        for (const Pose& pose : demoPoses)
            allSame = report(pose, measurePose(*world, pose, options)) && allSame;
    if (!options.demoOnly) {
        makeLandscape(*world);
        if (!options.flyOnly)
            for (Pose pose : landscapePoses) {
                pose.player[1] += world->indexedWorld.worldIndexator.getGroundHeight(5.f, 5.f);
                allSame = report(pose, measurePose(*world, pose, options)) && allSame;
            }
        flyAcross(*world);
    }

    world.reset();
    sound.reset();
    DeviceManager::destroy();
    std::system(("rm -rf '" + folder + "'").c_str());
    return allSame ? 0 : 1;
}
