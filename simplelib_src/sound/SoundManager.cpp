/*
 * Loads, caches and plays the game's sound effects and music over OpenAL, which ALUT initialises.
 * getSound and getMusic each look a file name up in their own map and load on a miss, so each name
 * has one object, which lives until the destructor. A sound effect is decoded whole (Ogg by
 * OggVorbisStream, any other file by ALUT from memory) into a buffer, plus a mono mix for stereo,
 * and gets a source unless the manager is silent. playMusic keeps one current MusicStream, which
 * update() must feed each frame. Without a device, a loopback context keeps WAV decoding possible.
 */
#include "sound/SoundManager.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/alut.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>
#include <vector>

#include "core/FatalError.h"
#include "core/FileManager.h"
#include "core/GameFiles.h"
#include "sound/MusicStream.h"
#include "sound/OggVorbisStream.h"
#include "sound/Sound_OpenAL.h"

namespace {

// Sound effects decoded from Ogg files are held whole: longer ones are music.
const int maxSoundEffectFrames = 1 << 24;

// Samples of an ALUT buffer format, as 16-bit values.
int16_t sampleAt(const void* data, bool eightBits, size_t index)
{
    if (eightBits)
        return (int16_t)((((const unsigned char*)data)[index] - 128) * 256);
    int16_t value;
    // memcpy reads the 16-bit sample without assuming that the byte buffer is aligned for int16_t.
    std::memcpy(&value, (const char*)data + index * 2, 2);
    return value;
}

// The mono mix of interleaved stereo samples (the mean of the two channels).
std::vector<int16_t> monoMix(const void* data, bool eightBits, size_t nbFrames)
{
    std::vector<int16_t> mono(nbFrames);
    for (size_t i = 0; i < nbFrames; i++)
        mono[i] = (int16_t)(((int)sampleAt(data, eightBits, 2 * i) + (int)sampleAt(data, eightBits, 2 * i + 1)) / 2);
    return mono;
}

ALuint makeBuffer(ALenum format, const void* data, size_t bytes, int sampleRate)
{
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // alBufferData copies the data into the buffer, so the caller may release its array
    // afterwards.
    alBufferData(buffer, format, data, (ALsizei)bytes, sampleRate);
    return buffer;
}

}  // namespace

SoundManager::SoundManager(const std::string& programName)
{
    // alutInit takes a writable argv, so the name is copied into a zero-terminated buffer with a
    // null entry after it.
    std::vector<char> name(programName.begin(), programName.end());
    name.push_back('\0');
    char* arguments[] = {name.data(), nullptr};
    int nbArguments = 1;
    if (alutInit(&nbArguments, arguments)) {
        // With the rolloff of 1 that each source gets, gain is referenceDistance / distance, with
        // distance held between referenceDistance and maxDistance.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        return;
    }

    // Reached only when ALUT could not open a device; from here on the manager makes no sources.
    silent = true;
    std::cout << "No audio device could be opened: the game runs silent" << std::endl;
    openSilentContext();
    nbArguments = 1;
    // ALUT must be initialised for alutLoadMemoryFromFileImage; this form makes no context of its
    // own and leaves the loopback context current when openSilentContext made one.
    alutInitWithoutContext(&nbArguments, arguments);
}

SoundManager::~SoundManager()
{
    // Sounds and musics release their OpenAL buffers and sources, so they must go before alutExit
    // takes ALUT's context down; the loopback context is closed last.
    musics.clear();
    sounds.clear();
    alutExit();
    closeSilentContext();
}

