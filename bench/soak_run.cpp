// soak_run FRAMES [REPORT_EVERY]: plays the game of the working folder (world.dat,
// world.lua, world.xml; bench/soak runs it on a copy of the demo) for FRAMES frames with
// scripted input, and watches for anything that grows.
//
// The input repeats a cycle of 1200 frames: walking with turns and jumps, driving, flying
// up and down, a save and a load (the demo's K and L keys), the main menu opened and
// closed, and the editor switched on, moved around in and switched off; a cycle starts
// with a save and ends by loading it, so it always starts from the same place. Keys go through
// the keyboard callbacks' own recording functions, as freeglut's events would.
//
// Every REPORT_EVERY frames (a multiple of the cycle, default one cycle) one line gives
// the resident memory and the engine's own counters: sprites, models in use in the
// model cache, live GL textures and vertex buffers. The first two cycles are the warm-up
// (the second one's values are the reference); after them no counter may exceed its highest warm-up value at the same point of the
// cycle, and resident memory may not grow by more than 16 MB above it. Exit code 0 when
// flat, 1 otherwise.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "ScriptedKeys.h"
#include "image/SpriteManager.h"
#include "model/ModelCache.h"
#include "platform/ProblemBox.h"
#include "script/LuaManager.h"

namespace {

const int cycleFrames = 1200;
// The first cycle builds the regions around the start and is not counted; the second
// gives the values the later cycles are held to.
const int warmUpCycles = 2;
const int ignoredCycles = 1;
const long allowedMemoryGrowthKb = 16 * 1024;
// GL names are looked for up to this value (the driver hands out small names).
const unsigned int maxGLName = 1 << 16;

// The scripted input, frame by frame in the cycle.
const KeyEvent cycle[] = {
    // The cycle's starting point is saved (the demo's K key); the cycle ends by loading it
    // (L), so every cycle starts at the same place and the counters can be compared.
    {5, 'k', false, true},             {7, 'k', false, false},
    // Walk forward, turning, with two jumps.
    {10, GLUT_KEY_UP, true, true},     {60, GLUT_KEY_LEFT, true, true},  {90, GLUT_KEY_LEFT, true, false},
    {100, ' ', false, true},           {104, ' ', false, false},         {160, ' ', false, true},
    {164, ' ', false, false},          {200, GLUT_KEY_UP, true, false},
    // Drive, then fly: climb, go forward, descend, walk again.
    {210, '2', false, true},           {212, '2', false, false},         {220, GLUT_KEY_UP, true, true},
    {300, GLUT_KEY_UP, true, false},   {310, '3', false, true},          {312, '3', false, false},
    {320, ' ', false, true},           {380, ' ', false, false},         {380, 'e', false, true},
    {430, 'e', false, false},          {430, 'c', false, true},          {480, 'c', false, false},
    {490, '1', false, true},           {492, '1', false, false},
    // Step aside, then back to the start.
    {510, 's', false, true},           {540, 's', false, false},         {560, 'l', false, true},
    {562, 'l', false, false},
    // The main menu, open for a while, then resumed.
    {600, 27, false, true},            {602, 27, false, false},          {680, 27, false, true},
    {682, 27, false, false},
    // The editor: on, a walk around, off.
    {720, 'a', false, true},           {722, 'a', false, false},         {740, GLUT_KEY_UP, true, true},
    {800, GLUT_KEY_RIGHT, true, true}, {830, GLUT_KEY_RIGHT, true, false}, {900, GLUT_KEY_UP, true, false},
    {920, 'a', false, true},           {922, 'a', false, false},
    // Walk the other way, then back to the start.
    {950, GLUT_KEY_DOWN, true, true},  {1100, GLUT_KEY_DOWN, true, false}, {1120, 'l', false, true},
    {1122, 'l', false, false},
};

struct Counters {
    long residentKb = 0;
    int sprites = 0;
    int modelsInUse = 0;
    int textures = 0;
    int buffers = 0;

