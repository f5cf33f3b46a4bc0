/*
 * Moves the player's body one frame at a time. step turns the camera, starts a walking jump, runs
 * gravity through moveVertically, then accumulates the horizontal speeds in integrateHorizontally
 * and hands the resulting target to collideHorizontally. Both moves cut the frame into
 * 100-microsecond sub-steps but test only the end point of the whole frame's move, through
 * probeMovement's eight segments and, horizontally, one more from the centre. The speeds, onGround
 * and mvtType persist between frames; the position lives in the subclass, reached through
 * position().
 */
#include "player/PlayerBody.h"

#include <algorithm>
#include <cmath>

#include "core/FatalError.h"
#include "gl/Camera.h"
#include "model/Object3D.h"

namespace {

// Indexed by movement type: walk, car, fly (MVT_TYPE_NONE does not move).
const MovementParameters movementParameters[] = {
    {0.0008f, 0.012f, 0.002f},
    {0.0016f, 0.024f, 0.001f},
    {0.0008f, 0.024f, 0.002f},
};

// Example: in a 16,667 us frame, 167 sub-steps lower the vertical speed by 167 x 0.000003 =
// 0.000501.
const float gravity = 0.000003f;  // per step per step
const float jumpSpeed = 0.0125f;
const float flyClimb = 0.1f;             // per step
const float turnSpeed = 0.00018f;        // degrees per microsecond
const float probeHalfWidth = 3.f;        // probes at +-3 on X and Z
const float headHeight = 10.f;           // the head probes, above the feet
const float flyOverHeight = 20.f;        // the higher test of a flying player lifting over
const int64_t maxFrameTime = 100000;     // microseconds of one frame's physics at most
const float stepTime = 100.f;            // microseconds of one sub-step
const float walkAnimationSpeed = 200.f;  // speed to animation-speed factor

}  // namespace

const MovementParameters& PlayerBody::parametersOf(int type)
{
    ASSERT(type >= MVT_TYPE_WALK && type <= MVT_TYPE_FLY, "PlayerBody : not a moving type");
    return movementParameters[type];
}

void PlayerBody::setMovementType(int type)
{
    // onGround is left as it is; all three speeds restart at zero, so a type change never carries
    // momentum over.
    mvtType = type;
    forwardSpeed = verticalSpeed = strafeSpeed = 0.f;
}

PlayerProbe PlayerBody::probeMovement(const Float3& from, const Float3& to, Object3D& world)
{
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    PlayerProbe probe;
    Float3 out;
    const Float3 head(0.f, headHeight, 0.f);
    for (const float* corner : corners) {
        Float3 end(to.x() + corner[0] * probeHalfWidth, to.y() + headHeight, to.z() + corner[1] * probeHalfWidth);
        if (world.collide(from + head, end, out)) {
            probe.headBlocked = true;
            // The feet loop overwrites this when both levels hit; callers read corrected only when
            // the feet hit and the head did not, where it is the starting point.
            probe.corrected = from + head;
            break;
        }
    }
    for (const float* corner : corners) {
        Float3 end(to.x() + corner[0] * probeHalfWidth, to.y(), to.z() + corner[1] * probeHalfWidth);
        if (world.collide(from, end, out)) {
            probe.feetBlocked = true;
            probe.corrected = from;
            break;
        }
    }
    return probe;
}

PlayerStep PlayerBody::step(Object3D& world, const PlayerControls& controls, int64_t periodDuration, Camera& camera)
{
    const MovementParameters& parameters = parametersOf(mvtType);
    const float frameTime = (float)std::min(periodDuration, maxFrameTime);
    PlayerStep result;

    // Left wins when both are held; a 16,667 us frame turns 16,667 x 0.00018 = 3 degrees.
    if (controls.turnLeft)
        camera.rotateY(frameTime * turnSpeed);
    else if (controls.turnRight)
        camera.rotateY(-frameTime * turnSpeed);

    if (mvtType == MVT_TYPE_WALK && controls.jump && onGround) {
        verticalSpeed = jumpSpeed;
        onGround = false;
        result.jumped = true;
    }

    // Vertical first, so the horizontal probes start from the height after gravity; flying skips
    // gravity, and its climbing is done in the horizontal pass.
    if (mvtType != MVT_TYPE_FLY)
        moveVertically(world, frameTime);
    Float3 wanted = integrateHorizontally(controls, parameters, frameTime, camera.angleY);
    result.walkSpeed = walkAnimationSpeed * std::sqrt(forwardSpeed * forwardSpeed + strafeSpeed * strafeSpeed);
    result.blocked = !collideHorizontally(world, wanted);
    return result;
}

