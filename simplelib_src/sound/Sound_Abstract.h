// Sound_Abstract: a sound that can be played, as the player and the script see it.
// The operations keep this order: play, placeSource, isPlaying, the destructor; the later
// ones (placing in the world, stopping, volume, looping) follow.
// Sounds belong to the SoundManager; users never delete them.
// Depends on: core/BasicVector.
#pragma once

#include "core/BasicVector.h"

class Sound_Abstract {
public:
    // Starts playing from the beginning (a playing sound restarts); with wait, returns
    // only once the sound has stopped. The sound is heard as it is, not placed.
    virtual void play(bool wait) = 0;
    // Moves the source along the X axis to 2025500 - 100 * value.
    virtual void placeSource(unsigned char value) = 0;
    // True while playing or paused.
    virtual bool isPlaying() = 0;
    virtual ~Sound_Abstract() = default;

    // Starts playing from the beginning at that point of the world, heard from the
    // listener (a stereo sound is heard as its mono mix).
    virtual void playAt(const Float3& position) = 0;
    // Stops it; nothing when it does not play.
    virtual void stop() = 0;
    // Its gain, 0 (silent) to 1 (as recorded); it keeps it for later plays.
    virtual void setVolume(float volume) = 0;
    // Whether it starts over at its end; it keeps it for later plays.
    virtual void setLooping(bool looping) = 0;
};
