/*
 * Makes square one-colour PNGs by repeating one pixel's components edge × edge times and encoding
 * them with AssetWriter, which takes the pixel's size as the channel count: 3 for solidPng, 4 with
 * alpha. An 8-pixel RGB picture holds 192 bytes.
 */
#include "TestPictures.h"

#include <vector>

#include "AssetWriter.h"

namespace {

std::string solid(const std::vector<unsigned char>& pixel, int edge)
{
    std::vector<unsigned char> pixels;
    for (int i = 0; i < edge * edge; i++)
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    return AssetWriter::encodePng(edge, edge, (int)pixel.size(), pixels);
}

}  // namespace

std::string solidPng(Rgb colour, int edge)
{
    return solid({(unsigned char)colour.r, (unsigned char)colour.g, (unsigned char)colour.b}, edge);
}

std::string solidPngWithAlpha(Rgb colour, int alpha, int edge)
{
    return solid({(unsigned char)colour.r, (unsigned char)colour.g, (unsigned char)colour.b, (unsigned char)alpha},
                 edge);
}
