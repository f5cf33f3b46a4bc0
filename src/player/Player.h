// Player: the figure the user steers through the world in the running game.
//
// Each frame the world scene calls move, which reads the keyboard and the frame time and
// lets the body (player/PlayerBody: speeds, gravity, collision) take its step, then
// updates the walking animation and the footsteps. The player owns its animated model
// (whose position is the player's, the point under its feet; the head is 10 above) and
// drives the camera's yaw and pitch (mouse look, arrow keys); the world scene places the
// camera cameraDistance behind it and draws the figure (player/PlayerRenderer). The state
// record (24 bytes) goes into save games.
//
// Depends on: player/PlayerBody, model/Animated3DModel, model/Object3D, sound/SoundManager,
// gl/GLManager (frame period, window size, mouse), gl/KeyboardManager, gl/Scene3D
// (camera), freeglut (pointer warp).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "core/BasicVector.h"
#include "player/PlayerBody.h"

class Animated3DModel;
class Object3D;
class Sound_Abstract;
class SoundManager;
struct MouseEvent;

class Player : public PlayerBody {
public:
    // Loads the five-frame model from "obj_player/" and the sounds "sound/walk.wav" and
    // "sound/jump.wav", and puts the pointer at the window centre.
    explicit Player(SoundManager& soundManager);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // One frame of movement against the world.
    void move(Object3D& world);
    // Wheel steps zoom (within 0 to 90), pointer motion turns the camera half a degree a
    // pixel (pitch held within -90 to 90) and the pointer goes back to the centre.
    void handleMouseEvent(const MouseEvent& event);
    // "o" zooms in, "p" zooms out, by 5 (either case).
    void handleKey(int character);

    // The state record: position x, y, z, camera angleY, camera angleX (32-bit floats)
    // and mvtType (32-bit int), little-endian.
    static const int stateRecordSize = 24;
    // Appends the record to the bytes.
    void writeState(std::string& bytes) const;
    // Reads a record: position, movement type, and the camera turned to the saved yaw and
    // pitch. A damaged record changes nothing and gives false: fewer than 24 bytes left in
    // the file, a movement type other than the four, or a number that is not finite (the
    // 24 bytes are read all the same).
    bool readState(FILE* file);

    // The model's position.
    Float3& position() override;
    const Float3& position() const;

    // The keys and buttons held now.
    static PlayerControls readControls();

    float cameraDistance = 30.f;
    std::unique_ptr<Animated3DModel> model;
    Sound_Abstract* soundWalk = nullptr;
    Sound_Abstract* soundJump = nullptr;
    bool isReverseMouseYCamera = false;

private:
    // The model's animation and the footsteps after the body's step.
    void animate(const PlayerStep& step);
    void stopAnimation();
};
