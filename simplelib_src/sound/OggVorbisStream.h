// OggVorbisStream: an Ogg Vorbis file decoded a piece at a time through libvorbisfile.
//
// The file is read through stdio callbacks, so vorbisfile can seek in it (rewinding for a
// loop, finding the sound's length). A file that vorbisfile cannot open, or that holds
// more than two channels or an unplayable rate, is refused. While reading, a gap in the
// data is skipped; undecodable data, a later part of the file with another channel count
// or rate, or a file that ends without the stream's end mark (a file cut short) ends the
// sound and marks it as ended early.
//
// Depends on: sound/AudioStream, libvorbisfile.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sound/AudioStream.h"

struct OggVorbis_File;

class OggVorbisStream : public AudioStream {
public:
    // Takes the open file (closed on failure too); null with the reason on failure.
    static std::unique_ptr<OggVorbisStream> open(FILE* file, std::string& error);
    ~OggVorbisStream() override;
    OggVorbisStream(const OggVorbisStream&) = delete;
    OggVorbisStream& operator=(const OggVorbisStream&) = delete;

    int read(int16_t* out, int maxFrames) override;
    bool rewind() override;

    // The whole sound of a file, interleaved, for a sound effect: false with the reason when
    // the file cannot be opened, holds no sound, or holds more than maxFrames frames.
    static bool decodeAll(const std::string& fileName, int maxFrames, std::vector<int16_t>& samples,
                          int& channels, int& sampleRate, std::string& error);

private:
    OggVorbisStream();

    std::unique_ptr<OggVorbis_File> vorbis;
};
