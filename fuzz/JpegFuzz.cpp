// Fuzzes the JPEG loading of the engine's image loader.
//
// A few bytes can declare a picture of 16384 x 16384 pixels that libjpeg then decodes and
// the loader resamples: correct, but seconds per input, which starves the fuzzer. The
// harness reads the header first (libjpeg, from memory) and passes such inputs over; every
// other input, including those whose header libjpeg refuses, goes to the loader.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "ImageFuzz.h"

namespace {

// Larger pictures are skipped: 1024 x 1024 still covers every resampling path.
constexpr unsigned long maxFuzzedPixels = 1024ul * 1024ul;

struct HeaderErrors {
    jpeg_error_mgr pub;
    jmp_buf jumpBack;
};

void headerErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<HeaderErrors*>(info->err)->jumpBack, 1);
}

void quietMessage(j_common_ptr, int) {}

// True when the header reads and declares more pixels than the harness decodes.
bool declaresHugePicture(const uint8_t* data, size_t size)
{
    jpeg_decompress_struct info;
    HeaderErrors errors;
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = headerErrorExit;
    errors.pub.emit_message = quietMessage;
    volatile bool huge = false;
    if (setjmp(errors.jumpBack) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data, (unsigned long)size);
        jpeg_read_header(&info, TRUE);
        huge = (unsigned long)info.image_width * info.image_height > maxFuzzedPixels;
    }
    jpeg_destroy_decompress(&info);
    return huge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (declaresHugePicture(data, size))
        return 0;
    fuzzImageLoader("fuzz.jpg", data, size);
    return 0;
}
