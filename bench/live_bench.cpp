// live_bench [--seconds S] [--landscape N] [--no-occlusion] [--pictures DIR | --compare DIR]
// [--floor] [FOLDER]: the frame the player gets, measured. Plays a copy of
// the game folder (the build's demo when none is named) with its own script through the
// game manager, as the program runs it (as bench/soak_run does), in its 800 x 600 window
// with the multisampling the game asks for, frame pacing and HUD included.
//
// The input path: a key that passes a title picture, a warm-up while the regions around
// the start are built (60 frames), then stretches of S seconds each (default 6, 3 frames at
// least): standing, turning (left arrow held), walking (up arrow held), flying over the
// island ('3', the demo's fly key, then space held to climb for the first part while the up
// arrow is held). The player moves by the time a frame took, so stretches of a fixed time
// follow the same path at any frame rate. Keys go through the keyboard manager's recording
// functions (bench/ScriptedKeys.h).
//
// Per stretch it prints: wall-clock ms of a frame step (median, p95, worst), CPU ms of the
// whole process per step (the driver's rasterizer threads included; median), the median
// draw calls per frame, in all and by kind (regions, sky, water, models, 2D, other), and
// two figures per window pixel over the whole frame (median): fragments that reached the
// depth test (fragment shader runs, a pipeline statistics query; -1 where the driver has
// none) and samples that passed it (an occlusion query, divided by the window's samples).
// The queries of a frame are read after the next frame, so they do not stall the one
// they count.
//
// --landscape N: once the title is passed, the world is replaced by an N x N region
// landscape made with the editor's heightmap generator (32 cubes a region side, the
// benchmarks' noise heightmap, the game's first two cube types), centred under the
// player, who is put back on its ground; the path then walks and flies over it.
//
// --pictures DIR and --compare DIR show that a change kept the picture along the path: the
// game then runs on stepped time (each frame step advances the clocks by exactly 1/30 s,
// so the player, the script's animations and the water reach the same places in the same
// frames, run after run, whatever a frame took), and the pictures of the middle and the
// last frame of every stretch are written to DIR, or compared with those in DIR (as
// frame_bench compares its poses: exit code 1 when one differs). The timings of such a run
// are those of unpaced frames.
//
// --no-occlusion draws every region in view, hidden behind others or not, to measure what
// the hidden-region test saves.
//
// --floor measures, in the game's window before its first frame, what an empty frame and
// a window-sized layer of fragments in each of the 3D pass's states cost (FrameFloor.h),
// then plays the path as usual.
//
// Needs DISPLAY. Exit code 0 when every stretch ran (and every picture matched), 1 when
// the game ended before or a picture differs, 2 on bad arguments or a folder that is not
// a game.
#include <sys/stat.h>
#include <unistd.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "BenchPictures.h"
#include "FrameFloor.h"
#include "NoiseHeightmap.h"
#include "ScriptedKeys.h"
#include "editor/Editor3DWorldGeneration.h"
#include "gl/FrameStats.h"
#include "model/Animated3DModel.h"
#include "platform/Clock.h"
#include "platform/ProblemBox.h"
#include "player/Player.h"
#include "scene/World.h"
#include "script/LuaManager.h"
#include "world/RegionOcclusion.h"

#ifndef CUBEWRIGHT_DEMO_FOLDER
#define CUBEWRIGHT_DEMO_FOLDER ""
#endif

namespace {

const int warmUpFrames = 60;
const int landscapeAtFrame = 10;  // of the warm-up: the title is passed by then
const int minStretchFrames = 3;
const int64_t steppedFrameMicros = 1000000 / 30;  // a frame's time on stepped time
const char* const gameFiles[] = {"world.dat", "world.lua", "world.xml"};

using Kind = FrameStats::DrawKind;

// A key held from one fraction of its stretch's time to another; a key held for no time is
// typed (down for two frames).
struct HeldKey {
    int key;
    bool special;
    float from, to;
};

struct Stretch {
    const char* name;
    std::vector<HeldKey> keys;
};

const Stretch stretches[] = {
    {"stand", {}},
    {"turn", {{GLUT_KEY_LEFT, true, 0.f, 1.f}}},
    {"walk", {{GLUT_KEY_UP, true, 0.f, 1.f}}},
    {"fly", {{'3', false, 0.f, 0.f}, {' ', false, 0.05f, 0.4f}, {GLUT_KEY_UP, true, 0.f, 1.f}}},
};

// A key goes down or up as the keyboard's events would record it.
void sendKey(const HeldKey& k, bool down)
{
    KeyEvent e = {0, k.key, k.special, down};
    playKeys(&e, 1, 0);
}

struct Frame {
    double wallMs = 0, cpuMs = 0;
    int64_t draws = 0;
    int64_t drawsByKind[FrameStats::nbDrawKinds] = {};
    double fragments = -1, passed = -1;  // per window pixel
};

// Real time, also while the game's clocks are stepped.
int64_t realMicros()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int64_t processCpuMicros()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, (size_t)(fraction * (double)values.size()))];
}

