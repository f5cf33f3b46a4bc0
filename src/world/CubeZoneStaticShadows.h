// CubeZoneStaticShadows: the static shadows that a point light and a list of other
// aggregates cast on the six faces of one aggregate.
//
// Every occluding box is projected from the light onto each face plane of the receiving
// aggregate (its six faces as twelve triangles in that plane). The face is then covered
// with cells of 10 x 10 world units from its low corner; each cell is tested against the
// projected triangles by its four corners (pulled 0.001 inward), subdivided where the
// shadow border crosses it, and its shadowed part emitted as triangles, the border found
// by bisection to 0.1 units. Last, shadow triangles that lie inside a solid aggregate of
// the list (the face lies against it) are dropped.
//
// Results go into the aggregate: shadowTriangles (three points per triangle, relative to
// its centre, each exactly in its face plane) and faceInShadow (the face is turned away
// from the light), both in the shadow order -X, +X, -Y, +Y, -Z, +Z.
//
// An instance keeps its work lists between calls and reads cube type collidability from
// a table made once by the caller, so one instance per thread may run concurrently with
// others on different receiving aggregates (occluders are only read: centre, size, type).
//
// Depends on: world/CubeZone, core/BasicVector.
#pragma once

#include <vector>

#include "core/BasicVector.h"
#include "world/CubeZone.h"

class CubeZoneStaticShadows {
public:
    // collidableTypes[i] is nonzero when cube type i is collidable; aggregates of types
    // outside the table count as not collidable.
    explicit CubeZoneStaticShadows(const std::vector<char>& collidableTypes);

    // Rebuilds zone.shadowTriangles and zone.faceInShadow. The occluder list may hold the
    // zone itself, which casts nothing on itself.
    void computeStaticShadows(CubeZone& zone, const std::vector<const CubeZone*>& occluders,
                              const Float3& lightPosition);

    // One cell [minHoriz, maxHoriz] x [minVert, maxVert] of face k, whose plane lies at
    // planeCoordinate on the face's axis: appends its shadowed part to faceList. True when
    // the cell and all its sub-cells found shadow.
    static bool shadowCell(std::vector<Float3>& faceList, float planeCoordinate, const std::vector<Float2>& triangles2D,
                           int k, float minHoriz, float maxHoriz, float minVert, float maxVert);
    // Even-odd crossing test of a point against one triangle (three points).
    static bool pointInTriangle(const Float2& point, const Float2* triangle);
    static bool isPointInShadow(const std::vector<Float2>& triangles2D, const Float2& point);
    // The shadow border between a point in the shadow and one outside, to 0.1 units.
    static Float2 findShadowBoundary(const std::vector<Float2>& triangles2D, Float2 inside, Float2 outside);

private:
    bool zoneContains(const CubeZone& zone, const Float3& p) const;
    // Step by step: the projected occluder triangles of every face, the cells, the clean-up.
    void projectOccluder(const CubeZone& zone, const CubeZone& occluder, const Float3& lightPosition);
    void coverFace(CubeZone& zone, int k);
    void removeHiddenTriangles(CubeZone& zone, int k, const std::vector<const CubeZone*>& occluders);

    const std::vector<char>& collidableTypes;
    std::vector<Float3> tmpShadowTrianglesForEachFace[nbShadowFaces];
    std::vector<Float3> shadowTrianglesForEachFace[nbShadowFaces];
    std::vector<Float2> triangleVectorTmp2;
    std::vector<Float3> kept;
};
