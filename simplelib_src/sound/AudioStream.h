// AudioStream: a sound file read a piece at a time as 16-bit samples, for music that is
// streamed from disk instead of loaded whole, and for decoding Ogg sound effects.
//
// Two kinds of file are read: Ogg Vorbis (sound/OggVorbisStream, through libvorbisfile)
// and PCM WAV (sound/WavStream), told apart by their first bytes. Both give 1 or 2
// channels, interleaved. A file that cannot be opened or is not a sound the engine plays
// is refused by open() with a reason; a file whose data stops before the sound it
// announces (cut short, a length in its header that the data does not fill, undecodable
// data) reads as far as it can and then says so through endedEarly(), so that a player can
// stop rather than loop over a broken file.
//
// Depends on: nothing but the standard library (the two readers depend on libvorbisfile).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class AudioStream {
public:
    virtual ~AudioStream() = default;

    // Opens the file: an Ogg Vorbis or a WAV stream, or null with the reason in error.
    static std::unique_ptr<AudioStream> open(const std::string& fileName, std::string& error);
    // True when the file starts as an Ogg file does.
    static bool isOggFile(const std::string& fileName);

    int channels() const { return nbChannels; }
    int sampleRate() const { return rate; }

    // Reads up to maxFrames frames (one sample per channel) into out; returns how many
    // were read, 0 at the end of the sound or of what the file holds.
    virtual int read(int16_t* out, int maxFrames) = 0;
    // Back to the first frame; false when the file cannot be read again.
    virtual bool rewind() = 0;
    // True once reading stopped before the end the file announces.
    bool endedEarly() const { return brokenEnd; }

    // The channel counts and sample rates the engine plays.
    static const int maxChannels = 2;
    static const int maxSampleRate = 384000;

protected:
    int nbChannels = 0;
    int rate = 0;
    bool brokenEnd = false;
};
