// The script objects of the region index by their number: removing one and counting them
// by type, wherever they are in the frame: in a region's list, in the list of the region
// whose objects run (`running`), or moved by their script and waiting for the end of the
// update to join their new region (`movedObjects`).
#include "world/WorldIndexator.h"

#include <algorithm>

void WorldIndexator::giveObjectIds(WorldRegion& region)
{
    for (CustomObject& object : region.objects)
        if (object.id == 0)
            object.id = nextObjectId++;
}

void WorldIndexator::reserveObjectId(int64_t id)
{
    nextObjectId = std::max(nextObjectId, id + 1);
}

bool WorldIndexator::removeObject(int64_t id)
{
    if (id <= 0)
        return false;
    // One being run is only marked, so the record stays readable until its run ends; one
    // that its script moved has left the running region's list already (RUNNING_MOVED).
    if (runningRegion != nullptr)
        for (size_t i = 0; i < running.size(); i++)
            if (running[i].id == id && runningState[i] != RUNNING_REMOVED) {
                aboutToChange(runningIndex);
                runningState[i] = RUNNING_REMOVED;
                return true;
            }
    auto sameId = [id](const CustomObject& object) { return object.id == id; };
    auto moved = std::find_if(movedObjects.begin(), movedObjects.end(), sameId);
    if (moved != movedObjects.end()) {
        movedObjects.erase(moved);
        return true;
    }
    for (const Int3& index : tableWalk()) {
        std::vector<CustomObject>& objects = tableRegions[cellOf(index)]->objects;
        auto found = std::find_if(objects.begin(), objects.end(), sameId);
        if (found != objects.end()) {
            aboutToChange(index);
            objects.erase(found);
            return true;
        }
    }
    return false;
}

long long WorldIndexator::countObjectsOfType(int32_t type) const
{
    auto ofType = [type](const CustomObject& object) { return object.type == type; };
    long long count = std::count_if(movedObjects.begin(), movedObjects.end(), ofType);
    if (runningRegion != nullptr)
        for (size_t i = 0; i < running.size(); i++)
            if (runningState[i] != RUNNING_REMOVED && ofType(running[i]))
                count++;
    for (const auto& region : tableRegions)
        count += std::count_if(region->objects.begin(), region->objects.end(), ofType);
    return count;
}
