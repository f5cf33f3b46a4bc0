/*
 * Builds zero-filled pictures, turns them upside down in place and frees their memory.
 */
#include "image/Picture.h"

#include <algorithm>

Picture::Picture(int parWidth, int parHeight, int parChannels)
    : width(parWidth),
      height(parHeight),
      channels(parChannels),
      pixels((size_t)parWidth * (size_t)parHeight * (size_t)parChannels, 0)
{
}

void Picture::flipRows()
{
    const size_t row = rowBytes();
    // Rows swap in pairs from both ends; with an odd height the middle row stays put.
    for (int top = 0, bottom = height - 1; top < bottom; top++, bottom--)
        std::swap_ranges(pixels.begin() + (std::ptrdiff_t)(top * row),
                         pixels.begin() + (std::ptrdiff_t)((top + 1) * row),
                         pixels.begin() + (std::ptrdiff_t)(bottom * row));
}

void Picture::release()
{
    // Swapping with an empty vector gives back the capacity, which clear() would keep.
    std::vector<unsigned char>().swap(pixels);
}
