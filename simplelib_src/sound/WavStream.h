// WavStream: a PCM WAV file read a piece at a time, for music streamed from disk.
//
// Reads RIFF/WAVE files with a "fmt " chunk of integer PCM (plain or extensible), 1 or 2
// channels, 8 or 16 bits, followed somewhere by the "data" chunk; 8-bit samples are widened
// to 16 bits. Anything else is refused when the file is opened. The data chunk's length is
// taken from its header; when the file ends before that length, the sound ends where the
// data does and is marked as ended early.
//
// Depends on: sound/AudioStream.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sound/AudioStream.h"

class WavStream : public AudioStream {
public:
    // Takes the open file (closed on failure too); null with the reason on failure.
    static std::unique_ptr<WavStream> open(FILE* file, std::string& error);
    ~WavStream() override;
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    int read(int16_t* out, int maxFrames) override;
    bool rewind() override;

private:
    explicit WavStream(FILE* parFile);
    // Reads the chunks up to the data; false with the reason when the file is not one.
    bool readHeader(std::string& error);

    FILE* file;
    int bytesPerSample = 2;
    long long dataStart = 0;
    long long dataBytes = 0;  // as the header says
    long long position = 0;   // bytes of data read since dataStart
    std::vector<unsigned char> raw;
};
