// The view test of boxes against a camera's frustum, with matrices written out by hand: a
// perspective of 90 degrees both ways (near 1, far 100) looking down -Z, seen from the
// origin or from a camera moved to x = 100.
#include <gtest/gtest.h>

#include "gl/ViewFrustum.h"

namespace {

// Column-major, as OpenGL keeps them: f = 1 / tan(45 degrees) = 1, aspect 1.
const float perspective90[16] = {1.f, 0.f, 0.f,          0.f,  0.f, 1.f, 0.f,           0.f,
                                 0.f, 0.f, -101.f / 99.f, -1.f, 0.f, 0.f, -200.f / 99.f, 0.f};
const float identity[16] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f};
// The world moved by -100 along x: a camera standing at x = 100.
const float cameraAtX100[16] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, -100.f, 0.f, 0.f, 1.f};

struct BoxCase {
    const char* what;
    Float3 low, high;
    bool fromOrigin;    // may show to the camera at the origin
    bool fromX100;      // may show to the camera at x = 100
};

const BoxCase cases[] = {
    {"straight ahead", Float3(-1.f, -1.f, -11.f), Float3(1.f, 1.f, -9.f), true, false},
    {"behind", Float3(-1.f, -1.f, 5.f), Float3(1.f, 1.f, 10.f), false, false},
    {"around the eye", Float3(-2.f, -2.f, -2.f), Float3(2.f, 2.f, 2.f), true, false},
    {"left, just outside (half-width 10 at z = -10)", Float3(-12.f, -1.f, -10.5f), Float3(-10.6f, 1.f, -10.f), false,
     false},
    {"left, reaching over the edge", Float3(-12.f, -1.f, -10.5f), Float3(-9.9f, 1.f, -10.f), true, false},
    {"above, just outside", Float3(-1.f, 10.6f, -10.5f), Float3(1.f, 12.f, -10.f), false, false},
    {"below, reaching over the edge", Float3(-1.f, -12.f, -10.5f), Float3(1.f, -9.9f, -10.f), true, false},
    {"beyond the far plane", Float3(-1.f, -1.f, -150.f), Float3(1.f, 1.f, -101.f), false, false},
    {"across the far plane (wide enough there for both)", Float3(-1.f, -1.f, -150.f), Float3(1.f, 1.f, -99.f), true,
     true},
    {"before the near plane, in front", Float3(-0.1f, -0.1f, -0.5f), Float3(0.1f, 0.1f, -0.2f), false, false},
    {"ahead of the moved camera", Float3(99.f, -1.f, -11.f), Float3(101.f, 1.f, -9.f), false, true},
    {"a long wall across both views", Float3(-50.f, -1.f, -31.f), Float3(150.f, 1.f, -30.f), true, true},
    {"right of the view and above it", Float3(15.f, 15.f, -12.f), Float3(20.f, 20.f, -11.f), false, false},
};

}  // namespace

TEST(ViewFrustum, KeepsEveryBoxThatReachesIntoTheViewAndDropsTheRest)
{
    ViewFrustum fromOrigin(perspective90, identity);
    ViewFrustum fromX100(perspective90, cameraAtX100);
    for (const BoxCase& c : cases) {
        EXPECT_EQ(fromOrigin.mayShowBox(c.low, c.high), c.fromOrigin) << c.what << ", camera at the origin";
        EXPECT_EQ(fromX100.mayShowBox(c.low, c.high), c.fromX100) << c.what << ", camera at x = 100";
    }
}
