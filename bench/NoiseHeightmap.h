// NoiseHeightmap: the heightmap the large-world benchmarks generate landscapes from:
// smooth value noise of four octaves (lattices of 1/4 to 1/32 of the edge), the same on
// every run, as RGB pixels scaled to 0..255.
//
// Depends on: the standard library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Smooth value noise, four octaves (lattices of 1/4 to 1/32 of the edge), scaled to 0..255.
inline std::vector<unsigned char> noiseHeightmap(int edge)
{
    std::vector<float> sum((size_t)edge * edge, 0.f);
    uint32_t state = 12345;
    auto random01 = [&state] {
        state = state * 1664525u + 1013904223u;
        return (float)(state >> 8) / (float)(1u << 24);
    };
    float amplitude = 1.f;
    for (int cells = 4; cells <= 32; cells *= 2, amplitude *= 0.5f) {
        std::vector<float> lattice((size_t)(cells + 1) * (cells + 1));
        for (float& v : lattice)
            v = random01();
        float step = (float)edge / (float)cells;
        for (int y = 0; y < edge; y++)
            for (int x = 0; x < edge; x++) {
                float fx = x / step, fy = y / step;
                int ix = (int)fx, iy = (int)fy;
                float tx = fx - ix, ty = fy - iy;
                tx = tx * tx * (3.f - 2.f * tx);
                ty = ty * ty * (3.f - 2.f * ty);
                auto at = [&](int a, int b) { return lattice[(size_t)b * (cells + 1) + a]; };
                float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
                float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
                sum[(size_t)y * edge + x] += amplitude * (top + (bottom - top) * ty);
            }
    }
    float lo = *std::min_element(sum.begin(), sum.end()), hi = *std::max_element(sum.begin(), sum.end());
    std::vector<unsigned char> pixels;
    pixels.reserve(sum.size() * 3);
    for (float v : sum) {
        unsigned char grey = (unsigned char)std::lround((v - lo) / (hi - lo) * 255.f);
        pixels.insert(pixels.end(), {grey, grey, grey});
    }
    return pixels;
}
