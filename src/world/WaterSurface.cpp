/*
 * Plain arithmetic for the sea: the tide phase from a clock, grid snapping, texture repetition,
 * the eight flat ring quads and the 7 x 7 wave cells whose corner heights follow a checkerboard
 * scaled by the crest. The two culling functions build each piece's box from these same figures
 * and return only what the frustum may show.
 */
#include "world/WaterSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gl/ViewFrustum.h"

float WaterSurface::tidePhase(int timeMs)
{
    // Wrapping first keeps negative times in range: -1000 ms wraps to 3000 ms, which gives phase 1
    // - 1000 * 4 / 4000 = 0, the same as 1000 ms on the rising half.
    int wrapped = timeMs % tidePeriodMs;
    if (wrapped < 0)
        wrapped += tidePeriodMs;
    float t = (float)wrapped;
    float half = (float)(tidePeriodMs / 2);
    if (t > half)
        return 1.f - (t - half) * 4.f / (float)tidePeriodMs;
    return t * 4.f / (float)tidePeriodMs - 1.f;
}

float WaterSurface::snapToGrid(float coordinate)
{
    return std::trunc(coordinate / gridStep) * gridStep;
}

float WaterSurface::textureRepeat(float innerExtent, float outerExtent)
{
    return std::trunc((outerExtent * 2.f - innerExtent * 2.f) / gridStep);
}

std::array<WaterQuad, 8> WaterSurface::ring(float size)
{
    // For a 1000-unit sea, P = 337.5 and the width is 325. A side quad therefore spans 175 to 500
    // from the centre, from the waved square's edge to the sea's, with 6.5 repetitions across it.
    const float p = ringOffset(size);
    const float w = ringWidth(size);
    const float across = w * ringRepeatPerUnit;
    const Float2 alongZ(waveArea, w), alongX(w, waveArea), corner(w, w);
    const Float2 repeatZ(ringSideRepeat, across), repeatX(across, ringSideRepeat), repeatCorner(across, across);
    return {{
        {Float2(0.f, p), alongZ, repeatZ},
        {Float2(0.f, -p), alongZ, repeatZ},
        {Float2(-p, 0.f), alongX, repeatX},
        {Float2(p, 0.f), alongX, repeatX},
        {Float2(p, p), corner, repeatCorner},
        {Float2(p, -p), corner, repeatCorner},
        {Float2(-p, p), corner, repeatCorner},
        {Float2(-p, -p), corner, repeatCorner},
    }};
}

float WaterSurface::waveHeight(float phase, float amplitude)
{
    return std::sin(phase * quarterPi) * amplitude;
}

float WaterSurface::latticeHeight(int m, int n, float crest)
{
    bool mEven = m % 2 == 0, nEven = n % 2 == 0;
    if (mEven && nEven)
        return crest;
    if (!mEven && !nEven)
        return -crest;
    return 0.f;
}

std::array<Float3, 4> WaterSurface::waveCellCorners(int i, int j, float crest)
{
    const int edge = waveCellsHalf;
    // Parities come from |i| and |j|, which mirrors the pattern about the centre, and shared
    // corners still agree: at x = -25, cell -1 uses 2 and cell 0 uses 0, both even.
    const int ai = std::abs(i), aj = std::abs(j);
    float hA = latticeHeight(ai, aj, crest);
    float hB = latticeHeight(ai, aj + 1, crest);
    float hC = latticeHeight(ai + 1, aj + 1, crest);
    float hD = latticeHeight(ai + 1, aj, crest);
    // With crest 10, cell (0, 0) gets A = 10, B = 0, C = -10 and D = 0. On the grid's outer row or
    // column, the corners on that edge are forced to 0.
    if (i == -edge || j == -edge)
        hA = 0.f;
    if (i == -edge || j == edge)
        hB = 0.f;
    if (i == edge || j == edge)
        hC = 0.f;
    if (i == edge || j == -edge)
        hD = 0.f;
    const float half = waveCell * 0.5f;
    const float x = waveCell * (float)i, z = waveCell * (float)j;
    return {{
        Float3(x - half, hA, z - half),
        Float3(x - half, hB, z + half),
        Float3(x + half, hC, z + half),
        Float3(x + half, hD, z - half),
    }};
}

std::vector<int> WaterSurface::ringQuadsInView(const ViewFrustum& frustum, const Float3& base, float size)
{
    std::vector<int> shown;
    const std::array<WaterQuad, 8> quads = ring(size);
    for (int k = 0; k < (int)quads.size(); k++) {
        const WaterQuad& quad = quads[k];
        const Float3 centre = base + Float3(quad.offset.x(), 0.f, quad.offset.y());
        const Float3 half(quad.size.x() * 0.5f, 0.f, quad.size.y() * 0.5f);
        if (frustum.mayShowBox(centre - half, centre + half))
            shown.push_back(k);
    }
    return shown;
}

std::vector<Int2> WaterSurface::waveCellsInView(const ViewFrustum& frustum, const Float3& base, float crest)
{
    std::vector<Int2> shown;
    for (int i = -waveCellsHalf; i <= waveCellsHalf; i++)
        for (int j = -waveCellsHalf; j <= waveCellsHalf; j++) {
            const std::array<Float3, 4> corners = waveCellCorners(i, j, crest);
            // The box's y range spans the corner heights, so a cell whose swell rises into view is
            // kept even when its flat square alone would not be.
            Float3 low = corners[0], high = corners[0];
            for (const Float3& corner : corners)
                for (int a = 0; a < 3; a++) {
                    low[a] = std::min(low[a], corner[a]);
                    high[a] = std::max(high[a], corner[a]);
                }
            if (frustum.mayShowBox(low + base, high + base))
                shown.push_back(Int2(i, j));
        }
    return shown;
}
