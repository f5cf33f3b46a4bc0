// WorldRegion: one cubic cell of the region index, with the aggregates and the script
// objects that lie in it and the vertex buffer batches built from its aggregates.
//
// The batches hold the aggregates only: any change to the aggregate list must free them
// first (freeVBO), so that the next draw builds them again; objects are drawn apart from
// them and come and go without touching them. Region record in the world file: aggregate count, extra length (0),
// the aggregate records, object count, extra length (0), the object records (position as
// 3 x float32, type as int32); a reader skips an extra length's bytes.
//
// Depends on: world/CubeZone, world/CustomObject, world/RegionShape, gl/VBOBatchSet.
#pragma once

#include <memory>
#include <vector>

#include "gl/VBOBatchSet.h"
#include "world/CubeZone.h"
#include "world/CustomObject.h"
#include "world/RegionShape.h"

class CubeTypeList;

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

    void freeVBO();
    // The batches exist and hold at least one vertex.
    bool batchesHoldVertices() const;
    // Puts the geometry of every aggregate into the set, in list order, with the parts of
    // faces that solid aggregates cover left out: those of this region and those of `border`,
    // the aggregates of the neighbouring regions that touch this one (copies, see
    // WorldIndexator::borderCubeZones). Nothing is uploaded; no GL call is made.
    void fillBatches(VBOBatchSet& batches, CubeTypeList& types, float sizeOneCube,
                     const std::vector<CubeZone>& border = std::vector<CubeZone>()) const;

    // Appends the record's aggregates and objects.
    void read(WorldFileReader& in, int nbCubeTypes);
    void write(WorldFileWriter& out) const;
};
