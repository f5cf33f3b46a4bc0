// NodeTransform: the placement of a glTF node, a 4 x 4 matrix of doubles kept column after
// column as glTF writes it: made from a node's matrix or its translation, rotation
// (a quaternion, normalised here) and scale, combined with its parent's, and applied to
// positions and normals (by the cofactors of its 3 x 3 part, so that scaling along one
// axis keeps normals upright; a mirroring transform keeps them outward).
//
// A node whose matrix, translation, rotation or scale has the wrong count of numbers ends
// in the fatal report "readGltf() failed: node N: ... in "<file>"".
// Depends on: tinygltf (the node's structure), core/BasicVector, core/FatalError.
#pragma once

#include <string>

#include "core/BasicVector.h"

namespace tinygltf {
class Node;
}

class NodeTransform {
public:
    // The identity.
    NodeTransform() = default;
    // The node's own transform; index and path name it in reports.
    static NodeTransform ofNode(const tinygltf::Node& node, int index, const std::string& path);

    NodeTransform operator*(const NodeTransform& other) const;
    Float3 point(double x, double y, double z) const;
    // The unit normal, or (0, 0, 0) when the transform flattens it.
    Float3 normal(double x, double y, double z) const;
    // The determinant of the 3 x 3 part: negative for a mirroring transform.
    double determinant3() const;

private:
    double at(int row, int column) const { return m[column * 4 + row]; }

    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
