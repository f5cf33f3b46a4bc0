#include "gl/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>

#include "gl/ViewFrustum.h"

namespace {

// How far (in coarse pixels) a pixel square is widened before the coverage test: room for
// the rounding of the window's own rasterizer.
const float coverageMargin = 0.02f;

// The faces of a box as corner indices (bit 0: x max, bit 1: y max, bit 2: z max), each
// counter-clockwise seen from outside.
const int boxFaces[6][4] = {
    {0, 4, 6, 2},  // -X
    {1, 3, 7, 5},  // +X
    {0, 1, 5, 4},  // -Y
    {2, 6, 7, 3},  // +Y
    {0, 2, 3, 1},  // -Z
    {4, 5, 7, 6},  // +Z
};

Float3 boxCorner(const Float3& boxMin, const Float3& boxMax, int bits)
{
    return Float3(bits & 1 ? boxMax.x() : boxMin.x(), bits & 2 ? boxMax.y() : boxMin.y(),
                  bits & 4 ? boxMax.z() : boxMin.z());
}

}  // namespace

OcclusionBuffer::OcclusionBuffer(int parWidth, int parHeight)
    : width(std::max(1, parWidth)), height(std::max(1, parHeight)), depth((size_t)width * height, 0.f)
{
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 4; column++)
            clip[row][column] = row == column ? 1.f : 0.f;
}

void OcclusionBuffer::begin(const float projection[16], const float view[16], float parDepthMargin)
{
    ViewFrustum::clipMatrix(projection, view, clip);
    depthMargin = std::max(0.f, parDepthMargin);
    std::fill(depth.begin(), depth.end(), 0.f);
    pixelsWritten = 0;
}

bool OcclusionBuffer::project(const Float3& p, Projected& out) const
{
    float c[4];
    toClip(p, c);
    // In front of the near plane (and so of the eye).
    return c[2] >= -c[3] && toPixels(c, out);
}

bool OcclusionBuffer::toPixels(const float c[4], Projected& out) const
{
    if (!(c[3] > 1e-6f))
        return false;  // w stays clear of zero
    float inverseW = 1.f / c[3];
    out.x = (c[0] * inverseW + 1.f) * 0.5f * (float)width;
    out.y = (c[1] * inverseW + 1.f) * 0.5f * (float)height;
    out.inverseW = inverseW;
    return std::isfinite(out.x) && std::isfinite(out.y);
}

