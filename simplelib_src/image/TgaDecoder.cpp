/*
 * Decodes a TGA file, raw or run-length, colour-mapped, true colour or grey, into an 8-bit RGB or
 * RGBA picture. readTgaFile reads the 18-byte header and looks up the image type. chooseSizes then
 * fixes the stored and output pixel sizes, the ID field is skipped and any colour map is read.
 * decodeRaw or decodeRunLength fills the picture through TgaPixelFormat::convert. Every failure
 * sets `error` and returns false, leaving `picture` untouched.
 */
#include "image/TgaDecoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

namespace {

// Field offsets of the 18-byte file header.
enum TgaHeaderField {
    TGA_ID_LENGTH = 0,
    TGA_COLOUR_MAP_TYPE = 1,
    TGA_IMAGE_TYPE = 2,
    TGA_COLOUR_MAP_LENGTH = 5,
    TGA_COLOUR_MAP_ENTRY_SIZE = 7,
    TGA_WIDTH = 12,
    TGA_HEIGHT = 14,
    TGA_PIXEL_DEPTH = 16,
    TGA_HEADER_SIZE = 18
};

enum TgaKind { TGA_KIND_MAPPED, TGA_KIND_TRUE_COLOUR, TGA_KIND_GREY };

// What each readable image type holds.
struct TgaTypeInfo {
    int imageType;
    TgaKind kind;
    bool runLength;
};
// Only these six types are accepted; each pairs a pixel kind with whether its data is run-length
// packed.
const TgaTypeInfo tgaTypes[] = {
    {1, TGA_KIND_MAPPED, false},  {2, TGA_KIND_TRUE_COLOUR, false},  {3, TGA_KIND_GREY, false},
    {9, TGA_KIND_MAPPED, true},   {10, TGA_KIND_TRUE_COLOUR, true},  {11, TGA_KIND_GREY, true},
};

// Little-endian: the bytes {0x00, 0x01} give 256.
int readLe16(const unsigned char* bytes) { return bytes[0] | (bytes[1] << 8); }

// A reader that never reads past the end of the file.
class TgaReader {
public:
    explicit TgaReader(FILE* parFile) : file(parFile) {}
    // Succeeds only when every requested byte was read.
    bool read(unsigned char* out, size_t count) { return std::fread(out, 1, count, file) == count; }
    bool skip(size_t count)
    {
        // Skips by reading byte by byte, so a skip past the end fails rather than seeking beyond
        // it.
        for (size_t i = 0; i < count; i++)
            if (std::getc(file) == EOF)
                return false;
        return true;
    }

private:
    FILE* file;
};

// Decodes stored pixels into RGB or RGBA.
class TgaPixelFormat {
public:
    TgaKind kind;
    int storedBytes;                     // bytes a stored pixel
    int outBytes;                        // 3 or 4
    std::vector<unsigned char> map;      // colour map as stored
    int mapEntryBytes = 0;
    int mapLength = 0;

