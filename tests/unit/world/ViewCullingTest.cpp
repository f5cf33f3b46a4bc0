// What the sea and the sky send for a few camera poses, with the frustum built from matrices
// written out by hand: a perspective of 90 degrees both ways (or narrower, or wider), near 1,
// far 1000, and cameras looking straight down or level along -Z.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "draw/BoxGeometry.h"
#include "draw/Skybox.h"
#include "gl/ViewFrustum.h"
#include "world/WaterSurface.h"

namespace {

// Column-major, as OpenGL keeps them; f = 1 / tan(half the field of view), aspect 1.
struct Perspective {
    float m[16];
    explicit Perspective(float f)
        : m{f, 0.f, 0.f, 0.f, 0.f, f, 0.f, 0.f, 0.f, 0.f, -1001.f / 999.f, -1.f, 0.f, 0.f, -2000.f / 999.f, 0.f}
    {
    }
};

// A camera at the eye looking straight down (-Y), world +Z towards the bottom of the
// picture: x' = x - ex, y' = -(z - ez), z' = y - ey.
struct LookingDown {
    float m[16];
    explicit LookingDown(Float3 eye)
        : m{1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, -1.f, 0.f, 0.f, -eye.x(), eye.z(), -eye.y(), 1.f}
    {
    }
};

// A camera at the eye looking level along -Z.
struct LookingAhead {
    float m[16];
    explicit LookingAhead(Float3 eye)
        : m{1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, -eye.x(), -eye.y(), -eye.z(), 1.f}
    {
    }
};

const Perspective fov90(1.f);

std::vector<Int2> cellsWhere(bool (*shows)(int i, int j))
{
    std::vector<Int2> cells;
    for (int i = -3; i <= 3; i++)
        for (int j = -3; j <= 3; j++)
            if (shows(i, j))
                cells.push_back(Int2(i, j));
    return cells;
}

}  // namespace

// A sea of edge 1000 (ring offset P = 337.5, ring width 325) based at the origin.
TEST(ViewCulling, WaterSendsTheRingQuadsAndWaveCellsThatReachIntoTheView)
{
    struct Pose {
        const char* what;
        const float* view;
        float crest;
        std::vector<int> ring;  // indices in ring order: (0,+P) (0,-P) (-P,0) (+P,0) (+P,+P) (+P,-P) (-P,+P) (-P,-P)
        bool (*cellShows)(int i, int j);
    };
    const LookingDown above(Float3(0.f, 100.f, 0.f));
    const LookingAhead level(Float3(0.f, 10.f, 10.f));
    const LookingDown high(Float3(0.f, 1010.f, 0.f));
    const Pose poses[] = {
        // 100 above: the view spans x and z in [-100, 100] on the water, inside the ring's
        // inner edge at 175; the cells whose 50-unit square reaches into it are -2 to 2.
        {"looking down from 100 above the centre", above.m, 0.f, {},
         [](int i, int j) { return std::abs(i) <= 2 && std::abs(j) <= 2; }},
        // 10 above at z = 10, level: the water shows from z = 0 forwards, within |x| <= 10 - z.
        // Left plane: the cell's right edge 50i + 25 >= its near edge 50j - 25 - 10, so
        // i - j >= -1; right plane likewise i + j <= 1; below the eye: 50j - 25 <= 0.
        // The ring behind the camera ((0,+P), the corners at +P) is out.
        {"level, 10 above the water, looking along -Z", level.m, 0.f, {1, 2, 3, 5, 7},
         [](int i, int j) { return j <= 0 && i - j >= -1 && i + j <= 1; }},
        // 1010 above with the far plane at 1000: the flat water is beyond it, the crests of
        // 15 are not. Every cell has one crest corner except those on the +X and +Z edges,
        // whose crest corner lies on the grid's flat outer edge.
        {"high above, only the crests within the far plane", high.m, 15.f, {},
         [](int i, int j) { return i != 3 && j != 3; }},
        {"high above, a flat sea beyond the far plane", high.m, 0.f, {}, [](int, int) { return false; }},
    };
    const Float3 base(0.f, 0.f, 0.f);
    for (const Pose& pose : poses) {
        ViewFrustum frustum(fov90.m, pose.view);
        EXPECT_EQ(WaterSurface::ringQuadsInView(frustum, base, 1000.f), pose.ring) << pose.what;
        EXPECT_EQ(WaterSurface::waveCellsInView(frustum, base, pose.crest), cellsWhere(pose.cellShows)) << pose.what;
    }

    // The same level pose with the sea's base moved 500 ahead or 1000 behind: the cells follow it.
    ViewFrustum frustum(fov90.m, level.m);
    EXPECT_EQ(WaterSurface::waveCellsInView(frustum, Float3(0.f, 0.f, -500.f), 0.f).size(), 49u)
        << "the whole grid ahead, within the far plane";
    EXPECT_TRUE(WaterSurface::waveCellsInView(frustum, Float3(0.f, 0.f, 1000.f), 0.f).empty()) << "behind";
}

TEST(ViewCulling, SkyLeavesOutTheFacesOutsideTheView)
{
    // The box is inside out: face 0 (top) is drawn at y = -h below the eye, face 1 above,
    // face 2 (front) at z = -h ahead, face 3 behind, face 4 (left) at x = +h, face 5 at x = -h.
    const Float3 eye(100.f, 30.f, -20.f);
    const Perspective narrow(2.f), wide(0.5f);  // about 53 and 127 degrees
    const LookingDown down(eye);
    const LookingAhead ahead(eye);
    struct Case {
        const char* what;
        const float* projection;
        const float* view;
        unsigned faces;
    };
    const Case cases[] = {
        {"down, narrow: only the face below", narrow.m, down.m, 1u << BOX_FACE_TOP},
        {"down, wide: all but the face overhead", wide.m, down.m, allBoxFaces & ~(1u << BOX_FACE_BOTTOM)},
        {"ahead, narrow: only the face ahead", narrow.m, ahead.m, 1u << BOX_FACE_FRONT},
        {"ahead, wide: all but the face behind", wide.m, ahead.m, allBoxFaces & ~(1u << BOX_FACE_BACK)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Skybox::facesInView(ViewFrustum(c.projection, c.view), eye, 100.f), c.faces) << c.what;
}
