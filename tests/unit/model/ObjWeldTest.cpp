// Welding, checked against the plain rule it follows (each vertex merges into the first
// kept vertex whose coordinates each differ from it by less than the distance), written
// out here the slow way: on every model the demo game ships, at several distances, and
// on hand-made vertices at cell borders, far from the origin and not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "AssetOutput.h"
#include "PlayerModel.h"
#include "PropModels.h"
#include "TempDir.h"
#include "model/ObjReader.h"

namespace {

struct Welded {
    std::vector<Float3> vertices;
    std::vector<int> indices;
};

// Every kept vertex tried in order.
Welded weldOneByOne(const ObjMesh& mesh, float distance)
{
    Welded result;
    std::vector<int> newIndex;
    for (const Float3& vertex : mesh.vertices) {
        size_t j = 0;
        while (j < result.vertices.size() && !(std::fabs(vertex.x() - result.vertices[j].x()) < distance &&
                                               std::fabs(vertex.y() - result.vertices[j].y()) < distance &&
                                               std::fabs(vertex.z() - result.vertices[j].z()) < distance))
            j++;
        if (j == result.vertices.size())
            result.vertices.push_back(vertex);
        newIndex.push_back((int)j + 1);
    }
    for (const ObjTriangle& triangle : mesh.triangles)
        for (int index : triangle.vindices)
            result.indices.push_back(newIndex[index - 1]);
    return result;
}

void expectSameWeld(ObjMesh mesh, float distance)
{
    Welded expected = weldOneByOne(mesh, distance);
    mesh.weld(distance);
    std::vector<int> indices;
    for (const ObjTriangle& triangle : mesh.triangles)
        indices.insert(indices.end(), triangle.vindices, triangle.vindices + 3);
    EXPECT_EQ(indices, expected.indices);
    ASSERT_EQ(mesh.vertices.size(), expected.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); i++)
        for (int c = 0; c < 3; c++)  // bit for bit, so NaN equals NaN
            EXPECT_EQ(std::memcmp(&mesh.vertices[i][c], &expected.vertices[i][c], sizeof(float)), 0) << "vertex " << i;
}

}  // namespace

TEST(ObjWeld, SameListsAsOneByOneOnTheDemoModels)
{
    TempDir dir;
    assetgen::AssetOutput output(dir.path());
    assetgen::PropModels::generate(output);
    assetgen::PlayerModel::generate(output);
    int nbModels = 0;
    for (const std::string& name : output.written()) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".obj") != 0)
            continue;
        SCOPED_TRACE(name);
        nbModels++;
        ::testing::internal::CaptureStdout();
        std::unique_ptr<ObjMesh> mesh = ObjReader::readObj(dir.file(name));
        ::testing::internal::GetCapturedStdout();
        for (float distance : {0.001f, 0.01f, 0.5f, 3.f, 1000.f})
            expectSameWeld(*mesh, distance);
    }
    EXPECT_EQ(nbModels, 10);  // five player frames, gem, coin, boat, two gull frames
}

TEST(ObjWeld, SameListsAsOneByOneAtTheEdges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    ObjMesh mesh;
    const Float3 points[] = {
        {0.f, 0.f, 0.f},      {0.0999f, 0.f, 0.f},   {0.1f, 0.f, 0.f},   {0.1999f, 0.f, 0.f},       {-0.f, -0.05f, 0.f},
        {-0.0999f, 0.f, 0.f}, {1e9f, 1e9f, 1e9f},    {1e9f, 1e9f, 1e9f}, {1e9f + 64.f, 1e9f, 1e9f}, {nan, 0.f, 0.f},
        {nan, 0.f, 0.f},      {inf, 0.f, 0.f},       {inf, 0.f, 0.f},    {-3e38f, 0.f, 0.f},        {3e38f, 0.f, 0.f},
        {0.3f, 0.3f, 0.3f},   {0.35f, 0.25f, 0.39f}, {1e-40f, 0.f, 0.f},
    };
    for (const Float3& point : points)
        mesh.vertices.push_back(point);
    for (size_t i = 0; i + 2 < mesh.vertices.size(); i++) {
        ObjTriangle triangle;
        for (int c = 0; c < 3; c++)
            triangle.vindices[c] = (int)(i + c + 1);
        mesh.triangles.push_back(triangle);
    }
    for (float distance : {0.1f, 0.05f, 1e-30f, 100.f, 3e38f, inf, 0.f, -1.f, nan}) {
        SCOPED_TRACE(distance);
        expectSameWeld(mesh, distance);
    }
}
