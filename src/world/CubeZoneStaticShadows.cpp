#include "world/CubeZoneStaticShadows.h"

#include <cmath>
#include <utility>

#include "core/FatalError.h"

namespace {

// The eight corners of an occluder, as signs of the offsets from its centre: c0 is its
// maximum corner, c7 its minimum corner.
const float cornerSigns[8][3] = {{+1, +1, +1}, {-1, +1, +1}, {+1, -1, +1}, {+1, +1, -1},
                                 {-1, -1, +1}, {+1, -1, -1}, {-1, +1, -1}, {-1, -1, -1}};

// The occluder's six faces (-x, +x, -y, +y, -z, +z) as two triangles each, by corner.
const int projectedBoxFaceTriangles[6][6] = {{1, 7, 4, 1, 6, 7}, {0, 2, 5, 0, 5, 3}, {2, 4, 7, 2, 7, 5},
                                             {0, 6, 1, 0, 3, 6}, {3, 5, 7, 3, 7, 6}, {0, 1, 4, 0, 4, 2}};

// Per shadow face: the axis of its normal and its in-plane axes (horizontal, vertical).
const int faceAxis[nbShadowFaces] = {0, 0, 1, 1, 2, 2};
const int horizAxis[nbShadowFaces] = {1, 1, 0, 0, 0, 0};
const int vertAxis[nbShadowFaces] = {2, 2, 2, 2, 1, 1};

// Cell corners: 0 LL, 1 LR, 2 UL, 3 UR.
enum { LL, LR, UL, UR };
// The two corners sharing a cell edge with each corner.
const int cellNeighbours[4][2] = {{LR, UL}, {LL, UR}, {UR, LL}, {LR, UL}};
// With one corner in the shadow: the triangle of that corner and its two moved neighbours
// (emitted in this winding and reversed).
const int oneCornerTriangle[4][3] = {{LL, UL, LR}, {LL, UR, LR}, {LL, UL, UR}, {LR, UL, UR}};
// A quad as two triangles; the winding faces outward for the face's side.
const int quadLowSide[6] = {LL, UR, LR, LL, UL, UR};
const int quadHighSide[6] = {LR, UR, LL, UR, UL, LL};
const bool lowSideWinding[nbShadowFaces] = {true, false, false, true, true, false};

const float cellEdge = 10.f;
const float cellInset = 0.001f;
const float boundaryPrecision = 0.1f;
const float cleanupOffset = 0.1f;

}  // namespace

CubeZoneStaticShadows::CubeZoneStaticShadows(const std::vector<char>& parCollidableTypes)
    : collidableTypes(parCollidableTypes)
{
}

bool CubeZoneStaticShadows::zoneContains(const CubeZone& zone, const Float3& p) const
{
    if (zone.id < 0 || zone.id >= (int)collidableTypes.size() || !collidableTypes[zone.id])
        return false;
    return zone.boxContains(p);
}

void CubeZoneStaticShadows::computeStaticShadows(CubeZone& zone, const std::vector<const CubeZone*>& occluders,
                                                 const Float3& lightPosition)
{
    const Float3& L = lightPosition;
    Float3 min = zone.minCorner(), max = zone.maxCorner();
    zone.shadowTriangles.clear();
    for (int k = 0; k < nbShadowFaces; k++) {
        zone.faceInShadow[k] = false;
        shadowTrianglesForEachFace[k].clear();
    }
    // A face is unlit when the light is not strictly on its outer side.
    for (int a = 0; a < 3; a++) {
        zone.faceInShadow[2 * a] = min[a] <= L[a];
        zone.faceInShadow[2 * a + 1] = max[a] >= L[a];
    }

    for (const CubeZone* occluder : occluders)
        if (occluder != &zone)
            projectOccluder(zone, *occluder, L);
    ASSERT(shadowTrianglesForEachFace[0].size() % 6 == 0, "CubeZoneStaticShadows : projected triangles");

    for (int k = 0; k < nbShadowFaces; k++)
        if (!zone.faceInShadow[k])
            coverFace(zone, k);
    for (int k = 0; k < nbShadowFaces; k++)
        removeHiddenTriangles(zone, k, occluders);
}

