#include "GameMusic.h"

#include <cmath>
#include <vector>

#include "AssetOutput.h"
#include "OggWriter.h"

namespace assetgen {

namespace {

constexpr float pi = 3.14159265f;
constexpr float rate = float(GameMusic::sampleRate);
constexpr float beat = 0.5f;  // seconds: 120 beats a minute
constexpr int nbBeats = 32;   // the loop's length: 16 seconds

// Semitones above A3 (220 Hz) of the melody, one a beat; -1 rests.
const int melody[nbBeats] = {7, 9, 12, 9, 7, 4, 2, 4, 7, 9, 12, 14, 12, 9, 7, -1,
                             4, 7, 9, 7, 4, 2, 0, 2, 4, 7, 9, 7, 4, 2, 0, -1};
// The bass, one note each four beats, an octave below.
const int bass[nbBeats / 4] = {-12, -7, -9, -5, -12, -7, -9, -12};

float frequency(int semitones) { return 220.f * std::pow(2.f, semitones / 12.f); }

// A soft plucked tone: two harmonics under a quick attack and an exponential decay.
void addNote(std::vector<float>& left, std::vector<float>& right, float start, float length, float hz,
             float gain, float pan)
{
    size_t first = size_t(start * rate), count = size_t(length * rate);
    for (size_t i = 0; i < count && first + i < left.size(); i++) {
        float t = i / rate;
        float envelope = std::fmin(1.f, t / 0.01f) * std::exp(-t * 3.f) * std::fmin(1.f, (length - t) / 0.02f);
        float s = (std::sin(2 * pi * hz * t) + 0.3f * std::sin(4 * pi * hz * t)) * envelope * gain;
        left[first + i] += s * (1.f - pan);
        right[first + i] += s * pan;
    }
}

}  // namespace

void GameMusic::generate(AssetOutput& output)
{
    size_t frames = size_t(nbBeats * beat * rate);
    std::vector<float> left(frames, 0.f), right(frames, 0.f);
    for (int i = 0; i < nbBeats; i++)
        if (melody[i] >= 0)
            addNote(left, right, i * beat, beat * 0.95f, frequency(melody[i]), 0.28f, 0.4f);
    for (int i = 0; i < nbBeats / 4; i++)
        addNote(left, right, i * 4 * beat, 4 * beat * 0.98f, frequency(bass[i]), 0.35f, 0.6f);
    std::vector<float> interleaved(frames * 2);
    for (size_t i = 0; i < frames; i++) {
        interleaved[2 * i] = std::fmax(-1.f, std::fmin(1.f, left[i]));
        interleaved[2 * i + 1] = std::fmax(-1.f, std::fmin(1.f, right[i]));
    }
    output.writeBytes("music/theme.ogg", OggWriter::encodeVorbis(2, GameMusic::sampleRate, interleaved, 0.2f));
}

}  // namespace assetgen
