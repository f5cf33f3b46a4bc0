// Sound in space and streamed music through OpenAL Soft: a placed sound is louder in the
// ear on its side, wherever the listener stands and looks; music streams, loops, follows
// its volume and stops; a music file cut short or lying about its length stops the music
// and nothing else. Each case runs in a child process of its own (AudioFixture), most
// with the wave backend's capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AudioFixture.h"
#include "OggWriter.h"
#include "TempDir.h"
#include "platform/Clock.h"
#include "sound/MusicStream.h"
#include "sound/SoundManager.h"

namespace {

// Every written sound uses this rate, and sine() times its wave by it.
const int rate = 22050;
const double pi = 3.14159265358979323846;

// A sine of 440 Hz, amplitude 0.5, as floats for the Ogg writer (interleaved when stereo).
std::vector<float> sine(int nbFrames, int channels)
{
    std::vector<float> samples;
    for (int i = 0; i < nbFrames; i++)
        for (int c = 0; c < channels; c++)
            samples.push_back(0.5f * (float)std::sin(2. * pi * 440. * i / rate));
    return samples;
}

// Interleaved 16-bit stereo of a square wave in the left channel only.
std::string leftOnlySquare(int nbFrames, int amplitude)
{
    // squareWave gives two bytes per sample. Each is followed by two zero bytes, which makes a
    // silent right channel.
    std::string mono = squareWave(nbFrames, amplitude);
    std::string stereo;
    for (size_t i = 0; i + 1 < mono.size(); i += 2)
        stereo += mono.substr(i, 2) + std::string(2, '\0');
    return stereo;
}

// Pumps the music's buffers for that long, as the game's frames do; returns the seconds
// that really passed (a busy machine oversleeps).
double runFrames(SoundManager& manager, int ms)
{
    const int64_t start = Clock::microseconds();
    while (Clock::microseconds() - start < (int64_t)ms * 1000) {
        // update() is called about every 10 ms, as the game's frames would call it.
        manager.update();
        Clock::sleepMs(10);
    }
    return (double)(Clock::microseconds() - start) / 1e6;
}

void waitUntilSilent(Sound_Abstract* sound)
{
    // Waits for at most 5 seconds, so a sound that never ends cannot hang the child.
    for (int waited = 0; waited < 5000 && sound->isPlaying(); waited += 10)
        Clock::sleepMs(10);
}

struct Ears {
    double left = 0., right = 0.;
};

Ears earsOf(const CapturedAudio& audio, const LoudRun& run)
{
    Ears ears;
    // The start is rounded down to an even index, so the even samples are always the left channel.
    // Each ear sums the absolute values of its samples over the run.
    for (size_t i = run.begin - run.begin % 2; i + 1 < run.end; i += 2) {
        ears.left += std::abs((double)audio.samples[i]);
        ears.right += std::abs((double)audio.samples[i + 1]);
    }
    return ears;
}

}  // namespace

static void checkPlacedSoundsAreHeardOnTheirSide(const TempDir& dir, Problems& p)
{
    // Each sound lasts 0.3 s (6615 frames).
    const int length = rate * 3 / 10;
    std::string beep = dir.write("beep.wav", makeSquareWav(rate, length, 12000));
    std::string leftOnly = dir.write("left-only.wav", makeWav(rate, 2, leftOnlySquare(length, 12000)));
    std::string oggBeep = dir.write("beep.ogg", OggWriter::encodeVorbis(1, rate, sine(length, 1)));
    SoundManager* manager = new SoundManager("cubewright");
    // Facing east (+x) with y up, +z lies to the right, so the "south" case is expected on the
    // right.
    const Float3 ahead(0.f, 0.f, -1.f), east(1.f, 0.f, 0.f), up(0.f, 1.f, 0.f), origin(0.f, 0.f, 0.f);
    enum Side { LEFT, RIGHT };
    const struct Case {
        const char* what;
        const std::string& file;
        Float3 listener, at;
        bool placed;
        Float3 position;
        Side louder;
    } cases[] = {
        {"to the right", beep, origin, ahead, true, Float3(30.f, 0.f, 0.f), RIGHT},
        {"to the left", beep, origin, ahead, true, Float3(-30.f, 0.f, 0.f), LEFT},
        {"left of a listener moved east", beep, Float3(100.f, 0.f, 0.f), ahead, true, Float3(70.f, 0.f, 0.f), LEFT},
        {"south of a listener facing east", beep, origin, east, true, Float3(0.f, 0.f, 30.f), RIGHT},
        {"a stereo sound placed right", leftOnly, origin, ahead, true, Float3(30.f, 0.f, 0.f), RIGHT},
        {"an Ogg sound placed left", oggBeep, origin, ahead, true, Float3(-30.f, 0.f, 0.f), LEFT},
        {"a stereo sound played unplaced", leftOnly, Float3(5000.f, 0.f, 0.f), east, false, origin, LEFT},
        {"near, at the reference distance", beep, origin, ahead, true, Float3(20.f, 0.f, 0.f), RIGHT},
        {"far, at four times that", beep, origin, ahead, true, Float3(80.f, 0.f, 0.f), RIGHT},
    };
    const int nbCases = (int)(sizeof(cases) / sizeof(cases[0]));
    Clock::sleepMs(200);
    for (const Case& c : cases) {
        manager->placeListener(c.listener, c.at, up);
        Sound_Abstract* sound = manager->getSound(c.file);
        if (c.placed)
            sound->playAt(c.position);
        else
            sound->play(false);
        waitUntilSilent(sound);
        // 300 ms of silence after each sound splits the capture into one loud run per case, which
        // the counts below rely on.
        Clock::sleepMs(300);
    }
    delete manager;  // closes the device, which completes the capture file

    CapturedAudio audio;
    if (!readCapturedAudio(dir.file("capture.wav"), audio) || audio.channels != 2) {
        p.check(false, "no 16-bit stereo capture file");
        return;
    }
    std::vector<LoudRun> runs = loudRuns(audio, 1000);
    // A different run count would pair runs with the wrong cases, so the check stops here.
    if ((int)runs.size() != nbCases) {
        p.check(false, std::to_string(runs.size()) + " sounds heard, not " + std::to_string(nbCases));
        return;
    }
    for (int i = 0; i < nbCases; i++) {
        Ears ears = earsOf(audio, runs[i]);
        double louder = cases[i].louder == RIGHT ? ears.right : ears.left;
        double quieter = cases[i].louder == RIGHT ? ears.left : ears.right;
        // The ear on the sound's side must be more than twice as loud as the other.
        p.check(louder > 2. * quieter, std::string(cases[i].what) + ": left " + std::to_string(ears.left) +
                                           ", right " + std::to_string(ears.right));
    }
    // Inverse distance: four times as far, a quarter of the loudness.
    double near = earsOf(audio, runs[nbCases - 2]).right, far = earsOf(audio, runs[nbCases - 1]).right;
    p.check(far > 0.15 * near && far < 0.35 * near,
            "far " + std::to_string(far) + " against near " + std::to_string(near) + ", not a quarter");
}

