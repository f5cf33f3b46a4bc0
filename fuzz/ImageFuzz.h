// The image harnesses' one step: the fuzzer's bytes become a file of the given extension,
// loaded through the engine's image loader (the format comes from the extension, as in the
// game). An accepted picture has power-of-two sides of at least 2, and its buffer holds
// every byte that its size promises.
#pragma once

#include "FuzzInput.h"
#include "image/ImageLoader.h"

inline void fuzzImageLoader(const char* fileName, const uint8_t* data, size_t size)
{
    std::string path = FuzzInput::writeFile(fileName, data, size);
    FuzzInput::rejectingReports([&] {
        int width = 0, height = 0;
        bool isAlpha = false;
        unsigned char* pixels = ImageLoader::loadImage(path, width, height, isAlpha, false);
        FUZZ_CHECK(pixels != nullptr);
        FUZZ_CHECK(width >= 2 && (width & (width - 1)) == 0);
        FUZZ_CHECK(height >= 2 && (height & (height - 1)) == 0);
        size_t nbBytes = (size_t)width * height * (isAlpha ? 4 : 3);
        // The first and last bytes: the address sanitizer sees a buffer smaller than promised.
        volatile unsigned char edge = pixels[0];
        edge = pixels[nbBytes - 1];
        (void)edge;
        delete[] pixels;
    });
}
