// ImageLoader: turns an image file into a picture ready for a texture.
//
// The format comes from the file name's extension (JPEG, PNG, TGA); the result is a Picture
// (8 bits a channel, RGB or RGBA, top row first whatever the format) at the file's own
// size. Any file that cannot be read, decoded or held ends the program with a fatal report
// naming the file; a successful return always carries the pixels its size promises. Sides
// above ImageLoader::maxSide are refused.
// A JPEG's texture alone takes the rows bottom row first (textureRowsUpsideDown): games
// made with the engine show their JPEG pictures that way.
//
// Depends on: libpng (image/PngDecoder), libjpeg (version-62 interface),
// image/TgaDecoder, image/Picture, core/FatalError.
#pragma once

#include <cstdio>
#include <string>

#include "image/Picture.h"

enum ImageFormat { IMAGE_FORMAT_UNKNOWN, IMAGE_FORMAT_JPEG, IMAGE_FORMAT_PNG, IMAGE_FORMAT_TGA };

class ImageLoader {
public:
    // The largest side, in pixels, of a picture the engine accepts.
    static const int maxSide = 16384;

    // The picture at the file's own size.
    static Picture loadImage(const std::string& fileName, bool verbose);

    // The three format loaders loadImage dispatches to, on an open file. Each returns the
    // picture at the file's own size.
    static Picture loadJpeg(FILE* file, const std::string& fileName, bool verbose);
    static Picture loadPng(FILE* file, const std::string& fileName, bool verbose);
    static Picture loadTga(FILE* file, const std::string& fileName, bool verbose);

    // The format the name's extension selects: ".jpg"/".jpeg" all lower or all upper case,
    // ".png" or ".PNG", ".tga" in any case; the extension alone is no JPEG or PNG name.
    static ImageFormat formatOf(const std::string& fileName);

    // The smallest power of two not below the side, and never below 2 (for textures on a GL
    // that takes only power-of-two sides).
    static int powerOfTwoAbove(int side);

    // The picture enlarged to a size at least as large by area averaging: each output pixel
    // is the mean of the input area it covers.
    static Picture resampled(const Picture& source, int width, int height);

    // Whether the texture made from this file's picture takes its rows bottom row first:
    // true for JPEG files, so they are shown upside down compared with a PNG or TGA of the
    // same picture under the same texture coordinates.
    static bool textureRowsUpsideDown(const std::string& fileName);
};
