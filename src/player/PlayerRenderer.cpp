#include "player/PlayerRenderer.h"

#include <GL/gl.h>

#include "draw/BoxGeometry.h"
#include "gl/Camera.h"
#include "gl/RenderStateScope.h"
#include "model/Animated3DModel.h"
#include "player/Player.h"

void PlayerRenderer::draw(Player& player, const Camera& camera)
{
    if (!(player.cameraDistance > 1.f))
        return;
    const Float3& at = player.position();
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_BACK, GL_LINE);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_CULL_FACE);
    RenderStateScope state;
    state.pushModelView();
    glTranslatef(at.x(), at.y(), at.z());
    rotateXYZ(0.f, camera.angleY + 180.f, 0.f);
    player.model->draw();
}
