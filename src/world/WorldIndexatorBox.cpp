// The editor's boxes of cubes on the region index: the aggregates and objects that lie in
// a box, read or taken out, and whether the table may grow to hold a box.
#include "world/WorldIndexator.h"

#include <algorithm>
#include <cmath>

// Turns the aggregate's box into cube indices by dividing each corner by cubeEdge and rounding to
// the nearest, so a corner up to 0.01 off a grid line lands on it; with cubeEdge 1, lo 2.99 and hi
// 6.01 give 3 and 6, cubeMax being one past the last cube.
void WorldIndexator::cubeRangeOf(const CubeZone& zone, float cubeEdge, Int3& cubeMin, Int3& cubeMax)
{
    Float3 lo = zone.minCorner(), hi = zone.maxCorner();
    for (int a = 0; a < 3; a++) {
        cubeMin[a] = (int)std::lround(lo[a] / cubeEdge);
        cubeMax[a] = (int)std::lround(hi[a] / cubeEdge);
    }
}

// Multiplies, axis by axis, the extents of the union of the current table and the wanted absolute
// range, stopping as soon as the product passes maxTableCells; a table at 0 of size 4 asked to
// cover -2..5 spans 8 on that axis.
bool WorldIndexator::canGrowToCover(const Int3& absoluteLow, const Int3& absoluteHigh) const
{
    long long nbCells = 1;
    for (int a = 0; a < 3; a++) {
        long long low = std::min((long long)tableMin[a], (long long)absoluteLow[a]);
        long long high = std::max((long long)tableMin[a] + tableRegionSize[a] - 1, (long long)absoluteHigh[a]);
        nbCells *= high - low + 1;
        if (nbCells > maxTableCells)
            return false;
    }
    return true;
}

// The cube box is turned into world coordinates and then into region indices, widened by one
// region below on each axis and clamped to the table; when the box lies outside the table, a size
// comes out 0 and the walk is empty.
RegionWalk WorldIndexator::regionsNearCubes(const Int3& cubeMin, const Int3& cubeMax) const
{
    Float3 lo, hi;
    for (int a = 0; a < 3; a++) {
        lo[a] = (float)cubeMin[a] * sizeOneCube;
        hi[a] = (float)cubeMax[a] * sizeOneCube;
    }
    // An aggregate may reach up to 0.01 beyond its region: the regions just below count too.
    Int3 low = regionIndexOfPoint(lo) - Int3(1, 1, 1), high = regionIndexOfPoint(hi), size;
    for (int a = 0; a < 3; a++) {
        low[a] = std::max(low[a], 0);
        high[a] = std::min(high[a], tableRegionSize[a] - 1);
        size[a] = std::max(high[a] - low[a] + 1, 0);
    }
    return RegionWalk(low, size);
}

bool WorldIndexator::zoneCrosses(const CubeZone& zone, const Int3& cubeMin, const Int3& cubeMax, int onlyType) const
{
    // anyType turns the type filter off.
    if (onlyType != anyType && zone.id != onlyType)
        return false;
    Int3 lo, hi;
    cubeRangeOf(zone, sizeOneCube, lo, hi);
    // Half-open overlap on each axis: cubes 3..6 and a box 6..9 give max 6 >= min 6, so an
    // aggregate that only touches the box's face does not cross it.
    for (int a = 0; a < 3; a++)
        if (std::max(lo[a], cubeMin[a]) >= std::min(hi[a], cubeMax[a]))
            return false;
    return true;
}

bool WorldIndexator::objectInside(const CustomObject& object, const Int3& cubeMin, const Int3& cubeMax) const
{
    for (int a = 0; a < 3; a++) {
        // Positions are measured in cubes and tested half-open, so an object on the box's upper
        // face counts as outside.
        float c = object.position[a] / sizeOneCube;
        if (!(c >= (float)cubeMin[a] && c < (float)cubeMax[a]))
            return false;
    }
    return true;
}

