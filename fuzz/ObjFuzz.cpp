// Fuzzes the OBJ reader with its MTL library. The input is the OBJ text, then optionally a
// zero byte and the text of "model.mtl" (which the OBJ names with "mtllib model.mtl").
// What the reader accepts then goes through the geometry steps the model cache runs
// (facet normals, vertex normals, welding), and every index that drawing and collision
// follow must stay inside its list.
#include <cstring>

#include "FuzzInput.h"
#include "model/ObjReader.h"

namespace {

void checkIndices(const ObjMesh& mesh)
{
    for (const ObjTriangle& t : mesh.triangles) {
        for (int c = 0; c < 3; c++) {
            FUZZ_CHECK(t.vindices[c] >= 1 && (size_t)t.vindices[c] <= mesh.vertices.size());
            FUZZ_CHECK(t.nindices[c] >= 0 && (size_t)t.nindices[c] <= mesh.normals.size());
            FUZZ_CHECK(t.tindices[c] >= 0 && (size_t)t.tindices[c] <= mesh.texcoords.size());
        }
        FUZZ_CHECK(t.findex >= 0 && (size_t)t.findex < mesh.facetNormals.size());
    }
    for (const ObjGroup& group : mesh.groups) {
        // Without a material library no material is set (drawing uses none).
        FUZZ_CHECK(mesh.materials.empty() || (group.material >= 0 && (size_t)group.material < mesh.materials.size()));
        for (int index : group.triangles)
            FUZZ_CHECK(index >= 0 && (size_t)index < mesh.triangles.size());
    }
}

}  // namespace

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
        mesh->computeFacetNormals();
        mesh->computeVertexNormals(90.f);
        checkIndices(*mesh);
        mesh->weld(0.01f);
        checkIndices(*mesh);
        Float3 hit;
        mesh->segmentHit(Float3(-100.f, 0.5f, 0.5f), Float3(100.f, 0.5f, 0.5f), hit);
    });
    return 0;
}
