/*
 * Prepares a world test's folder. The constructor writes the configuration and loads it into
 * deviceManager's config, then writes a lit and a darker shadowed picture for each texture name,
 * the overlays and an empty world. It enters the folder last. The static helpers reach regions of
 * a WorldIndexator either by table index or by position.
 */
#include "WorldTestFolder.h"

#include "AssetWriter.h"
#include "GLTestWindow.h"
#include "TestPictures.h"
#include "gl/DeviceManager.h"
#include "world/RegionWalk.h"
#include "world/WorldIndexator.h"

WorldTestFolder::WorldTestFolder(bool renderUnderWater, const std::vector<std::string>& textures)
{
    openGLTestWindow();
    dir.write("world.xml", std::string("<config><double><size_one_cube>1</size_one_cube></double>"
                                       "<int><size_one_region>10</size_one_region></int>"
                                       "<bool><render_under_water>") +
                               (renderUnderWater ? "true" : "false") + "</render_under_water></bool></config>\n");
    // The configuration is loaded by its absolute path, before enter changes the working folder.
    deviceManager->config.load(dir.file("world.xml"));
    for (const std::string& name : textures) {
        dir.write("cube_textures/" + name, solidPngWithAlpha({200, 100, 50}, 255));
        dir.write("cube_shadowed_textures/" + name, solidPngWithAlpha({100, 50, 25}, 255));
    }
    dir.write("black_semi_transparent.png", solidPngWithAlpha({0, 0, 0}, 128));
    dir.write("water.png", solidPngWithAlpha({0, 0, 200}, 128));  // the indexed world's water
    dir.write("water_sub.png", solidPngWithAlpha({0, 0, 150}, 128));
    dir.write("empty.dat", AssetWriter::emptyWorldFile());
    // Entering last means every write above used the folder's absolute path; the previous folder
    // comes back when dir goes.
    dir.enter();
}

CubeTypeDescription WorldTestFolder::type(const std::string& texture, bool collidable)
{
    CubeTypeDescription d;
    for (std::string& name : d.textureNames)
        name = texture;
    d.collidable = collidable;
    return d;
}

std::vector<WorldRegion*> WorldTestFolder::regionsInTableOrder(WorldIndexator& regions)
{
    std::vector<WorldRegion*> all;
    // The walk starts at the origin, not at tableMin, because getRegion takes table indices.
    for (const Int3& index : RegionWalk(Int3(0, 0, 0), regions.tableRegionSize))
        all.push_back(regions.getRegion(index));
    return all;
}

WorldRegion& WorldTestFolder::region(WorldIndexator& regions, const Int3& at)
{
    // With tableMin (-2, 0, 0), the position (-2, 0, 0) is table index (0, 0, 0).
    return *regions.getRegion(at - regions.tableMin);
}
