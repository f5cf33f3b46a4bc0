// Picture: decoded pixels held by value, the one form every image takes in memory.
//
// 8 bits a channel, 3 (R, G, B) or 4 (R, G, B, A) channels, rows packed without padding and
// always top row first, as the picture is seen. The decoders, the loader, the encoder and
// the screenshot all hand pictures over by value; an empty picture (no pixels) is what a
// reader leaves behind when it has released them.
//
// Depends on: nothing but the standard library.
#pragma once

#include <cstddef>
#include <vector>

class Picture {
public:
    Picture() = default;
    // width x height pixels of `channels` bytes, all zero.
    Picture(int parWidth, int parHeight, int parChannels);

    bool isAlpha() const { return channels == 4; }
    bool empty() const { return pixels.empty(); }
    size_t rowBytes() const { return (size_t)width * (size_t)channels; }
    // The first byte of the pixel at column x, row y (row 0 is the top).
    unsigned char* at(int x, int y) { return &pixels[(size_t)y * rowBytes() + (size_t)x * (size_t)channels]; }
    const unsigned char* at(int x, int y) const
    {
        return &pixels[(size_t)y * rowBytes() + (size_t)x * (size_t)channels];
    }
    // Turns the picture upside down in place.
    void flipRows();
    // Gives the memory back; the picture is empty after.
    void release();

    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> pixels;
};
