// Fuzzes the OBJ reader with its MTL library. The input is the OBJ text, then optionally a
// zero byte and the text of "model.mtl" (which the OBJ names with "mtllib model.mtl").
// What the reader accepts then goes through the geometry steps the model cache runs
// (MeshInvariants).
#include <cstring>

#include "FuzzInput.h"
#include "MeshInvariants.h"
#include "model/ObjReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* zero = (const uint8_t*)std::memchr(data, 0, size);
    size_t objSize = zero ? (size_t)(zero - data) : size;
    std::string path = FuzzInput::writeFile("model.obj", data, objSize);
    if (zero)
        FuzzInput::writeFile("model.mtl", zero + 1, size - objSize - 1);
    else
        FuzzInput::writeFile("model.mtl", "newmtl skin\nKd 1 0 0\n");
    FuzzInput::rejectingReports([&] {
        std::unique_ptr<ObjMesh> mesh = ObjReader::readObj(path);
        FUZZ_CHECK(mesh != nullptr);
        MeshInvariants::runCacheSteps(*mesh);
    });
    return 0;
}
