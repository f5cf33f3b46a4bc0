// CubePicker: the first solid cube along a ray, for pointing at the world with the mouse.
//
// The ray walks the cube cells it passes through, in order, crossing each cell border
// exactly (a grid traversal, no fixed steps). Cube c covers the world box from
// c * size_one_cube to (c + 1) * size_one_cube. A cell is solid when a collidable aggregate
// of the region index holds its centre; the aggregates' lists are read directly, so
// regions whose vertex buffers are not built yet count as well.
//
// The cells walked are those whose inside the ray crosses: a ray that only touches a cube
// along an edge or at a corner passes it by, and a ray lying in the plane between two
// layers of cells walks the layer on the high side of that plane.
//
// Depends on: core/BasicVector, world/WorldIndexator, world/CubeTypeList.
#pragma once

#include <vector>

#include "core/BasicVector.h"

class WorldIndexator;

struct CubePick {
    bool hit = false;
    // The cube hit (cube coordinates).
    Int3 cube = Int3(0, 0, 0);
    // Outward normal of the cube face the ray entered by, (0, 0, 0) when the ray starts
    // inside a solid cube. A ray entering across an edge or a corner names the face of the
    // crossed axes that it faces most directly.
    Int3 face = Int3(0, 0, 0);
    // World units from the ray's origin to where it enters the cube (0 from inside).
    float distance = 0.f;

    // The cell in front of the face: where a new cube goes.
    Int3 emptyCell() const { return cube + face; }
};

class CubePicker {
public:
    // The first solid cube within maxDistance (world units) of the origin along the
    // direction, which need not be of unit length. A zero or non-finite direction hits
    // nothing.
    static CubePick pick(WorldIndexator& regions, const Float3& origin, const Float3& direction, float maxDistance);
    // The same with each cube type's collidability given by index (a cube type list's
    // collidableTable): no cube type is looked up.
    static CubePick pick(WorldIndexator& regions, const std::vector<char>& collidable, const Float3& origin,
                         const Float3& direction, float maxDistance);
};
