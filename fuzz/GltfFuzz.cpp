// Fuzzes the glTF reader. An input that begins with "glTF" is a whole ".glb" file;
// any other input is the JSON of a ".gltf", then optionally a zero byte and the bytes of
// "model.bin", the side buffer the JSON may name (a "model.png" beside it holds a small
// picture for image URIs). What the reader accepts then goes through the geometry steps
// the model cache runs (MeshInvariants).
#include <cstring>

#include "FuzzInput.h"
#include "MeshInvariants.h"
#include "model/GltfReader.h"

namespace {

// A 1 x 1 RGB PNG (a red pixel).
const unsigned char redPixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
    0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string picture = FuzzInput::writeFile("model.png", redPixelPng, sizeof redPixelPng);
    std::string path;
    if (size >= 4 && std::memcmp(data, "glTF", 4) == 0) {
        path = FuzzInput::writeFile("model.glb", data, size);
    } else {
        const uint8_t* zero = (const uint8_t*)std::memchr(data, 0, size);
        size_t jsonSize = zero ? (size_t)(zero - data) : size;
        path = FuzzInput::writeFile("model.gltf", data, jsonSize);
        if (zero)
            FuzzInput::writeFile("model.bin", zero + 1, size - jsonSize - 1);
        else
            FuzzInput::writeFile("model.bin", "");
    }
    FuzzInput::rejectingReports([&] {
        std::unique_ptr<ObjMesh> mesh = GltfReader::readGltf(path);
        FUZZ_CHECK(mesh != nullptr);
        MeshInvariants::runCacheSteps(*mesh);
    });
    return 0;
}
