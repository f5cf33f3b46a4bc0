// PngDecoder: reads a PNG file with libpng into an 8-bit RGB or RGBA picture.
//
// libpng's own transformations bring every layout there: palettes and grey are expanded to
// RGB, transparency chunks become an alpha channel, 16-bit samples are cut to their most
// significant byte. Rows come top row first, as the file stores them.
// A failure prints one "[read_png_file] ..." line on standard error and returns false.
//
// Depends on: libpng 1.6, image/Picture.
#pragma once

#include <cstdio>
#include <string>

#include "image/Picture.h"

class PngDecoder {
public:
    // Decodes the open file from its current position. A side above maxSide or a buffer that
    // cannot be allocated also fails, with the reason in `error` (no line printed then).
    static bool read_png_file(FILE* file, int maxSide, Picture& picture, std::string& error);
};
