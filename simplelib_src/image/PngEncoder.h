// PngEncoder: an 8-bit RGB picture into the bytes of a PNG file, through libpng.
//
// What the engine writes as a picture (screenshots) goes through here; the bytes are then
// written like every file a user cares about (core/AtomicFile).
//
// Depends on: libpng 1.6, image/Picture.
#pragma once

#include <string>

#include "image/Picture.h"

class PngEncoder {
public:
    // Empty when the picture is not RGB, its size does not match its pixels or libpng fails.
    static std::string encodeRgb(const Picture& picture);
};
