/*
 * Ties the physical body to the running game. Each frame it reads the held keys and the right
 * mouse button into controls, runs the body's step with the frame period and the scene's camera,
 * and turns the result into the model's animation range, frame speed and the walk and jump sounds.
 * Mouse motion, the wheel and the o and p keys turn that camera and change cameraDistance, and the
 * pointer is warped back to the window centre after each motion. writeState and readState carry
 * position, yaw, pitch and movement type in a 24-byte record.
 */
#include "player/Player.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/FatalError.h"
#include "gl/GLManager.h"
#include "gl/KeyboardManager.h"
#include "gl/Scene3D.h"
#include "model/Animated3DModel.h"
#include "sound/SoundManager.h"

// --- tunables ------------------------------------------------------------------------

namespace {

const float zoomStep = 5.f;
const float maxCameraDistance = 90.f;
const float mouseDegreesPerPixel = 0.5f;
const float maxPitch = 90.f;
const float minAnimatedSpeed = 0.1f;
// Example: a walkSpeed of 2 gives (int)(50 / 2) = 25 ms a frame; speeds at or below
// minAnimatedSpeed stop the animation instead, so the division never sees zero.
const int frameDurationFactor = 50;        // frame duration (ms) = 50 / animation speed

const char* const playerFrames[] = {"obj_player/player_frame1.obj", "obj_player/player_frame2.obj",
                                    "obj_player/player_frame3.obj", "obj_player/player_frame4.obj",
                                    "obj_player/player_frame5.obj"};
const float playerScale = 0.3f;

// Which key codes (either case for letters) or buttons drive each control.
struct ControlBinding {
    // A pointer to the PlayerControls flag this row sets, so readControls fills all eight flags
    // from this one table.
    bool PlayerControls::*control;
    int keys[3];  // engine key codes, -1 for none
    bool rightButton;
};
// Letters are listed in both cases because keyStates is indexed by the raw code; the right mouse
// button also jumps, which while flying means rising.
const ControlBinding controlBindings[] = {
    {&PlayerControls::jump, {' ', -1, -1}, true},
    {&PlayerControls::turnLeft, {KEY_LEFT, -1, -1}, false},
    {&PlayerControls::turnRight, {KEY_RIGHT, -1, -1}, false},
    {&PlayerControls::forward, {KEY_UP, 'e', 'E'}, false},
    {&PlayerControls::backward, {KEY_DOWN, 'd', 'D'}, false},
    {&PlayerControls::strafeLeft, {'s', 'S', -1}, false},
    {&PlayerControls::strafeRight, {'f', 'F', -1}, false},
    {&PlayerControls::down, {'c', 'C', -1}, false},
};

Camera& camera()
{
    return GLManager::state().scene3D->camera;
}

Int2 windowCentre()
{
    return Int2((int)(GLManager::state().windowSize.x() * 0.5), (int)(GLManager::state().windowSize.y() * 0.5));
}

void putFloat(std::string& bytes, float value)
{
    char raw[4];
    std::memcpy(raw, &value, 4);
    bytes.append(raw, 4);
}

}  // namespace

// --- life ------------------------------------------------------------------------------

Player::Player(SoundManager& soundManager)
{
    model = std::make_unique<Animated3DModel>(
        std::vector<std::string>(std::begin(playerFrames), std::end(playerFrames)), playerScale);
    soundWalk = soundManager.getSound("sound/walk.wav");
    soundJump = soundManager.getSound("sound/jump.wav");
    ASSERT(soundWalk != NULL, "Player : no walking sound");
    ASSERT(soundJump != NULL, "Player : no jumping sound");
    Int2 centre = windowCentre();
    // Centring the pointer here makes the first motion event's offset from the centre a real turn
    // rather than the distance from wherever the pointer was.
    glutWarpPointer(centre.x(), centre.y());
}

Player::~Player() = default;

Float3& Player::position()
{
    return model->position;
}

const Float3& Player::position() const
{
    return model->position;
}

// --- movement --------------------------------------------------------------------------

PlayerControls Player::readControls()
{
    PlayerControls controls;
    const unsigned char* keys = GLManager::state().keyboardManager->keyStates;
    for (const ControlBinding& binding : controlBindings) {
        bool held = binding.rightButton && GLManager::state().mouseButtons[MOUSE_BUTTON_RIGHT];
        for (int key : binding.keys)
            held = held || (key >= 0 && keys[key]);
        controls.*binding.control = held;
    }
    return controls;
}

void Player::move(Object3D& world)
{
    // MVT_TYPE_NONE skips the body entirely: no gravity, no turning, and the figure holds frame 0
    // of the walk range.
    if (mvtType == MVT_TYPE_NONE) {
        model->setAnimationRange(0, 2);
        stopAnimation();
        return;
    }
    if (mvtType < MVT_TYPE_WALK || mvtType > MVT_TYPE_FLY)
        ASSERT(mvtType == MVT_TYPE_WALK, "Player::move : unknown movement type");
    PlayerStep done = step(world, readControls(), GLManager::state().periodDuration, camera());
    if (done.jumped)
        soundJump->play(false);
    animate(done);
    // Checked after animate, so a refused move stops the animation even when animate has just
    // started it.
    if (done.blocked)
        stopAnimation();
}

