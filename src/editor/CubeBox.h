// CubeBox: a box of whole cubes in cube coordinates. A cube is named by its lowest corner
// (the grid point the editor's cursor stands on); the box holds the cubes c with
// min <= c < max on every axis, so its size in cubes is max - min. A box with max <= min
// on some axis holds no cube.
//
// The editor's selections, clipboard pieces and cuts are all CubeBoxes; turning one into
// an aggregate's world box is CubeGrid's cube-to-world conversion of both corners.
//
// Depends on: core/BasicVector.
#pragma once

#include "core/BasicVector.h"

struct CubeBox {
    Int3 min = Int3(0, 0, 0);
    Int3 max = Int3(0, 0, 0);

    CubeBox() = default;
    CubeBox(const Int3& parMin, const Int3& parMax) : min(parMin), max(parMax) {}
    // The smallest box that holds both cubes (given in any order).
    static CubeBox spanning(const Int3& cubeA, const Int3& cubeB);

    Int3 size() const { return max - min; }
    bool isEmpty() const;
    // Number of cubes (0 for an empty box).
    long long volume() const;
    bool containsCube(const Int3& cube) const;
    bool contains(const CubeBox& other) const;
    // They share at least one cube.
    bool intersects(const CubeBox& other) const;
    // The cubes both hold (an empty box when they share none).
    CubeBox intersection(const CubeBox& other) const;
    CubeBox translated(const Int3& offset) const { return CubeBox(min + offset, max + offset); }

    bool operator==(const CubeBox& other) const { return min == other.min && max == other.max; }
    bool operator!=(const CubeBox& other) const { return !(*this == other); }
};