    // Writes one output pixel from a stored one; false when a map index is past the map.
    bool convert(const unsigned char* stored, unsigned char* out) const
    {
        switch (kind) {
        case TGA_KIND_MAPPED: {
            // The stored byte is the index, 0 to 255; an index at or past mapLength is refused.
            int index = stored[0];
            if (index >= mapLength)
                return false;
            fromColour(&map[(size_t)index * mapEntryBytes], mapEntryBytes, out);
            return true;
        }
        case TGA_KIND_TRUE_COLOUR:
            fromColour(stored, storedBytes, out);
            return true;
        case TGA_KIND_GREY:
            // A grey sample fills R, G and B; with 16-bit grey the second byte becomes the alpha.
            out[0] = out[1] = out[2] = stored[0];
            if (outBytes == 4)
                out[3] = stored[1];
            return true;
        }
        return false;
    }

private:
    // A colour stored as a 1-5-5-5 word, B G R, or B G R A.
    void fromColour(const unsigned char* c, int bytes, unsigned char* out) const
    {
        if (bytes == 2) {
            // Each 5-bit field is multiplied by 8, so a field of 31 gives 248; R comes from bits
            // 10 to 14 and the top bit is not read.
            int word = readLe16(c);
            out[0] = (unsigned char)(((word >> 10) & 31) * 8);
            out[1] = (unsigned char)(((word >> 5) & 31) * 8);
            out[2] = (unsigned char)((word & 31) * 8);
        } else {
            // Bytes are stored B G R, so they are swapped into R G B.
            out[0] = c[2];
            out[1] = c[1];
            out[2] = c[0];
        }
        // Only a 4-byte colour carries its own alpha; a 2 or 3-byte one gets 255.
        if (outBytes == 4)
            out[3] = bytes == 4 ? c[3] : 255;
    }
};

// The stored and output sizes for a kind and its depths; false when unsupported.
bool chooseSizes(TgaPixelFormat& format, int pixelDepth, int mapEntrySize, std::string& error)
{
    switch (format.kind) {
    case TGA_KIND_MAPPED:
        if (pixelDepth != 8) {
            error = "unsupported colour-map index size " + std::to_string(pixelDepth);
            return false;
        }
        if (mapEntrySize != 15 && mapEntrySize != 16 && mapEntrySize != 24 && mapEntrySize != 32) {
            error = "unsupported colour-map entry size " + std::to_string(mapEntrySize);
            return false;
        }
        format.storedBytes = 1;
        // Entries round up to whole bytes: 15 and 16 bits take 2, 24 take 3 and 32 take 4. Only
        // 32-bit entries give RGBA.
        format.mapEntryBytes = (mapEntrySize + 7) / 8;
        format.outBytes = mapEntrySize == 32 ? 4 : 3;
        return true;
    case TGA_KIND_TRUE_COLOUR:
        if (pixelDepth != 16 && pixelDepth != 24 && pixelDepth != 32) {
            error = "unsupported pixel depth " + std::to_string(pixelDepth);
            return false;
        }
        format.storedBytes = pixelDepth / 8;
        // 16 and 24-bit pixels give RGB, 32-bit pixels RGBA.
        format.outBytes = pixelDepth > 24 ? 4 : 3;
        return true;
    case TGA_KIND_GREY:
        if (pixelDepth != 8 && pixelDepth != 16) {
            error = "unsupported grey depth " + std::to_string(pixelDepth);
            return false;
        }
        format.storedBytes = pixelDepth / 8;
        // 8-bit grey gives RGB, 16-bit grey (grey then alpha) RGBA.
        format.outBytes = pixelDepth == 8 ? 3 : 4;
        return true;
    }
    return false;
}

const char* const truncatedText = "the file is truncated";
const char* const badIndexText = "a colour-map index is past the end of the colour map";

bool decodeRaw(TgaReader& reader, const TgaPixelFormat& format, size_t nbPixels, unsigned char* out,
               std::string& error)
{
    // Reads up to 4096 pixels at a time: 10000 pixels take chunks of 4096, 4096 and 1808.
    const size_t rowPixels = 4096;
    std::vector<unsigned char> stored(rowPixels * format.storedBytes);
    for (size_t done = 0; done < nbPixels;) {
        size_t count = std::min(rowPixels, nbPixels - done);
        if (!reader.read(stored.data(), count * format.storedBytes)) {
            error = truncatedText;
            return false;
        }
        for (size_t i = 0; i < count; i++, done++)
            if (!format.convert(&stored[i * format.storedBytes], out + done * format.outBytes)) {
                error = badIndexText;
                return false;
            }
    }
    return true;
}

bool decodeRunLength(TgaReader& reader, const TgaPixelFormat& format, size_t nbPixels, unsigned char* out,
                     std::string& error)
{
    unsigned char stored[4];
    for (size_t done = 0; done < nbPixels;) {
        unsigned char header;
        if (!reader.read(&header, 1)) {
            error = truncatedText;
            return false;
        }
        // The low 7 bits hold the count minus one, so a packet covers 1 to 128 pixels; the top bit
        // marks a repeated pixel.
        size_t count = (header & 0x7f) + 1;
        // A packet longer than the pixels still to fill is refused before anything is written past
        // the picture.
        if (count > nbPixels - done) {
            error = "a run-length packet runs past the end of the image";
            return false;
        }
        bool repeated = (header & 0x80) != 0;
        for (size_t i = 0; i < count; i++, done++) {
            // A repeated packet reads its pixel once and converts the same bytes for each copy; a
            // raw packet reads a new pixel each time.
            if ((i == 0 || !repeated) && !reader.read(stored, format.storedBytes)) {
                error = truncatedText;
                return false;
            }
            if (!format.convert(stored, out + done * format.outBytes)) {
                error = badIndexText;
                return false;
            }
        }
    }
    return true;
}

}  // namespace