template <class Field>
double medianOf(const std::vector<Frame>& frames, Field field)
{
    std::vector<double> values;
    for (const Frame& f : frames)
        values.push_back((double)field(f));
    return percentile(values, 0.5);
}

// Two sets of queries taken in turn: one counts the frame being drawn while the other
// holds the frame before, read once that one's drawing has been handed to the driver.
class FrameQueries {
public:
    FrameQueries()
    {
        countsFragments = GLEW_ARB_pipeline_statistics_query || GLEW_VERSION_4_6;
        glGenQueries(2, samples);
        if (countsFragments)
            glGenQueries(2, fragments);
        glGetIntegerv(GL_SAMPLES, &samplesPerPixel);
        samplesPerPixel = std::max(1, samplesPerPixel);
    }
    ~FrameQueries()
    {
        glDeleteQueries(2, samples);
        if (countsFragments)
            glDeleteQueries(2, fragments);
    }
    void begin(int frame)
    {
        glBeginQuery(GL_SAMPLES_PASSED, samples[frame % 2]);
        if (countsFragments)
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, fragments[frame % 2]);
    }
    void end()
    {
        glEndQuery(GL_SAMPLES_PASSED);
        if (countsFragments)
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    }
    void read(int frame, Frame& into) const
    {
        double pixels = (double)GLManager::state().windowSize.x() * GLManager::state().windowSize.y();
        GLuint n = 0;
        glGetQueryObjectuiv(samples[frame % 2], GL_QUERY_RESULT, &n);
        into.passed = n / (pixels * samplesPerPixel);
        if (countsFragments) {
            glGetQueryObjectuiv(fragments[frame % 2], GL_QUERY_RESULT, &n);
            into.fragments = n / pixels;
        }
    }

    bool countsFragments = false;
    GLint samplesPerPixel = 1;

private:
    GLuint samples[2] = {0, 0}, fragments[2] = {0, 0};
};

// The table goes to the real standard output; the engine's log to /dev/null.
FILE* table = nullptr;

void printHeader()
{
    std::fprintf(table, "%-8s %6s %7s %7s %8s %7s %6s %7s %4s %6s %6s %4s %5s %8s %9s\n", "stretch", "frames", "p50_ms",
                 "p95_ms", "worst_ms", "cpu_ms", "draws", "regions", "sky", "water", "models", "2D", "other",
                 "frags/px", "passed/px");
}

void printStretch(const char* name, const std::vector<Frame>& frames)
{
    std::vector<double> wall;
    for (const Frame& f : frames)
        wall.push_back(f.wallMs);
    std::fprintf(table, "%-8s %6d %7.1f %7.1f %8.1f %7.1f %6.0f", name, (int)frames.size(), percentile(wall, 0.5),
                 percentile(wall, 0.95), percentile(wall, 1.0),
                 medianOf(frames, [](const Frame& f) { return f.cpuMs; }),
                 medianOf(frames, [](const Frame& f) { return f.draws; }));
    const int widths[FrameStats::nbDrawKinds] = {7, 4, 6, 6, 4, 5};
    for (int kind = 0; kind < FrameStats::nbDrawKinds; kind++)
        std::fprintf(table, " %*.0f", widths[kind],
                     medianOf(frames, [kind](const Frame& f) { return f.drawsByKind[kind]; }));
    std::fprintf(table, " %8.2f %9.2f\n", medianOf(frames, [](const Frame& f) { return f.fragments; }),
                 medianOf(frames, [](const Frame& f) { return f.passed; }));
    std::fflush(table);
}