std::vector<CubeZone> WorldIndexator::cubeZonesCrossing(const Int3& cubeMin, const Int3& cubeMax, int onlyType) const
{
    std::vector<CubeZone> found;
    for (const Int3& index : regionsNearCubes(cubeMin, cubeMax))
        for (const CubeZone& zone : tableRegions[cellOf(index)]->cubeZones)
            if (zoneCrosses(zone, cubeMin, cubeMax, onlyType))
                found.push_back(zone);
    return found;
}

std::vector<CubeZone> WorldIndexator::takeCubeZonesCrossing(const Int3& cubeMin, const Int3& cubeMax, int onlyType)
{
    std::vector<CubeZone> taken;
    for (const Int3& index : regionsNearCubes(cubeMin, cubeMax)) {
        std::vector<CubeZone>& zones = getRegion(index)->cubeZones;
        auto crosses = [&](const CubeZone& zone) { return zoneCrosses(zone, cubeMin, cubeMax, onlyType); };
        // Regions with nothing to take are skipped, so they are neither reported as changed nor
        // lose their batches.
        if (std::none_of(zones.begin(), zones.end(), crosses))
            continue;
        aboutToChange(index);
        getRegion(index)->freeVBO();
        // The kept aggregates stay in order at the front and the crossing ones go to the tail; the
        // neighbours' batches that each tail aggregate touches are freed before the tail is copied
        // out and erased.
        auto kept = std::stable_partition(zones.begin(), zones.end(), [&](const CubeZone& z) { return !crosses(z); });
        for (auto zone = kept; zone != zones.end(); ++zone)
            freeBordersTouchedBy(index, *zone);
        taken.insert(taken.end(), kept, zones.end());
        zones.erase(kept, zones.end());
    }
    return taken;
}

std::vector<CustomObject> WorldIndexator::objectsInside(const Int3& cubeMin, const Int3& cubeMax) const
{
    std::vector<CustomObject> found;
    for (const Int3& index : regionsNearCubes(cubeMin, cubeMax)) {
        const WorldRegion* region = tableRegions[cellOf(index)].get();
        // The objects being run come first in the region's order, as the removals see it.
        if (region == runningRegion)
            for (size_t i = 0; i < running.size(); i++)
                if (isRunningInRegion(i) && objectInside(running[i], cubeMin, cubeMax))
                    found.push_back(running[i]);
        for (const CustomObject& object : region->objects)
            if (objectInside(object, cubeMin, cubeMax))
                found.push_back(object);
    }
    return found;
}

int WorldIndexator::removeObjectsInside(const Int3& cubeMin, const Int3& cubeMax)
{
    int nbRemoved = 0;
    for (const Int3& index : regionsNearCubes(cubeMin, cubeMax)) {
        WorldRegion* region = getRegion(index);
        auto inside = [&](const CustomObject& object) { return objectInside(object, cubeMin, cubeMax); };
        std::vector<size_t> runningInside;
        if (region == runningRegion)
            for (size_t i = 0; i < running.size(); i++)
                if (isRunningInRegion(i) && inside(running[i]))
                    runningInside.push_back(i);
        // Counted before erasing, so a region with nothing inside is left unreported, and the same
        // count gives the listed part of the total.
        long nbListed = std::count_if(region->objects.begin(), region->objects.end(), inside);
        if (runningInside.empty() && nbListed == 0)
            continue;
        aboutToChange(index);
        // Objects being run are marked, like a deleteAt of each: the record being run stays
        // readable until the run ends. Objects hold no batches: those stay.
        for (size_t i : runningInside)
            runningState[i] = RUNNING_REMOVED;
        region->objects.erase(std::remove_if(region->objects.begin(), region->objects.end(), inside),
                              region->objects.end());
        nbRemoved += (int)runningInside.size() + (int)nbListed;
    }
    return nbRemoved;
}
