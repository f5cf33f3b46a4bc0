// The demo game, played with real keys on a private virtual display: the title, a jump
// (heard through OpenAL Soft's wave backend), walking, a save, a load, flying, the main
// menu and its quit button; and the demo's own rules (a gem picked up counts and is
// saved, a fall into the sea brings the player back to the hut). The game runs from a
// copy of the build's demo folder. Every key is tapped until its effect shows; the
// save games the K key writes are the probe of where the player is.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "AssetWriter.h"
#include "AudioFixture.h"
#include "GameFolder.h"
#include "PressUntil.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "world/WorldFileWriter.h"

namespace {

const int windowWidth = 800, windowHeight = 600;

// Software GL on a loaded machine: start-up can take most of a minute.
const int startTimeoutMs = 180000;
const int screenTimeoutMs = 90000;
const int exitTimeoutMs = 90000;
const int stepTimeoutMs = 120000;
// A demo key counts when a frame sees it down: a tap is repeated until its effect shows.
const int tapMs = 100;

// The window's pixels, top row first.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    const Rgb& at(int x, int y) const { return pixels[size_t(y) * width + x]; }

    // Share of the pixels of a rectangle that satisfy the test.
    double share(int x0, int y0, int x1, int y1, const std::function<bool(const Rgb&)>& test) const
    {
        int hits = 0, total = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++, total++)
                hits += test(at(x, y)) ? 1 : 0;
        return total == 0 ? 0.0 : double(hits) / total;
    }

    void savePng(const std::string& path) const
    {
        std::vector<unsigned char> rgb;
        for (const Rgb& p : pixels) rgb.insert(rgb.end(), {(unsigned char)p.r, (unsigned char)p.g, (unsigned char)p.b});
        std::ofstream(path, std::ios::binary) << AssetWriter::encodePng(width, height, 3, rgb);
    }
};

