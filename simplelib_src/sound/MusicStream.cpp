/*
 * Streams an AudioStream into a ring of OpenAL buffers on one source. play() fills up to nbBuffers
 * buffers and starts the source. update() refills each buffer the source has finished and restarts
 * a starved source. queue() does the filling, rewinding for a loop. Once the file has ended, ended
 * early or cannot rewind, streamDone stops all refilling. playing turns false only after the queue
 * has drained.
 */
#include "sound/MusicStream.h"

#include <AL/al.h>

#include <iostream>

MusicStream::MusicStream(std::unique_ptr<AudioStream> parStream, const std::string& parName, bool withSource)
    : stream(std::move(parStream)), fileName(parName)
{
    // Without a source, source stays 0 and no buffers or sample memory are made; play and stop
    // return at once, so playing stays false.
    if (!withSource)
        return;
    alGenSources(1, &source);
    alGenBuffers(nbBuffers, buffers);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    // One buffer of interleaved samples: 8192 frames x 2 channels = 16384 values for stereo.
    samples.resize((size_t)framesPerBuffer * stream->channels());
}

MusicStream::~MusicStream()
{
    if (source == 0)
        return;
    unqueueAll();
    alDeleteSources(1, &source);
    alDeleteBuffers(nbBuffers, buffers);
}

void MusicStream::unqueueAll()
{
    alSourceStop(source);
    // A stopped source lets every queued buffer go at once.
    alSourcei(source, AL_BUFFER, 0);
}

void MusicStream::play(bool parLooping)
{
    if (source == 0)
        return;
    unqueueAll();
    looping = parLooping;
    // A stream that cannot rewind is done before anything is queued, so play queues nothing and
    // returns without playing.
    streamDone = !stream->rewind();
    playing = false;
    for (unsigned int buffer : buffers)
        if (!queue(buffer))
            break;
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (queued == 0)
        return;
    playing = true;
    alSourcePlay(source);
}

void MusicStream::stop()
{
    if (source == 0)
        return;
    unqueueAll();
    playing = false;
}

void MusicStream::setVolume(float volume)
{
    if (source != 0)
        alSourcef(source, AL_GAIN, volume);
}

bool MusicStream::queue(unsigned int buffer)
{
    if (streamDone)
        return false;
    const int channels = stream->channels();
    int frames = 0;
    bool rewound = false;
    while (frames < framesPerBuffer) {
        int got = stream->read(samples.data() + (size_t)frames * channels, framesPerBuffer - frames);
        frames += got;
        if (got > 0) {
            rewound = false;
            continue;
        }
        if (stream->endedEarly()) {
            std::cout << "Music '" << fileName << "' ends before its announced end: it stops there" << std::endl;
            streamDone = true;
            break;
        }
        // The end of the music: a loop goes on from the start (once: an empty file ends it).
        if (!looping || rewound || !stream->rewind()) {
            streamDone = true;
            break;
        }
        rewound = true;
    }
    // A buffer with no frames is not queued, so the queue holds one buffer fewer.
    if (frames == 0)
        return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 (ALsizei)((size_t)frames * channels * sizeof(int16_t)), stream->sampleRate());
    alSourceQueueBuffers(source, 1, &buffer);
    return true;
}

void MusicStream::update()
{
    if (!playing)
        return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    // Each played buffer is filled and queued again. Once streamDone is set, it stays unqueued, so
    // the queue shrinks until it is empty.
    for (ALint i = 0; i < processed; i++) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        queue(buffer);
    }
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_PLAYING)
        return;
    if (queued > 0)
        alSourcePlay(source);  // starved by a long frame: go on with what is queued
    else
        playing = false;
}