void PlayerBody::moveVertically(Object3D& world, float frameTime)
{
    Float3 wanted = position();
    const float nbSteps = frameTime / stepTime;
    // The float comparison rounds the count up: 16,667 us gives 166.67, so 167 sub-steps; a 0 us
    // frame gives none.
    for (int step = 0; step < nbSteps; step++) {
        verticalSpeed -= gravity;
        wanted.y() += verticalSpeed;
    }
    PlayerProbe probe = probeMovement(position(), wanted, world);
    if (probe.headBlocked) {
        // Stay where the move started (even when the feet hit as well).
        verticalSpeed = 0.f;
        onGround = false;
    } else if (probe.feetBlocked) {
        // corrected is the starting position here, so a landing keeps the body where the frame
        // began rather than at the contact point.
        position() = probe.corrected;
        verticalSpeed = 0.f;
        onGround = true;
    } else
        position() = wanted;
}

Float3 PlayerBody::integrateHorizontally(const PlayerControls& controls, const MovementParameters& p, float frameTime,
                                         float yaw)
{
    const bool car = mvtType == MVT_TYPE_CAR;
    const bool flying = mvtType == MVT_TYPE_FLY;
    // Yaw 0 gives a heading of 90 degrees: a forward speed then lowers z and leaves x, and the
    // strafe heading of 180 degrees makes a positive (right) strafe raise x.
    const float heading = (90.f - yaw) * (float)M_PI / 180.f;
    const float strafeHeading = heading + (float)M_PI / 2.f;
    const float nbSteps = frameTime / stepTime;
    Float3 wanted = position();
    int step = 0;
    do {
        if (!car) {
            // A held key pushes only while the speed is below the threshold, so it can end above
            // it: walking from rest, 0 + 0.012 less 0.002 friction leaves about 0.010, and no new
            // push comes until friction brings the speed under 0.0008. A car skips these keys, but
            // any strafe speed still decays below.
            if (controls.strafeRight && strafeSpeed < p.threshold)
                strafeSpeed += p.acceleration;
            if (controls.strafeLeft && strafeSpeed > -p.threshold)
                strafeSpeed -= p.acceleration;
        }
        if (controls.forward && forwardSpeed < p.threshold)
            forwardSpeed += p.acceleration;
        // Flying backwards slows down and reverses like walking.
        if (controls.backward && forwardSpeed > -p.threshold)
            forwardSpeed -= p.acceleration;
        // Holding both keys cancels out; at 0.1 a sub-step, 167 sub-steps climb 16.7.
        if (flying && controls.jump) {
            wanted.y() += flyClimb;
            verticalSpeed = 0.f;
        }
        if (flying && controls.down) {
            wanted.y() -= flyClimb;
            verticalSpeed = 0.f;
        }
        for (float* speed : {&strafeSpeed, &forwardSpeed}) {
            if (*speed > p.friction)
                *speed -= p.friction;
            else if (*speed < -p.friction)
                *speed += p.friction;
            else
                *speed = 0.f;
        }
        wanted.x() -= std::cos(heading) * forwardSpeed;
        wanted.z() -= std::sin(heading) * forwardSpeed;
        wanted.x() -= std::cos(strafeHeading) * strafeSpeed;
        wanted.z() -= std::sin(strafeHeading) * strafeSpeed;
        step++;
    } while (step < nbSteps);
    return wanted;
}

bool PlayerBody::collideHorizontally(Object3D& world, const Float3& wanted)
{
    const bool flying = mvtType == MVT_TYPE_FLY;
    PlayerProbe probe = probeMovement(position(), wanted, world);
    bool centreBlocked = false;
    // A flier tests the centre segment even when a corner probe hit, so it moves whenever that one
    // segment is clear.
    if ((!probe.feetBlocked && !probe.headBlocked) || flying) {
        Float3 out;
        if (!world.collide(position(), wanted, out)) {
            position() = wanted;
            return true;
        }
        centreBlocked = true;
    }

    if (probe.headBlocked)
        return false;  // an overhang at head level: position and speeds stay
    forwardSpeed = strafeSpeed = 0.f;
    // corrected is the start position, so a wall at foot level leaves the body where it was, with
    // its horizontal speeds already zeroed.
    if (!flying) {
        if (centreBlocked) {
            // Something between the probes (thinner than the player) blocks the centre:
            // stop in front of it rather than step into it.
            if (verticalSpeed > 0.f)
                verticalSpeed = 0.f;
        } else
            position() = probe.corrected;  // a wall at foot level
        return false;
    }
    Float3 out;
    const Float3 over(0.f, flyOverHeight, 0.f);
    const Float3 head(0.f, headHeight, 0.f);
    // Lifting needs both the level 20 up and the head level 10 up to be clear along the whole
    // move.
    if (world.collide(position() + over, wanted + over, out) || world.collide(position() + head, wanted + head, out))
        return false;
    // Both higher levels are free: lift over the obstacle.
    if (verticalSpeed > 0.f)
        verticalSpeed = 0.f;
    // The body goes 10 up and a second move of the same length further: from (0, 0, 0) towards (1,
    // 0, 0) it ends at (2, 10, 0); the right side reads the old position before the assignment.
    position() = wanted + head + (wanted - position());
    // Still false after a lift, so the step reports blocked and Player stops the animation.
    return false;
}
