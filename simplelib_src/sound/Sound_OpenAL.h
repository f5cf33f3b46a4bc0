// Sound_OpenAL: a sound held as OpenAL buffers attached to one OpenAL source.
//
// play() hears the sound as recorded: the source moves with the listener, at its place.
// playAt() places it in the world: OpenAL places only mono buffers, so a stereo sound
// keeps a mono mix of itself (made when it was loaded) that the source plays there.
// Distances follow the sound manager's distance model (sound/SoundManager). One sound has
// one source: a second play, placed or not, restarts it.
//
// A sound made while the sound manager runs silent (no audio device) has buffers (its
// file was decoded) but no source: playing it does nothing and it never plays.
// Depends on: sound/Sound_Abstract, OpenAL.
#pragma once

#include "sound/Sound_Abstract.h"

class Sound_OpenAL : public Sound_Abstract {
public:
    // Takes ownership of the names; a source of 0 makes a silent sound. monoBuffer is the
    // mono mix of a stereo buffer, 0 when the buffer is mono already.
    Sound_OpenAL(unsigned int parBuffer, unsigned int parSource, unsigned int parMonoBuffer = 0);
    ~Sound_OpenAL() override;
    Sound_OpenAL(const Sound_OpenAL&) = delete;
    Sound_OpenAL& operator=(const Sound_OpenAL&) = delete;

    void play(bool wait) override;
    void placeSource(unsigned char value) override;
    bool isPlaying() override;

    void playAt(const Float3& position) override;
    void stop() override;
    void setVolume(float volume) override;
    void setLooping(bool looping) override;

private:
    // Stops the source and gives it the buffer (the mono mix when placed).
    void attach(bool placed);

    unsigned int buffer;
    unsigned int source;
    unsigned int monoBuffer;
};