// The window's pixels, read from the root window: the window sits at (-1, -1), partly off
// the screen, where the server cannot read it directly. Pixels off the screen read black.
bool grabWindow(const std::string& displayName, unsigned long window, Screenshot& shot)
{
    ignoreXErrors();  // a window gone meanwhile only makes the grab fail
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return false;
    Window root = DefaultRootWindow(display), child;
    int originX = 0, originY = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &originX, &originY, &child);
    int x0 = std::max(originX, 0), y0 = std::max(originY, 0);
    int width = std::min(originX + windowWidth, DisplayWidth(display, 0)) - x0;
    int height = std::min(originY + windowHeight, DisplayHeight(display, 0)) - y0;
    XImage* image = width > 0 && height > 0 ? XGetImage(display, root, x0, y0, width, height, AllPlanes, ZPixmap)
                                            : nullptr;
    if (image != nullptr) {
        shot.width = windowWidth;
        shot.height = windowHeight;
        shot.pixels.assign(size_t(windowWidth) * windowHeight, Rgb{0, 0, 0});
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                unsigned long p = XGetPixel(image, x, y);
                size_t at = size_t(y + y0 - originY) * windowWidth + (x + x0 - originX);
                shot.pixels[at] = Rgb{int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return image != nullptr;
}

bool isBlack(const Rgb& p) { return p.r < 16 && p.g < 16 && p.b < 16; }
bool isSky(const Rgb& p) { return p.b > 150 && p.b > p.r + 10; }
bool isGrass(const Rgb& p) { return p.g > p.r + 15 && p.g > p.b + 15; }
bool isWhiteText(const Rgb& p) { return p.r > 215 && p.g > 215 && p.b > 215; }
bool isQuitButton(const Rgb& p) { return p.r > 150 && p.r > p.g + 60 && p.r > p.b + 60; }

// The title picture keeps its proportions: black bands above and below it, the picture
// in between.
bool showsTitle(const Screenshot& s)
{
    return s.share(0, 0, 800, 90, isBlack) > 0.99 && s.share(0, 510, 800, 600, isBlack) > 0.99 &&
           s.share(0, 110, 800, 490, isBlack) < 0.2;
}

// The game's first view: sky in the upper part, the lawn in the lower part, the HUD's
// controls in white over the lawn at the bottom.
bool showsSky(const Screenshot& s) { return s.share(200, 50, 600, 70, isSky) > 0.8; }
bool showsTerrain(const Screenshot& s) { return s.share(0, 400, 800, 500, isGrass) > 0.8; }
bool showsHudControls(const Screenshot& s)
{
    // Two text rows at the bottom (y 528-560 and 560-592); above them, only the lawn.
    return s.share(12, 536, 560, 556, isWhiteText) > 0.03 && s.share(12, 568, 560, 588, isWhiteText) > 0.03 &&
           s.share(12, 470, 560, 520, isWhiteText) < 0.002;
}
// The quit button, red, with its white label.
bool showsMainMenu(const Screenshot& s) { return s.share(60, 360, 140, 405, isQuitButton) > 0.6; }

// The save game: the player record (position, camera yaw and pitch, movement type), then
// the script's global variables, then the world part.
struct SaveGame {
    float x = 0, y = 0, z = 0, yaw = 0, pitch = 0;
    int32_t movementType = -1;
    std::vector<std::pair<std::string, int32_t>> variables;
    bool complete = false;
};

SaveGame readSaveGame(const std::string& bytes)
{
    SaveGame save;
    size_t at = 0;
    auto take = [&](void* out, size_t n) {
        if (at + n > bytes.size())
            return false;
        std::memcpy(out, bytes.data() + at, n);
        at += n;
        return true;
    };
    uint32_t count = 0;
    if (!take(&save.x, 4) || !take(&save.y, 4) || !take(&save.z, 4) || !take(&save.yaw, 4) || !take(&save.pitch, 4) ||
        !take(&save.movementType, 4) || !take(&count, 4))
        return save;
    for (uint32_t i = 0; i < count; i++) {
        uint32_t length = 0;
        int32_t value = 0;
        if (!take(&length, 4) || at + length > bytes.size())
            return save;
        std::string name = bytes.substr(at, length);
        at += length;
        if (!take(&value, 4))
            return save;
        save.variables.push_back({name, value});
    }
    // The world part follows (world/SavedWorld), whose own tests read it.
    save.complete = bytes.size() > at + 8 && bytes.compare(at, 8, "CWSAVEWD") == 0;
    return save;
}

// Mono samples of a WAV file at the given rate (linear interpolation), both channels mixed.
std::vector<float> monoAt(const CapturedAudio& audio, int rate)
{
    std::vector<float> mono(audio.samples.size() / audio.channels);
    for (size_t i = 0; i < mono.size(); i++)
        for (int c = 0; c < audio.channels; c++) mono[i] += audio.samples[i * audio.channels + c];
    if (audio.sampleRate == rate)
        return mono;
    std::vector<float> out(size_t(double(mono.size()) * rate / audio.sampleRate));
    for (size_t i = 0; i < out.size(); i++) {
        double source = double(i) * audio.sampleRate / rate;
        size_t k = size_t(source);
        double f = source - k;
        float a = mono[std::min(k, mono.size() - 1)], b = mono[std::min(k + 1, mono.size() - 1)];
        out[i] = float(a + (b - a) * f);
    }
    return out;
}

// The best normalised correlation between the sound and the capture, tried around every
// place where the capture starts to sound after a silence.
double bestMatch(const std::vector<float>& capture, const std::vector<float>& sound, int rate)
{
    const size_t window = size_t(rate / 100);  // 10 ms
    const double silent = 200.0;                // mean absolute level of a quiet window
    std::vector<size_t> onsets;
    bool wasSilent = true;
    for (size_t start = 0; start + window <= capture.size(); start += window) {
        double level = 0;
        for (size_t i = start; i < start + window; i++) level += std::fabs(capture[i]);
        level /= window;
        if (wasSilent && level > silent)
            onsets.push_back(start);
        wasSilent = level <= silent;
    }
    double soundEnergy = 0;
    for (float v : sound) soundEnergy += double(v) * v;
    double best = 0;
    const long search = long(window) * 3;
    for (size_t onset : onsets)
        for (long offset = -search; offset <= search; offset++) {
            long begin = long(onset) + offset;
            if (begin < 0 || size_t(begin) + sound.size() > capture.size())
                continue;
            double dot = 0, energy = 0;
            for (size_t i = 0; i < sound.size(); i++) {
                double c = capture[size_t(begin) + i];
                dot += c * sound[i];
                energy += c * c;
            }
            if (energy > 0)
                best = std::max(best, dot / std::sqrt(energy * soundEnergy));
        }
    return best;
}

float distance(const SaveGame& a, const SaveGame& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

int32_t variable(const SaveGame& save, const std::string& name, int32_t missing = -1)
{
    for (const auto& v : save.variables)
        if (v.first == name)
            return v.second;
    return missing;
}

// xdotool arguments: the key tapped a few times in a row, each tap within 0.1 s.
std::string taps(const std::string& key, int count)
{
    std::string input = keyTap(key, tapMs);
    for (int i = 1; i < count; i++)
        input += " sleep 0.05 " + keyTap(key, tapMs);
    return input;
}

const char* const saveName = "world.dat.savegame";

class DemoGame {
public:
    // The world file of the copy is replaced by the given bytes unless they are empty.
    explicit DemoGame(const std::string& worldFile = "") : window(0)
    {
        std::filesystem::copy(std::string(CUBEWRIGHT_DEMO_FOLDER), dir.path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().extension() == ".savegame")
                std::filesystem::remove(entry.path());
        if (!worldFile.empty())
            dir.write("world.dat", worldFile);
        audioPath = dir.file("captured.wav");
        std::string config = dir.write("alsoft.conf", openalConfig("wave", audioPath));
        // The program inherits the variable; the engine itself reads no environment.
        setenv("ALSOFT_CONF", config.c_str(), 1);
        run.reset(new ProgramRun({"--unattended"}, dir.path(), display.name()));
        unsetenv("ALSOFT_CONF");
        window = display.waitForWindow(startTimeoutMs);
        // Keys go to the focused window through XTEST, as a user's would.
        if (window != 0)
            display.xdotool("windowfocus --sync " + std::to_string(window));
    }

    // Whether the window's pixels pass the test now; the shot stays in `last`.
    bool screenPasses(const std::function<bool(const Screenshot&)>& test)
    {
        return grabWindow(display.name(), window, last) && test(last);
    }

    // Takes screenshots until one passes the test; false at the time limit, with the last
    // one in a PNG beside the test binary.
    bool waitForScreen(const std::function<bool(const Screenshot&)>& test, const std::string& name)
    {
        bool passed = waitUntil([&] { return screenPasses(test); }, screenTimeoutMs);
        if (!passed)
            last.savePng("demo-e2e-" + name + ".png");
        return passed;
    }

    // Taps the key until the screen passes the test.
    bool tapUntilScreen(const std::string& key, const std::function<bool(const Screenshot&)>& test,
                        const std::string& name)
    {
        bool passed = pressUntil(display, keyTap(key, tapMs), [&] { return screenPasses(test); }, screenTimeoutMs);
        if (!passed)
            last.savePng("demo-e2e-" + name + ".png");
        return passed;
    }

    // Where the player is now: K tapped until the game writes a fresh save game, read back.
    // The game renames each save over the last one, so a fresh save is a new file (another
    // inode); the old one stays for an L the game has not handled yet.
    SaveGame save()
    {
        const std::string path = dir.file(saveName);
        const ino_t before = inode(path);
        pressUntil(display, keyTap("k", tapMs), [&] { return inode(path) != before && inode(path) != 0; },
                   stepTimeoutMs, 3000);
        return readSaveGame(dir.read(saveName));
    }

    // The file's inode number, 0 when there is no file.
    static ino_t inode(const std::string& path)
    {
        struct stat status;
        return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
    }

    // A save taken once the player stands still (two saves in a row at one place).
    SaveGame restingSave()
    {
        SaveGame previous = save(), now = save();
        for (int attempt = 0; attempt < 20 && distance(previous, now) > 0.01f; attempt++) {
            previous = now;
            now = save();
        }
        return now;
    }

    // Taps the key (a few times a round) until a save game passes the test; the save
    // that passed is kept in `lastSave`.
    bool tapUntilSave(const std::string& key, const std::function<bool(const SaveGame&)>& test)
    {
        return pressUntil(display, taps(key, 3), [&] { return test(lastSave = save()); }, stepTimeoutMs, 0);
    }

    // How well the sound file matches what was captured from the given sample on.
    double heardSince(const std::string& soundFile, size_t fromSample)
    {
        CapturedAudio captured, sound;
        if (!readCapturedAudio(audioPath, captured) || !readCapturedAudio(dir.file(soundFile), sound))
            return 0.0;
        std::vector<float> capture = monoAt(captured, captured.sampleRate);
        capture.erase(capture.begin(), capture.begin() + std::min(fromSample, capture.size()));
        return bestMatch(capture, monoAt(sound, captured.sampleRate), captured.sampleRate);
    }

    // Taps the key until the sound is heard after the first tap; `match` is the best
    // match seen.
    bool tapUntilHeard(const std::string& key, const std::string& soundFile, double& match)
    {
        size_t before = capturedSamples();
        return pressUntil(display, keyTap(key, tapMs),
                          [&] { return (match = heardSince(soundFile, before)) > 0.9; }, stepTimeoutMs, 3000);
    }

    // Whether the last 50 ms captured are silent.
    bool quietNow()
    {
        CapturedAudio captured;
        if (!readCapturedAudio(audioPath, captured) || captured.sampleRate == 0)
            return false;
        const size_t tail = size_t(captured.sampleRate / 20) * captured.channels;
        if (captured.samples.size() < tail)
            return false;
        return std::all_of(captured.samples.end() - tail, captured.samples.end(),
                           [](int16_t v) { return std::abs(v) < 100; });
    }

    // Mono samples captured so far.
    size_t capturedSamples()
    {
        CapturedAudio captured;
        return readCapturedAudio(audioPath, captured) ? captured.samples.size() / captured.channels : 0;
    }

    TempDir dir;
    VirtualDisplay display;
    std::unique_ptr<ProgramRun> run;
    unsigned long window;
    std::string audioPath;
    Screenshot last;
    SaveGame lastSave;
};

bool showsWorld(const Screenshot& s) { return showsSky(s) && showsTerrain(s) && showsHudControls(s); }
bool passedTheTitle(const Screenshot& s) { return !showsTitle(s); }

// The player's start in the demo script, in front of the hut.
const float spawnX = 95.f, spawnY = 62.f, spawnZ = 245.f;

}  // namespace

TEST(DemoGame, PlayedWithRealKeysFromTheTitleToTheQuitButton)
{
    DemoGame game;
    ASSERT_NE(game.window, 0ul) << "the game's window did not open";

    // The title picture, until a key is pressed; then the island: sky above, the lawn
    // below, the controls in the HUD.
    ASSERT_TRUE(game.waitForScreen(showsTitle, "title")) << "no title picture";
    ASSERT_TRUE(game.tapUntilScreen("Return", showsWorld, "world"))
        << "sky " << showsSky(game.last) << ", terrain " << showsTerrain(game.last) << ", HUD "
        << showsHudControls(game.last);

    // A jump, standing: its sound is heard.
    double jumpMatch = 0;
    EXPECT_TRUE(game.tapUntilHeard("space", "sound/jump.wav", jumpMatch)) << "no jump heard, best match " << jumpMatch;

    // Walking toward the hut (-Z).
    SaveGame start = game.restingSave();
    ASSERT_TRUE(start.complete) << "the save game is cut or has bytes left over";
    EXPECT_EQ(start.movementType, 0);
    EXPECT_NEAR(start.x, spawnX, 1.f);
    EXPECT_NEAR(start.z, spawnZ, 1.f);
    EXPECT_EQ(variable(start, "gems"), 0);
    ASSERT_TRUE(game.tapUntilSave("e", [&](const SaveGame& s) { return s.z < start.z - 2.f; })) << "E did not walk";
    EXPECT_NEAR(game.lastSave.x, spawnX, 1.f);

    // Save, move, load: the player is back where the save was. The saves that show the
    // move overwrite the file, so the first save's bytes are put back before the load.
    SaveGame saved = game.restingSave();
    const std::string savedBytes = game.dir.read(saveName);
    ASSERT_TRUE(game.tapUntilSave("e", [&](const SaveGame& s) { return distance(s, saved) > 2.f; }));
    SaveGame moved = game.restingSave();
    ASSERT_GT(distance(moved, saved), 2.f);
    // L is tapped until the load is heard (no save probe meanwhile, so the file stays the
    // first save); the load sound is told apart once the sounds before it have ended. On
    // a slow machine a K repeated by a probe can still save after the first save is put
    // back: then the load brought the later save, and the step is tried again.
    bool loaded = false;
    SaveGame afterLoad;
    for (int attempt = 0; attempt < 5 && !loaded; attempt++) {
        ASSERT_TRUE(waitUntil([&] { return game.quietNow(); }, stepTimeoutMs)) << "the game never fell silent";
        game.dir.write(saveName, savedBytes);
        double loadMatch = 0;
        ASSERT_TRUE(game.tapUntilHeard("l", "sound/load.wav", loadMatch)) << "no load heard, best match " << loadMatch;
        afterLoad = game.save();
        loaded = distance(afterLoad, saved) < 0.5f;
    }
    ASSERT_TRUE(loaded) << "L did not bring the player back to the save: saved at z " << saved.z << ", moved to z "
                        << moved.z << ", after the load at z " << afterLoad.z;

    // Flying: 3 switches to it, Space climbs, 1 walks again.
    ASSERT_TRUE(game.tapUntilSave("3", [](const SaveGame& s) { return s.movementType == 2; })) << "3 did not fly";
    SaveGame flying = game.lastSave;
    ASSERT_TRUE(game.tapUntilSave("space", [&](const SaveGame& s) { return s.y > flying.y + 5.f; }))
        << "Space did not climb";
    ASSERT_TRUE(game.tapUntilSave("1", [](const SaveGame& s) { return s.movementType == 0; })) << "1 did not walk";

    // The main menu, and its quit button.
    ASSERT_TRUE(pressUntil(game.display, keyTap("Escape", tapMs), [&] { return game.screenPasses(showsMainMenu); },
                           screenTimeoutMs, 10000))
        << "no main menu";
    ASSERT_EQ(game.display.xdotool(clickAt(game.window, 100, 380)), 0);

    ProgramResult result = game.run->wait(exitTimeoutMs);
    ASSERT_FALSE(result.timedOut) << "the game did not end after the quit button";
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("ERROR"), std::string::npos) << result.err;
    const char* lines[] = {
        "==== Reload script file\n",
        "lua print: Demo island ready\n",
        "================ Initialized, first draw ...\n",
        "lua print: Title passed\n",
        "Saving game into file world.dat.savegame\n",
        "Loading game from file world.dat.savegame\n",
        "lua print: Movement Flying\n",
        "lua print: Movement Walking\n",
    };
    size_t from = 0;
    for (const char* line : lines) {
        size_t found = result.out.find(line, from);
        EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line;
        if (found != std::string::npos)
            from = found;
    }

    // The match tells sounds apart: the splash of a fall into the sea was never played.
    double splashMatch = game.heardSince("sound/splash.wav", 0);
    EXPECT_LT(splashMatch, 0.6) << "jump " << jumpMatch;
    std::cout << "jump sound match " << jumpMatch << ", splash (never played) " << splashMatch << std::endl;
}

