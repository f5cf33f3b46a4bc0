// Skybox: six pictures on the inside of a large box that follows the camera.
//
// The pictures are sprites of the sprite manager (slot order: bottom, top, left, right,
// front, back images as the world names them); the box is drawn inside out around the
// camera position, in world space through the scene's view matrix, with the depth test:
// the world scene draws it after the opaque world, so it is shaded only where nothing
// nearer stands. While it draws, its textures are clamped to their edges (no seams along
// the box's edges); their own wrap modes come back after. Pictures without an alpha
// channel are drawn without blending and alpha test (gl/OpaqueScope).
//
// Each face is cut into tiles; a tile wholly outside the view is not sent, nor one that
// the caller's test finds wholly behind the opaque world drawn before the sky (the sky
// behind it would fail the depth test everywhere, yet its fragments cost nearly what
// visible ones do on a software rasterizer). The tiles' corners and texture coordinates
// come from one grid per box axis, so neighbouring tiles, and neighbouring faces, share
// their edges exactly and no seam opens between them.
//
// Depends on: image/SpriteManager, draw/BoxGeometry, gl/GLManager and gl/Scene3D (view
// matrix and camera), gl/ViewFrustum, gl/OpaqueScope, gl/RenderStateScope and gl/FrameStats.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/BasicVector.h"

class Sprite;
class ViewFrustum;

class Skybox {
public:
    static const int nbSlots = 6;
    // Tiles along each edge of a face (tilesPerEdge squared per face, one bit each below).
    static const int tilesPerEdge = 8;
    // True: tiles whenever one is hidden, whatever tilesPay says (tests of the tiles' edges).
    static bool alwaysTiles;
    // Whether a box (world space) lies wholly behind the opaque world drawn so far.
    using HiddenTest = std::function<bool(const Float3& low, const Float3& high)>;

    // Six image names in slot order; the box is size x size x size.
    Skybox(const std::string imageNames[nbSlots], float size);
    ~Skybox();
    Skybox(const Skybox&) = delete;
    Skybox& operator=(const Skybox&) = delete;

    // Draws the tiles that may show; isHidden empty: every tile in view.
    void draw(const HiddenTest& isHidden = HiddenTest()) const;

    // The faces (bit f for face f of drawBox) of an inside-out box of this edge around the
    // eye that may show in the frustum (world space).
    static unsigned facesInView(const ViewFrustum& frustum, const Float3& eye, float size);
    // Per face of drawBox, the tiles of that box that are in the frustum and not hidden:
    // bit k2 * tilesPerEdge + k1 for the tile k1-th along the face's lower box axis and
    // k2-th along its higher one, counted from the negative end. Returns the number of
    // tiles in view that isHidden found hidden; those go in `hidden` when given.
    static int tilesToDraw(const ViewFrustum& frustum, const Float3& eye, float size, const HiddenTest& isHidden,
                           uint64_t tiles[nbSlots], uint64_t* hidden = nullptr);
    // Whether drawing these tiles rasterizes fewer fragments than the faces they belong to
    // whole: the window area of the hidden ones against a band of partly covered pixel
    // blocks along each edge of those drawn. clip: projection x view (ViewFrustum::clipMatrix);
    // viewport: its width and height in pixels.
    static bool tilesPay(const float clip[4][4], const float viewport[2], const Float3& eye, float size,
                         const uint64_t tiles[nbSlots], const uint64_t hidden[nbSlots]);

    float getSize() const { return size; }
    // The world scene keeps the box just inside the far plane, which the view distance moves.
    void setSize(float parSize) { size = parSize; }
    // Tiles in view found hidden at the last draw.
    int getNbTilesHidden() const { return nbTilesHidden; }
    // Whether the last draw sent tiles rather than whole faces.
    bool drewTiles() const { return drawnAsTiles; }

private:
    Sprite* sprites[nbSlots];
    unsigned int textures[nbSlots];
    float size;
    mutable int nbTilesHidden = 0;
    mutable bool drawnAsTiles = false;
};
