// TgaDecoder: the engine's own reader of TGA files.
//
// Reads image types 1, 2, 3 (colour-mapped, true-colour, grey) and their run-length forms
// 9, 10, 11. The result is always an 8-bit RGB or RGBA picture whose rows are the file's in
// reverse order: the file's last stored row comes first (the origin bit of the header is not
// read, so a file stored bottom-up, the usual case, comes out top row first). True-colour 16-bit (1-5-5-5) and 24-bit give RGB, 32-bit gives RGBA; grey 8-bit
// gives RGB, grey with alpha (16-bit) RGBA; colour-mapped pixels take their colour from a
// 15/16-, 24- or 32-bit map (RGBA for a 32-bit map). Nothing outside the file or the buffers
// is ever read or written: truncated data, run-length packets running past the image, map
// indexes past the map, bad sizes and unsupported depths are refused with a reason.
//
// Depends on: the C library, image/Picture.
#pragma once

#include <cstdio>
#include <string>

#include "image/Picture.h"

class TgaDecoder {
public:
    // Decodes the open file from its current position. On failure returns false with the
    // reason in `error` (an unknown image type is also reported on standard error as
    // "error: unknown TGA image type <n>!").
    static bool readTgaFile(FILE* file, int maxSide, Picture& picture, std::string& error);
};
