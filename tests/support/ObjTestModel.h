// ObjTestModel: an OBJ model read from text the test writes into a fresh folder, and
// what the reader tests look at in it (vertex indices, the material of each triangle,
// normals, report paths).
//
// Depends on: TempDir, model/ObjReader, GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "model/ObjReader.h"

// The OBJ text goes to "models/m.obj", the MTL text (when given) to "models/lib.mtl", and
// each named picture to an empty file of that name in "models/" (the reader only checks
// that a material's picture is there).
struct ReadModel {
    TempDir dir;
    std::unique_ptr<ObjMesh> mesh;
    explicit ReadModel(const std::string& obj, const std::string& mtl = "",
                       const std::vector<std::string>& pictures = {})
    {
        if (!mtl.empty())
            dir.write("models/lib.mtl", mtl);
        for (const std::string& picture : pictures)
            if (!picture.empty())
                dir.write("models/" + picture, "");
        mesh = ObjReader::readObj(dir.write("models/m.obj", obj));
    }
};

// A death test's child runs the test again with a temporary folder of its own: its
// reports name a file in some temporary folder.
inline std::string inTempDir(const std::string& name)
{
    return "/tmp/[^\n\"]*/" + name;
}

inline std::vector<int> vertexIndices(const ObjMesh& mesh)
{
    std::vector<int> indices;
    for (const ObjTriangle& triangle : mesh.triangles)
        indices.insert(indices.end(), triangle.vindices, triangle.vindices + 3);
    return indices;
}

// The name of the material each triangle is drawn with, in triangle order.
inline std::vector<std::string> triangleMaterials(const ObjMesh& mesh)
{
    std::vector<std::string> names(mesh.triangles.size());
    for (const ObjGroup& group : mesh.groups)
        for (int index : group.triangles)
            names.at(index) = mesh.materials.empty() ? "" : mesh.materials.at(group.material).name;
    return names;
}

inline void expectNear(const Float3& actual, const Float3& expected)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << "component " << i << " of " << actual;
}

// The normal a triangle's corner is drawn with.
inline Float3 cornerNormal(const ObjMesh& mesh, int triangle, int corner)
{
    return mesh.normals.at(mesh.triangles.at(triangle).nindices[corner] - 1);
}
