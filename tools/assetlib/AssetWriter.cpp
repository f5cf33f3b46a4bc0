/*
 * Encodes pictures and data into byte strings in memory: PNG through libpng, JPEG through libjpeg,
 * TGA by hand, a glyph strip image laid out from given widths or rendered with FreeType, and an
 * empty world file. writeFile then stores such a string on disk. The PNG and TGA encoders return
 * an empty string on bad dimensions or short input, and PNG also does so on a libpng error. The
 * font images place glyphs 33 to 126 left to right in a strip whose width is rounded up to a power
 * of two, recording each glyph's start column and ink width.
 */
#include "AssetWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Printable ASCII from '!' to '~'; space and control characters never get a place.
const int firstGlyph = 33;
const int lastGlyph = 126;

int powerOfTwoAbove(int side)
{
    // The smallest power of two not below side, and at least 2: 8 stays 8, 9 gives 16, and 0 gives
    // 2.
    int result = 2;
    while (result < side)
        result *= 2;
    return result;
}

void appendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the std::string handed to png_set_write_fn, so the encoded bytes collect
    // in memory.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Output to memory needs no flushing, but libpng takes a flush callback.
void flushNothing(png_structp) {}

// The libpng calls that may leave through longjmp, apart from any C++ object of the caller.
bool writePngRows(png_structp png, png_infop info, const PngDescription& d, std::string* out, png_bytepp rows)
{
    // A libpng error jumps back here, and the call then returns false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, d.width, d.height, d.bitDepth, d.colourType,
                 d.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!d.palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(d.palette.data()), (int)d.palette.size() / 3);
    if (!d.transparency.empty())
        png_set_tRNS(png, info, d.transparency.data(), (int)d.transparency.size(), nullptr);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

int pngChannels(PngColourType type)
{
    switch (type) {
    case PNG_COLOUR_GREY:
    case PNG_COLOUR_PALETTE:
        return 1;
    case PNG_COLOUR_GREY_ALPHA:
        return 2;
    case PNG_COLOUR_RGB:
        return 3;
    case PNG_COLOUR_RGBA:
        return 4;
    }
    // Any other value gives 0 channels.
    return 0;
}

void appendLe16(std::string& out, int value)
{
    // Low byte first, since TGA header fields are little-endian.
    out += (char)(value & 255);
    out += (char)((value >> 8) & 255);
}

// Greedy run-length packets over the whole pixel stream.
void appendRunLength(std::string& out, const std::string& stream, size_t pixelBytes)
{
    size_t n = stream.size() / pixelBytes;
    auto same = [&](size_t a, size_t b) {
        return stream.compare(a * pixelBytes, pixelBytes, stream, b * pixelBytes, pixelBytes) == 0;
    };
    // A packet stores its count less one in the low seven bits, with at most 128 pixels, and the
    // high bit marks a run. For example, pixels A A A B C C give 0x82 A, then 0x00 B, then 0x81 C.
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < 128 && same(i, i + run))
            run++;
        if (run >= 2) {
            out += (char)(0x80 | (run - 1));
            out.append(stream, i * pixelBytes, pixelBytes);
            i += run;
            continue;
        }
        size_t raw = 1;
        // A raw packet stops before two equal pixels so that they can start a run of their own.
        while (i + raw < n && raw < 128 && !(i + raw + 1 < n && same(i + raw, i + raw + 1)))
            raw++;
        out += (char)(raw - 1);
        out.append(stream, i * pixelBytes, raw * pixelBytes);
        i += raw;
    }
}

void clearLayout(FontImage& image)
{
    for (int c = 0; c < 256; c++) {
        // An inkStart of -1 with a width of 0 marks a glyph as absent from the image.
        image.inkStart[c] = -1;
        image.inkWidth[c] = 0;
    }
}

}  // namespace

std::string AssetWriter::encodePng(const PngDescription& description, const std::vector<unsigned char>& samples)
{
    // Rows are padded to whole bytes: 10 pixels of 8-bit RGB take 30 bytes, and 10 pixels of 1-bit
    // grey take 2.
    size_t rowBytes = ((size_t)description.width * pngChannels(description.colourType) * description.bitDepth + 7) / 8;
    if (description.width <= 0 || description.height <= 0 || samples.size() < rowBytes * description.height)
        return std::string();
    std::vector<png_bytep> rows(description.height);
    for (int y = 0; y < description.height; y++)
        rows[y] = const_cast<png_bytep>(samples.data() + y * rowBytes);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string out;
    bool ok = info != nullptr && writePngRows(png, info, description, &out, rows.data());
    // Releases whatever was created, whether or not the writing succeeded.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok ? out : std::string();
}

std::string AssetWriter::encodePng(int width, int height, int channels, const std::vector<unsigned char>& pixels)
{
    PngDescription description;
    description.width = width;
    description.height = height;
    // Any channel count other than 4 is written as RGB.
    description.colourType = channels == 4 ? PNG_COLOUR_RGBA : PNG_COLOUR_RGB;
    return encodePng(description, pixels);
}

