// Skybox: six pictures on the inside of a large box that follows the camera.
//
// The pictures are sprites of the sprite manager (slot order: bottom, top, left, right,
// front, back images as the world names them); the box is drawn inside out around the
// camera position, in world space through the scene's view matrix, with the depth test:
// the world scene draws it after the opaque world, so it is shaded only where nothing
// nearer stands. While it draws, its textures are clamped to their edges (no seams along
// the box's edges); their own wrap modes come back after. Pictures without an alpha
// channel are drawn without blending and alpha test (gl/OpaqueScope). A face wholly outside
// the view (the one overhead when looking down, the one behind) is not sent.
//
// Depends on: image/SpriteManager, draw/BoxGeometry, gl/GLManager and gl/Scene3D (view
// matrix and camera), gl/ViewFrustum, gl/OpaqueScope and gl/RenderStateScope.
#pragma once

#include <string>

#include "core/BasicVector.h"

class Sprite;
class ViewFrustum;

class Skybox {
public:
    static const int nbSlots = 6;

    // Six image names in slot order; the box is size x size x size.
    Skybox(const std::string imageNames[nbSlots], float size);
    ~Skybox();
    Skybox(const Skybox&) = delete;
    Skybox& operator=(const Skybox&) = delete;

    void draw() const;

    // The faces (bit f for face f of drawBox) of an inside-out box of this edge around the
    // eye that may show in the frustum (world space).
    static unsigned facesInView(const ViewFrustum& frustum, const Float3& eye, float size);

    float getSize() const { return size; }
    // The world scene keeps the box just inside the far plane, which the view distance moves.
    void setSize(float parSize) { size = parSize; }

private:
    Sprite* sprites[nbSlots];
    unsigned int textures[nbSlots];
    float size;
};