// OpenAL Soft's loopback device renders only when asked to, so it needs no hardware:
// it gives ALUT the context it wants for decoding files.
void SoundManager::openSilentContext()
{
    // Each early return leaves silentContext null, which loadSound reads as having no way to
    // decode a WAV file.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return;
    auto openLoopback = (LPALCLOOPBACKOPENDEVICESOFT)alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT");
    if (openLoopback == nullptr)
        return;
    ALCdevice* device = openLoopback(nullptr);
    if (device == nullptr)
        return;
    // The attribute list ends with 0; a loopback context is given its channel layout, sample type
    // and rate explicitly.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, 44100, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // On failure, whatever was made is released, so nothing outlives this call.
    if (context == nullptr || !alcMakeContextCurrent(context)) {
        if (context != nullptr)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    silentDevice = device;
    silentContext = context;
}

void SoundManager::closeSilentContext()
{
    if (silentContext == nullptr)
        return;
    // The context stops being current before it is destroyed, and the device is closed only once
    // it has no context.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext((ALCcontext*)silentContext);
    alcCloseDevice((ALCdevice*)silentDevice);
    silentContext = nullptr;
    silentDevice = nullptr;
}

Sound_Abstract* SoundManager::getSound(const std::string& fileName)
{
    auto found = sounds.find(fileName);
    if (found != sounds.end())
        return found->second.get();
    // A bad file ends the program inside loadSound, so each name stored in sounds holds a loaded
    // sound.
    std::unique_ptr<Sound_OpenAL> sound = loadSound(fileName);
    Sound_OpenAL* loaded = sound.get();
    sounds[fileName] = std::move(sound);
    return loaded;
}

std::unique_ptr<Sound_OpenAL> SoundManager::loadSound(const std::string& fileName)
{
    const bool ogg = AudioStream::isOggFile(fileName);
    std::vector<int16_t> oggSamples;
    int channels = 0, sampleRate = 0;
    std::string error;
    // Ogg files are decoded before the silent check, so a bad Ogg file is fatal even without a
    // device.
    if (ogg && !OggVorbisStream::decodeAll(fileName, maxSoundEffectFrames, oggSamples, channels, sampleRate, error))
        ASSERT(false, (fileName + ": " + error).c_str());
    if (silent && silentContext == nullptr) {
        // Nothing can decode a WAV file: at least it must be there.
        if (!ogg && !FileManager::fileExists(fileName))
            ASSERT(false, (fileName + ": " + alutGetErrorString(ALUT_ERROR_IO_ERROR)).c_str());
        // Silent and without a loopback context: the sound has neither buffers nor a source.
        return std::make_unique<Sound_OpenAL>(0, 0);
    }

    ALenum format = AL_FORMAT_MONO16;
    ALsizei bytes = 0;
    ALfloat frequency = 0.f;
    void* data = nullptr;
    if (ogg) {
        format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        data = oggSamples.data();
        bytes = (ALsizei)(oggSamples.size() * sizeof(int16_t));
        frequency = (ALfloat)sampleRate;
    } else {
        // Through the file layer: the game may be an archive.
        std::string file;
        // readFile fills file with the whole file; a size over INT32_MAX cannot pass as an ALsizei
        // and is treated as unreadable.
        data = GameFiles::state().readFile(fileName, file) && file.size() <= (size_t)INT32_MAX
                   ? alutLoadMemoryFromFileImage(file.data(), (ALsizei)file.size(), &format, &bytes, &frequency)
                   : nullptr;
        // An empty file string means nothing was read, which is reported as an I/O error;
        // otherwise ALUT's own error tells why decoding failed.
        if (data == nullptr && file.empty())
            ASSERT(false, (fileName + ": " + alutGetErrorString(ALUT_ERROR_IO_ERROR)).c_str());
        if (data == nullptr)
            ASSERT(false, (fileName + ": " + alutGetErrorString(alutGetError())).c_str());
    }
    // ALUT reports the frequency as a float; OpenAL takes the rate as an integer.
    ALuint buffer = makeBuffer(format, data, (size_t)bytes, (int)frequency);
    // OpenAL places only mono buffers: a stereo sound keeps its mono mix for playAt.
    ALuint monoBuffer = 0;
    if (format == AL_FORMAT_STEREO16 || format == AL_FORMAT_STEREO8) {
        bool eightBits = format == AL_FORMAT_STEREO8;
        // Frames from bytes: 8-bit stereo has 2 bytes a frame and 16-bit stereo 4, so 8000 bytes
        // of 16-bit stereo give 2000 mono samples.
        std::vector<int16_t> mono = monoMix(data, eightBits, (size_t)bytes / (eightBits ? 2 : 4));
        monoBuffer = makeBuffer(AL_FORMAT_MONO16, mono.data(), mono.size() * sizeof(int16_t), (int)frequency);
    }
    // ALUT's data is released with free; oggSamples is a vector and needs nothing.
    if (!ogg)
        std::free(data);

    ALuint source = 0;
    if (!silent) {
        alGenSources(1, &source);
        // The source starts on the full buffer; Sound_OpenAL::attach switches to the mono mix for
        // placed play.
        alSourcei(source, AL_BUFFER, (ALint)buffer);
        alSourcef(source, AL_REFERENCE_DISTANCE, referenceDistance);
        alSourcef(source, AL_MAX_DISTANCE, maxDistance);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.f);
    }
    return std::make_unique<Sound_OpenAL>(buffer, source, monoBuffer);
}

MusicStream* SoundManager::getMusic(const std::string& fileName, std::string& error)
{
    auto found = musics.find(fileName);
    if (found != musics.end())
        return found->second.get();
    std::unique_ptr<AudioStream> stream = AudioStream::open(fileName, error);
    if (stream == nullptr)
        return nullptr;
    // A silent manager without a decoding context has no OpenAL at all.
    bool withSource = !silent;
    // The MusicStream is told whether it may make an OpenAL source.
    auto music = std::make_unique<MusicStream>(std::move(stream), fileName, withSource);
    MusicStream* loaded = music.get();
    musics[fileName] = std::move(music);
    return loaded;
}

void SoundManager::playMusic(MusicStream* music, bool looping)
{
    // Only a different music is stopped here; asking for the current one again does not stop it
    // first.
    if (currentMusic != nullptr && currentMusic != music)
        currentMusic->stop();
    currentMusic = music;
    // The volume is set before each play so that every music takes the latest setMusicVolume.
    music->setVolume(musicVolume);
    music->play(looping);
}

void SoundManager::stopMusic(MusicStream* music)
{
    // currentMusic stays set after stopping, so a later setMusicVolume or update still reaches it.
    if (currentMusic != nullptr && (music == nullptr || music == currentMusic))
        currentMusic->stop();
}

void SoundManager::setMusicVolume(float volume)
{
    musicVolume = volume;
    if (currentMusic != nullptr)
        currentMusic->setVolume(volume);
}

void SoundManager::placeListener(const Float3& position, const Float3& at, const Float3& up)
{
    // Nothing plays in a silent manager, so the listener is left as it is.
    if (silent)
        return;
    alListener3f(AL_POSITION, position.x(), position.y(), position.z());
    const ALfloat orientation[6] = {at.x(), at.y(), at.z(), up.x(), up.y(), up.z()};
    alListenerfv(AL_ORIENTATION, orientation);
}

void SoundManager::update()
{
    if (currentMusic != nullptr)
        currentMusic->update();
}
