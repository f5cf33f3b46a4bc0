// RegionShape: what the hidden-region test needs of a region's content, taken from its
// aggregates: the box around everything its batches draw, and the largest boxes wholly
// inside its solid (collidable) aggregates, the ones worth drawing into the occlusion
// buffer. Touching solid aggregates are merged into larger boxes first (a hill of columns
// becomes a few slabs) unless its grid would take too many cells.
//
// It is made from the aggregate list on first use after the region's batches were built
// and dropped with them (WorldRegion::freeVBO), so it always matches what is drawn.
//
// Depends on: world/CubeZone.
#pragma once

#include <vector>

#include "core/BasicVector.h"

class CubeZone;

class RegionShape {
public:
    struct Box {
        Float3 low, high;
    };
    // How far the drawn content may reach beyond the aggregates' boxes (the shadow overlay
    // floats 0.1 off the faces), in world units.
    static constexpr float contentMargin = 0.25f;
    // The most solid boxes a region keeps, largest first.
    static const int maxSolids = 64;
    // The merge's grid (one line per distinct face coordinate) may hold this many cells.
    static const long long maxGridCells = 1 << 16;

    bool known = false;
    bool empty = true;
    Box content;
    std::vector<Box> solids;

    // collidable: one entry per cube type index (CubeTypeList::collidableTable).
    void compute(const std::vector<CubeZone>& zones, const std::vector<char>& collidable);
    void forget() { *this = RegionShape(); }
};