struct Options {
    double seconds = 6;
    std::string folder = CUBEWRIGHT_DEMO_FOLDER;
    std::string picturesOut, picturesIn;
    int landscapeRegions = 0;  // 0: the game's own world
    bool floor = false;
    bool takesPictures() const { return !picturesOut.empty() || !picturesIn.empty(); }
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; i++) {
        std::string word = argv[i];
        if (word == "--seconds" && i + 1 < argc)
            options.seconds = std::atof(argv[++i]);
        else if (word == "--landscape" && i + 1 < argc)
            options.landscapeRegions = std::atoi(argv[++i]);
        else if (word == "--pictures" && i + 1 < argc)
            options.picturesOut = absoluteFolder(argv[++i]);
        else if (word == "--compare" && i + 1 < argc)
            options.picturesIn = absoluteFolder(argv[++i]);
        else if (word == "--floor")
            options.floor = true;
        else if (word == "--no-occlusion")
            RegionOcclusion::switchedOn = false;
        else if (!word.empty() && word[0] != '-')
            options.folder = word;
        else
            return false;
    }
    return options.seconds > 0 && !options.folder.empty() && options.landscapeRegions >= 0 &&
           options.landscapeRegions <= 64 &&
           (options.picturesOut.empty() || options.picturesIn.empty());
}

// Copies the game folder and enters the copy, so saves and screenshots stay out of it;
// returns the copy's path, empty when the folder is not a game or cannot be copied.
std::string enterCopyOf(const std::string& folder)
{
    struct stat info;
    for (const char* name : gameFiles)
        if (stat((folder + "/" + name).c_str(), &info) != 0) {
            std::fprintf(stderr, "live_bench: '%s' is not a game folder: it has no %s\n", folder.c_str(), name);
            return "";
        }
    std::string work = makeTempBenchFolder("live_bench");
    if (std::system(("cp -r '" + folder + "'/. '" + work + "'").c_str()) != 0 || chdir(work.c_str()) != 0) {
        std::fprintf(stderr, "live_bench: cannot copy '%s' to '%s'\n", folder.c_str(), work.c_str());
        return "";
    }
    // No sound card is needed: OpenAL Soft plays into nothing unless told otherwise.
    if (std::getenv("ALSOFT_CONF") == nullptr) {
        AssetWriter::writeFile(work + "/.live_bench_alsoft.conf", "[general]\ndrivers=null\n");
        setenv("ALSOFT_CONF", (work + "/.live_bench_alsoft.conf").c_str(), 1);
    }
    return work;
}

// The world replaced by a landscape of n x n regions under the player, as a builder makes
// it with the editor's heightmap generator; the player stands on its ground.
void makeLandscapeUnderPlayer(World& world, int n)
{
    AssetWriter::writeFile(Editor3DWorldGeneration::heightmapFile,
                           AssetWriter::encodePng(1024, 1024, 3, noiseHeightmap(1024)));
    Float3& position = world.player->model->position;
    const float cube = world.indexedWorld.getSizeOneCube();
    Int3 cursor((int)(position.x() / cube), 0, (int)(position.z() / cube));
    world.indexedWorld.worldIndexator.reset();
    Editor3DWorldGeneration(world.editor).generateFromHeightmap(cursor, 32, 0, 1, n, 0);
    position[1] = world.indexedWorld.worldIndexator.getGroundHeight(position.x(), position.z()) + cube;
}

