/*
 * Draws the player's model at the player's position, turned away from the camera's yaw, and draws
 * nothing while the camera is 1 unit away or closer.
 */
#include "player/PlayerRenderer.h"

#include <GL/gl.h>

#include "draw/BoxGeometry.h"
#include "gl/Camera.h"
#include "gl/RenderStateScope.h"
#include "gl/Scene3D.h"
#include "model/Animated3DModel.h"
#include "player/Player.h"

void PlayerRenderer::draw(Player& player, const Camera& camera)
{
    // Written as a negation, so a NaN distance also draws nothing.
    if (!(player.cameraDistance > 1.f))
        return;
    const Float3& at = player.position();
    Scene3D::applySurfaceModes();
    RenderStateScope state;
    state.pushModelView();
    glTranslatef(at.x(), at.y(), at.z());
    rotateXYZ(0.f, camera.angleY + 180.f, 0.f);
    player.model->draw();
}
