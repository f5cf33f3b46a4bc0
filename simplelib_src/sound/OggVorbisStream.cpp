/*
 * Decodes Ogg Vorbis sound through libvorbisfile, reading a stdio FILE through callbacks so that
 * the library can seek in it. open() hands the file to vorbisfile and checks the first stream's
 * channel count and rate against maxChannels and maxSampleRate. read() then fills interleaved
 * 16-bit frames until the request is met or the stream ends, and sets brokenEnd when decoding
 * fails or the file stops short; rewind() clears that flag and seeks back. decodeAll() opens a
 * file and reads it in chunks so that a short sound is held whole in memory.
 */
#include "sound/OggVorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <sys/types.h>

#include "core/GameFiles.h"

namespace {

size_t readFile(void* out, size_t size, size_t count, void* file)
{
    return std::fread(out, size, count, (FILE*)file);
}

int seekFile(void* file, ogg_int64_t offset, int whence)
{
    // The offset is passed as off_t through fseeko rather than as a long through fseek, so the
    // 64-bit offset vorbisfile gives is not narrowed here; vorbisfile wants 0 on success, which
    // fseeko returns.
    return fseeko((FILE*)file, (off_t)offset, whence);
}

int closeFile(void* file)
{
    return std::fclose((FILE*)file);
}

long tellFile(void* file)
{
    return (long)ftello((FILE*)file);
}

const ov_callbacks fileCallbacks = {readFile, seekFile, closeFile, tellFile};

// Gaps in a row that one read skips before it gives the file up as undecodable.
const int maxGapsInARow = 64;

}  // namespace

OggVorbisStream::OggVorbisStream() : vorbis(std::make_unique<OggVorbis_File>())
{
}

OggVorbisStream::~OggVorbisStream()
{
    // vorbis is null only after open() failed and reset it, so ov_clear runs only on a state that
    // vorbisfile set up.
    if (vorbis != nullptr)
        ov_clear(vorbis.get());
}

std::unique_ptr<OggVorbisStream> OggVorbisStream::open(FILE* file, std::string& error)
{
    std::unique_ptr<OggVorbisStream> stream(new OggVorbisStream());
    // On success vorbisfile owns the file and closes it through closeFile when ov_clear runs in
    // the destructor.
    if (ov_open_callbacks(file, stream->vorbis.get(), nullptr, 0, fileCallbacks) != 0) {
        // vorbisfile leaves the file open when it fails, and its state needs no clearing.
        std::fclose(file);
        stream->vorbis.reset();
        error = "not an Ogg Vorbis file the engine can decode";
        return nullptr;
    }
    // Link -1 asks for the current section's info; later chained sections may differ, and read()
    // checks each of them.
    vorbis_info* info = ov_info(stream->vorbis.get(), -1);
    if (info == nullptr || info->channels < 1 || info->channels > maxChannels || info->rate < 1 ||
        info->rate > maxSampleRate) {
        error = info == nullptr ? "no Vorbis stream"
                                : std::to_string(info->channels) + " channels at " + std::to_string(info->rate) +
                                      " Hz: the engine plays 1 or 2 channels at up to " +
                                      std::to_string(maxSampleRate) + " Hz";
        // Returning null destroys the stream, whose destructor runs ov_clear and so closes the
        // file.
        return nullptr;
    }
    stream->nbChannels = info->channels;
    stream->rate = (int)info->rate;
    return stream;
}

int OggVorbisStream::read(int16_t* out, int maxFrames)
{
    if (vorbis == nullptr || brokenEnd)
        return 0;
    // ov_read is asked for 2-byte words, so a stereo frame is 4 bytes and a mono frame is 2.
    const int frameBytes = nbChannels * 2;
    int frames = 0;
    int gaps = 0;
    while (frames < maxFrames) {
        int link = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples; ov_read may return
        // fewer bytes than asked, so the loop keeps writing at frame frames until maxFrames is
        // reached; link receives the section the bytes came from.
        long got = ov_read(vorbis.get(), (char*)(out + (size_t)frames * nbChannels), (maxFrames - frames) * frameBytes,
                           0, 2, 1, &link);
        // OV_HOLE is negative, so once maxGapsInARow holes have been skipped in a row, the next
        // one falls into the error branch below.
        if (got == OV_HOLE && ++gaps <= maxGapsInARow)
            continue;
        if (got < 0) {
            brokenEnd = true;
            break;
        }
        if (got == 0) {
            // The last page of a whole file carries the end mark; a file cut short lacks it.
            if (!vorbis->os.e_o_s)
                brokenEnd = true;
            break;
        }
        gaps = 0;
        vorbis_info* info = ov_info(vorbis.get(), link);
        // A section with another layout cannot share the caller's buffer, and a byte count that is
        // not whole frames would shift every later sample.
        if (info == nullptr || info->channels != nbChannels || info->rate != rate || got % frameBytes != 0) {
            brokenEnd = true;
            break;
        }
        // For example, 4096 bytes of stereo add 4096 / 4 = 1024 frames.
        frames += (int)(got / frameBytes);
    }
    return frames;
}

bool OggVorbisStream::rewind()
{
    brokenEnd = false;
    // A raw seek to byte 0 restarts at the first section; the result is false when there is no
    // decoder or the seek fails.
    return vorbis != nullptr && ov_raw_seek(vorbis.get(), 0) == 0;
}

bool OggVorbisStream::decodeAll(const std::string& fileName, int maxFrames, std::vector<int16_t>& samples,
                                int& channels, int& sampleRate, std::string& error)
{
    FILE* file = GameFiles::state().openRead(fileName);
    if (file == nullptr) {
        error = "the file cannot be opened";
        return false;
    }
    // From here open() owns the file and closes it on failure too.
    std::unique_ptr<OggVorbisStream> stream = open(file, error);
    if (stream == nullptr)
        return false;
    channels = stream->channels();
    sampleRate = stream->sampleRate();
    samples.clear();
    const int chunkFrames = 4096;
    // Holds chunkFrames whole frames of the file's channel count: 4096 stereo frames are 8192
    // samples.
    std::vector<int16_t> chunk((size_t)chunkFrames * channels);
    long long total = 0;
    for (;;) {
        int got = stream->read(chunk.data(), chunkFrames);
        if (got == 0)
            break;
        total += got;
        // Exceeding maxFrames stops with samples partly filled; total is a long long, so adding up
        // chunks cannot wrap before this test.
        if (total > maxFrames) {
            // Whole seconds: with 1 << 24 frames at 44100 Hz this gives 16777216 / 44100 = 380.
            error = "longer than a sound effect may be (" + std::to_string(maxFrames / sampleRate) +
                    " s): play it with loadMusic";
            return false;
        }
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + (size_t)got * channels);
    }
    // A file that opens but yields no frame, for instance one whose first read already fails, is
    // refused.
    if (samples.empty()) {
        error = "no sound in the file";
        return false;
    }
    return true;
}
