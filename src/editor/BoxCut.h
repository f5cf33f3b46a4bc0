// BoxCut: what is left of a box of cubes once another box is taken out of it.
//
// The rest is cut into at most six disjoint boxes by slabs: the layers below and above the
// hole (full width), then in the hole's layers the slabs in front of and behind it (full
// width along x), then the two slabs left and right of it. Erasing part of an aggregate
// keeps these pieces; the shell of a hollow box is the box minus its inside.
//
// Depends on: editor/CubeBox.
#pragma once

#include <vector>

#include "editor/CubeBox.h"

class BoxCut {
public:
    // Disjoint, non-empty boxes that together hold exactly the cubes of `from` that `hole`
    // does not hold: `from` itself when they share no cube, nothing when the hole covers it.
    static std::vector<CubeBox> subtract(const CubeBox& from, const CubeBox& hole);
};
