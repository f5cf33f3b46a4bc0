// Node transforms of glTF models: translation, rotation and scale in that order, a
// matrix given whole, a parent's transform applied after its child's, normals under
// uneven and mirroring scales, and the report for a wrong count of numbers.
#include <gtest/gtest.h>

#include <tiny_gltf.h>

#include <cmath>

#include "model/NodeTransform.h"

namespace {

void expectNear(const Float3& actual, const Float3& expected)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << "component " << i << " of " << actual;
}

tinygltf::Node node(std::vector<double> translation, std::vector<double> rotation, std::vector<double> scale)
{
    tinygltf::Node made;
    made.translation = translation;
    made.rotation = rotation;
    made.scale = scale;
    return made;
}

}  // namespace

TEST(NodeTransform, PointsAndNormals)
{
    const double half = std::sqrt(0.5);
    struct Case {
        const char* what;
        tinygltf::Node node;
        Float3 point, normal;  // where (1, 0, 0) goes, and the normal (1, 1, 0) / sqrt 2
    };
    const Case cases[] = {
        {"translation", node({1, 2, 3}, {}, {}), {2, 2, 3}, {(float)half, (float)half, 0}},
        {"quarter turn about z", node({}, {0, 0, half, half}, {}), {0, 1, 0}, {-(float)half, (float)half, 0}},
        {"rotation not of unit length", node({}, {0, 0, 2, 2}, {}), {0, 1, 0}, {-(float)half, (float)half, 0}},
        {"scale, then turn, then move",
         node({0, 0, 5}, {0, 0, half, half}, {2, 1, 1}),
         {0, 2, 5},
         {-2 / std::sqrt(5.f), 1 / std::sqrt(5.f), 0}},
        {"uneven scale", node({}, {}, {2, 1, 1}), {2, 0, 0}, {1 / std::sqrt(5.f), 2 / std::sqrt(5.f), 0}},
        {"mirror", node({}, {}, {-1, 1, 1}), {-1, 0, 0}, {-(float)half, (float)half, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NodeTransform transform = NodeTransform::ofNode(c.node, 0, "m.gltf");
        expectNear(transform.point(1, 0, 0), c.point);
        expectNear(transform.normal(half, half, 0), c.normal);
    }
    EXPECT_LT(NodeTransform::ofNode(node({}, {}, {-1, 1, 1}), 0, "m.gltf").determinant3(), 0);

    // A matrix, column after column, and a parent moving its child.
    tinygltf::Node withMatrix;
    withMatrix.matrix = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};  // quarter turn, then x + 10
    NodeTransform parent = NodeTransform::ofNode(node({0, 100, 0}, {}, {}), 0, "m.gltf");
    expectNear((parent * NodeTransform::ofNode(withMatrix, 1, "m.gltf")).point(1, 0, 0), Float3(10, 101, 0));
}

TEST(NodeTransformDeathTest, WrongCountsAreReported)
{
    tinygltf::Node badMatrix;
    badMatrix.matrix = {1, 0, 0};
    EXPECT_EXIT(NodeTransform::ofNode(badMatrix, 4, "m.gltf"), ::testing::ExitedWithCode(1),
                "Message: readGltf\\(\\) failed: node 4: a matrix needs 16 numbers in \"m.gltf\"\n");
    EXPECT_EXIT(NodeTransform::ofNode(node({1, 2}, {}, {}), 2, "m.gltf"), ::testing::ExitedWithCode(1),
                "node 2: a translation needs 3 numbers");
    EXPECT_EXIT(NodeTransform::ofNode(node({}, {1}, {}), 2, "m.gltf"), ::testing::ExitedWithCode(1),
                "node 2: a rotation needs 4 numbers");
    EXPECT_EXIT(NodeTransform::ofNode(node({}, {}, {1, 1, 1, 1}), 2, "m.gltf"), ::testing::ExitedWithCode(1),
                "node 2: a scale needs 3 numbers");
}
