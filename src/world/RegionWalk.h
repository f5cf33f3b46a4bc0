// RegionWalk: every index of a box of region indexes, x outermost, then y, then z (the
// order in which the table is created and the world file lists its regions), for
// range-for loops over the region table or over the cube of regions around the viewer.
//
// Depends on: core/BasicVector.
#pragma once

#include "core/BasicVector.h"

class RegionWalk {
public:
    // The indexes from low to low + size - (1, 1, 1); none when a size is 0 or less.
    RegionWalk(const Int3& parLow, const Int3& parSize) : low(parLow), size(parSize) {}
    // The cube from centre - halfWidth to centre + halfWidth on each axis, inclusive.
    static RegionWalk cube(const Int3& centre, int halfWidth)
    {
        int edge = 2 * halfWidth + 1;
        return RegionWalk(centre - Int3(halfWidth, halfWidth, halfWidth), Int3(edge, edge, edge));
    }

    class Iterator {
    public:
        Iterator(const RegionWalk& parWalk, const Int3& parAt) : walk(parWalk), at(parAt) {}
        const Int3& operator*() const { return at; }
        bool operator!=(const Iterator& o) const { return at != o.at; }
        Iterator& operator++()
        {
            if (++at[2] < walk.low[2] + walk.size[2])
                return *this;
            at[2] = walk.low[2];
            if (++at[1] < walk.low[1] + walk.size[1])
                return *this;
            at[1] = walk.low[1];
            ++at[0];
            return *this;
        }

    private:
        const RegionWalk& walk;
        Int3 at;
    };

    Iterator begin() const { return Iterator(*this, isEmpty() ? endIndex() : low); }
    Iterator end() const { return Iterator(*this, endIndex()); }

private:
    bool isEmpty() const { return !(size > Int3(0, 0, 0)); }
    // One past the last index: x beyond its range, y and z back at their start.
    Int3 endIndex() const { return Int3(low[0] + size[0], low[1], low[2]); }

    Int3 low, size;
};