namespace {

// Bytes from the file's position to its end (the decoder reads from position 0).
size_t bytesLeft(FILE* file)
{
    struct stat st;
    long here = std::ftell(file);
    // Gives 0 when the size or position cannot be had, so the caller's size check then refuses any
    // image.
    if (fstat(fileno(file), &st) != 0 || here < 0 || st.st_size < here)
        return 0;
    return (size_t)(st.st_size - here);
}

}  // namespace

bool TgaDecoder::readTgaFile(FILE* file, int maxSide, Picture& picture, std::string& error)
{
    TgaReader reader(file);
    unsigned char header[TGA_HEADER_SIZE];
    if (!reader.read(header, TGA_HEADER_SIZE)) {
        error = truncatedText;
        return false;
    }
    int imageType = header[TGA_IMAGE_TYPE];
    const TgaTypeInfo* type = nullptr;
    // Finds the type's entry. Type 0 and unknown types both leave it null and are told apart just
    // below.
    for (const TgaTypeInfo& t : tgaTypes)
        if (t.imageType == imageType)
            type = &t;
    if (imageType == 0) {
        error = "the file holds no image data (image type 0)";
        return false;
    }
    if (type == nullptr) {
        // Unknown types are also reported on standard error, unlike the other failures.
        std::fprintf(stderr, "error: unknown TGA image type %i!\n", imageType);
        error = "unknown TGA image type " + std::to_string(imageType);
        return false;
    }

    // Sides are read as signed 16-bit values, so a side of 32768 or more turns negative and is
    // refused like zero.
    int width = (short)readLe16(&header[TGA_WIDTH]);
    int height = (short)readLe16(&header[TGA_HEIGHT]);
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        error = "bad image size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    TgaPixelFormat format;
    format.kind = type->kind;
    int mapEntrySize = header[TGA_COLOUR_MAP_ENTRY_SIZE];
    if (!chooseSizes(format, header[TGA_PIXEL_DEPTH], mapEntrySize, error))
        return false;
    // The image ID field is not used and is skipped.
    if (!reader.skip(header[TGA_ID_LENGTH])) {
        error = truncatedText;
        return false;
    }

    // A colour map is read whenever the file has one; only colour-mapped images use it.
    if (header[TGA_COLOUR_MAP_TYPE] != 0) {
        int mapLength = readLe16(&header[TGA_COLOUR_MAP_LENGTH]);
        // The map's size follows the entry size even for images that do not use it, so it can be
        // skipped in full; an entry size of 0 gives no bytes.
        size_t entryBytes = (mapEntrySize + 7) / 8;
        std::vector<unsigned char> map((size_t)mapLength * entryBytes);
        if (!reader.read(map.data(), map.size())) {
            error = truncatedText;
            return false;
        }
        if (format.kind == TGA_KIND_MAPPED) {
            // Only a mapped image keeps the map; for the others it is read just to get past it.
            format.map.swap(map);
            format.mapLength = mapLength;
        }
    } else if (format.kind == TGA_KIND_MAPPED) {
        error = "a colour-mapped image without a colour map";
        return false;
    }

    size_t nbPixels = (size_t)width * height;
    // The pixels the file can still hold: a raw pixel takes its stored bytes, a run-length
    // packet of at most 128 pixels one byte more. A short file is refused before the
    // picture's memory is taken (a few bytes could otherwise claim a gigabyte).
    size_t needed = type->runLength ? (nbPixels + 127) / 128 * (1 + (size_t)format.storedBytes)
                                    : nbPixels * (size_t)format.storedBytes;
    // For example, 256x256 run-length pixels of 3 bytes make at least 512 packets of 4 bytes, so
    // 2048 bytes are needed; raw, they need 196608.
    if (needed > bytesLeft(file)) {
        error = truncatedText;
        return false;
    }
    Picture decoded;
    try {
        // An allocation failure becomes an error instead of an exception.
        decoded = Picture(width, height, format.outBytes);
    } catch (const std::bad_alloc&) {
        error = "not enough memory for the image";
        return false;
    }
    bool ok = type->runLength ? decodeRunLength(reader, format, nbPixels, decoded.pixels.data(), error)
                              : decodeRaw(reader, format, nbPixels, decoded.pixels.data(), error);
    if (!ok)
        return false;
    // The file's rows are taken as bottom row first and reversed, so the picture's top row comes
    // first.
    decoded.flipRows();
    // Only a fully decoded picture replaces the caller's.
    picture = std::move(decoded);
    return true;
}
