// Clipboard: a piece of world lifted out of its place, relative to its lowest corner: the
// boxes of cubes that were in it, each with its cube type, and the script objects that
// were in it, with their offsets in cubes. It carries the descriptions of the cube types it
// uses (face names, options, collidable), so that it pastes into any world: pasting finds
// each type in the target world by its face names and adds the ones that are missing.
//
// Pieces never overlap, lie inside (0, 0, 0) to `size`, and name their type by an index
// into `types`. Turning and mirroring keep all of that true and keep the lowest corner at
// the origin.
//
// Depends on: editor/CubeBox, world/CubeTypeDescription.
#pragma once

#include <vector>

#include "core/BasicVector.h"
#include "editor/CubeBox.h"
#include "world/CubeTypeDescription.h"

class Clipboard {
public:
    // Selections and clipboards are at most this many cubes along every axis.
    static const int maxEdge = 256;

    struct Piece {
        CubeBox box;
        int type = 0;  // index into `types`
        bool operator==(const Piece& o) const { return box == o.box && type == o.type; }
    };
    struct Object {
        Float3 offset = Float3(0.f, 0.f, 0.f);  // in cubes, from the lowest corner
        int type = 0;                           // the script object type
        bool operator==(const Object& o) const { return offset == o.offset && type == o.type; }
    };

    Int3 size = Int3(0, 0, 0);
    std::vector<CubeTypeDescription> types;
    std::vector<Piece> pieces;
    std::vector<Object> objects;

    // Nothing was ever copied into it (a copy of an empty selection is not empty: it pastes
    // as an erase of its box).
    bool isEmpty() const { return size == Int3(0, 0, 0); }
    void clear() { *this = Clipboard(); }

    // A quarter turn about the vertical axis, seen from above: `right` turns clockwise
    // (+x toward +z), otherwise counter-clockwise. Size x and z swap.
    void turnQuarter(bool right);
    // Mirrors along the x axis: x becomes size.x - x.
    void mirrorX();
    // The index of this description in `types`, added when missing.
    int typeIndex(const CubeTypeDescription& description);
};

// The same face names, options and collidable flag.
bool sameCubeType(const CubeTypeDescription& a, const CubeTypeDescription& b);
// The same six face names.
bool sameFaceNames(const CubeTypeDescription& a, const CubeTypeDescription& b);
