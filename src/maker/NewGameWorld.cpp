#include "maker/NewGameWorld.h"

#include "core/FatalError.h"
#include "world/CubeTypeDescription.h"
#include "world/CubeTypeList.h"
#include "world/CubeZone.h"
#include "world/WorldFileWriter.h"
#include "world/WorldIndexator.h"

namespace {

enum NewGameCubeType { TYPE_GRASS, TYPE_STONE, TYPE_PLANKS, TYPE_SAND };

// Face textures of the cube types, from the demo's cube_textures/: top, bottom, front,
// back, left, right.
const char* const typeFaces[NewGameWorld::nbCubeTypes][nbCubeFaces] = {
    {"grass_top.png", "dirt.png", "grass_side.png", "grass_side.png", "grass_side.png", "grass_side.png"},
    {"stone.png", "stone.png", "stone.png", "stone.png", "stone.png", "stone.png"},
    {"planks.png", "planks.png", "planks.png", "planks.png", "planks.png", "planks.png"},
    {"sand.png", "sand.png", "sand.png", "sand.png", "sand.png", "sand.png"},
};

// A block from its low corner (included) to its high corner (excluded), in cubes.
struct Block {
    int low[3];
    int high[3];
    int type;
};

// The island is four regions of 16 x 16 cubes, two cubes thick; each block on it stays
// inside one region.
const Block blocks[] = {
    {{-16, 0, -16}, {0, 2, 0}, TYPE_GRASS},    {{0, 0, -16}, {16, 2, 0}, TYPE_GRASS},
    {{-16, 0, 0}, {0, 2, 16}, TYPE_GRASS},     {{0, 0, 0}, {16, 2, 16}, TYPE_GRASS},
    {{-12, 2, -12}, {-2, 4, -11}, TYPE_STONE},  // a low wall
    {{4, 2, -10}, {10, 5, -4}, TYPE_PLANKS},    // a plank hut to climb
    {{2, 2, 4}, {14, 3, 6}, TYPE_SAND},         // a path
    {{-8, 2, 6}, {-6, 8, 8}, TYPE_STONE},       // a pillar
};

}  // namespace

std::string NewGameWorld::fileBytes()
{
    CubeTypeList types;
    WorldIndexator indexator(sizeOneRegion * sizeOneCube, types, sizeOneCube);
    for (const Block& block : blocks) {
        Float3 size, centre;
        for (int a = 0; a < 3; a++) {
            size[a] = (block.high[a] - block.low[a]) * sizeOneCube;
            centre[a] = (block.low[a] + block.high[a]) * sizeOneCube * 0.5f;
        }
        bool added = indexator.addCubeZone(CubeZone(size, centre, block.type));
        ASSERT(added, "NewGameWorld : a block of the new world crosses a region border");
    }
    WorldFileWriter out;
    out.writeBytes("WORLD");
    out.writeInt(1);
    out.writeInt(nbCubeTypes);
    for (const auto& faces : typeFaces) {
        CubeTypeDescription description;
        for (int f = 0; f < nbCubeFaces; f++)
            description.textureNames[f] = faces[f];
        description.write(out);
    }
    indexator.write(out);
    return out.bytes();
}
