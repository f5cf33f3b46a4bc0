// AudioFixture: WAV files made by the tests, the OpenAL Soft configuration that routes
// a test's audio into a WAV file (or nowhere), and reading back what was captured.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TempDir;

// The bytes of a 16-bit mono PCM WAV file: a square wave of the given amplitude.
std::string makeSquareWav(int sampleRate, int nbSamples, int amplitude);
// The 16-bit samples of a square wave (period 50 samples); parts joined with + make a
// sound whose loudness changes, passed to makeMonoWav.
std::string squareWave(int nbSamples, int amplitude);
std::string makeMonoWav(int sampleRate, const std::string& samples);
// A 16-bit PCM WAV of 1 or 2 channels (samples interleaved); dataBytes, when not -1, is
// the length its data chunk's header claims instead of the true one.
std::string makeWav(int sampleRate, int channels, const std::string& samples, long long dataBytes = -1);

// The text of an OpenAL Soft configuration file: the given drivers; with "wave", every
// sound played is written into wavePath as 16-bit stereo at 44100 Hz.
std::string openalConfig(const std::string& drivers, const std::string& wavePath = "");

struct CapturedAudio {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Reads a 16-bit PCM WAV file (plain or extensible header); false when it is not one.
bool readCapturedAudio(const std::string& path, CapturedAudio& audio);

// Runs of loud samples (any channel above the level) in the capture, gaps under 10 ms
// ignored: the sample index where each starts and ends (past its last loud sample).
struct LoudRun {
    size_t begin = 0;
    size_t end = 0;
};
std::vector<LoudRun> loudRuns(const CapturedAudio& audio, int level);

// What a check in a child process found wrong, one line each.
struct Problems {
    std::string text;
    void check(bool ok, const std::string& what)
    {
        if (!ok)
            text += what + "\n";
    }
};

// OpenAL Soft reads its configuration once per process, so a sound check runs in a child
// process of its own: this points OpenAL Soft at a fresh configuration with the drivers
// (a "wave" capture goes to capture.wav in the folder), runs the check and exits 0 when
// it found nothing wrong (its complaints go to standard error otherwise).
[[noreturn]] void runWithAudio(const std::string& drivers, const std::function<void(const TempDir&, Problems&)>& check);

#define EXPECT_AUDIO_CHECK(drivers, check) \
    EXPECT_EXIT(runWithAudio(drivers, check), ::testing::ExitedWithCode(0), "")
