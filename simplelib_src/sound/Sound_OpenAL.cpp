/*
 * Wraps one OpenAL source and up to two buffers (the sound and, for stereo, its mono mix) as a
 * Sound_Abstract. Every method that plays or changes the source first checks that source is not 0,
 * so a sound built without a source does nothing. play and playAt both go through attach, which
 * stops the source, picks the buffer and sets whether its position follows the listener.
 */
#include "sound/Sound_OpenAL.h"

#include <AL/al.h>

#include "platform/Clock.h"

// How often a waiting play looks whether the sound has ended.
static const int waitPollMs = 10;

Sound_OpenAL::Sound_OpenAL(unsigned int parBuffer, unsigned int parSource, unsigned int parMonoBuffer)
    : buffer(parBuffer), source(parSource), monoBuffer(parMonoBuffer)
{
}

Sound_OpenAL::~Sound_OpenAL()
{
    // A buffer still attached to a source cannot be deleted: detach it first.
    if (source != 0) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (buffer != 0)
        alDeleteBuffers(1, &buffer);
    if (monoBuffer != 0)
        alDeleteBuffers(1, &monoBuffer);
    if (source != 0)
        alDeleteSources(1, &source);
}

void Sound_OpenAL::attach(bool placed)
{
    alSourceStop(source);
    // Only stereo sounds have a mono mix; a mono sound plays its own buffer either way.
    alSourcei(source, AL_BUFFER, (ALint)(placed && monoBuffer != 0 ? monoBuffer : buffer));
    // A relative source takes AL_POSITION as an offset from the listener, while a placed source
    // takes world coordinates.
    alSourcei(source, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
}

void Sound_OpenAL::play(bool wait)
{
    if (source == 0)
        return;
    // Relative to the listener at its own place: heard as recorded wherever the camera is.
    attach(false);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcePlay(source);
    if (!wait)
        return;
    // Blocks the caller, checking the state every waitPollMs milliseconds until the source reports
    // AL_STOPPED.
    ALint state = AL_PLAYING;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    while (state != AL_STOPPED) {
        Clock::sleepMs(waitPollMs);
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    }
}

void Sound_OpenAL::placeSource(unsigned char value)
{
    if (source != 0)
        alSource3f(source, AL_POSITION, 2025500.f - 100.f * value, 0.f, 0.f);
}

bool Sound_OpenAL::isPlaying()
{
    if (source == 0)
        return false;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A paused source counts as playing, and a source that has never played reports AL_INITIAL.
    return state != AL_STOPPED && state != AL_INITIAL;
}

void Sound_OpenAL::playAt(const Float3& position)
{
    if (source == 0)
        return;
    attach(true);
    alSource3f(source, AL_POSITION, position.x(), position.y(), position.z());
    alSourcePlay(source);
}

void Sound_OpenAL::stop()
{
    if (source != 0)
        alSourceStop(source);
}

void Sound_OpenAL::setVolume(float volume)
{
    if (source != 0)
        alSourcef(source, AL_GAIN, volume);
}

void Sound_OpenAL::setLooping(bool looping)
{
    if (source != 0)
        alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}
