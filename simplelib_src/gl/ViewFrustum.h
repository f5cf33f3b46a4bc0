// ViewFrustum: the six planes of what a camera sees, taken from its projection and view
// matrices (OpenGL's column-major layout), and the test whether an axis-aligned box may
// show: false only when the whole box lies outside one of the planes. A box that the test
// keeps may still be hidden; a box it drops is never in view.
//
// Depends on: core/BasicVector.
#pragma once

#include "core/BasicVector.h"

class ViewFrustum {
public:
    // projection and view: 16 floats each, column-major, as glGetFloatv gives them.
    ViewFrustum(const float projection[16], const float view[16]);

    bool mayShowBox(const Float3& boxMin, const Float3& boxMax) const;

    // out = projection x view, as out[row][column]: world point to clip coordinates.
    static void clipMatrix(const float projection[16], const float view[16], float out[4][4]);

private:
    // a x + b y + c z + d >= 0 inside, for left, right, bottom, top, near, far.
    float planes[6][4];
};