TEST(SoundSpaceDeathTest, PlacedSoundsAreLouderInTheEarOnTheirSide)
{
    EXPECT_AUDIO_CHECK("wave", checkPlacedSoundsAreHeardOnTheirSide);
}

// The peak of the capture between two times (seconds) after the sample index.
static int peakBetween(const CapturedAudio& audio, size_t start, double from, double to)
{
    // Times become sample offsets over all channels. For example, 0.5 s at 22050 Hz stereo is
    // 22050 samples. The loop also stops at the end of the capture.
    const size_t perSecond = (size_t)audio.sampleRate * audio.channels;
    int peak = 0;
    for (size_t i = start + (size_t)(from * perSecond); i < start + (size_t)(to * perSecond) && i < audio.samples.size(); i++)
        peak = std::max(peak, std::abs((int)audio.samples[i]));
    return peak;
}

static void checkMusicStreamsLoopsAndStops(const TempDir& dir, Problems& p)
{
    // One second of music, looped for 2.5 s, then a quarter as loud for 1 s, then stopped.
    std::string file = dir.write("music.ogg", OggWriter::encodeVorbis(2, rate, sine(rate, 2)));
    SoundManager* manager = new SoundManager("cubewright");
    std::string error;
    MusicStream* music = manager->getMusic(file, error);
    // Asking again for the same file must return the same MusicStream.
    p.check(music != nullptr && manager->getMusic(file, error) == music, "not one music per name: " + error);
    if (music == nullptr)
        return;
    Clock::sleepMs(200);
    manager->playMusic(music, true);
    double loudPart = runFrames(*manager, 2500);
    p.check(music->isPlaying(), "the looping music stopped");
    manager->setMusicVolume(0.25f);
    // played adds the seconds that really passed, so an oversleeping machine does not fail the
    // length check.
    double played = loudPart + runFrames(*manager, 1000);
    manager->stopMusic(nullptr);
    p.check(!music->isPlaying(), "playing after stopMusic");
    runFrames(*manager, 500);
    delete manager;

    CapturedAudio audio;
    if (!readCapturedAudio(dir.file("capture.wav"), audio)) {
        p.check(false, "no 16-bit capture file");
        return;
    }
    const double perSecond = (double)audio.sampleRate * audio.channels;
    std::vector<LoudRun> runs = loudRuns(audio, 1000);
    // One run means the loop back to the start left no silent gap.
    p.check(runs.size() == 1, std::to_string(runs.size()) + " stretches of music heard, not one without a gap");
    if (runs.empty())
        return;
    double heard = (double)(runs[0].end - runs[0].begin) / perSecond;
    p.check(std::abs(heard - played) < 0.25,
            "music heard for " + std::to_string(heard) + " s, played for " + std::to_string(played) + " s");
    // Silence after the stop: the run ends before the capture does.
    p.check((double)(audio.samples.size() - runs[0].end) / perSecond > 0.3, "music heard after stopMusic");
    // The windows skip the first 0.5 s and stay 0.3 s away from the volume change, so each peak is
    // measured at a steady level.
    int loud = peakBetween(audio, runs[0].begin, 0.5, loudPart - 0.3);
    int quiet = peakBetween(audio, runs[0].begin, loudPart + 0.3, played - 0.2);
    // Amplitude 0.5 is about 16384 in 16-bit samples, well above 10000.
    p.check(loud > 10000, "the music's peak was " + std::to_string(loud));
    // Volume 0.25 should scale the peak to a quarter. The check allows 0.18 to 0.32.
    p.check(quiet > 0.18 * loud && quiet < 0.32 * loud,
            "at volume 0.25 the peak was " + std::to_string(quiet) + " against " + std::to_string(loud));
}

