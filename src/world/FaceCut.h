// FaceCut: what is left of a face's rectangle once the touching faces of solid neighbours
// are taken out of it, as a few axis-aligned rectangles.
//
// Everything is 2D, in the face's own plane (two world axes). The covers are cut to the face,
// their edges and the face's cut the face into a grid of cells, and the open cells are joined
// into rectangles: runs of open cells along one axis, then equal runs of consecutive rows.
// Both axes are tried and the one that gives fewer rectangles wins. Coordinates closer than
// the tolerance count as one, so float positions of whole cubes compare exactly.
//
// Depends on: core/BasicVector.
#pragma once

#include <vector>

#include "core/BasicVector.h"

// An axis-aligned rectangle from its low corner to its high corner.
struct FaceRect {
    Float2 low;
    Float2 high;
    float area() const { return (high.x() - low.x()) * (high.y() - low.y()); }
};

class FaceCut {
public:
    // The parts of `face` that no cover hides: disjoint rectangles that together are the face
    // minus the union of the covers. `face` itself (exactly) when no cover overlaps it by more
    // than the tolerance on both axes; nothing when the covers hide all of it.
    static std::vector<FaceRect> visibleParts(const FaceRect& face, const std::vector<FaceRect>& covers,
                                              float tolerance);

private:
    // Joins runs along axis `along` first, then equal runs of consecutive rows.
    static std::vector<FaceRect> joinCells(const std::vector<float> edges[2], const std::vector<char>& open, int along);
};
