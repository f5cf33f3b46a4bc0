/*
 * Decodes a PNG file into an 8-bit RGB or RGBA Picture through libpng. The signature is checked
 * first. Then the header is read, the size is checked against maxSide, the transformations are
 * set, and the rows are decoded straight into the picture's buffer. Each libpng step that can fail
 * by longjmp sits in its own small function with its own setjmp. Every failure after the read
 * struct exists destroys it before returning false with a reason.
 */
#include "image/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <utility>
#include <vector>

namespace {

const size_t signatureSize = 8;

bool fail(const char* what, std::string& error)
{
    std::fprintf(stderr, "[read_png_file] %s\n", what);
    error = what;
    return false;
}

// Asks libpng for 8-bit RGB or RGBA whatever the file holds.
void requestRgb(png_structp png, png_infop info)
{
    int colourType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (bitDepth == 16)
        png_set_strip_16(png);  // keeps each sample's most significant byte
}

// The part of the decode that libpng may leave through longjmp. Kept apart so that no local
// of the caller changes between setjmp and longjmp.
bool readInfo(png_structp png, png_infop info, FILE* file)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    // fread has already consumed the eight signature bytes, so libpng is told not to expect them.
    png_set_sig_bytes(png, (int)signatureSize);
    png_read_info(png, info);
    return true;
}

bool applyTransformations(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    requestRgb(png, info);
    // With this, png_read_image runs every interlace pass and leaves complete rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace

bool PngDecoder::read_png_file(FILE* file, int maxSide, Picture& picture, std::string& error)
{
    unsigned char signature[signatureSize];
    if (std::fread(signature, 1, signatureSize, file) != signatureSize || png_sig_cmp(signature, 0, signatureSize))
        return fail("File is not recognized as a PNG file", error);

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return fail("png_create_read_struct failed", error);
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail("png_create_info_struct failed", error);
    }

    int width = 0, height = 0;
    bool ok = readInfo(png, info, file);
    if (ok) {
        png_uint_32 fileWidth = png_get_image_width(png, info);
        png_uint_32 fileHeight = png_get_image_height(png, info);
        // Zero or oversized sides are refused before any buffer is sized from them.
        if (fileWidth == 0 || fileHeight == 0 || fileWidth > (png_uint_32)maxSide ||
            fileHeight > (png_uint_32)maxSide) {
            png_destroy_read_struct(&png, &info, nullptr);
            error = "bad image size " + std::to_string(fileWidth) + "x" + std::to_string(fileHeight);
            return false;
        }
        width = (int)fileWidth;
        height = (int)fileHeight;
        ok = applyTransformations(png, info);
    }
    if (!ok) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("Error during init_io", error);
    }

    // Measured after png_read_update_info, so it reflects the requested 8-bit output: for example,
    // 400 row bytes on a 100-pixel-wide image give 4 channels.
    const int channels = (int)(png_get_rowbytes(png, info) / (size_t)width);
    Picture decoded;
    std::vector<png_bytep> rows;
    // An allocation failure becomes an error instead of escaping, so the read struct is still
    // destroyed.
    try {
        decoded = Picture(width, height, channels);
        rows.resize((size_t)height);
    } catch (const std::bad_alloc&) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "not enough memory for the image";
        return false;
    }
    for (int y = 0; y < height; y++)
        rows[(size_t)y] = decoded.at(0, y);

    ok = readRows(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        return fail("Error during read_image", error);
    // The caller's picture is replaced only on success.
    picture = std::move(decoded);
    return true;
}