void CubeZoneStaticShadows::projectOccluder(const CubeZone& zone, const CubeZone& occluder, const Float3& L)
{
    Float3 min = zone.minCorner(), max = zone.maxCorner();
    Float3 oh = occluder.size / 2.f;
    Float3 omin = occluder.minCorner(), omax = occluder.maxCorner();
    bool blocked[nbShadowFaces] = {};
    for (int i = 0; i < nbShadowFaces; i++)
        tmpShadowTrianglesForEachFace[i].clear();

    for (const float* signs : cornerSigns) {
        Float3 corner = occluder.position + Float3(signs[0] * oh.x(), signs[1] * oh.y(), signs[2] * oh.z());
        for (int a = 0; a < 3; a++) {
            // The corner used for the two planes across axis a. On x and z, an occluder
            // that reaches into the zone's slab is cut at the face plane on the light's side.
            Float3 P = corner;
            if (a != 1) {
                if (P[a] < max[a] && L[a] > max[a] && omax[a] >= max[a])
                    P[a] = max[a];
                if (L[a] < min[a] && P[a] > min[a] && omin[a] <= min[a])
                    P[a] = min[a];
            }
            // The corner must lie between the light and the face plane, on its outer side.
            blocked[2 * a] = blocked[2 * a] || P[a] < L[a] || P[a] > min[a];
            blocked[2 * a + 1] = blocked[2 * a + 1] || P[a] < max[a] || L[a] < P[a];
            for (int side = 0; side < 2; side++) {
                float plane = side == 0 ? min[a] : max[a];
                float t = (plane - L[a]) / (P[a] - L[a]);
                Float3 projected;
                for (int b = 0; b < 3; b++)
                    projected[b] = b == a ? plane : L[b] + t * (P[b] - L[b]);
                tmpShadowTrianglesForEachFace[2 * a + side].push_back(projected - zone.position);
            }
        }
    }

    for (int i = 0; i < nbShadowFaces; i++) {
        ASSERT(tmpShadowTrianglesForEachFace[i].size()==8, "CubeZoneStaticShadows : projected corners");
        if (blocked[i])
            continue;
        const std::vector<Float3>& p = tmpShadowTrianglesForEachFace[i];
        for (const int* triangles : projectedBoxFaceTriangles)
            for (int j = 0; j < 6; j++)
                shadowTrianglesForEachFace[i].push_back(p[triangles[j]]);
    }
}

void CubeZoneStaticShadows::coverFace(CubeZone& zone, int k)
{
    const std::vector<Float3>& triangleVectorTmp = shadowTrianglesForEachFace[k];
    ASSERT(triangleVectorTmp.size() % 6 == 0, "CubeZoneStaticShadows : projected triangles of a face");
    int h = horizAxis[k], v = vertAxis[k];
    Float3 half = zone.size / 2.f;
    float plane = k % 2 == 0 ? -half[faceAxis[k]] : half[faceAxis[k]];
    float H = half[h], V = half[v];

    // Only triangles that come near the face can hold a cell corner or a border point: a
    // point more than a unit to the side of a triangle's bounding box is outside it for
    // sure, so leaving the others out changes no answer and saves most of the tests.
    triangleVectorTmp2.clear();
    for (size_t t = 0; t + 2 < triangleVectorTmp.size(); t += 3) {
        Float2 corners[3];
        float lowH = 1e30f, highH = -1e30f, lowV = 1e30f, highV = -1e30f;
        for (int c = 0; c < 3; c++) {
            corners[c] = Float2(triangleVectorTmp[t + c][h], triangleVectorTmp[t + c][v]);
            lowH = std::fmin(lowH, corners[c].x());
            highH = std::fmax(highH, corners[c].x());
            lowV = std::fmin(lowV, corners[c].y());
            highV = std::fmax(highV, corners[c].y());
        }
        if (highH < -H - 1.f || lowH > H + 1.f || highV < -V - 1.f || lowV > V + 1.f)
            continue;
        triangleVectorTmp2.insert(triangleVectorTmp2.end(), corners, corners + 3);
    }
    ASSERT(triangleVectorTmp2.size() % 3 == 0, "CubeZoneStaticShadows : projected triangles of a face");
    if (triangleVectorTmp2.empty())
        return;  // nothing can be found in any cell

    // Cells of 10 x 10 from the low corner, the last row and column cut to the face. A
    // remainder too thin to hold the inset corners is left out.
    for (int i = 0; -H + cellEdge * i < H - 2.f * cellInset; i++) {
        float minHoriz = -H + cellEdge * i;
        float maxHoriz = std::fmin(minHoriz + cellEdge, H);
        for (int j = 0; -V + cellEdge * j < V - 2.f * cellInset; j++) {
            float minVert = -V + cellEdge * j;
            float maxVert = std::fmin(minVert + cellEdge, V);
            shadowCell(zone.shadowTriangles[k], plane, triangleVectorTmp2, k, minHoriz, maxHoriz, minVert, maxVert);
        }
    }
}

void CubeZoneStaticShadows::removeHiddenTriangles(CubeZone& zone, int k, const std::vector<const CubeZone*>& occluders)
{
    if (std::as_const(zone.shadowTriangles)[k].empty())
        return;
    std::vector<Float3>& triangles = zone.shadowTriangles[k];
    Float3 outward(0.f, 0.f, 0.f);
    outward[faceAxis[k]] = k % 2 == 0 ? -cleanupOffset : cleanupOffset;
    kept.clear();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Float3 points[3];
        for (int j = 0; j < 3; j++)
            points[j] = zone.position + triangles[t + j] + outward;
        bool hidden = false;
        for (const CubeZone* occluder : occluders) {
            if (zoneContains(*occluder, points[0]) && zoneContains(*occluder, points[1]) &&
                zoneContains(*occluder, points[2])) {
                hidden = true;
                break;
            }
        }
        if (!hidden)
            kept.insert(kept.end(), triangles.begin() + t, triangles.begin() + t + 3);
    }
    triangles.swap(kept);
}

