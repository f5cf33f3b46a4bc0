/*
 * Builds 16-bit PCM WAV bytes for tests, writes OpenAL Soft configuration text, and reads a
 * captured WAV back to find its loud stretches. Generated sound flows from squareWave through
 * makeMonoWav into makeWav, which writes the fixed 44-byte header before the samples. runWithAudio
 * writes a configuration that sends "wave" output to capture.wav in a temporary folder, points
 * ALSOFT_CONF at it and runs the check. The check can then use readCapturedAudio and loudRuns on
 * that file. All multi-byte fields are little-endian.
 */
#include "AudioFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "TestBytes.h"

namespace {

void put32(std::string& out, uint32_t value)
{
    out += le32(value);
}

void put16(std::string& out, uint16_t value)
{
    // Low byte first: 0x1234 is appended as 0x34 then 0x12.
    out += (char)(value & 0xFF);
    out += (char)(value >> 8);
}

uint32_t get32(const std::string& in, size_t at)
{
    uint32_t value = 0;
    // Folds bytes from at+3 down to at, so bytes 01 00 00 00 read as 1; the caller keeps at+3
    // inside the string.
    for (int i = 3; i >= 0; i--)
        value = (value << 8) | (unsigned char)in[at + i];
    return value;
}

uint16_t get16(const std::string& in, size_t at)
{
    return (uint16_t)((unsigned char)in[at] | ((unsigned char)in[at + 1] << 8));
}

}  // namespace

std::string squareWave(int nbSamples, int amplitude)
{
    std::string data;
    for (int i = 0; i < nbSamples; i++)
        put16(data, (uint16_t)(int16_t)((i / 25) % 2 ? amplitude : -amplitude));
    return data;
}

std::string makeWav(int sampleRate, int channels, const std::string& data, long long dataBytes)
{
    // The default -1 uses the true length; any other value makes the header claim that length
    // while the real bytes stay as given.
    uint32_t claimed = dataBytes < 0 ? (uint32_t)data.size() : (uint32_t)dataBytes;
    std::string out = "RIFF";
    // The RIFF size counts everything after its own field: "WAVE" (4), the fmt chunk (8 + 16) and
    // the data chunk header (8), which gives 36 plus the data.
    put32(out, 36 + claimed);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, (uint16_t)channels);
    put32(out, (uint32_t)sampleRate);
    // The byte rate for 16-bit samples: 44100 Hz stereo gives 176400.
    put32(out, (uint32_t)(sampleRate * 2 * channels));
    put16(out, (uint16_t)(2 * channels));
    put16(out, 16);
    out += "data";
    put32(out, claimed);
    return out + data;
}

std::string makeMonoWav(int sampleRate, const std::string& data)
{
    return makeWav(sampleRate, 1, data);
}

std::string makeSquareWav(int sampleRate, int nbSamples, int amplitude)
{
    return makeMonoWav(sampleRate, squareWave(nbSamples, amplitude));
}

std::string openalConfig(const std::string& drivers, const std::string& wavePath)
{
    std::string text = "[general]\ndrivers=" + drivers + "\nchannels=stereo\nsample-type=int16\nfrequency=44100\n";
    // Without a path there is no [wave] section.
    if (!wavePath.empty())
        text += "[wave]\nfile=" + wavePath + "\n";
    return text;
}

bool readCapturedAudio(const std::string& path, CapturedAudio& audio)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();
    // A missing or unreadable file yields no bytes and fails here.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    int bits = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        size_t size = get32(bytes, at + 4);
        size_t body = at + 8;
        // A fmt chunk shorter than 16 bytes is skipped, leaving the channels and bits unset.
        if (id == "fmt " && body + 16 <= bytes.size()) {
            audio.channels = get16(bytes, body + 2);
            audio.sampleRate = (int)get32(bytes, body + 4);
            bits = get16(bytes, body + 14);
        } else if (id == "data") {
            // The writer may not have patched the size if it was stopped early: read to the end.
            size_t end = size == 0 || body + size > bytes.size() ? bytes.size() : body + size;
            // A data chunk seen before any fmt chunk leaves bits at 0, so the file is rejected.
            if (bits != 16)
                return false;
            // An odd trailing byte is dropped: 9 data bytes give 4 samples.
            audio.samples.resize((end - body) / 2);
            std::memcpy(audio.samples.data(), bytes.data() + body, audio.samples.size() * 2);
            // The data chunk ends the walk; a zero channel count means no usable fmt chunk came
            // before it.
            return audio.channels > 0;
        }
        // Chunks are padded to an even length, so a 3-byte chunk is followed by the next one at
        // body + 4.
        at = body + size + (size & 1);
    }
    return false;
}

std::vector<LoudRun> loudRuns(const CapturedAudio& audio, int level)
{
    // The number of interleaved samples in 10 ms: at 44100 Hz stereo this is 882.
    const size_t gap = (size_t)audio.sampleRate * audio.channels / 100;
    std::vector<LoudRun> runs;
    for (size_t i = 0; i < audio.samples.size(); i++)
        if (std::abs(audio.samples[i]) > level) {
            // With gap 882 and the last run ending at 1000, a loud sample at 1882 extends that
            // run, while one at 1883 starts a new run.
            if (runs.empty() || i - runs.back().end > gap)
                runs.push_back({i, i});
            runs.back().end = i + 1;
        }
    return runs;
}

void runWithAudio(const std::string& drivers, const std::function<void(const TempDir&, Problems&)>& check)
{
    Problems problems;
    {
        TempDir dir;
        std::string config = dir.write("alsoft.conf", openalConfig(drivers, dir.file("capture.wav")));
        setenv("ALSOFT_CONF", config.c_str(), 1);
        check(dir, problems);
    }
    std::fputs(problems.text.c_str(), stderr);
    // Exits with 0 only when no check recorded a problem, and with 1 otherwise.
    std::exit(problems.text.empty() ? 0 : 1);
}
