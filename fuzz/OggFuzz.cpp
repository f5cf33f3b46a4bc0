// Fuzzes the streamed sound readers: the bytes are a music file (Ogg Vorbis, or WAV when
// they do not start as Ogg), read through to its end in pieces as the music player reads
// it, rewound and read again; then decoded whole as a sound effect.
#include <vector>

#include "FuzzInput.h"
#include "sound/AudioStream.h"
#include "sound/OggVorbisStream.h"

namespace {

// Frames read before a run gives up: a tiny file may decode to long silences.
const int maxFrames = 1 << 20;
const int pieceFrames = 4096;

void readThrough(AudioStream& stream)
{
    FUZZ_CHECK(stream.channels() >= 1 && stream.channels() <= AudioStream::maxChannels);
    FUZZ_CHECK(stream.sampleRate() >= 1 && stream.sampleRate() <= AudioStream::maxSampleRate);
    std::vector<int16_t> piece((size_t)pieceFrames * stream.channels());
    for (int total = 0; total < maxFrames;) {
        int got = stream.read(piece.data(), pieceFrames);
        FUZZ_CHECK(got >= 0 && got <= pieceFrames);
        if (got == 0)
            break;
        total += got;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = FuzzInput::writeFile("music", data, size);
    std::string error;
    std::unique_ptr<AudioStream> stream = AudioStream::open(path, error);
    if (stream != nullptr) {
        readThrough(*stream);
        if (stream->rewind())
            readThrough(*stream);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    std::vector<int16_t> samples;
    int channels = 0, sampleRate = 0;
    if (OggVorbisStream::decodeAll(path, maxFrames, samples, channels, sampleRate, error))
        FUZZ_CHECK(samples.size() % (size_t)channels == 0 && !samples.empty());
    return 0;
}
