/*
 * Picks a reader by the file's first four bytes: "OggS" goes to the Ogg Vorbis reader, anything
 * else to the WAV reader.
 */
#include "sound/AudioStream.h"

#include <cstdio>
#include <cstring>

#include "core/GameFiles.h"
#include "sound/OggVorbisStream.h"
#include "sound/WavStream.h"

bool AudioStream::isOggFile(const std::string& fileName)
{
    FILE* file = GameFiles::state().openRead(fileName);
    if (file == nullptr)
        return false;
    char magic[4] = {};
    size_t got = std::fread(magic, 1, sizeof(magic), file);
    std::fclose(file);
    return got == sizeof(magic) && std::memcmp(magic, "OggS", sizeof(magic)) == 0;
}

std::unique_ptr<AudioStream> AudioStream::open(const std::string& fileName, std::string& error)
{
    FILE* file = GameFiles::state().openRead(fileName);
    if (file == nullptr) {
        error = "the file cannot be opened";
        return nullptr;
    }
    // isOggFile opens its own handle for the check, so file is still at its first byte when it is
    // handed to the reader.
    if (isOggFile(fileName))
        return OggVorbisStream::open(file, error);
    return WavStream::open(file, error);
}
