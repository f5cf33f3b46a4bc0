// The aggregates that lie across a region's faces: what its batches need from the six
// regions that share a face with it, and which of those batches an edit makes stale.
#include "world/WorldIndexator.h"

namespace {

// The six regions that share a face with a region, as offsets.
const Int3 faceNeighbours[6] = {Int3(-1, 0, 0), Int3(1, 0, 0),  Int3(0, -1, 0),
                                Int3(0, 1, 0),  Int3(0, 0, -1), Int3(0, 0, 1)};

}  // namespace

bool WorldIndexator::zoneTouchesRegion(const CubeZone& zone, const Int3& posIndex) const
{
    // Half a cube of margin: an aggregate touching the region's face, whose box may also
    // reach 0.01 into the region, counts; one a whole cube away does not.
    const float margin = 0.5f * sizeOneCube;
    Float3 lo = zone.minCorner(), hi = zone.maxCorner();
    for (int a = 0; a < 3; a++) {
        float regionLow = (float)(tableMin[a] + posIndex[a]) * sizeOneRegion;
        float regionHigh = regionLow + sizeOneRegion;
        if (!(lo[a] <= regionHigh + margin && hi[a] >= regionLow - margin))
            return false;
    }
    return true;
}

std::vector<CubeZone> WorldIndexator::borderCubeZones(const Int3& posIndex) const
{
    std::vector<CubeZone> border;
    for (const Int3& offset : faceNeighbours) {
        Int3 next = posIndex + offset;
        if (!isInTable(next))
            continue;
        for (const CubeZone& zone : tableRegions[cellOf(next)]->cubeZones)
            if (zoneTouchesRegion(zone, posIndex))
                border.emplace_back(zone.size, zone.position, zone.id);
    }
    return border;
}

void WorldIndexator::freeBordersTouchedBy(const Int3& posIndex, const CubeZone& zone)
{
    for (const Int3& offset : faceNeighbours) {
        Int3 next = posIndex + offset;
        if (isInTable(next) && zoneTouchesRegion(zone, next))
            getRegion(next)->freeVBO();
    }
}
