// Fuzzes the JPEG loading of the engine's image loader.
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader("fuzz.jpg", data, size);
    return 0;
}
