// WorldContent: an exact copy, in memory, of what an edit can change in a world: the cube
// type records, the bounds of the region table, and the content of every region that holds
// anything. It serves the editor's undo and redo.
//
// A region's content is kept as bytes: its world file record (aggregates with their shadows
// in list order, then objects), followed by the two script numbers of each object, which
// the file does not keep. Putting content back therefore gives the same aggregates in the
// same regions and order, the same shadows and the same objects; a world saved afterwards
// is the same file byte for byte. An empty region is the empty string.
//
// Putting content back frees the vertex buffers of every region it changes (all of them
// when a cube type or the table bounds change), so they are built again at the next draw.
// It must not run while the objects of a region run (the editor calls it from its keys).
//
// Depends on: world/IndexedWorld, world/WorldIndexator, world/WorldRegion,
// world/WorldFileWriter, world/WorldFileReader.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/BasicVector.h"

class IndexedWorld;
class WorldRegion;

class WorldContent {
public:
    // An absolute region coordinate (table minimum + table index).
    using RegionKey = std::array<int, 3>;
    // A region to fill and the content it gets ("" empties it).
    using RegionFill = std::pair<RegionKey, const std::string*>;

    std::vector<std::string> typeRecords;
    Int3 tableMin = Int3(-1, -1, -1);
    Int3 tableSize = Int3(2, 2, 2);
    // Only the regions that hold an aggregate or an object.
    std::map<RegionKey, std::string> regions;

    static WorldContent capture(IndexedWorld& world);
    static std::vector<std::string> typeRecordsOf(IndexedWorld& world);
    static std::string regionBytes(const WorldRegion& region);
    // The region's bytes as a copy keeps them: "" for an empty region.
    static std::string contentOf(const WorldRegion& region);
    // The same for the region at that absolute coordinate ("" outside the table).
    static std::string contentAt(IndexedWorld& world, const RegionKey& region);

    // Makes the cube type list hold exactly these records: the types from the first one that
    // differs on are destroyed and made again. Frees every region's buffers when a type
    // changed. The regions must only use types that exist afterwards.
    static void restoreTypes(IndexedWorld& world, const std::vector<std::string>& records);
    // Gives each listed region its content, then makes the table cover exactly newMin and
    // newSize (and any region outside them that still holds content, which only a script
    // can have put there since).
    static void restoreRegions(IndexedWorld& world, const Int3& newMin, const Int3& newSize,
                               const std::vector<RegionFill>& fills);
};
