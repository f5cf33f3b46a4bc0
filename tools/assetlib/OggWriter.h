// OggWriter: encodes sound into Ogg Vorbis bytes (libvorbisenc), for the tests' fixtures
// and the fuzzing seeds.
//
// The samples are interleaved floats from -1 to 1, one per channel a frame. The bytes are
// a whole file (headers, audio pages, the last page carrying the end mark), so a caller can
// cut or damage them before writing them out.
//
// Depends on: libvorbisenc, libvorbis, libogg.
#pragma once

#include <string>
#include <vector>

class OggWriter {
public:
    // quality: libvorbisenc's VBR quality, -0.1 (smallest) to 1 (best).
    static std::string encodeVorbis(int channels, int sampleRate, const std::vector<float>& samples,
                                    float quality = 0.1f);
};