// One frame step of the game, timed and counted, the queries around it.
Frame step(LuaManager& game, FrameQueries& queries, int frame)
{
    Frame f;
    int64_t wallStart = realMicros(), cpuStart = processCpuMicros();
    queries.begin(frame);
    game.step();
    queries.end();
    f.wallMs = (double)(realMicros() - wallStart) / 1000.0;
    f.cpuMs = (double)(processCpuMicros() - cpuStart) / 1000.0;
    // The step starts by ending the frame before; what it counts now is its own frame.
    f.draws = FrameStats::current().drawCalls;
    for (int kind = 0; kind < FrameStats::nbDrawKinds; kind++)
        f.drawsByKind[kind] = FrameStats::current().drawCallsOf((Kind)kind);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: live_bench [--seconds S (above 0)] [--landscape N (1 to 64)] [--no-occlusion] "
                     "[--pictures DIR | --compare DIR] [--floor] [GAME_FOLDER]\n");
        return 2;
    }
    if (!options.picturesOut.empty())
        std::system(("mkdir -p '" + options.picturesOut + "'").c_str());
    if (options.takesPictures())
        Clock::useSteppedTime(true);
    std::string workFolder = enterCopyOf(options.folder);
    if (workFolder.empty())
        return 2;
    table = fdopen(dup(fileno(stdout)), "w");
    if (table == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr)
        return 2;
    ProblemBox::setUnattended(true);

    LuaManager* game = new LuaManager(argv[0], false, gameFiles[0], gameFiles[1], gameFiles[2]);
    auto queries = std::make_unique<FrameQueries>();
    std::fprintf(table, "live_bench: %s, %.1f s a stretch, window %d x %d, %d samples a pixel%s\n",
                 options.folder.c_str(), options.seconds, GLManager::state().windowSize.x(),
                 GLManager::state().windowSize.y(), queries->samplesPerPixel,
                 queries->countsFragments ? "" : ", frags/px -1: the driver counts no fragment shader runs");
    if (options.floor)
        frame_floor::run(table, 60);
    printHeader();

    std::vector<Frame> frames;
    int frame = 0;
    // One frame step, its queries read one step later.
    auto nextFrame = [&]() {
        if (options.takesPictures())
            Clock::advanceSteppedTime(steppedFrameMicros);
        frames.push_back(step(*game, *queries, frame));
        if (frame > 0)
            queries->read(frame - 1, frames[frames.size() - 2]);
        frame++;
        return game->isRunning;
    };
    // The picture of the frame just drawn (not yet shown: the next step shows it).
    int nbDifferentPictures = 0;
    auto takePicture = [&](const std::string& name) {
        if (!options.takesPictures() || !game->isRunning)
            return;
        std::vector<unsigned char> picture = readWindow();
        if (!options.picturesOut.empty()) {
            writePicture(pictureFile(options.picturesOut, name), picture);
            return;
        }
        int different = countDifferentPixels(picture, readPicture(pictureFile(options.picturesIn, name)));
        bool same = different <= maxDifferentPixels;
        nbDifferentPictures += same ? 0 : 1;
        std::fprintf(table, "picture %-12s %6d pixels differ %s\n", name.c_str(), different, same ? "ok" : "DIFFERENT");
    };
    // The end of a part: its last frame's queries read, its row printed.
    auto endPart = [&](const char* name, size_t first) {
        if (game->isRunning)
            queries->read(frame - 1, frames.back());
        printStretch(name, std::vector<Frame>(frames.begin() + (long)first, frames.end()));
        return game->isRunning;
    };

    // The warm-up: a key that passes a title picture, then the regions around the start.
    const HeldKey titleKey = {'\r', false, 0.f, 0.f};
    bool ran = true;
    for (int i = 0; i < warmUpFrames && ran; i++) {
        if (i == 0 || i == 2)
            sendKey(titleKey, i == 0);
        if (i == landscapeAtFrame && options.landscapeRegions > 0 && game->world != nullptr)
            makeLandscapeUnderPlayer(*game->world, options.landscapeRegions);
        ran = nextFrame();
    }
    takePicture("warm-up");
    ran = endPart("warm-up", 0) && ran;

    // The stretches last a time, not a number of frames: the player moves by the time a
    // frame took, so the path stays the same whatever the frame rate.
    const int64_t stretchMicros = (int64_t)(options.seconds * 1e6);
    for (const Stretch& s : stretches) {
        if (!ran)
            break;
        size_t first = frames.size();
        std::vector<int> downAt(s.keys.size(), -1);
        std::vector<bool> up(s.keys.size(), false);
        int64_t start = Clock::microseconds();
        bool middleTaken = false;
        for (int i = 0; ran; i++) {
            int64_t elapsed = Clock::microseconds() - start;
            bool last = elapsed >= stretchMicros && i >= minStretchFrames - 1;
            for (size_t k = 0; k < s.keys.size(); k++) {
                if (downAt[k] < 0 && (elapsed >= (int64_t)(s.keys[k].from * stretchMicros) || last)) {
                    sendKey(s.keys[k], true);
                    downAt[k] = i;
                }
                // Down for two frames at least, so a typed key is seen.
                bool due = elapsed >= (int64_t)(s.keys[k].to * stretchMicros) || last;
                if (downAt[k] >= 0 && !up[k] && due && i >= downAt[k] + 2) {
                    sendKey(s.keys[k], false);
                    up[k] = true;
                }
            }
            ran = nextFrame();
            if (!middleTaken && elapsed >= stretchMicros / 2) {
                takePicture(std::string(s.name) + " middle");
                middleTaken = true;
            }
            if (last)
                break;
        }
        takePicture(std::string(s.name) + " end");
        for (size_t k = 0; k < s.keys.size(); k++)
            if (downAt[k] >= 0 && !up[k])
                sendKey(s.keys[k], false);
        ran = endPart(s.name, first) && ran;
    }
    queries.reset();  // before the window and its GL context go
    delete game;
    std::system(("rm -rf '" + workFolder + "'").c_str());
    if (!ran)
        std::fprintf(table, "live_bench: the game ended at frame %d\n", frame);
    if (nbDifferentPictures > 0)
        std::fprintf(table, "live_bench: %d pictures differ from those in %s\n", nbDifferentPictures,
                     options.picturesIn.c_str());
    return ran && nbDifferentPictures == 0 ? 0 : 1;
}
