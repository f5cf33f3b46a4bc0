// The editor's whole-region deletions: emptying one region and shrinking the table to the
// regions that still hold content; and setting the table's bounds back for an undo.
#include "world/WorldIndexator.h"

#include <algorithm>

void WorldIndexator::clearRegionAt(const Float3& point)
{
    Int3 index = regionIndexOfPoint(point);
    if (!isInTable(index))
        return;
    aboutToChange(index);
    WorldRegion* region = getRegion(index);
    region->freeVBO();
    for (const CubeZone& zone : region->cubeZones)
        freeBordersTouchedBy(index, zone);
    region->cubeZones.clear();
    region->objects.clear();
    // Objects of this region being run right now: removed like a deleteAt of each, so the
    // record being run stays readable until the run ends. Those that moved have left.
    if (region == runningRegion)
        std::replace(runningState.begin(), runningState.end(), (char)RUNNING_IN_REGION, (char)RUNNING_REMOVED);
}

bool WorldIndexator::holdsContent(const WorldRegion& region) const
{
    if (!region.cubeZones.empty() || !region.objects.empty())
        return true;
    // While its objects run, a region's list is lifted out into `running`; the region must
    // stay where it is for them to come back.
    return &region == runningRegion;
}

void WorldIndexator::refitRegionTable()
{
    Int3 lo(-1, -1, -1), hi(0, 0, 0);
    for (const Int3& index : tableWalk()) {
        if (!holdsContent(*tableRegions[cellOf(index)]))
            continue;
        Int3 absolute = tableMin + index;
        for (int a = 0; a < 3; a++) {
            lo[a] = std::min(lo[a], absolute[a]);
            hi[a] = std::max(hi[a], absolute[a]);
        }
    }
    rebuildTable(lo, hi - lo + Int3(1, 1, 1));
}

void WorldIndexator::setTableBounds(const Int3& newMin, const Int3& newSize)
{
    if (newMin == tableMin && newSize == tableRegionSize)
        return;
    rebuildTable(newMin, newSize);
}
