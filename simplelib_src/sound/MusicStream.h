// MusicStream: a piece of music streamed from its file into a few OpenAL buffers queued on
// one source, instead of being decoded whole.
//
// play() rewinds the file and queues the first buffers; update(), called every frame,
// takes back the buffers the source has played and fills them again from the file, so
// only nbBuffers x framesPerBuffer frames are ever held. At the end of the file a looping
// music goes on from the start without a gap; a file that ends early (cut short, a length
// its data does not fill, undecodable data) plays what it holds and then stops, never
// looping over a broken file. A source starved by a long frame starts again as soon as it
// has buffers. The music is heard unplaced (it moves with the listener).
//
// A music made while the sound manager runs silent has no source: it never plays.
// Depends on: sound/AudioStream, OpenAL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/AudioStream.h"

class MusicStream {
public:
    // Buffers queued on the source, and sample frames in each: at 44100 Hz, 8192 frames
    // last 0.19 s, so four buffers hold 0.74 s ahead of what is heard.
    static const int nbBuffers = 4;
    static const int framesPerBuffer = 8192;

    // Takes the stream; without a source (withSource false) the music never plays.
    MusicStream(std::unique_ptr<AudioStream> parStream, const std::string& parName, bool withSource);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // From the start (a playing music restarts); looping, it starts over at its end.
    void play(bool looping);
    void stop();
    // True from play() until stop() or the end of a music that does not loop.
    bool isPlaying() const { return playing; }
    void setVolume(float volume);
    // Refills the played buffers; notices the end.
    void update();

    const std::string& name() const { return fileName; }

private:
    // Fills the buffer from the stream and queues it; false when the stream had nothing.
    bool queue(unsigned int buffer);
    void unqueueAll();

    std::unique_ptr<AudioStream> stream;
    std::string fileName;
    unsigned int source = 0;
    unsigned int buffers[nbBuffers] = {};
    bool playing = false;
    bool looping = false;
    bool streamDone = false;
    std::vector<int16_t> samples;
};
