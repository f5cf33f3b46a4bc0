// The player's movement without a window: one sub-step of each movement type and control
// from rest on flat ground, landing and jumping, a wall at foot level.
#include <gtest/gtest.h>

#include "gl/Camera.h"
#include "model/Object3D.h"
#include "player/PlayerBody.h"

namespace {

// Ground whose top is y = 0, and optionally a wall 5 high across z from -10 to -2. A move
// hits when its end point is solid, and then gives back its start point.
class Ground : public Object3D {
public:
    bool withWall = false;
    bool collide(const Float3& start, const Float3& end, Float3& out) override
    {
        bool solid = end.y() < 0.f || (withWall && end.y() < 5.f && end.z() >= -10.f && end.z() < -2.f);
        if (solid)
            out = start;
        return solid;
    }
    void draw() override {}
};

class Body : public PlayerBody {
public:
    Float3 at = Float3(0.f, 0.f, 0.f);
    Float3& position() override { return at; }
};

PlayerControls holding(bool PlayerControls::*control)
{
    PlayerControls controls;
    controls.*control = true;
    return controls;
}

}  // namespace

TEST(PlayerBody, OneSubStepOfEachTypeAndControl)
{
    // 100 microseconds: one sub-step; the speed gets one push, then loses the friction.
    struct Case {
        const char* what;
        int type;
        bool PlayerControls::*control;
        Float3 moved;
    };
    const Case cases[] = {
        {"walk forward (-Z at yaw 0)", MVT_TYPE_WALK, &PlayerControls::forward, Float3(0.f, 0.f, -0.010f)},
        {"walk backward", MVT_TYPE_WALK, &PlayerControls::backward, Float3(0.f, 0.f, 0.010f)},
        {"walk strafe right (+X)", MVT_TYPE_WALK, &PlayerControls::strafeRight, Float3(0.010f, 0.f, 0.f)},
        {"car forward", MVT_TYPE_CAR, &PlayerControls::forward, Float3(0.f, 0.f, -0.023f)},
        {"car ignores strafing", MVT_TYPE_CAR, &PlayerControls::strafeRight, Float3(0.f, 0.f, 0.f)},
        {"fly up", MVT_TYPE_FLY, &PlayerControls::jump, Float3(0.f, 0.1f, 0.f)},
        {"fly strafe right", MVT_TYPE_FLY, &PlayerControls::strafeRight, Float3(0.022f, 0.f, 0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ground ground;
        Body body;
        body.setMovementType(c.type);
        Camera camera;
        body.step(ground, holding(c.control), 100, camera);
        EXPECT_NEAR(body.at.x(), c.moved.x(), 1e-6);
        EXPECT_NEAR(body.at.y(), c.moved.y(), 1e-6);
        EXPECT_NEAR(body.at.z(), c.moved.z(), 1e-6);
    }
}

TEST(PlayerBody, LandsJumpsAndReportsIt)
{
    Ground ground;
    Body body;
    Camera camera;
    PlayerStep step = body.step(ground, PlayerControls(), 10000, camera);
    EXPECT_TRUE(body.onGround);
    EXPECT_FALSE(step.jumped);
    EXPECT_EQ(body.at, Float3(0.f, 0.f, 0.f));

    step = body.step(ground, holding(&PlayerControls::jump), 100, camera);
    EXPECT_TRUE(step.jumped);
    EXPECT_FALSE(body.onGround);
    EXPECT_NEAR(body.at.y(), 0.0125f - 0.000003f, 1e-7);
}

TEST(PlayerBody, AWallAtFootLevelStopsTheBodyWhereItStood)
{
    Ground ground;
    ground.withWall = true;
    Body body;
    Camera camera;
    body.step(ground, PlayerControls(), 100, camera);  // lands
    // 1000 sub-steps toward the wall 2 ahead: the probes 3 ahead of the feet hit it at once.
    PlayerStep step = body.step(ground, holding(&PlayerControls::forward), 100000, camera);
    EXPECT_TRUE(step.blocked);
    EXPECT_EQ(body.at, Float3(0.f, 0.f, 0.f));
    EXPECT_EQ(body.forwardSpeed, 0.f);
    EXPECT_EQ(body.strafeSpeed, 0.f);
}