// The demo's rules in a world of its own: no cubes at all, only the sea (no floor), and a
// gem where the player starts. The player picks the gem up at once, then falls, splashes
// into the sea and is brought back to the hut, again and again.
TEST(DemoGame, AGemPickedUpCountsAndIsSavedAFallIntoTheSeaReturnsToTheHut)
{
    // The empty table (regions -1 and 0 on each axis, 320 units each in the demo's
    // configuration) with one gem, 4 units below the start, in region (0, 0, 0): the last.
    std::string world = AssetWriter::emptyWorldFile();
    const size_t lastRegionObjects = world.size() - 8;
    WorldFileWriter gem;
    gem.writeInt(1);
    gem.writeInt(0);
    gem.writeFloat3(Float3(spawnX, 58.f, spawnZ));
    gem.writeInt(0);  // object type 0: a gem
    world = world.substr(0, lastRegionObjects) + gem.bytes();

    DemoGame game(world);
    ASSERT_NE(game.window, 0ul) << "the game's window did not open";
    ASSERT_TRUE(game.waitForScreen(showsTitle, "title")) << "no title picture";
    ASSERT_TRUE(game.tapUntilScreen("Return", passedTheTitle, "past-title"));

    // The splash is heard: the player fell below the sea.
    double splashMatch = 0;
    EXPECT_TRUE(waitUntil([&] { return (splashMatch = game.heardSince("sound/splash.wav", 0)) > 0.9; },
                          stepTimeoutMs))
        << "no splash heard, best match " << splashMatch;
    EXPECT_GT(game.heardSince("sound/pickup.wav", 0), 0.9) << "no gem pickup heard";

    // Without the rule the player would fall on and on, ever lower: a later save higher
    // than the one before shows the way back up to the hut.
    SaveGame previous = game.save();
    EXPECT_TRUE(waitUntil(
        [&] {
            SaveGame now = game.save();
            bool up = now.y > previous.y + 1.f;
            previous = now;
            return up;
        },
        stepTimeoutMs))
        << "the player fell on and never came back up";
    // It stays between the sea floor and the start, at the hut, walking.
    for (int i = 0; i < 3; i++) {
        SaveGame save = game.save();
        ASSERT_TRUE(save.complete);
        EXPECT_NEAR(save.x, spawnX, 0.5f);
        EXPECT_NEAR(save.z, spawnZ, 0.5f);
        EXPECT_GE(save.y, -15.f - 30.f);  // at most a frame's fall below the sea floor
        EXPECT_LE(save.y, spawnY + 0.5f);
        EXPECT_EQ(save.movementType, 0);
        // The gem counts once and its own variable keeps it collected.
        EXPECT_EQ(variable(save, "gems"), 1);
        EXPECT_EQ(variable(save, "gem95_245"), 1);
    }
    game.run.reset();
}
