#include "world/RegionShape.h"

#include <algorithm>

#include "world/CubeZone.h"

namespace {

// The largest face of the box: what it can hide from any side, at most.
float largestFace(const RegionShape::Box& box)
{
    Float3 size = box.high - box.low;
    return std::max(size.x() * size.y(), std::max(size.y() * size.z(), size.x() * size.z()));
}

}  // namespace

void RegionShape::compute(const std::vector<CubeZone>& zones, const std::vector<char>& collidable)
{
    forget();
    known = true;
    for (const CubeZone& zone : zones) {
        Box box{zone.minCorner(), zone.maxCorner()};
        if (empty) {
            content = box;
            empty = false;
        }
        for (int a = 0; a < 3; a++) {
            content.low[a] = std::min(content.low[a], box.low[a]);
            content.high[a] = std::max(content.high[a], box.high[a]);
        }
        bool solid = zone.id >= 0 && zone.id < (int)collidable.size() && collidable[zone.id] != 0;
        if (solid && largestFace(box) > 0.f)
            solids.push_back(box);
    }
    for (int a = 0; a < 3; a++) {
        content.low[a] -= contentMargin;
        content.high[a] += contentMargin;
    }
    std::stable_sort(solids.begin(), solids.end(),
                     [](const Box& a, const Box& b) { return largestFace(a) > largestFace(b); });
    if (solids.size() > (size_t)maxSolids)
        solids.resize(maxSolids);
}