    // No engine counter above the other's. Sprites, models and textures come back to the
    // same values; the vertex buffers follow the regions in view at that moment, which
    // may be fewer, but a leak would make them more.
    bool noCountAbove(const Counters& o) const
    {
        return sprites <= o.sprites && modelsInUse <= o.modelsInUse && textures <= o.textures && buffers <= o.buffers;
    }
};

long residentKb()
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

Counters measure()
{
    Counters c;
    c.residentKb = residentKb();
    c.sprites = SpriteManager::getNbSprites();
    for (int i = 0; i < ModelCache::getNbEntries(); i++)
        if (ModelCache::getEntry(i).nbUses > 0)
            c.modelsInUse++;
    for (unsigned int name = 1; name < maxGLName; name++) {
        c.textures += glIsTexture(name) ? 1 : 0;
        c.buffers += glIsBuffer && glIsBuffer(name) ? 1 : 0;
    }
    return c;
}

void print(int frame, const Counters& c)
{
    std::fprintf(stderr, "soak frame=%d rss_kb=%ld sprites=%d models=%d textures=%d buffers=%d\n", frame,
                 c.residentKb, c.sprites, c.modelsInUse, c.textures, c.buffers);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak_run FRAMES [REPORT_EVERY]\n");
        return 2;
    }
    int frames = std::atoi(argv[1]);
    int every = argc > 2 ? std::atoi(argv[2]) : cycleFrames;
    if (every <= 0 || every % cycleFrames != 0) {
        std::fprintf(stderr, "REPORT_EVERY must be a multiple of %d\n", cycleFrames);
        return 2;
    }
    ProblemBox::setUnattended(true);
    // The engine's log lines would be millions; the soak's own lines go to standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 2;

    LuaManager* game = new LuaManager(argv[0], false, "world.dat", "world.lua", "world.xml");
    Counters reference;
    Counters highest;
    bool flat = true;
    int frame = 0;
    for (; frame < frames && game->isRunning; frame++) {
        playKeys(cycle, sizeof cycle / sizeof cycle[0], frame % cycleFrames);
        game->step();
        // Every cycle's end is measured (the warm-up must be seen whatever the reporting
        // interval); only every REPORT_EVERY frames is printed.
        if ((frame + 1) % cycleFrames != 0)
            continue;
        Counters now = measure();
        if ((frame + 1) % every == 0)
            print(frame + 1, now);
        int cycles = (frame + 1) / cycleFrames;
        if (cycles <= ignoredCycles)
            continue;
        if (cycles <= warmUpCycles) {
            // The warm-up: the highest value of each counter at this point of the cycle.
            reference.residentKb = std::max(reference.residentKb, now.residentKb);
            reference.sprites = std::max(reference.sprites, now.sprites);
            reference.modelsInUse = std::max(reference.modelsInUse, now.modelsInUse);
            reference.textures = std::max(reference.textures, now.textures);
            reference.buffers = std::max(reference.buffers, now.buffers);
            highest = reference;
            continue;
        }
        highest.residentKb = std::max(highest.residentKb, now.residentKb);
        if (!now.noCountAbove(reference)) {
            if ((frame + 1) % every != 0)
                print(frame + 1, now);
            std::fprintf(stderr, "soak: an engine counter grew above its warm-up value\n");
            flat = false;
        }
    }
    bool ran = game->isRunning;
    delete game;
    if (!ran) {
        std::fprintf(stderr, "soak: the game ended at frame %d\n", frame);
        return 1;
    }
    long growth = highest.residentKb - reference.residentKb;
    std::fprintf(stderr, "soak: %d frames, resident memory after the warm-up %ld kB, highest %ld kB (+%ld kB)\n", frame,
                 reference.residentKb, highest.residentKb, growth);
    if (growth > allowedMemoryGrowthKb) {
        std::fprintf(stderr, "soak: resident memory grew by more than %ld kB\n", allowedMemoryGrowthKb);
        flat = false;
    }
    std::fprintf(stderr, "soak: %s\n", flat ? "flat" : "NOT FLAT");
    return flat ? 0 : 1;
}
