/*
 * Builds a glTF node's local matrix, multiplies matrices and applies them to points and normals,
 * keeping every matrix column after column as glTF does. ofNode takes a node's 16 numbers as they
 * are, or composes translation, rotation and scale, any of which may be absent, into one matrix; a
 * wrong count of numbers is fatal. normal transforms by the cofactors of the upper 3 × 3 block,
 * corrected by the determinant's sign, then normalises.
 */
#include "model/NodeTransform.h"

#include <tiny_gltf.h>

#include <cmath>

#include "core/FatalError.h"

namespace {

[[noreturn]] void failAtNode(const std::string& path, int index, const std::string& what)
{
    // FATAL receives a message of the form "readGltf() failed: node 3: a scale needs 3 numbers in
    // "file"".
    FATAL(("readGltf() failed: node " + std::to_string(index) + ": " + what + " in \"" + path + "\"").c_str());
}

}  // namespace

NodeTransform NodeTransform::ofNode(const tinygltf::Node& node, int index, const std::string& path)
{
    NodeTransform local;
    // A matrix takes precedence, and any translation, rotation or scale of the same node is then
    // not read.
    if (!node.matrix.empty()) {
        if (node.matrix.size() != 16)
            failAtNode(path, index, "a matrix needs 16 numbers");
        for (int i = 0; i < 16; i++)
            local.m[i] = node.matrix[i];
        return local;
    }
    if (!node.translation.empty() && node.translation.size() != 3)
        failAtNode(path, index, "a translation needs 3 numbers");
    if (!node.rotation.empty() && node.rotation.size() != 4)
        failAtNode(path, index, "a rotation needs 4 numbers");
    if (!node.scale.empty() && node.scale.size() != 3)
        failAtNode(path, index, "a scale needs 3 numbers");
    // An all-zero quaternion leaves the 3 × 3 part at identity. Example: (0, 0, 0.7071, 0.7071), a
    // quarter turn about z, gives a first column (0, 1, 0), sending x to y.
    if (node.rotation.size() == 4) {
        double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
        double length = std::sqrt(x * x + y * y + z * z + w * w);
        if (length > 0) {
            x /= length, y /= length, z /= length, w /= length;
            // Column after column.
            const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                                 2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                                 2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
            for (int column = 0; column < 3; column++)
                for (int row = 0; row < 3; row++)
                    local.m[column * 4 + row] = r[column * 3 + row];
        }
    }
    // Scaling each column gives rotation times scale, so the scale acts first: scale (2, 1, 1)
    // doubles column 0.
    for (int column = 0; column < 3 && node.scale.size() == 3; column++)
        for (int row = 0; row < 3; row++)
            local.m[column * 4 + row] *= node.scale[column];
    // The translation fills column 3, m[12] to m[14], applied after rotation and scale.
    for (int row = 0; row < 3 && node.translation.size() == 3; row++)
        local.m[12 + row] = node.translation[row];
    return local;
}

NodeTransform NodeTransform::operator*(const NodeTransform& other) const
{
    NodeTransform product;
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++) {
            double sum = 0;
            for (int k = 0; k < 4; k++)
                sum += at(row, k) * other.at(k, column);
            // The product applies other first, then this.
            product.m[column * 4 + row] = sum;
        }
    return product;
}

Float3 NodeTransform::point(double x, double y, double z) const
{
    // The point is taken with w = 1; the bottom row is not used.
    return Float3((float)(at(0, 0) * x + at(0, 1) * y + at(0, 2) * z + at(0, 3)),
                  (float)(at(1, 0) * x + at(1, 1) * y + at(1, 2) * z + at(1, 3)),
                  (float)(at(2, 0) * x + at(2, 1) * y + at(2, 2) * z + at(2, 3)));
}

double NodeTransform::determinant3() const
{
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

Float3 NodeTransform::normal(double x, double y, double z) const
{
    // The cofactor matrix is the inverse transpose times the determinant: its sign is
    // taken out so that a mirroring transform keeps normals outward.
    auto cofactor = [this](int row, int column) {
        int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (column + 1) % 3, c1 = (column + 2) % 3;
        return at(r0, c0) * at(r1, c1) - at(r0, c1) * at(r1, c0);
    };
    // Cofactors equal the inverse transpose times the determinant, so a negative determinant would
    // flip normals inward without this sign.
    const double sign = determinant3() < 0 ? -1.0 : 1.0;
    double n[3];
    for (int row = 0; row < 3; row++)
        n[row] = sign * (cofactor(row, 0) * x + cofactor(row, 1) * y + cofactor(row, 2) * z);
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Written as !(length > 0) so that a NaN length also gives (0, 0, 0).
    if (!(length > 0))
        return Float3(0.f, 0.f, 0.f);
    return Float3((float)(n[0] / length), (float)(n[1] / length), (float)(n[2] / length));
}
