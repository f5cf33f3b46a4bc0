// The image harnesses' one step: the fuzzer's bytes become a file of the given extension,
// loaded through the engine's image loader (the format comes from the extension, as in the
// game). An accepted picture keeps the file's own size (sides from 1 to the loader's
// largest), and its buffer holds every byte that its size promises.
#pragma once

#include "FuzzInput.h"
#include "image/ImageLoader.h"

inline void fuzzImageLoader(const char* fileName, const uint8_t* data, size_t size)
{
    std::string path = FuzzInput::writeFile(fileName, data, size);
    FuzzInput::rejectingReports([&] {
        Picture picture = ImageLoader::loadImage(path, false);
        const int width = picture.width, height = picture.height;
        FUZZ_CHECK(!picture.empty());
        FUZZ_CHECK(picture.channels == 3 || picture.channels == 4);
        FUZZ_CHECK(width >= 1 && width <= ImageLoader::maxSide);
        FUZZ_CHECK(height >= 1 && height <= ImageLoader::maxSide);
        FUZZ_CHECK(picture.pixels.size() == (size_t)width * height * (size_t)picture.channels);
        // The first and last bytes, read through the picture's own rows.
        volatile unsigned char edge = *picture.at(0, 0);
        edge = picture.at(width - 1, height - 1)[picture.channels - 1];
        (void)edge;
    });
}
