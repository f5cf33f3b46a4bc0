// PlayerBody: how the player moves through the world, without a window.
//
// Given the controls held during a frame, the frame's length and the camera (whose yaw it
// turns and follows), `step` integrates the speeds in fixed sub-steps of 100 microseconds
// (at most 1000 a frame) and tests the new position against the world through its Object3D
// collision queries: gravity, jumping and landing, walls at foot and head level, flying over
// obstacles. It tells what the figure should show (a jump, the walking speed, a blocked
// move); the Player turns that into animation and sound. Where the body is kept, the
// subclass says (the player's model).
//
// Depends on: core/BasicVector, model/Object3D (collision queries), gl/Camera (yaw).
#pragma once

#include <cstdint>

#include "core/BasicVector.h"

class Camera;
class Object3D;

// Movement types; the values are saved and set by the script.
enum MovementType {
    MVT_TYPE_WALK = 0,  // gravity, jumping and strafing
    MVT_TYPE_CAR = 1,   // like walking with the car parameters, no strafing, no jumping
    MVT_TYPE_FLY = 2,   // no gravity; jump rises, C descends
    MVT_TYPE_NONE = 3,  // does not move
};

// What the player's keys and buttons ask for during one frame.
struct PlayerControls {
    bool jump = false, turnLeft = false, turnRight = false, forward = false, backward = false;
    bool strafeLeft = false, strafeRight = false, down = false;
};

// How a movement type accelerates, per 100-us step, world units: a held key pushes the
// speed by the acceleration whenever it is below the threshold; friction slows it.
struct MovementParameters {
    float threshold;
    float acceleration;
    float friction;
};

// The result of a collision probe: which probes hit, and where the player may stay.
struct PlayerProbe {
    bool feetBlocked = false;
    bool headBlocked = false;
    Float3 corrected = Float3(0.f, 0.f, 0.f);
};

// What one frame's step did, for the figure.
struct PlayerStep {
    bool jumped = false;
    // 200 x the horizontal speed after the speeds were integrated, before any collision.
    float walkSpeed = 0.f;
    // The horizontal move was refused (the position may still have been corrected).
    bool blocked = false;
};

class PlayerBody {
public:
    virtual ~PlayerBody() = default;

    // The point under the player's feet (the head is 10 above).
    virtual Float3& position() = 0;

    // One frame of a walking, driving or flying body (not MVT_TYPE_NONE) against the world:
    // the camera turns with the arrow keys and gives the heading.
    PlayerStep step(Object3D& world, const PlayerControls& controls, int64_t periodDuration, Camera& camera);
    // Sets the movement type (one of the four) and stops the player.
    void setMovementType(int type);
    // The parameters of a moving type (walk, car or fly).
    static const MovementParameters& parametersOf(int type);

    // The probes of a move from `from` to `to`: four head points (10 up) then four feet
    // points, at +-3 on X and Z around `to`, each tested from the start point of its level.
    static PlayerProbe probeMovement(const Float3& from, const Float3& to, Object3D& world);

    bool onGround = false;
    float forwardSpeed = 0.f;   // world units per 100-us step, positive forwards
    float verticalSpeed = 0.f;  // positive upwards
    float strafeSpeed = 0.f;    // positive to the right
    int mvtType = MVT_TYPE_WALK;

private:
    void moveVertically(Object3D& world, float frameTime);
    Float3 integrateHorizontally(const PlayerControls& controls, const MovementParameters& parameters, float frameTime,
                                 float yaw);
    // False when the move is refused.
    bool collideHorizontally(Object3D& world, const Float3& wanted);
};
