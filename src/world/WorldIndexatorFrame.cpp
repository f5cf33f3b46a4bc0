// The per-frame bookkeeping of the region index around the viewer: the script objects of
// the live regions run, moved objects change region, and the regions that fell out of
// range lose their batches.
#include "world/WorldIndexator.h"

#include <iostream>

#include "core/FatalError.h"
#include "gl/FrameStats.h"
#include "platform/Clock.h"
#include "world/CubeTypeList.h"

void WorldIndexator::update(const Float3& viewer)
{
    // The walked cube in absolute coordinates: a script may grow the table while it runs.
    Int3 center = regionIndexOfPoint(viewer) + tableMin;
    movedObjects.clear();
    for (const Int3& absolute : RegionWalk::cube(center, walkHalfWidth())) {
        Int3 index = absolute - tableMin;
        if (isInTable(index))
            updateRegion(index);
    }

    for (const CustomObject& object : movedObjects) {
        Int3 index;
        bool isOk = regionIndexOfBox(object.position, Float3(0.f, 0.f, 0.f), index);
        ASSERT(isOk, "WorldIndexator::update : a moved object cannot be placed");
        aboutToChange(index);
        getRegion(index)->objects.push_back(object);
    }
    movedObjects.clear();

    int nbRemoved = 0;
    for (const auto& region : tableRegions) {
        if (region->visited) {
            region->visited = false;
        } else if (region->vbo != nullptr) {
            if (region->batchesHoldVertices())
                nbRemoved++;
            region->releaseVBO();
        }
    }
    if (nbRemoved > 0)
        std::cout << "Removed " << nbRemoved << " regions\n";
}

void WorldIndexator::updateRegion(const Int3& posIndex)
{
    WorldRegion& region = *getRegion(posIndex);
    region.visited = true;
    int nbTypes = types.getNbCubeType();
    for (const CubeZone& zone : region.cubeZones)
        if (zone.id < nbTypes)
            types.getCubeType(zone.id);
    if (objectRunner == nullptr || region.objects.empty())
        return;
    // The scripts may change, move or remove any of them.
    aboutToChange(posIndex);

    running.assign(region.objects.begin(), region.objects.end());
    region.objects.clear();
    runningState.assign(running.size(), RUNNING_IN_REGION);
    runningRegion = &region;
    runningIndex = posIndex;
    // The objects of a region are timed together: reading the clock costs about as much as
    // a short object function.
    int64_t start = Clock::microseconds();
    for (size_t i = 0; i < running.size(); i++) {
        if (!isRunningInRegion(i))
            continue;
        Float3 before = running[i].position;
        objectRunner->manage(running[i]);
        if (isRunningInRegion(i) && running[i].position != before)
            runningState[i] = RUNNING_MOVED;
    }
    FrameStats::current().scriptMicros += Clock::microseconds() - start;
    runningRegion = nullptr;

    // Kept objects in their order, then those added while the objects ran, gathered in a
    // list that changes places with the region's: the lists are reused from region to
    // region and frame to frame instead of made anew for each.
    // The batches hold the aggregates only: objects coming and going leave them alone.
    static std::vector<CustomObject> kept;
    kept.clear();
    kept.reserve(running.size() + region.objects.size());
    for (size_t i = 0; i < running.size(); i++) {
        if (runningState[i] == RUNNING_MOVED)
            movedObjects.push_back(running[i]);
        else if (runningState[i] != RUNNING_REMOVED)
            kept.push_back(running[i]);
    }
    kept.insert(kept.end(), region.objects.begin(), region.objects.end());
    region.objects.swap(kept);
    // `running` keeps its records: the record run last stays readable until the next update.
}
