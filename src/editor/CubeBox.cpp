/*
 * Box arithmetic on half-open ranges; a box inverted on any axis counts as empty, and intersects
 * rests on intersection and isEmpty.
 */
#include "editor/CubeBox.h"

#include <algorithm>

CubeBox CubeBox::spanning(const Int3& cubeA, const Int3& cubeB)
{
    CubeBox box;
    for (int axis = 0; axis < 3; axis++) {
        box.min[axis] = std::min(cubeA[axis], cubeB[axis]);
        // Max gets +1 because it is exclusive: cubes (3, 0, 5) and (1, 2, 5) give min (1, 0, 5),
        // max (4, 3, 6).
        box.max[axis] = std::max(cubeA[axis], cubeB[axis]) + 1;
    }
    return box;
}

bool CubeBox::isEmpty() const
{
    return max.x() <= min.x() || max.y() <= min.y() || max.z() <= min.z();
}

long long CubeBox::volume() const
{
    if (isEmpty())
        return 0;
    Int3 edge = size();
    // Widened before multiplying: 2048 cubes per edge gives 2^33 cubes, beyond int.
    return (long long)edge.x() * edge.y() * edge.z();
}

bool CubeBox::containsCube(const Int3& cube) const
{
    return cube >= min && cube < max;
}

bool CubeBox::contains(const CubeBox& other) const
{
    return other.isEmpty() || (other.min >= min && other.max <= max);
}

bool CubeBox::intersects(const CubeBox& other) const
{
    return !intersection(other).isEmpty();
}

CubeBox CubeBox::intersection(const CubeBox& other) const
{
    CubeBox both;
    for (int axis = 0; axis < 3; axis++) {
        both.min[axis] = std::max(min[axis], other.min[axis]);
        both.max[axis] = std::min(max[axis], other.max[axis]);
    }
    return both;
}
