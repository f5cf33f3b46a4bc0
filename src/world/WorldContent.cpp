/*
 * Captures and restores a world's editable content as byte strings. capture serialises each cube
 * type and every non-empty region with the world file writer, and the restore functions read those
 * bytes back with the reader. While restoring, they free the vertex buffers and region borders
 * they touch so these are rebuilt. Region bytes are read against the world's current number of
 * cube types, so the types have to be in place before regions are filled.
 */
#include "world/WorldContent.h"

#include <algorithm>

#include "core/FatalError.h"
#include "world/IndexedWorld.h"
#include "world/RegionWalk.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"

namespace {

// Name used in the reports of the reader (our own bytes never fail it).
const char* const historyName = "edit history";

bool isEmpty(const WorldRegion& region)
{
    return region.cubeZones.empty() && region.objects.empty();
}

void fillRegion(WorldRegion& region, const std::string& bytes, int nbCubeTypes)
{
    WorldFileReader in(bytes, historyName);
    region.read(in, nbCubeTypes);
    for (CustomObject& object : region.objects) {
        object.localVariable1 = in.readFloat("object script number");
        object.localVariable2 = in.readFloat("object script number");
        // Each id travels as two 32-bit ints, high half first. Casting through uint32_t stops a
        // low half such as -1 (0xFFFFFFFF) from spreading sign bits into the high half.
        uint64_t high = (uint32_t)in.readInt("object number");
        uint64_t low = (uint32_t)in.readInt("object number");
        object.id = (int64_t)((high << 32) | low);
    }
    // Every byte of the string must belong to this region, so any bytes left over mean the bytes
    // and the region's format disagree.
    ASSERT(in.remaining() == 0, "WorldContent : a region's content has bytes left over");
}

}  // namespace

std::string WorldContent::regionBytes(const WorldRegion& region)
{
    WorldFileWriter out;
    region.write(out);
    for (const CustomObject& object : region.objects) {
        out.writeFloat(object.localVariable1);
        out.writeFloat(object.localVariable2);
        out.writeInt((int32_t)(object.id >> 32));
        out.writeInt((int32_t)(uint32_t)object.id);
    }
    return out.bytes();
}

std::string WorldContent::contentOf(const WorldRegion& region)
{
    return isEmpty(region) ? std::string() : regionBytes(region);
}

std::string WorldContent::contentAt(IndexedWorld& world, const RegionKey& region)
{
    WorldIndexator& table = world.worldIndexator;
    Int3 index = Int3(region[0], region[1], region[2]) - table.tableMin;
    return table.isInTable(index) ? contentOf(*table.getRegion(index)) : std::string();
}

std::vector<std::string> WorldContent::typeRecordsOf(IndexedWorld& world)
{
    std::vector<std::string> records;
    for (int i = 0; i < world.getNbCubeType(); i++) {
        WorldFileWriter out;
        world.getCubeType(i)->write(out);
        records.push_back(out.bytes());
    }
    return records;
}

WorldContent WorldContent::capture(IndexedWorld& world)
{
    WorldContent content;
    content.typeRecords = typeRecordsOf(world);
    WorldIndexator& table = world.worldIndexator;
    content.tableMin = table.tableMin;
    content.tableSize = table.tableRegionSize;
    for (int x = 0; x < content.tableSize.x(); x++)
        for (int y = 0; y < content.tableSize.y(); y++)
            for (int z = 0; z < content.tableSize.z(); z++) {
                const WorldRegion& region = *table.getRegion(Int3(x, y, z));
                if (isEmpty(region))
                    continue;
                Int3 at = content.tableMin + Int3(x, y, z);
                content.regions.emplace(RegionKey{at.x(), at.y(), at.z()}, regionBytes(region));
            }
    return content;
}

void WorldContent::restoreTypes(IndexedWorld& world, const std::vector<std::string>& records)
{
    std::vector<std::string> current = typeRecordsOf(world);
    size_t same = 0;
    // Keeps the longest common prefix. Current A, B, C against records A, X gives same = 1, so C
    // and then B are removed from the end and X is appended.
    while (same < current.size() && same < records.size() && current[same] == records[same])
        same++;
    // Identical lists change nothing, and the buffers are left in place.
    if (same == current.size() && same == records.size())
        return;
    for (size_t i = current.size(); i > same; i--)
        world.cubeTypeManager.removeLastCubeType();
    for (size_t i = same; i < records.size(); i++) {
        WorldFileReader in(records[i], historyName);
        CubeTypeDescription description;
        description.read(in);
        world.cubeTypeManager.appendCubeType(description);
    }
    // The batches hold the textures of the types just destroyed.
    world.worldIndexator.freeAllVBOs();
}

void WorldContent::restoreRegions(IndexedWorld& world, const Int3& newMin, const Int3& newSize,
                                  const std::vector<RegionFill>& fills)
{
    WorldIndexator& table = world.worldIndexator;
    for (const RegionFill& fill : fills) {
        Int3 index = Int3(fill.first[0], fill.first[1], fill.first[2]) - table.tableMin;
        // A region outside the current table is already empty, so there is nothing to clear.
        if (!table.isInTable(index))
            continue;
        WorldRegion* region = table.getRegion(index);
        // The buffer and the borders touched by each zone are freed before the zones are cleared,
        // since the border loop needs those zones.
        region->freeVBO();
        for (const CubeZone& zone : region->cubeZones)
            table.freeBordersTouchedBy(index, zone);
        region->cubeZones.clear();
        region->objects.clear();
    }

    // The bounds asked for, widened to the content that lies outside them.
    Int3 lo = newMin, hi = newMin + newSize - Int3(1, 1, 1);
    // Example: newMin (0, 0, 0) and newSize (2, 2, 2) give hi (1, 1, 1), and a region still
    // holding content at (3, 0, 0) widens the table to size (4, 2, 2).
    for (const Int3& index : RegionWalk(Int3(0, 0, 0), table.tableRegionSize)) {
        if (isEmpty(*table.getRegion(index)))
            continue;
        Int3 at = table.tableMin + index;
        for (int a = 0; a < 3; a++) {
            lo[a] = std::min(lo[a], at[a]);
            hi[a] = std::max(hi[a], at[a]);
        }
    }
    table.setTableBounds(lo, hi - lo + Int3(1, 1, 1));

    int nbCubeTypes = world.getNbCubeType();
    for (const RegionFill& fill : fills) {
        // An empty fill was fully handled by the clearing pass above.
        if (fill.second->empty())
            continue;
        // The index is worked out again because setTableBounds may have moved the table minimum.
        Int3 index = Int3(fill.first[0], fill.first[1], fill.first[2]) - table.tableMin;
        ASSERT(table.isInTable(index), "WorldContent : a region to fill lies outside the table");
        WorldRegion& region = *table.getRegion(index);
        fillRegion(region, *fill.second, nbCubeTypes);
        for (const CustomObject& object : region.objects)
            table.reserveObjectId(object.id);
        // Borders are freed again after filling so that they are rebuilt against the new zones.
        for (const CubeZone& zone : region.cubeZones)
            table.freeBordersTouchedBy(index, zone);
    }
}