void Player::stopAnimation()
{
    model->isPlaying = false;
    model->currentFrame = 0;
}

void Player::animate(const PlayerStep& done)
{
    if (mvtType == MVT_TYPE_FLY) {
        model->setAnimationRange(3, 4);
        model->isPlaying = true;
        return;
    }
    model->setAnimationRange(0, 2);
    if (mvtType == MVT_TYPE_CAR || !onGround) {
        stopAnimation();
        return;
    }
    const float speed = done.walkSpeed;
    // model->isPlaying is still last frame's value here, so footsteps begin on the second frame of
    // walking; for walking, walkSpeed must exceed 0.0008 * 0.5 = 0.0004, and a sound already
    // playing is not restarted.
    if (speed > parametersOf(mvtType).threshold * 0.5f && model->isPlaying && !soundWalk->isPlaying())
        soundWalk->play(false);
    if (speed > minAnimatedSpeed) {
        model->isPlaying = true;
        model->countUp = false;
        model->frameDuration = (int)(frameDurationFactor / speed);
    } else
        stopAnimation();
}

// --- camera and zoom ---------------------------------------------------------------------

void Player::handleMouseEvent(const MouseEvent& event)
{
    if (event.kind == MOUSE_EVENT_PRESSED && event.button == MOUSE_BUTTON_WHEEL_UP) {
        if (cameraDistance > 0.f)
            cameraDistance = std::max(cameraDistance - zoomStep, 0.f);
    } else if (event.kind == MOUSE_EVENT_PRESSED && event.button == MOUSE_BUTTON_WHEEL_DOWN) {
        if (cameraDistance < maxCameraDistance)
            cameraDistance = std::min(cameraDistance + zoomStep, maxCameraDistance);
    } else if (event.kind == MOUSE_EVENT_DRAGGED || event.kind == MOUSE_EVENT_MOVED) {
        Int2 centre = windowCentre();
        // With the default k of -1, a pointer 20 pixels below centre pitches by 20 * -1 * 0.5 =
        // -10 degrees, and one 10 pixels right of centre turns the yaw by -5;
        // isReverseMouseYCamera flips the pitch sign.
        float k = isReverseMouseYCamera ? 1.f : -1.f;
        camera().rotateX((event.y - centre.y()) * k * mouseDegreesPerPixel);
        camera().rotateY((centre.x() - event.x) * mouseDegreesPerPixel);
        // Clamped after both rotations, so a fast motion cannot leave the camera past straight up
        // or down.
        if (camera().angleX > maxPitch)
            camera().setAngleX(maxPitch);
        else if (camera().angleX < -maxPitch)
            camera().setAngleX(-maxPitch);
        glutWarpPointer(centre.x(), centre.y());
    }
}

void Player::handleKey(int character)
{
    // Keeping to 0..255 also keeps std::tolower within its defined range.
    if (character < 0 || character > 255)
        return;  // the function keys
    character = std::tolower(character);
    // No clamp here: from the default 30, steps of 5 stay on multiples of 5 and stop at 0 or 90.
    if (character == 'o' && cameraDistance > 0.f)
        cameraDistance -= zoomStep;
    else if (character == 'p' && cameraDistance < maxCameraDistance)
        cameraDistance += zoomStep;
}

// --- state -------------------------------------------------------------------

void Player::writeState(std::string& bytes) const
{
    const Float3& at = model->position;
    // readState takes x, y, z, yaw and pitch back by these same positions; five floats and the
    // 32-bit type make the 24 bytes of stateRecordSize.
    for (float value : {at.x(), at.y(), at.z(), camera().angleY, camera().angleX})
        putFloat(bytes, value);
    int32_t type = mvtType;
    char raw[4];
    std::memcpy(raw, &type, 4);
    bytes.append(raw, 4);
}

bool Player::readState(FILE* file)
{
    char record[stateRecordSize];
    // A short read fails before anything changes; a full read moves the file past all 24 bytes
    // whatever the checks below decide.
    if (std::fread(record, 1, stateRecordSize, file) != (size_t)stateRecordSize)
        return false;
    float values[5];
    int32_t type;
    std::memcpy(values, record, sizeof values);
    std::memcpy(&type, record + sizeof values, 4);
    // A damaged or hostile record: a movement type move() does not know, or a position or
    // angle that is not a number, would stop or poison the game later.
    if (type < MVT_TYPE_WALK || type > MVT_TYPE_NONE)
        return false;
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    // mvtType is assigned directly, not through setMovementType, so the speeds and onGround keep
    // their values.
    model->position = Float3(values[0], values[1], values[2]);
    mvtType = type;
    // setRotation takes pitch first: values[4] is the saved angleX and values[3] the angleY.
    camera().setRotation(Float3(values[4], values[3], 0.f));
    return true;
}
