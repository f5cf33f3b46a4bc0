// PngEncoder: 8-bit RGB pixels into the bytes of a PNG file, through libpng.
//
// What the engine writes as a picture (screenshots) goes through here; the bytes are then
// written like every file a user cares about (core/AtomicFile).
//
// Depends on: libpng 1.6.
#pragma once

#include <string>
#include <vector>

class PngEncoder {
public:
    // Rows top first, 3 bytes a pixel, no padding. Empty when the size does not match the
    // pixels or libpng fails.
    static std::string encodeRgb(int width, int height, const std::vector<unsigned char>& pixels);
};
