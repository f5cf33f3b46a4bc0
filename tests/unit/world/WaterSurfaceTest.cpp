// The sea's figures: tide, grid snapping, sizes, the ring and the wave checkerboard.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "world/WaterSurface.h"

TEST(WaterSurface, TidePhaseOverOnePeriod)
{
    // Time in milliseconds and the phase expected then.
    struct Case {
        int timeMs;
        float phase;
    };
    // The phase rises from -1 at 0 ms to 1 at 2000 ms and falls back to -1 at 4000 ms, 0.001 per
    // ms; 3999 gives -0.999, and -1000 ms gives 0 like 3000, so times are wrapped into the 4000 ms
    // period, negatives included.
    const Case cases[] = {
        {0, -1.f},   {500, -0.5f}, {1000, 0.f},  {2000, 1.f},  {2500, 0.5f},
        {3000, 0.f}, {3999, -0.999f}, {4000, -1.f}, {9000, 0.f}, {-1000, 0.f},
    };
    for (const Case& c : cases) {
        float phase = WaterSurface::tidePhase(c.timeMs);
        EXPECT_NEAR(phase, c.phase, 1e-6) << "at " << c.timeMs << " ms";
        // Whatever the time, the phase stays within [-1, 1].
        EXPECT_GE(phase, -1.f);
        EXPECT_LE(phase, 1.f);
    }
}

