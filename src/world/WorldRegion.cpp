/*
 * Holds one region's aggregates and script objects along with its GL batch set. It builds that set
 * from the region's own aggregates plus the border aggregates of neighbouring regions, and it
 * reads and writes the region's records. Dropping the batches always gives the region a fresh
 * change stamp from a counter shared by every region. Reading appends to the lists already held
 * and frees the batches first.
 */
#include "world/WorldRegion.h"

#include <atomic>

#include "gl/VBOBatchSet.h"
#include "world/CubeTypeList.h"
#include "world/CubeZoneIndex.h"
#include "world/RegionBuildInputs.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

namespace {

// The smallest records, for the bound checks of the counts.
const size_t minCubeZoneRecordSize = 3 * 4 + 3 * 4 + 4 + 4 + nbShadowFaces * 4;
const size_t objectRecordSize = 3 * 4 + 4;

}  // namespace

uint64_t WorldRegion::nextChangeStamp()
{
    // Regions are also made and dropped as copies on build threads.
    static std::atomic<uint64_t> last{0};
    // Pre-increment, so the first stamp is 1 and each call gets a distinct value, even across
    // threads.
    return ++last;
}

void WorldRegion::freeVBO()
{
    // Only a region that had batches is flagged to be rebuilt at once; the stamp changes either
    // way.
    if (vbo != nullptr)
        rebuildAtOnce = true;
    vbo.reset();
    shape.forget();
    changeStamp = nextChangeStamp();
}

void WorldRegion::releaseVBO()
{
    freeVBO();
    // Same as freeVBO but with no rush to rebuild, as update uses for regions it did not visit.
    rebuildAtOnce = false;
}

bool WorldRegion::batchesHoldVertices() const
{
    return vbo != nullptr && vbo->getNbVertices() > 0;
}

void WorldRegion::fillBatches(VBOBatchSet& batches, const RegionBuildInputs& inputs, float sizeOneCube,
                              const std::vector<CubeZone>& border) const
{
    auto collidableOf = [&inputs](const std::vector<CubeZone>& zones) {
        std::vector<bool> collidable(zones.size());
        for (size_t i = 0; i < zones.size(); i++)
            collidable[i] = inputs.collidable(zones[i].id);
        return collidable;
    };
    // Own and border aggregates go into one index with their collidable flags, and each aggregate
    // builds its geometry using its own position i in that index.
    CubeZoneIndex neighbours(cubeZones, collidableOf(cubeZones), border, collidableOf(border));
    for (size_t i = 0; i < cubeZones.size(); i++)
        cubeZones[i].buildGeometry(batches, neighbours, (int)i, inputs, sizeOneCube);
}

void WorldRegion::fillBatches(VBOBatchSet& batches, CubeTypeList& types, float sizeOneCube,
                              const std::vector<CubeZone>& border) const
{
    RegionBuildInputs inputs;
    inputs.gather(cubeZones, types);
    fillBatches(batches, inputs, sizeOneCube, border);
}

void WorldRegion::read(WorldFileReader& in, int nbCubeTypes)
{
    freeVBO();
    // Each count is read along with the smallest size of its record, and the extra-length bytes
    // after the records are skipped unread.
    int32_t nbZones = in.readCount("aggregate count", minCubeZoneRecordSize);
    int32_t extra = in.readCount("aggregate extra length", 1);
    cubeZones.reserve(cubeZones.size() + (size_t)nbZones);
    for (int32_t i = 0; i < nbZones; i++) {
        cubeZones.emplace_back();
        cubeZones.back().read(in, nbCubeTypes);
    }
    in.skip((size_t)extra, "aggregate extra bytes");

    int32_t nbObjects = in.readCount("object count", objectRecordSize);
    extra = in.readCount("object extra length", 1);
    objects.reserve(objects.size() + (size_t)nbObjects);
    for (int32_t i = 0; i < nbObjects; i++) {
        CustomObject object;
        object.position = in.readFiniteFloat3("object position");
        object.type = in.readInt("object type");
        // Types outside 0..maxType fail the read.
        if (object.type < 0)
            in.fail("an object has the negative type " + std::to_string(object.type));
        if (object.type > CustomObject::maxType)
            in.fail("an object has the type " + std::to_string(object.type) + ", above the largest object type " +
                    std::to_string(CustomObject::maxType));
        objects.push_back(object);
    }
    in.skip((size_t)extra, "object extra bytes");
}

void WorldRegion::write(WorldFileWriter& out) const
{
    out.writeInt((int32_t)cubeZones.size());
    // Zero extra bytes are written after each list, which read then skips.
    out.writeInt(0);
    for (const CubeZone& zone : cubeZones)
        zone.write(out);
    out.writeInt((int32_t)objects.size());
    out.writeInt(0);
    for (const CustomObject& object : objects) {
        out.writeFloat3(object.position);
        out.writeInt(object.type);
    }
}
