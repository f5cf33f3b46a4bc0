// WorldRegion: one cubic cell of the region index, with the aggregates and the script
// objects that lie in it and the vertex buffer batches built from its aggregates.
//
// The batches hold the aggregates only: any change to the aggregate list must free them
// first (freeVBO), so that the next draw builds them again; objects are drawn apart from
// them and come and go without touching them. Region record in the world file: aggregate count, extra length (0),
// the aggregate records, object count, extra length (0), the object records (position as
// 3 x float32, type as int32); a reader skips an extra length's bytes.
//
// Depends on: world/CubeZone, world/CustomObject, world/RegionShape, world/RegionBuildInputs,
// gl/VBOBatchSet.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gl/VBOBatchSet.h"
#include "world/CubeZone.h"
#include "world/CustomObject.h"
#include "world/RegionShape.h"

class CubeTypeList;
class RegionBuildInputs;

class WorldRegion {
public:
    WorldRegion() = default;
    ~WorldRegion() { freeVBO(); }
    WorldRegion(const WorldRegion&) = delete;
    WorldRegion& operator=(const WorldRegion&) = delete;

    std::unique_ptr<VBOBatchSet> vbo;
    std::vector<CubeZone> cubeZones;
    std::vector<CustomObject> objects;
    bool visited = false;
    // Made by the renderer from the aggregates once the batches exist; goes with them.
    RegionShape shape;

    // Takes a new value whenever the batches are freed, so a build requested before is known
    // stale; no two regions ever share a value.
    uint64_t changeStamp = nextChangeStamp();
    // The changeStamp at which a build was requested and is still awaited (0: none).
    uint64_t requestedStamp = 0;
    // A change freed batches that existed: they are built again at once, not in the background.
    bool rebuildAtOnce = false;

    // Before any change to the aggregates: frees the batches (marking them for rebuilding at
    // once when they existed).
    void freeVBO();
    // Frees the batches of a region that fell out of range (no rebuilding at once).
    void releaseVBO();
    // The batches exist and hold at least one vertex.
    bool batchesHoldVertices() const;
    // Puts the geometry of every aggregate into the set, in list order, with the parts of
    // faces that solid aggregates cover left out: those of this region and those of `border`,
    // the aggregates of the neighbouring regions that touch this one (copies, see
    // WorldIndexator::borderCubeZones). Nothing is uploaded. With inputs gathered for this
    // aggregate list it runs on any thread (on a copy of the region and its border).
    void fillBatches(VBOBatchSet& batches, const RegionBuildInputs& inputs, float sizeOneCube,
                     const std::vector<CubeZone>& border = std::vector<CubeZone>()) const;
    // Main thread: gathers the inputs from the cube types and fills at once.
    void fillBatches(VBOBatchSet& batches, CubeTypeList& types, float sizeOneCube,
                     const std::vector<CubeZone>& border = std::vector<CubeZone>()) const;

    // Appends the record's aggregates and objects.
    void read(WorldFileReader& in, int nbCubeTypes);
    void write(WorldFileWriter& out) const;

private:
    static uint64_t nextChangeStamp();
};
