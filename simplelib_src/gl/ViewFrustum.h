// ViewFrustum: the six planes of what a camera sees, taken from its projection and view
// matrices (OpenGL's column-major layout), and the test whether an axis-aligned box may
// show: false only when the whole box lies outside one of the planes. A box that the test
// keeps may still be hidden; a box it drops is never in view: GL clips against the same
// planes, so whatever lies wholly outside one of them draws no pixel.
//
// Depends on: core/BasicVector; OpenGL for the two readers of the current matrices.
#pragma once

#include "core/BasicVector.h"

class ViewFrustum {
public:
    // projection and view: 16 floats each, column-major, as glGetFloatv gives them.
    ViewFrustum(const float projection[16], const float view[16]);

    // GL's current projection with the given view matrix: boxes in world space when the
    // view is the camera's.
    static ViewFrustum ofCurrentProjection(const float view[16]);
    // GL's current projection and modelview matrices: boxes in the coordinates of what is
    // about to be drawn (a model's own, whatever its translation, rotation and scale).
    static ViewFrustum ofCurrentMatrices();

    bool mayShowBox(const Float3& boxMin, const Float3& boxMax) const;

    // out = projection x view, as out[row][column]: world point to clip coordinates.
    static void clipMatrix(const float projection[16], const float view[16], float out[4][4]);

private:
    // a x + b y + c z + d >= 0 inside, for left, right, bottom, top, near, far.
    float planes[6][4];
};
