/*
 * Encodes an 8-bit RGB picture as PNG bytes in memory. encodeRgb checks the picture and makes one
 * row pointer per picture row, then writeRows has libpng stream its output into a std::string
 * through appendBytes. Any failure yields an empty string, never partial bytes.
 */
#include "image/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    // libpng's write callback: each chunk of output is appended to the string given to
    // png_set_write_fn.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The output lives in memory, so there is nothing to flush.
void noFlush(png_structp) {}

// libpng reports its failures by a long jump back to the setjmp below; nothing with a
// destructor is made between the two.
bool writeRows(png_structp png, png_infop info, int width, int height, png_bytep* rows, std::string* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendBytes, noFlush);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::string PngEncoder::encodeRgb(const Picture& picture)
{
    const int width = picture.width, height = picture.height;
    // The pixel buffer must hold exactly height rows of rowBytes each; otherwise nothing is
    // written.
    if (width <= 0 || height <= 0 || picture.channels != 3 ||
        picture.pixels.size() != picture.rowBytes() * (size_t)height)
        return std::string();
    std::vector<png_bytep> rows((size_t)height);
    for (int y = 0; y < height; y++)
        rows[(size_t)y] = const_cast<png_bytep>(picture.at(0, y));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::string out;
    bool written = info != nullptr && writeRows(png, info, width, height, rows.data(), &out);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return written ? out : std::string();
}
