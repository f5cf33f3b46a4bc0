/*
 * Streams PCM samples from a RIFF/WAVE file. open() runs readHeader, which walks the chunks after
 * the 12-byte RIFF header, takes the layout from "fmt " and stops at "data", leaving the file at
 * the first sample and recording where the data starts and how long its header says it is. read()
 * then turns whole frames into 16-bit samples while tracking position against dataBytes, and
 * rewind() seeks back to dataStart. The destructor closes the file, so a failed open closes it
 * too.
 */
#include "sound/WavStream.h"

#include <sys/types.h>

#include <cstring>

namespace {

uint32_t le32(const unsigned char* bytes)
{
    // The value is built byte by byte, least significant first, so it does not depend on the
    // host's byte order: bytes 0x10, 0, 0, 0 give 16.
    return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
}

uint16_t le16(const unsigned char* bytes)
{
    return (uint16_t)(bytes[0] | (bytes[1] << 8));
}

const uint16_t formatPcm = 1;
const uint16_t formatExtensible = 0xFFFE;
// Chunks looked through before the data chunk: more is not a sound file.
const int maxChunks = 64;

}  // namespace

WavStream::WavStream(FILE* parFile) : file(parFile)
{
}

WavStream::~WavStream()
{
    std::fclose(file);
}

std::unique_ptr<WavStream> WavStream::open(FILE* file, std::string& error)
{
    std::unique_ptr<WavStream> stream(new WavStream(file));
    if (!stream->readHeader(error))
        return nullptr;
    return stream;
}

bool WavStream::readHeader(std::string& error)
{
    unsigned char riff[12];
    if (std::fread(riff, 1, sizeof(riff), file) != sizeof(riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "neither an Ogg Vorbis nor a WAV file";
        return false;
    }
    // at holds the file offset of the next chunk header, kept apart from the stream so that
    // padding can be added before each seek.
    long long at = (long long)sizeof(riff);
    bool haveFormat = false;
    for (int chunk = 0; chunk < maxChunks; chunk++) {
        unsigned char header[8];
        if (std::fread(header, 1, sizeof(header), file) != sizeof(header))
            break;
        uint32_t size = le32(header + 4);
        at += (long long)sizeof(header);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char format[40] = {};
            // At most 40 bytes are read, and the seek below skips the rest of a longer chunk;
            // bytes not read stay zero.
            size_t wanted = size < sizeof(format) ? size : sizeof(format);
            if (size < 16 || std::fread(format, 1, wanted, file) != wanted) {
                error = "a WAV file with a damaged format chunk";
                return false;
            }
            uint16_t tag = le16(format);
            // An extensible format names its sample format in the first two bytes of its GUID.
            if (tag == formatExtensible && size >= 26)
                tag = le16(format + 24);
            int channels = le16(format + 2);
            uint32_t sampleRate = le32(format + 4);
            int bits = le16(format + 14);
            if (tag != formatPcm || (bits != 8 && bits != 16) || channels < 1 || channels > maxChannels ||
                sampleRate < 1 || sampleRate > (uint32_t)maxSampleRate) {
                error = "a WAV file the engine does not play (it plays integer PCM of 8 or 16 bits, 1 or 2 channels, up to " +
                        std::to_string(maxSampleRate) + " Hz)";
                return false;
            }
            nbChannels = channels;
            rate = (int)sampleRate;
            bytesPerSample = bits / 8;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // A data chunk that comes before any format cannot be read, so the search gives up.
            if (!haveFormat)
                break;
            // The file already stands at the first data byte, since the chunk header was just
            // read; rewind uses dataStart to come back here.
            dataStart = at;
            dataBytes = size;
            return true;
        }
        // Chunks are padded to an even length.
        at += (long long)size + (size & 1);
        // Seeking skips a chunk of any size: a 15-byte chunk whose header is at offset 12 moves at
        // to 12 + 8 + 15 + 1 = 36.
        if (fseeko(file, (off_t)at, SEEK_SET) != 0)
            break;
    }
    error = "a WAV file without its format and data chunks";
    return false;
}

int WavStream::read(int16_t* out, int maxFrames)
{
    const int frameBytes = bytesPerSample * nbChannels;
    // Only whole frames count: 1001 bytes left at 4 bytes a frame give 250, and the odd byte is
    // never read.
    long long left = (dataBytes - position) / frameBytes;
    int frames = maxFrames < left ? maxFrames : (int)left;
    if (frames <= 0 || brokenEnd)
        return 0;
    raw.resize((size_t)frames * frameBytes);
    // A short read means the file ended before the length given in its header.
    size_t got = std::fread(raw.data(), 1, raw.size(), file);
    position += (long long)got;
    int framesGot = (int)(got / frameBytes);
    if (framesGot < frames)
        brokenEnd = true;  // the header promised more than the file holds
    const size_t nbSamples = (size_t)framesGot * nbChannels;
    for (size_t i = 0; i < nbSamples; i++)
        out[i] = bytesPerSample == 1 ? (int16_t)((raw[i] - 128) * 256) : (int16_t)le16(&raw[i * 2]);
    return framesGot;
}

bool WavStream::rewind()
{
    brokenEnd = false;
    position = 0;
    // position and brokenEnd are reset even when the seek fails, and the result reports that
    // failure.
    return fseeko(file, (off_t)dataStart, SEEK_SET) == 0;
}
