/*
 * Turns image files into Pictures. loadImage opens the file through GameFiles, picks a decoder
 * from the extension and hands the open file to loadJpeg, loadPng or loadTga, each of which raises
 * a fatal report on failure. JPEG is decoded here against libjpeg, with an error manager that
 * turns errors and an early end of file into a longjmp back to decodeJpeg. PNG and TGA go to their
 * own decoders with maxSide as the limit. An area-averaging enlarger and a power-of-two helper
 * serve textures that need other sizes.
 */
#include "image/ImageLoader.h"

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <vector>

#include "core/FatalError.h"
#include "core/GameFiles.h"
#include "image/PngDecoder.h"
#include "image/TgaDecoder.h"

namespace {

bool endsWith(const std::string& text, const char* ending)
{
    size_t n = std::strlen(ending);
    // The size test comes first, so compare is never given a start past the end of the text.
    return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

// Extensions in the order they are tried; a name must be longer than its extension.
struct ExtensionRule {
    const char* ending;
    ImageFormat format;
};
// Matched exactly as written; mixed-case names such as ".Jpg" match none of these.
const ExtensionRule caseSensitiveExtensions[] = {
    {".jpg", IMAGE_FORMAT_JPEG}, {".JPG", IMAGE_FORMAT_JPEG}, {".jpeg", IMAGE_FORMAT_JPEG},
    {".JPEG", IMAGE_FORMAT_JPEG}, {".png", IMAGE_FORMAT_PNG}, {".PNG", IMAGE_FORMAT_PNG},
};

// Fatal report naming the file.
[[noreturn]] void failOn(const char* loader, const std::string& reason, const std::string& fileName)
{
    std::string message = std::string(loader) + " : " + reason + " '" + fileName + "'";
    FATAL(message.c_str());
}

// For each output index along one axis: the (at most two) input cells an output cell covers
// when enlarging, and the weight of the first one.
struct AxisSample {
    int first;
    int second;
    double firstWeight;
};

std::vector<AxisSample> axisSamples(int from, int to)
{
    std::vector<AxisSample> samples(to);
    // Enlarging keeps step at or below 1, so an output cell overlaps at most two input cells.
    double step = (double)from / to;
    for (int o = 0; o < to; o++) {
        double start = o * step;
        double end = start + step;
        int first = std::min((int)start, from - 1);
        // The second cell is clamped to the last input index, so the last output cells read no
        // further than the edge.
        int second = std::min(first + 1, from - 1);
        // Part of the output cell that lies in the first input cell.
        double inFirst = std::min(end, (double)first + 1.0) - start;
        // Example with 2 input cells and 3 outputs: step is 2/3. Output 1 starts at 0.667 in cell
        // 0, and 0.333 of it lies there, giving weight 0.5 for cell 0 and 0.5 for cell 1. Output 2
        // starts at 1.333 in cell 1 alone, with weight 1.
        samples[o] = {first, second, std::min(1.0, inFirst / step)};
    }
    return samples;
}

// libjpeg error manager whose exit routine prints the library's message and jumps back.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jumpBack;
};

void jpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    // Jumps back to the setjmp in decodeJpeg, whose frame is still live; the cast holds because
    // pub is the first member of JpegErrorManager.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jumpBack, 1);
}

// A file that ends early is a truncated image: libjpeg only warns about it, the engine refuses it.
void jpegEmitMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings; trace messages at non-negative levels are dropped without
    // output.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        jpegErrorExit(info);
    if (level < 0)
        info->err->num_warnings++;
}