TEST(WaterSurface, CentreSnapsTowardZeroOnTheGrid)
{
    // Snapping is to multiples of 50 toward zero: -75 gives -50, 149.9 gives 100, -49.9 gives 0
    // and 1234.5 gives 1200.
    const std::pair<float, float> cases[] = {
        {-75.f, -50.f}, {149.9f, 100.f}, {150.f, 150.f}, {0.f, 0.f}, {-49.9f, 0.f}, {1234.5f, 1200.f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(WaterSurface::snapToGrid(c.first), c.second) << "camera at " << c.first;
}

TEST(WaterSurface, DefaultViewDistanceFigures)
{
    // The world scene passes extents 0 and twice the view distance of 1500.
    EXPECT_FLOAT_EQ(WaterSurface::surfaceSize(3000.f), 6000.f);
    // 6000 / 50 = 120 repetitions across a sea with no extent taken off.
    EXPECT_FLOAT_EQ(WaterSurface::textureRepeat(0.f, 3000.f), 120.f);
    // Halfway between the waved square's edge at 175 and the sea's edge at 3000: (175 + 3000) / 2
    // = 1587.5.
    EXPECT_FLOAT_EQ(WaterSurface::ringOffset(6000.f), 1587.5f);
    // From the waved square's edge to the sea's edge: 3000 - 175 = 2825.
    EXPECT_FLOAT_EQ(WaterSurface::ringWidth(6000.f), 2825.f);
    EXPECT_FLOAT_EQ(WaterSurface::textureRepeat(10.f, 3000.f), 119.f);  // (6000 - 20) / 50 = 119.6
}

TEST(WaterSurface, RingCoversTheSeaAroundTheWavedSquare)
{
    // half is the sea's edge from the centre and inner the waved square's edge, 175 for its
    // 350-unit side.
    const float size = 6000.f, half = size / 2.f, inner = WaterSurface::waveArea / 2.f;
    auto quads = WaterSurface::ring(size);
    // The total starts with the waved square; adding every quad must give the whole sea, 6000 x
    // 6000, so the quads fill the rest without overlapping.
    float area = WaterSurface::waveArea * WaterSurface::waveArea;
    for (const WaterQuad& q : quads) {
        area += q.size.x() * q.size.y();
        for (int axis = 0; axis < 2; axis++) {
            // The quad's extent on this axis, from its centre offset and its size.
            float lo = q.offset[axis] - q.size[axis] / 2.f, hi = q.offset[axis] + q.size[axis] / 2.f;
            EXPECT_GE(lo, -half);
            EXPECT_LE(hi, half);
            // Each quad either spans the waved square's width or lies wholly outside it.
            bool across = lo == -inner && hi == inner;
            // Exact float comparison suffices because these edges come out as exact multiples of
            // 0.5.
            bool outside = lo >= inner || hi <= -inner;
            EXPECT_TRUE(across || outside) << "axis " << axis << " [" << lo << ", " << hi << "]";
        }
        // One repetition per 50 units, the 350-unit side repeated 7 times.
        EXPECT_NEAR(q.repeat.x(), q.size.x() * 0.02f, 1e-3);
        // The repetition count follows the quad's own size, 0.02 per unit, so the texture keeps
        // one scale across quads of different sizes.
        EXPECT_NEAR(q.repeat.y(), q.size.y() * 0.02f, 1e-3);
    }
    EXPECT_FLOAT_EQ(area, size * size);
    // quads[0] is the ring's (0, +P) quad: as wide as the waved square on x and the ring width
    // deep, centred at +1587.5.
    EXPECT_FLOAT_EQ(quads[0].offset.y(), 1587.5f);
    EXPECT_FLOAT_EQ(quads[0].size.x(), 350.f);
    EXPECT_FLOAT_EQ(quads[0].size.y(), 2825.f);
    // quads[2] is the (-P, 0) quad and quads[7] the (-P, -P) corner, a square of the ring width.
    EXPECT_FLOAT_EQ(quads[2].offset.x(), -1587.5f);
    EXPECT_FLOAT_EQ(quads[7].size.x(), 2825.f);
}

TEST(WaterSurface, WaveHeightFollowsTheTide)
{
    // Phase 0 (1000 ms) gives no wave; phase 1 (2000 ms) with amplitude 8 gives 8 x sqrt(0.5),
    // about 5.657, and phase -1 the same below zero.
    EXPECT_FLOAT_EQ(WaterSurface::waveHeight(WaterSurface::tidePhase(1000), 8.f), 0.f);
    EXPECT_NEAR(WaterSurface::waveHeight(WaterSurface::tidePhase(2000), 8.f), 8.f * std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(WaterSurface::waveHeight(-1.f, 8.f), -8.f * std::sqrt(0.5f), 1e-5);
}

TEST(WaterSurface, CheckerboardCornersMeetAndFadeAtTheEdge)
{
    const float crest = 4.f;
    // The centre cell: crest at A, trough at C, zero on the mixed corners.
    auto centre = WaterSurface::waveCellCorners(0, 0, crest);
    // Corners run A (-x, -z), B (-x, +z), C (+x, +z), D (+x, -z) around the 50-unit cell centred
    // at the origin.
    EXPECT_EQ(centre[0], Float3(-25.f, 4.f, -25.f));
    EXPECT_EQ(centre[1], Float3(-25.f, 0.f, 25.f));
    EXPECT_EQ(centre[2], Float3(25.f, -4.f, 25.f));
    EXPECT_EQ(centre[3], Float3(25.f, 0.f, -25.f));
    // The cell at (-1, -1) has its crest and trough swapped, so neighbouring cells alternate like
    // a checkerboard.
    auto lowCorner = WaterSurface::waveCellCorners(-1, -1, crest);
    EXPECT_FLOAT_EQ(lowCorner[0].y(), -4.f);
    EXPECT_FLOAT_EQ(lowCorner[2].y(), 4.f);

    // Every lattice point gets one height, whichever cell names it; the grid spans
    // exactly the waved square and its outer edge is flat.
    std::map<std::pair<float, float>, float> heights;
    // The 7 x 7 cells from -3 to 3 span -175 to 175 on x and z, which is the waved square's edge.
    for (int i = -3; i <= 3; i++)
        for (int j = -3; j <= 3; j++)
            for (const Float3& corner : WaterSurface::waveCellCorners(i, j, crest)) {
                EXPECT_LE(std::fabs(corner.x()), 175.f);
                EXPECT_LE(std::fabs(corner.z()), 175.f);
                auto key = std::make_pair(corner.x(), corner.z());
                // A lattice point named by several cells must get the same height from each, or
                // the surface would tear.
                auto found = heights.find(key);
                if (found != heights.end())
                    EXPECT_FLOAT_EQ(found->second, corner.y()) << "cell " << i << "," << j;
                else
                    heights[key] = corner.y();
                // Corners on the outer edge are flat so the grid meets the flat ring; inner
                // corners are 0, a crest or a trough.
                if (std::fabs(corner.x()) == 175.f || std::fabs(corner.z()) == 175.f)
                    EXPECT_FLOAT_EQ(corner.y(), 0.f) << "edge corner of cell " << i << "," << j;
                else
                    EXPECT_TRUE(corner.y() == 0.f || std::fabs(corner.y()) == crest);
            }
    // Corners from -175 to 175 in steps of 50 give 8 x 8 distinct lattice points.
    EXPECT_EQ(heights.size(), 64u);  // 8 x 8 lattice points
}