float OcclusionBuffer::signedArea(const Projected* corners, int nbCorners)
{
    // Twice the area, positive when the corners turn counter-clockwise.
    float area = 0.f;
    for (int k = 0; k < nbCorners; k++) {
        const Projected& a = corners[k];
        const Projected& b = corners[(k + 1) % nbCorners];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

void OcclusionBuffer::toClip(const Float3& p, float out[4]) const
{
    for (int row = 0; row < 4; row++)
        out[row] = clip[row][0] * p.x() + clip[row][1] * p.y() + clip[row][2] * p.z() + clip[row][3];
}

void OcclusionBuffer::addOccluderBox(const Float3& boxMin, const Float3& boxMax)
{
    float corners[8][4];
    for (int i = 0; i < 8; i++)
        toClip(boxCorner(boxMin, boxMax, i), corners[i]);
    for (const int* face : boxFaces) {
        float quad[4][4];
        for (int k = 0; k < 4; k++)
            std::copy(corners[face[k]], corners[face[k]] + 4, quad[k]);
        addClipPolygon(quad, 4, true);
    }
}

void OcclusionBuffer::addOccluderPolygon(const Float3* corners, int nbCorners)
{
    if (nbCorners < 3 || nbCorners > maxPolygonCorners - 2)
        return;
    float polygon[maxPolygonCorners][4];
    for (int k = 0; k < nbCorners; k++)
        toClip(corners[k], polygon[k]);
    addClipPolygon(polygon, nbCorners, false);
}

void OcclusionBuffer::addClipPolygon(const float (*polygon)[4], int nbCorners, bool frontOnly)
{
    // Cut to what the window draws of it: in front of the near plane, before the far one.
    float cut[2][maxPolygonCorners][4];
    int nbCut = nbCorners;
    for (int k = 0; k < nbCorners; k++)
        std::copy(polygon[k], polygon[k] + 4, cut[0][k]);
    for (int plane = 0; plane < 2; plane++) {
        float sign = plane == 0 ? 1.f : -1.f;  // w + z >= 0, then w - z >= 0
        const float(*in)[4] = cut[plane];
        float(*out)[4] = cut[1 - plane];
        int nbOut = 0;
        for (int k = 0; k < nbCut; k++) {
            const float* a = in[k];
            const float* b = in[(k + 1) % nbCut];
            float da = a[3] + sign * a[2], db = b[3] + sign * b[2];
            if (da >= 0.f)
                std::copy(a, a + 4, out[nbOut++]);
            if ((da >= 0.f) != (db >= 0.f) && nbOut < maxPolygonCorners) {
                float t = da / (da - db);
                for (int c = 0; c < 4; c++)
                    out[nbOut][c] = a[c] + (b[c] - a[c]) * t;
                nbOut++;
            }
            if (nbOut >= maxPolygonCorners)
                break;
        }
        nbCut = nbOut;
        if (nbCut < 3)
            return;
    }
    Projected projected[maxPolygonCorners];
    for (int k = 0; k < nbCut; k++)
        if (!toPixels(cut[0][k], projected[k]))
            return;
    float area = signedArea(projected, nbCut);
    // Counter-clockwise on the screen: the face looks toward the camera.
    if (frontOnly && !(area > 0.f))
        return;
    rasterize(projected, nbCut, area);
}

void OcclusionBuffer::rasterize(const Projected* corners, int nbCorners, float area)
{
    // Edges as n . (x, y) + d >= 0 inside, whatever the winding.
    if (!(std::fabs(area) > 1e-6f))
        return;
    float sign = area > 0.f ? 1.f : -1.f;
    float edges[maxPolygonCorners][3];
    for (int k = 0; k < nbCorners; k++) {
        const Projected& a = corners[k];
        const Projected& b = corners[(k + 1) % nbCorners];
        edges[k][0] = -(b.y - a.y) * sign;
        edges[k][1] = (b.x - a.x) * sign;
        edges[k][2] = -(edges[k][0] * a.x + edges[k][1] * a.y);
    }

    // 1 / w = gx x + gy y + g0 over the polygon, from its widest corner triangle.
    int best = 1;
    float bestArea = 0.f;
    for (int k = 1; k + 1 < nbCorners; k++) {
        float triangle = (corners[k].x - corners[0].x) * (corners[k + 1].y - corners[0].y) -
                         (corners[k + 1].x - corners[0].x) * (corners[k].y - corners[0].y);
        if (std::fabs(triangle) > std::fabs(bestArea)) {
            bestArea = triangle;
            best = k;
        }
    }
    const Projected& p0 = corners[0];
    const Projected& p1 = corners[best];
    const Projected& p2 = corners[best + 1];
    float dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dq1 = p1.inverseW - p0.inverseW;
    float dx2 = p2.x - p0.x, dy2 = p2.y - p0.y, dq2 = p2.inverseW - p0.inverseW;
    float gx = (dq1 * dy2 - dq2 * dy1) / bestArea;
    float gy = (dx1 * dq2 - dx2 * dq1) / bestArea;
    float g0 = p0.inverseW - gx * p0.x - gy * p0.y;
    if (!std::isfinite(gx) || !std::isfinite(gy) || !std::isfinite(g0))
        return;
    // The farthest value over a pixel square lies this far below its centre's.
    float squareSpread = (std::fabs(gx) + std::fabs(gy)) * 0.5f;
    // The lowest 1 / w of the corners bounds the polygon's from below, against rounding.
    float lowestCorner = corners[0].inverseW;
    for (int k = 1; k < nbCorners; k++)
        lowestCorner = std::min(lowestCorner, corners[k].inverseW);

    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int k = 1; k < nbCorners; k++) {
        minX = std::min(minX, corners[k].x);
        maxX = std::max(maxX, corners[k].x);
        minY = std::min(minY, corners[k].y);
        maxY = std::max(maxY, corners[k].y);
    }
    // Only pixels whose whole square lies inside can be written.
    int x0 = std::max(0, (int)std::ceil(std::max(minX, -1.f)));
    int x1 = std::min(width, (int)std::floor(std::min(maxX, (float)width + 1.f)));
    int y0 = std::max(0, (int)std::ceil(std::max(minY, -1.f)));
    int y1 = std::min(height, (int)std::floor(std::min(maxY, (float)height + 1.f)));
    float reach[maxPolygonCorners];
    for (int k = 0; k < nbCorners; k++)
        reach[k] = (std::fabs(edges[k][0]) + std::fabs(edges[k][1])) * (0.5f + coverageMargin);
    for (int y = y0; y < y1; y++) {
        float cy = (float)y + 0.5f;
        for (int x = x0; x < x1; x++) {
            float cx = (float)x + 0.5f;
            bool covered = true;
            for (int k = 0; k < nbCorners && covered; k++)
                covered = edges[k][0] * cx + edges[k][1] * cy + edges[k][2] >= reach[k];
            if (!covered)
                continue;
            float farthest = std::max(lowestCorner, gx * cx + gy * cy + g0 - squareSpread);
            float& stored = depth[(size_t)y * width + x];
            if (farthest > stored) {
                stored = farthest;
                pixelsWritten++;
            }
        }
    }
}

bool OcclusionBuffer::screenRectangle(const Float3& boxMin, const Float3& boxMax, int rect[4]) const
{
    float nearest = 0.f;
    return boxOnScreen(boxMin, boxMax, rect, nearest);
}

bool OcclusionBuffer::boxOnScreen(const Float3& boxMin, const Float3& boxMax, int rect[4], float& nearest) const
{
    float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
    nearest = 0.f;
    for (int i = 0; i < 8; i++) {
        Projected p;
        if (!project(boxCorner(boxMin, boxMax, i), p))
            return false;
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
        nearest = std::max(nearest, p.inverseW);
    }
    // Rounded outward by a whole pixel's margin of rounding, clamped to the buffer.
    rect[0] = (int)std::max(0.f, std::floor(minX - coverageMargin));
    rect[1] = (int)std::max(0.f, std::floor(minY - coverageMargin));
    rect[2] = (int)std::min((float)width, std::ceil(maxX + coverageMargin));
    rect[3] = (int)std::min((float)height, std::ceil(maxY + coverageMargin));
    return rect[0] < rect[2] && rect[1] < rect[3];
}

bool OcclusionBuffer::isBoxHidden(const Float3& boxMin, const Float3& boxMax) const
{
    int rect[4];
    float nearest = 0.f;
    if (!boxOnScreen(boxMin, boxMax, rect, nearest))
        return false;
    float needed = nearest + depthMargin;
    for (int y = rect[1]; y < rect[3]; y++)
        for (int x = rect[0]; x < rect[2]; x++)
            if (!(depth[(size_t)y * width + x] > needed))
                return false;
    return true;
}
