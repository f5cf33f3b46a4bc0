// OcclusionBuffer: a coarse depth picture of the solid surfaces nearest to a camera, made
// on the CPU each frame, and the question whether an axis-aligned box lies wholly behind
// them. It never hides what may show: an occluder writes a coarse pixel only where it
// covers the whole pixel square, with the farthest depth it has over that square, and a
// box is hidden only when every pixel its screen rectangle touches holds a surface nearer
// than the box's nearest point. Boxes reaching across the near plane are never hidden;
// occluders are cut to the near and far planes, as the window cuts what it draws.
//
// Depth is kept as 1 / w (clip w), which varies linearly over a flat polygon on the
// screen; a larger value is nearer. Coarse pixels tile the whole viewport, whatever their
// number, so the buffer's size trades precision for time only.
//
// Depends on: core/BasicVector, gl/ViewFrustum (the clip matrix).
#pragma once

#include <vector>

#include "core/BasicVector.h"

class OcclusionBuffer {
public:
    OcclusionBuffer(int parWidth, int parHeight);

    // Starts a frame: the buffer is emptied (nothing hides anything). projection and view:
    // 16 floats each, column-major, as glGetFloatv gives them. depthMargin (in 1 / w): how
    // much nearer than a box an occluder must be to hide it; covers what the window's depth
    // buffer cannot tell apart.
    void begin(const float projection[16], const float view[16], float parDepthMargin);

    // Writes the faces of the box that face the camera.
    void addOccluderBox(const Float3& boxMin, const Float3& boxMax);
    // Writes one flat convex polygon (3 to 8 corners, either winding).
    void addOccluderPolygon(const Float3* corners, int nbCorners);

    // True only when the box is certainly behind what was written since begin.
    bool isBoxHidden(const Float3& boxMin, const Float3& boxMax) const;

    // The box's screen rectangle in coarse pixels (rounded outward, clamped to the buffer);
    // false when it shows nowhere on the buffer or reaches across the eye's plane.
    bool screenRectangle(const Float3& boxMin, const Float3& boxMax, int rect[4]) const;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // The stored 1 / w of a coarse pixel (0: nothing written); x to the right, y upwards.
    float depthAt(int x, int y) const { return depth[(size_t)y * width + x]; }
    // Coarse pixels written since begin (each time one got nearer).
    int nbPixelsWritten() const { return pixelsWritten; }

private:
    struct Projected {
        float x, y;      // coarse pixel coordinates
        float inverseW;  // 1 / w
    };
    // A polygon cut by two planes gains at most two corners.
    static const int maxPolygonCorners = 10;

    void toClip(const Float3& p, float out[4]) const;
    // False when the point is not in front of the near plane.
    bool project(const Float3& p, Projected& out) const;
    // Clip coordinates to coarse pixels; false when w is not clear of zero or a result not finite.
    bool toPixels(const float c[4], Projected& out) const;
    // Twice the polygon's area on the screen, positive when it turns counter-clockwise.
    static float signedArea(const Projected* corners, int nbCorners);
    // screenRectangle, with the largest 1 / w of the box's corners from the same projection.
    bool boxOnScreen(const Float3& boxMin, const Float3& boxMax, int rect[4], float& nearest) const;
    // Cuts a flat convex polygon in clip coordinates to the near and far planes and writes
    // it; with frontOnly, only when it is seen from its counter-clockwise side.
    void addClipPolygon(const float (*polygon)[4], int nbCorners, bool frontOnly);
    // corners: a convex polygon in coarse pixels, in front of the eye; area: its signedArea.
    void rasterize(const Projected* corners, int nbCorners, float area);

    int width, height;
    float clip[4][4];  // projection x view, clip[row][column]
    float depthMargin = 0.f;
    std::vector<float> depth;
    int pixelsWritten = 0;
};
