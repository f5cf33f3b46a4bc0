// Fuzzes the world file reading: the header and cube type records, then the region table
// and every region record, as loading a world reads them (without the cube types' textures,
// which need a window). What was accepted must save and read back to the same bytes.
#include <vector>

#include "FuzzInput.h"
#include "world/CubeTypeList.h"
#include "world/IndexedWorld.h"
#include "world/WorldFileReader.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"

namespace {

const float sizeOneCube = 1.f;
const float sizeOneRegion = 16.f;

std::string written(const std::vector<CubeTypeDescription>& descriptions, const WorldIndexator& regions)
{
    WorldFileWriter out;
    out.writeBytes("WORLD");
    out.writeInt(1);
    out.writeInt((int32_t)descriptions.size());
    for (const CubeTypeDescription& description : descriptions)
        description.write(out);
    regions.write(out);
    return out.bytes();
}

// Reads the bytes into the regions, returning the cube types.
std::vector<CubeTypeDescription> readWorld(const std::string& bytes, WorldIndexator& regions)
{
    WorldFileReader in(bytes, "fuzz.dat");
    std::vector<CubeTypeDescription> descriptions = IndexedWorld::readHeader(in);
    regions.reset();
    regions.read(in, (int)descriptions.size());
    return descriptions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes((const char*)data, size);
    CubeTypeList types;
    WorldIndexator regions(sizeOneRegion, types, sizeOneCube);
    FuzzInput::rejectingReports([&] {
        std::vector<CubeTypeDescription> descriptions = readWorld(bytes, regions);
        // The table reaches coordinate 0 from (-1, -1, -1) or below on every axis.
        FUZZ_CHECK(regions.tableMin <= Int3(-1, -1, -1));
        FUZZ_CHECK(regions.tableMin + regions.tableRegionSize >= Int3(1, 1, 1));
        std::string first = written(descriptions, regions);

        CubeTypeList otherTypes;
        WorldIndexator reread(sizeOneRegion, otherTypes, sizeOneCube);
        std::vector<CubeTypeDescription> again = readWorld(first, reread);
        FUZZ_CHECK(written(again, reread) == first);
    });
    return 0;
}