bool CubeZoneStaticShadows::shadowCell(std::vector<Float3>& faceList, float planeCoordinate,
                                       const std::vector<Float2>& triangles2D, int k, float minHoriz, float maxHoriz,
                                       float minVert, float maxVert)
{
    ASSERT(minHoriz < maxHoriz && minVert < maxVert, "CubeZoneStaticShadows::shadowCell : empty cell");
    Float2 corners[4] = {Float2(minHoriz + cellInset, minVert + cellInset), Float2(maxHoriz - cellInset, minVert + cellInset),
                         Float2(minHoriz + cellInset, maxVert - cellInset), Float2(maxHoriz - cellInset, maxVert - cellInset)};
    float width = maxHoriz - minHoriz, height = maxVert - minVert;
    bool small = width < cellEdge || height < cellEdge;
    bool tiny = width < 1.f || height < 1.f;

    bool inside[4] = {};
    int nbPointsInside = 0;
    for (size_t t = 0; t + 2 < triangles2D.size() && nbPointsInside < 4; t += 3)
        for (int c = 0; c < 4; c++)
            if (!inside[c] && pointInTriangle(corners[c], &triangles2D[t])) {
                inside[c] = true;
                nbPointsInside++;
            }
    if (nbPointsInside == 0)
        return false;

    if (!(nbPointsInside == 4 || (small && (nbPointsInside != 3 || tiny)))) {
        float hm = (minHoriz + maxHoriz) * 0.5f, vm = (minVert + maxVert) * 0.5f;
        bool all = shadowCell(faceList, planeCoordinate, triangles2D, k, minHoriz, hm, minVert, vm);
        all = shadowCell(faceList, planeCoordinate, triangles2D, k, hm, maxHoriz, minVert, vm) && all;
        all = shadowCell(faceList, planeCoordinate, triangles2D, k, minHoriz, hm, vm, maxVert) && all;
        all = shadowCell(faceList, planeCoordinate, triangles2D, k, hm, maxHoriz, vm, maxVert) && all;
        return all;
    }

    // Outside corners move along a cell edge onto the shadow border, toward their one inside
    // neighbour. Two opposite corners, three or four inside: nothing moves.
    Float2 moved[4] = {corners[0], corners[1], corners[2], corners[3]};
    bool adjacent = nbPointsInside == 1 || (nbPointsInside == 2 && inside[LL] != inside[UR]);
    if (small && adjacent)
        for (int c = 0; c < 4; c++) {
            if (inside[c])
                continue;
            int a = cellNeighbours[c][0], b = cellNeighbours[c][1];
            if (inside[a] != inside[b])
                moved[c] = findShadowBoundary(triangles2D, corners[inside[a] ? a : b], corners[c]);
        }

    Float3 points[4];
    int axis = faceAxis[k], h = horizAxis[k], v = vertAxis[k];
    for (int c = 0; c < 4; c++) {
        points[c][axis] = planeCoordinate;
        points[c][h] = moved[c].x();
        points[c][v] = moved[c].y();
    }
    if (nbPointsInside == 1) {
        int c = 0;
        while (!inside[c])
            c++;
        const int* t = oneCornerTriangle[c];
        faceList.insert(faceList.end(), {points[t[0]], points[t[1]], points[t[2]]});
        faceList.insert(faceList.end(), {points[t[2]], points[t[1]], points[t[0]]});
    } else {
        const int* quad = lowSideWinding[k] ? quadLowSide : quadHighSide;
        for (int i = 0; i < 6; i++)
            faceList.push_back(points[quad[i]]);
    }
    return true;
}

bool CubeZoneStaticShadows::pointInTriangle(const Float2& point, const Float2* triangle)
{
    float ph = point.x(), pv = point.y();
    bool odd = false;
    for (int i = 0; i < 3; i++) {
        const Float2& a = triangle[i];
        const Float2& b = triangle[(i + 1) % 3];
        if (a.y() == b.y())
            continue;
        if (!(pv > std::fmin(a.y(), b.y()) && pv <= std::fmax(a.y(), b.y()) && ph <= std::fmax(a.x(), b.x())))
            continue;
        if (a.x() == b.x() || ph <= a.x() + (pv - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
            odd = !odd;
    }
    return odd;
}

bool CubeZoneStaticShadows::isPointInShadow(const std::vector<Float2>& triangles2D, const Float2& point)
{
    for (size_t t = 0; t + 2 < triangles2D.size(); t += 3)
        if (pointInTriangle(point, &triangles2D[t]))
            return true;
    return false;
}

Float2 CubeZoneStaticShadows::findShadowBoundary(const std::vector<Float2>& triangles2D, Float2 inside, Float2 outside)
{
    for (;;) {
        Float2 middle = (inside + outside) * 0.5f;
        if (std::fabs(outside.x() - inside.x()) < boundaryPrecision && std::fabs(outside.y() - inside.y()) < boundaryPrecision)
            return middle;
        if (isPointInShadow(triangles2D, middle))
            inside = middle;
        else
            outside = middle;
    }
}
