// SoundManager: owns every sound and every music of the run, keyed by file name, so that
// each file is loaded once and the same object is handed to every caller; places the
// listener; streams the music that plays.
//
// Sound effects are held whole: WAV files are decoded by ALUT, Ogg Vorbis files (told by
// their first bytes) by libvorbisfile. Music (sound/MusicStream) is streamed from its file,
// Ogg Vorbis or WAV; one music plays at a time: playing another stops it. update(), once
// a frame, keeps the music's buffers filled.
//
// Sound in space: the listener is where placeListener puts it (the game puts it at the
// camera every frame). Placed sounds fade with OpenAL's inverse distance model, clamped:
// at referenceDistance world units or nearer a sound is heard as recorded, at twice that
// at half its gain, at four times at a quarter, and so on down to maxDistance, beyond which
// it fades no further.
//
// With an audio device, sounds play through OpenAL. Without one (ALUT cannot open a
// device) the manager logs one line saying the game runs silent and goes on: sound files
// are still decoded, so a missing or undecodable WAV is still fatal, but nothing plays
// and isPlaying answers false. Sounds live until the manager is destroyed.
// Depends on: sound/Sound_OpenAL, sound/MusicStream, sound/AudioStream,
// sound/OggVorbisStream, core/FatalError, core/BasicVector, OpenAL, ALUT.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/BasicVector.h"
#include "sound/Sound_Abstract.h"

class MusicStream;
class Sound_OpenAL;

class SoundManager {
public:
    // Initialises ALUT with the program name as its only argument.
    explicit SoundManager(const std::string& programName);
    // Destroys every sound, then shuts ALUT down.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The sound loaded under exactly that name, loaded now on the first request. A file
    // ALUT cannot load ends the program (condition "false", message name + ": " + ALUT's
    // error text).
    Sound_Abstract* getSound(const std::string& fileName);

    // The music of that file, opened now on the first request; null with the reason in
    // error when the file cannot be opened or is no Ogg Vorbis or WAV sound.
    MusicStream* getMusic(const std::string& fileName, std::string& error);
    // Plays the music from its start, stopping any other music first.
    void playMusic(MusicStream* music, bool looping);
    // Stops the music that plays (null), or that one when it is the one playing.
    void stopMusic(MusicStream* music);
    // The gain of music, 0 to 1, kept for the musics played later (1 at start).
    void setMusicVolume(float volume);
    // Puts the listener there, looking along at with up as its top (unit vectors).
    void placeListener(const Float3& position, const Float3& at, const Float3& up);
    // Refills the playing music's buffers; call it once a frame.
    void update();

    // Distances of placed sounds, in world units (the demo's cube is 10 units wide).
    static constexpr float referenceDistance = 20.f;
    static constexpr float maxDistance = 2000.f;

    // False when no audio device could be opened.
    bool hasDevice() const { return !silent; }

private:
    std::unique_ptr<Sound_OpenAL> loadSound(const std::string& fileName);
    void openSilentContext();
    void closeSilentContext();

    std::map<std::string, std::unique_ptr<Sound_OpenAL>> sounds;
    std::map<std::string, std::unique_ptr<MusicStream>> musics;
    MusicStream* currentMusic = nullptr;
    float musicVolume = 1.f;
    bool silent = false;
    // Without an audio device: a device that renders nowhere, and its context, which only
    // serve to decode the files.
    void* silentDevice = nullptr;
    void* silentContext = nullptr;
};
