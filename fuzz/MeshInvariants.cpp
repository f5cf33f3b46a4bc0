/*
 * Checks that every index a mesh holds lies inside its list, and that each non-empty material
 * picture has power-of-two sides and all its bytes; runCacheSteps runs this check after the
 * normals and again after welding.
 */
#include "MeshInvariants.h"

#include "FuzzInput.h"

namespace {

bool isPowerOfTwo(int side)
{
    // A side of 1 fails although it is a power of two; 8 & 7 is 0 (true), while 6 & 5 is 4
    // (false).
    return side >= 2 && (side & (side - 1)) == 0;
}

}  // namespace

void MeshInvariants::check(const ObjMesh& mesh)
{
    for (const ObjTriangle& t : mesh.triangles) {
        for (int c = 0; c < 3; c++) {
            // Vertex indices run from 1 to the list size; normal and texture-coordinate indices
            // may also be 0.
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
    for (const ObjMaterial& material : mesh.materials) {
        const Picture& picture = material.texturePicture;
        if (picture.empty())
            continue;
        FUZZ_CHECK(isPowerOfTwo(picture.width) && isPowerOfTwo(picture.height));
        FUZZ_CHECK(picture.channels == 3 || picture.channels == 4);
        FUZZ_CHECK(picture.pixels.size() == picture.rowBytes() * (size_t)picture.height);
    }
}

void MeshInvariants::runCacheSteps(ObjMesh& mesh)
{
    // Facet normals come first because check needs every findex to be below their count.
    mesh.computeFacetNormals();
    if (!mesh.keepNormals)
        mesh.computeVertexNormals(90.f);
    check(mesh);
    mesh.weld(0.01f);
    check(mesh);
    Float3 hit;
    mesh.segmentHit(Float3(-100.f, 0.5f, 0.5f), Float3(100.f, 0.5f, 0.5f), hit);
}
