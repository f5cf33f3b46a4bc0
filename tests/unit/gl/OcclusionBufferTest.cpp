// The coarse depth picture of occluders and its hidden-box test, with a projection written
// out by hand: 90 degrees both ways (near 1, far 100), the camera at the origin looking
// down -Z, a buffer of 40 x 40 pixels. At z = -10 the view spans -10..10 on x and y, so one
// coarse pixel there is 0.5 units wide.
#include <gtest/gtest.h>

#include <vector>

#include "gl/OcclusionBuffer.h"

namespace {

const float perspective90[16] = {1.f, 0.f, 0.f,           0.f,  0.f, 1.f, 0.f,           0.f,
                                 0.f, 0.f, -101.f / 99.f, -1.f, 0.f, 0.f, -200.f / 99.f, 0.f};
const float identity[16] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f};
const float depthMargin = 1e-5f;

struct Box {
    Float3 low, high;
};

// A wall 10 x 10 across the view, its front face at z = -10.
const Box wall = {Float3(-5.f, -5.f, -11.f), Float3(5.f, 5.f, -10.f)};
// Its right edge ends in the middle of pixel column 30 (x = 5.25 is 30.5 pixels across).
const Box wallEndingMidPixel = {Float3(-5.f, -5.f, -11.f), Float3(5.25f, 5.f, -10.f)};
// Ground under the eye, reaching behind it: its top face crosses the near plane.
const Box ground = {Float3(-50.f, -3.f, -50.f), Float3(50.f, -2.f, 50.f)};
// A solid box around the eye: seen from inside, none of its faces looks at the camera.
const Box aroundTheEye = {Float3(-50.f, -50.f, -50.f), Float3(50.f, 50.f, 50.f)};

struct HiddenCase {
    const char* what;
    std::vector<Box> occluders;
    Box tested;
    bool hidden;
};

const std::vector<HiddenCase> cases = {
    {"behind the wall, smaller than it", {wall}, {Float3(-2.f, -2.f, -30.f), Float3(2.f, 2.f, -20.f)}, true},
    {"just behind the wall's front face", {wall}, {Float3(-1.f, -1.f, -10.5f), Float3(1.f, 1.f, -10.2f)}, true},
    {"beside the wall", {wall}, {Float3(20.f, -1.f, -30.f), Float3(24.f, 1.f, -20.f)}, false},
    {"partly behind the wall", {wall}, {Float3(5.f, -1.f, -30.f), Float3(12.f, 1.f, -20.f)}, false},
    {"in front of the wall", {wall}, {Float3(-1.f, -1.f, -8.f), Float3(1.f, 1.f, -6.f)}, false},
    {"touching the wall's front face", {wall}, {Float3(-1.f, -1.f, -10.f), Float3(1.f, 1.f, -9.99f)}, false},
    {"behind the wall, reaching across the near plane",
     {wall},
     {Float3(-1.f, -1.f, -30.f), Float3(1.f, 1.f, -0.5f)},
     false},
    {"behind the wall with nothing drawn", {}, {Float3(-2.f, -2.f, -30.f), Float3(2.f, 2.f, -20.f)}, false},
    {"behind the wall's half-covered pixel column only",
     {wallEndingMidPixel},
     {Float3(10.3f, -1.f, -20.f), Float3(10.4f, 1.f, -20.f)},
     false},
    {"behind the wall's fully covered columns",
     {wallEndingMidPixel},
     {Float3(9.f, -1.f, -20.f), Float3(9.4f, 1.f, -20.f)},
     true},
    {"under the ground that reaches behind the eye",
     {ground},
     {Float3(-1.f, -10.f, -30.f), Float3(1.f, -5.f, -20.f)},
     true},
    {"above the ground", {ground}, {Float3(-1.f, 0.f, -30.f), Float3(1.f, 5.f, -20.f)}, false},
    {"ahead, from inside a solid box", {aroundTheEye}, {Float3(-2.f, -2.f, -30.f), Float3(2.f, 2.f, -20.f)}, false},
    {"beyond the far plane, behind the wall", {wall}, {Float3(-1.f, -1.f, -150.f), Float3(1.f, 1.f, -120.f)}, true},
};

}  // namespace

TEST(OcclusionBuffer, HidesOnlyBoxesWhollyBehindWhatWasDrawn)
{
    OcclusionBuffer buffer(40, 40);
    for (const HiddenCase& c : cases) {
        buffer.begin(perspective90, identity, depthMargin);
        for (const Box& occluder : c.occluders)
            buffer.addOccluderBox(occluder.low, occluder.high);
        EXPECT_EQ(buffer.isBoxHidden(c.tested.low, c.tested.high), c.hidden) << c.what;
    }
}

TEST(OcclusionBuffer, WritesOnlyPixelsTheOccluderCoversWholly)
{
    OcclusionBuffer buffer(40, 40);
    buffer.begin(perspective90, identity, depthMargin);
    buffer.addOccluderBox(wallEndingMidPixel.low, wallEndingMidPixel.high);
    // The wall spans pixels 10 to 30.5 across and rows 10 to 30; a pixel whose edge the face
    // only reaches (column and row 10) is left too, for the rounding of the window's own
    // rasterizer.
    struct PixelCase {
        int x, y;
        bool written;
    };
    const PixelCase pixels[] = {{10, 10, false}, {11, 11, true}, {20, 20, true},  {29, 28, true}, {29, 29, false},
                                {30, 20, false}, {9, 20, false}, {20, 30, false}, {0, 0, false}};
    for (const PixelCase& p : pixels)
        EXPECT_EQ(buffer.depthAt(p.x, p.y) > 0.f, p.written) << "pixel " << p.x << ", " << p.y;
    // The farthest depth of the face over the pixel: the face is flat at z = -10.
    EXPECT_NEAR(buffer.depthAt(20, 20), 0.1f, 1e-6f);
    // A new frame forgets it.
    buffer.begin(perspective90, identity, depthMargin);
    EXPECT_EQ(buffer.depthAt(20, 20), 0.f);
}

TEST(OcclusionBuffer, TiltedFaceKeepsItsFarthestDepthOverEachPixel)
{
    OcclusionBuffer buffer(40, 40);
    buffer.begin(perspective90, identity, depthMargin);
    // A floor face seen from above, running away from the camera: depth changes along y.
    const Float3 floor[4] = {Float3(-5.f, -2.f, -4.f), Float3(5.f, -2.f, -4.f), Float3(5.f, -2.f, -90.f),
                             Float3(-5.f, -2.f, -90.f)};
    buffer.addOccluderPolygon(floor, 4);
    // 1 / w = -y_ndc / 2 on the plane y = -2; row 13 spans y_ndc -0.35..-0.3, whose farthest
    // point is y_ndc = -0.3 (1 / w = 0.15).
    EXPECT_NEAR(buffer.depthAt(20, 13), 0.15f, 1e-5f);
    // A box standing on the floor shows over it; one under the floor is hidden.
    EXPECT_FALSE(buffer.isBoxHidden(Float3(-1.f, -2.f, -30.f), Float3(1.f, 0.f, -20.f)));
    EXPECT_TRUE(buffer.isBoxHidden(Float3(-1.f, -8.f, -30.f), Float3(1.f, -6.f, -20.f)));
    // Under the floor too, but the rows where its top shows hold floor only as near as the
    // box's nearest corner: the test keeps it.
    EXPECT_FALSE(buffer.isBoxHidden(Float3(-1.f, -6.f, -30.f), Float3(1.f, -4.f, -20.f)));
}
