// Fuzzes the TGA loading of the engine's image loader.
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageLoader("fuzz.tga", data, size);
    return 0;
}