std::string AssetWriter::encodeJpeg(int width, int height, int components, const std::vector<unsigned char>& pixels,
                                    int quality)
{
    if (width <= 0 || height <= 0 || pixels.size() < (size_t)width * height * components)
        return std::string();
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets its size as compression proceeds. The buffer is
    // copied out, then freed with free after the compressor is destroyed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality is on libjpeg's 0 to 100 scale, and TRUE limits the quantisation tables to baseline
    // values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Each jpeg_write_scanlines call advances next_scanline, so the loop passes one row per call,
    // top row first.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[(size_t)info.next_scanline * width * components]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

std::string AssetWriter::encodeTga(const TgaDescription& d, const std::vector<unsigned char>& storedPixels)
{
    // Pixel depth rounds up to whole bytes: 24 bits give 3, and 15 bits give 2.
    size_t pixelBytes = (d.pixelDepth + 7) / 8;
    size_t rowBytes = (size_t)d.width * pixelBytes;
    if (d.width <= 0 || d.height <= 0 || storedPixels.size() < rowBytes * d.height)
        return std::string();
    int entryBytes = (d.colourMapEntrySize + 7) / 8;
    int mapLength = entryBytes ? (int)d.colourMap.size() / entryBytes : 0;

    std::string out;
    out += (char)d.identification.size();
    // The header is 18 bytes: identification length, colour-map flag, image type, map origin,
    // length and entry size, picture origin, width, height, pixel depth and descriptor.
    out += (char)(d.colourMap.empty() ? 0 : 1);
    out += (char)d.imageType;
    appendLe16(out, 0);  // first colour-map entry
    appendLe16(out, mapLength);
    out += (char)d.colourMapEntrySize;
    appendLe16(out, 0);  // origin
    appendLe16(out, 0);
    appendLe16(out, d.width);
    appendLe16(out, d.height);
    out += (char)d.pixelDepth;
    // The descriptor declares 8 alpha bits for 32-bit pixels and for 16-bit grey (types 3 and 11).
    // Its origin bits stay 0, which means bottom-left.
    out += (char)(d.pixelDepth == 32 || (d.pixelDepth == 16 && (d.imageType & 7) == 3) ? 8 : 0);  // alpha bits
    out += d.identification;
    out.append(reinterpret_cast<const char*>(d.colourMap.data()), d.colourMap.size());

    std::string stream;
    // Because the origin is bottom-left, rows are written starting from the last stored row.
    for (int y = d.height - 1; y >= 0; y--)
        stream.append(reinterpret_cast<const char*>(&storedPixels[y * rowBytes]), rowBytes);
    // Types 9 and above are the run-length forms of types 1 to 3.
    if (d.imageType >= 9)
        appendRunLength(out, stream, pixelBytes);
    else
        out += stream;
    return out;
}

std::string AssetWriter::encodeTga(int width, int height, int channels, const std::vector<unsigned char>& pixels,
                                   bool runLength)
{
    TgaDescription description;
    description.width = width;
    description.height = height;
    // Type 10 is run-length true-colour, and type 2 is uncompressed true-colour.
    description.imageType = runLength ? 10 : 2;
    description.pixelDepth = channels * 8;
    // Input shorter than width x height x channels is copied short, so encodeTga rejects it and
    // returns an empty string.
    std::vector<unsigned char> stored(pixels.begin(), pixels.begin() + std::min(pixels.size(), (size_t)width * height * channels));
    // TGA stores blue before red, so bytes 0 and 2 of each pixel swap: RGB becomes BGR and RGBA
    // becomes BGRA.
    for (size_t i = 0; i + 2 < stored.size(); i += channels)
        std::swap(stored[i], stored[i + 2]);
    return encodeTga(description, stored);
}

FontImage AssetWriter::generateFontImage(int height, const std::vector<int>& inkWidths, int gap)
{
    FontImage image;
    clearLayout(image);
    // With gap 1 and widths 3 and 2, '!' starts at 1 and '"' at 5, x ends at 8, and the width is
    // 8.
    int x = gap;
    for (int c = firstGlyph; c <= lastGlyph; c++) {
        int ink = c - firstGlyph < (int)inkWidths.size() ? inkWidths[c - firstGlyph] : 0;
        // A zero or missing width leaves the glyph absent, and it takes no space.
        if (ink <= 0)
            continue;
        image.inkStart[c] = x;
        image.inkWidth[c] = ink;
        x += ink + gap;
    }
    image.width = powerOfTwoAbove(x);
    // The height is used as given, not rounded to a power of two.
    image.height = height;
    image.rgba.assign((size_t)image.width * height * 4, 0);
    // Every ink column is opaque white over the full height.
    for (int c = firstGlyph; c <= lastGlyph; c++)
        for (int y = 0; y < height; y++)
            for (int i = 0; i < image.inkWidth[c]; i++)
                std::memset(&image.rgba[((size_t)y * image.width + image.inkStart[c] + i) * 4], 255, 4);
    return image;
}

bool AssetWriter::renderFontImage(const std::string& fontFile, int pixelSize, FontImage& image, std::string& error,
                                  int gap)
{
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        error = "FreeType cannot start";
        return false;
    }
    FT_Face face;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, pixelSize)) {
        FT_Done_FreeType(library);
        error = "cannot read the font '" + fontFile + "'";
        return false;
    }
    // Metrics are in 26.6 fixed point, so shifting by 6 gives whole pixels; the descender is
    // negative.
    int ascender = (int)(face->size->metrics.ascender >> 6);
    int descender = (int)(face->size->metrics.descender >> 6);
    clearLayout(image);
    image.height = powerOfTwoAbove(ascender - descender);
    // The ascender-to-descender span is centred in the height. Ascender 12 and descender -4 give
    // height 16 and baseline 12; a span of 17 gives height 32 and baseline 19.
    int baseline = ascender + (image.height - (ascender - descender)) / 2;

    // First pass: each glyph's coloured columns; second: place them.
    struct Placed {
        std::vector<unsigned char> alpha;  // rows x inkWidth
        int rows, top;
    };
    std::vector<Placed> glyphs(lastGlyph + 1);
    int x = gap;
    for (int c = firstGlyph; c <= lastGlyph; c++) {
        // Glyphs that fail to load are skipped and stay absent.
        if (FT_Load_Char(face, c, FT_LOAD_RENDER))
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        int first = -1, last = -1;
        // The scan of each column stops at its first inked row, so first and last are the leftmost
        // and rightmost columns holding any ink. A glyph with no ink stays absent.
        for (unsigned col = 0; col < bitmap.width; col++)
            for (unsigned row = 0; row < bitmap.rows; row++)
                if (bitmap.buffer[row * bitmap.pitch + col]) {
                    if (first < 0)
                        first = (int)col;
                    last = (int)col;
                    break;
                }
        if (first < 0)
            continue;
        Placed& g = glyphs[c];
        g.rows = (int)bitmap.rows;
        // bitmap_top counts the rows above the baseline, so row 0 lands at baseline - top.
        g.top = face->glyph->bitmap_top;
        int ink = last - first + 1;
        g.alpha.resize((size_t)g.rows * ink);
        for (int row = 0; row < g.rows; row++)
            for (int i = 0; i < ink; i++)
                g.alpha[(size_t)row * ink + i] = bitmap.buffer[row * bitmap.pitch + first + i];
        image.inkStart[c] = x;
        image.inkWidth[c] = ink;
        x += ink + gap;
    }
    // The glyph bitmaps are already copied into glyphs, so the face and library can be released
    // before the strip is drawn.
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    image.width = powerOfTwoAbove(x);
    image.rgba.assign((size_t)image.width * image.height * 4, 0);
    for (int c = firstGlyph; c <= lastGlyph; c++) {
        int ink = image.inkWidth[c];
        for (int i = 0; i < ink; i++) {
            bool coloured = false;
            for (int row = 0; row < glyphs[c].rows; row++) {
                int y = baseline - glyphs[c].top + row;
                unsigned char a = glyphs[c].alpha[(size_t)row * ink + i];
                // Rows that fall outside the image are clipped.
                if (y < 0 || y >= image.height || a == 0)
                    continue;
                unsigned char* p = &image.rgba[((size_t)y * image.width + image.inkStart[c] + i) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = a;
                coloured = true;
            }
            // An ink column with no visible pixel, such as a gap inside the span or one fully
            // clipped, gets alpha 1 on the bottom row. This way every column from inkStart across
            // its width holds a non-zero alpha.
            if (!coloured)
                image.rgba[((size_t)(image.height - 1) * image.width + image.inkStart[c] + i) * 4 + 3] = 1;
        }
    }
    return true;
}

std::string AssetWriter::emptyWorldFile()
{
    // Starts with the five bytes WORLD, followed by 40 four-byte integers, so the file is 165
    // bytes.
    std::string bytes = "WORLD";
    auto int32 = [&bytes](int32_t v) {  // little-endian, whatever this machine's order
        for (int i = 0; i < 4; i++)
            bytes.push_back((char)((uint32_t)v >> (8 * i) & 0xff));
    };
    int32(1);  // version
    int32(0);  // cube types
    for (int v : {-1, -1, -1, 2, 2, 2})
        int32(v);
    // 32 zero integers, four for each of 8 regions in the order the comment gives.
    for (int field = 0; field < 8 * 4; field++)  // per region: aggregates, extra, objects, extra
        int32(0);
    return bytes;
}

bool AssetWriter::writeFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // If fopen fails, the method returns false before anything is written.
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and the result is true only when both the full
    // write and the close succeed.
    return std::fclose(file) == 0 && ok;
}