// Everything libjpeg may leave through longjmp; no local of the caller changes meanwhile.
bool decodeJpeg(jpeg_decompress_struct& info, JpegErrorManager& errors, FILE* file, int maxSide,
                std::vector<unsigned char>& rows, int& width, int& height, std::string& reason)
{
    // After a longjmp the reason stays empty, so the fatal report has no reason in parentheses;
    // jpegErrorExit has already printed libjpeg's own message.
    if (setjmp(errors.jumpBack))
        return false;
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // The size is checked from the header before any pixel memory is reserved.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > (JDIMENSION)maxSide ||
        info.image_height > (JDIMENSION)maxSide) {
        reason = "bad image size " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height);
        return false;
    }
    info.out_color_space = JCS_RGB;  // grey pictures come out as RGB too
    jpeg_start_decompress(&info);
    // Anything that does not come out as three components per pixel is refused.
    if (info.output_components != 3) {
        reason = "unsupported colour space";
        return false;
    }
    width = (int)info.output_width;
    height = (int)info.output_height;
    size_t rowBytes = (size_t)width * 3;
    // One scanline buffer from libjpeg's image pool, which the library frees itself on finish or
    // destroy.
    JSAMPARRAY line = (*info.mem->alloc_sarray)((j_common_ptr)&info, JPOOL_IMAGE, (JDIMENSION)rowBytes, 1);
    rows.resize(rowBytes * height);
    while (info.output_scanline < info.output_height) {
        // Read before the call, since jpeg_read_scanlines advances output_scanline.
        size_t row = info.output_scanline;
        jpeg_read_scanlines(&info, line, 1);
        std::memcpy(&rows[row * rowBytes], line[0], rowBytes);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

ImageFormat ImageLoader::formatOf(const std::string& fileName)
{
    // The case-sensitive JPEG and PNG rules are tried first. TGA is then matched on the last four
    // characters in any case, so "x.Tga" counts, and so does ".tga" alone.
    for (const ExtensionRule& rule : caseSensitiveExtensions)
        if (fileName.size() > std::strlen(rule.ending) && endsWith(fileName, rule.ending))
            return rule.format;
    if (fileName.size() >= 4) {
        std::string last = fileName.substr(fileName.size() - 4);
        for (char& c : last)
            c = (char)std::toupper((unsigned char)c);
        if (last == ".TGA")
            return IMAGE_FORMAT_TGA;
    }
    return IMAGE_FORMAT_UNKNOWN;
}

int ImageLoader::powerOfTwoAbove(int side)
{
    int result = 2;
    // For example, 300 gives 512, 512 stays 512, and 0 or 1 give 2.
    while (result < side)
        result *= 2;
    return result;
}

Picture ImageLoader::resampled(const Picture& source, int width, int height)
{
    ASSERT(width >= source.width && height >= source.height, "ImageLoader::resample only enlarges");
    const int bytesPerPixel = source.channels;
    Picture result(width, height, bytesPerPixel);
    std::vector<AxisSample> xs = axisSamples(source.width, width);
    std::vector<AxisSample> ys = axisSamples(source.height, height);
    unsigned char* out = result.pixels.data();
    for (int oy = 0; oy < height; oy++) {
        const AxisSample& sy = ys[oy];
        const unsigned char* row0 = source.at(0, sy.first);
        const unsigned char* row1 = source.at(0, sy.second);
        for (int ox = 0; ox < width; ox++) {
            const AxisSample& sx = xs[ox];
            // The four weights sum to 1: w00 is first x with first y, w10 second x with first y,
            // w01 first x with second y, w11 second x with second y.
            double w00 = sx.firstWeight * sy.firstWeight, w10 = (1 - sx.firstWeight) * sy.firstWeight;
            double w01 = sx.firstWeight * (1 - sy.firstWeight), w11 = (1 - sx.firstWeight) * (1 - sy.firstWeight);
            size_t c0 = (size_t)sx.first * bytesPerPixel, c1 = (size_t)sx.second * bytesPerPixel;
            for (int b = 0; b < bytesPerPixel; b++) {
                double v = w00 * row0[c0 + b] + w10 * row0[c1 + b] + w01 * row1[c0 + b] + w11 * row1[c1 + b];
                *out++ = (unsigned char)std::min(255.0, v + 0.5);
            }
        }
    }
    return result;
}

bool ImageLoader::textureRowsUpsideDown(const std::string& fileName)
{
    return formatOf(fileName) == IMAGE_FORMAT_JPEG;
}

Picture ImageLoader::loadImage(const std::string& fileName, bool verbose)
{
    if (verbose)
        std::cout << "Loading image '" << fileName << "'" << " ..." << std::flush;
    // Closed however the decoding ends (fuzzing builds go on after a fatal report).
    std::unique_ptr<FILE, int (*)(FILE*)> opened(GameFiles::state().openRead(fileName), std::fclose);
    // A null from openRead is never passed to fclose, because unique_ptr skips its deleter on
    // null.
    FILE* file = opened.get();
    if (file == nullptr) {
        std::string message = "loadImage: can't open '" + fileName + "'";
        FATAL(message.c_str());
    }

    Picture picture;
    switch (formatOf(fileName)) {
    case IMAGE_FORMAT_JPEG:
        picture = loadJpeg(file, fileName, verbose);
        break;
    case IMAGE_FORMAT_PNG:
        picture = loadPng(file, fileName, verbose);
        break;
    case IMAGE_FORMAT_TGA:
        picture = loadTga(file, fileName, verbose);
        break;
    case IMAGE_FORMAT_UNKNOWN: {
        opened.reset();
        std::string message = "loadImage : File format not recognised" + fileName;
        FATAL(message.c_str());
    }
    }
    opened.reset();

    // The picture keeps its own size: textures take it as it is (image/TextureUpload).
    if (verbose)
        std::cout << "... done (width=" << picture.width << " height=" << picture.height
                  << " isAlpha=" << (picture.isAlpha() ? 1 : 0) << ")" << std::endl;
    return picture;
}

Picture ImageLoader::loadPng(FILE* file, const std::string& fileName, bool verbose)
{
    if (verbose)
        std::cout << "(png)" << std::flush;
    Picture picture;
    std::string reason;
    if (!PngDecoder::read_png_file(file, maxSide, picture, reason))
        failOn("loadPng", "cannot load png file (" + reason + ")", fileName);
    return picture;
}

Picture ImageLoader::loadJpeg(FILE* file, const std::string& fileName, bool verbose)
{
    if (verbose)
        std::cout << "(jpeg)" << std::flush;
    std::cout << "chmu1\n";
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    // jpeg_std_error fills in libjpeg's defaults; only the exit and message routines are replaced
    // afterwards.
    info.err = jpeg_std_error(&errors.pub);
    std::cout << "chmu2\n";
    errors.pub.error_exit = jpegErrorExit;
    errors.pub.emit_message = jpegEmitMessage;

    Picture picture;
    std::string reason;
    bool ok = false;
    try {
        ok = decodeJpeg(info, errors, file, maxSide, picture.pixels, picture.width, picture.height, reason);
    } catch (const std::bad_alloc&) {
        reason = "not enough memory for the image";
    }
    // Runs on success and on failure alike, including after a longjmp back into decodeJpeg.
    jpeg_destroy_decompress(&info);
    if (!ok) {
        std::string message = "loadJpeg : cannot load jpeg file " + (reason.empty() ? "" : "(" + reason + ") ") +
                              "'" + fileName + "'";
        FATAL(message.c_str());
    }
    // decodeJpeg fills only the pixels and the size; the channel count is set here.
    picture.channels = 3;
    return picture;
}

Picture ImageLoader::loadTga(FILE* file, const std::string& fileName, bool verbose)
{
    if (verbose)
        std::cout << "(tga)" << std::flush;
    Picture picture;
    std::string reason;
    if (!TgaDecoder::readTgaFile(file, maxSide, picture, reason))
        failOn("loadTga", "cannot load tga file (" + reason + ")", fileName);
    return picture;
}
