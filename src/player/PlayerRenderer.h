// PlayerRenderer: draws the player's figure in the 3D pass.
//
// The model stands at the player's position, turned to face away from the camera (the
// camera's yaw + 180 degrees), textured, with back faces as lines and culling on. Nothing is
// drawn when the camera is 1 unit away or closer (first person). The caller switches the
// lighting on first.
//
// Depends on: player/Player, model/Animated3DModel, gl/Camera, gl/Scene3D (surface modes),
// draw/BoxGeometry (rotateXYZ).
#pragma once

class Camera;
class Player;

class PlayerRenderer {
public:
    static void draw(Player& player, const Camera& camera);
};