TEST(SoundSpaceDeathTest, MusicStreamsLoopsFollowsItsVolumeAndStops)
{
    EXPECT_AUDIO_CHECK("wave", checkMusicStreamsLoopsAndStops);
}

static void checkBrokenMusicStopsOnly(const TempDir& dir, Problems& p)
{
    // Three seconds of sound. The cut case keeps only the first 60% of its bytes.
    std::string whole = OggWriter::encodeVorbis(1, rate, sine(rate * 3, 1));
    const struct Case {
        const char* name;
        std::string bytes;
        bool looping;
        bool endsEarly;
    } cases[] = {
        {"cut.ogg", whole.substr(0, whole.size() * 6 / 10), true, true},
        {"lying.wav", makeWav(rate, 1, squareWave(rate / 2, 8000), 20LL * rate), true, true},
        {"once.wav", makeSquareWav(rate, rate / 2, 8000), false, false},
    };
    SoundManager manager("cubewright");
    for (const Case& c : cases) {
        std::string file = dir.write(c.name, c.bytes);
        std::string error;
        MusicStream* music = manager.getMusic(file, error);
        if (music == nullptr) {
            p.check(false, std::string(c.name) + " refused: " + error);
            continue;
        }
        ::testing::internal::CaptureStdout();
        manager.playMusic(music, c.looping);
        // Both broken files loop and must still stop on their own within the 6-second bound. The
        // one-shot file plays out without any message.
        for (int waited = 0; waited < 6000 && music->isPlaying(); waited += 10) {
            manager.update();
            Clock::sleepMs(10);
        }
        std::string log = ::testing::internal::GetCapturedStdout();
        p.check(!music->isPlaying(), std::string(c.name) + " still plays");
        std::string ended = "Music '" + file + "' ends before its announced end: it stops there\n";
        p.check(log == (c.endsEarly ? ended : ""), std::string(c.name) + " logged: " + log);
    }
}

TEST(SoundSpaceDeathTest, MusicThatEndsEarlyOrLiesAboutItsLengthStopsAndNothingElse)
{
    // Only stopping and the log line are checked here, so no capture is needed.
    EXPECT_AUDIO_CHECK("null", checkBrokenMusicStopsOnly);
}

static void checkMusicFilesRefused(const TempDir& dir, Problems& p)
{
    // A WAV of 32-bit float samples: format tag 3.
    std::string floatWav = makeWav(rate, 1, std::string(400, '\0'));
    floatWav[20] = 3;
    const struct Case {
        const char* name;
        std::string bytes;  // "": no file
        const char* reason;
    } cases[] = {
        {"missing.ogg", "", "the file cannot be opened"},
        {"text.ogg", "a text, not a sound", "neither an Ogg Vorbis nor a WAV file"},
        {"header.ogg", "OggS but nothing more", "not an Ogg Vorbis file the engine can decode"},
        {"float.wav", floatWav,
         "a WAV file the engine does not play (it plays integer PCM of 8 or 16 bits, 1 or 2 channels, up to 384000 Hz)"},
        {"no-data.wav", makeWav(rate, 1, "").substr(0, 36), "a WAV file without its format and data chunks"},
    };
    ::testing::internal::CaptureStdout();  // the silent game's log line
    SoundManager manager("cubewright");
    ::testing::internal::GetCapturedStdout();
    for (const Case& c : cases) {
        std::string file = dir.file(c.name);
        // An empty byte string leaves no file, so the open fails.
        if (!c.bytes.empty())
            dir.write(c.name, c.bytes);
        std::string error;
        p.check(manager.getMusic(file, error) == nullptr && error == c.reason, std::string(c.name) + ": " + error);
    }
    // Without a device a good music loads and never plays.
    std::string error;
    // With no device (the "nosuchdriver" backend), a valid file still loads, but playMusic leaves
    // it stopped.
    MusicStream* music = manager.getMusic(dir.write("good.wav", makeSquareWav(rate, rate, 8000)), error);
    p.check(music != nullptr, "a good music refused: " + error);
    if (music != nullptr) {
        manager.playMusic(music, true);
        p.check(!music->isPlaying(), "a silent music plays");
    }
}

TEST(SoundSpaceDeathTest, MusicFilesThatAreNoSoundAreRefusedWithTheReason)
{
    EXPECT_AUDIO_CHECK("nosuchdriver", checkMusicFilesRefused);
}
