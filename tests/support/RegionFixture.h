// RegionFixture: a region index in a test folder (cube edge 1, region edge 10, one cube
// type "a.png" with its textures loaded), its renderer, a camera placed at will and the
// world update's region pass, for the tests of the region frame with a real window.
#pragma once

#include <gtest/gtest.h>

#include "GLTestWindow.h"
#include "WorldTestFolder.h"
#include "gl/DeviceManager.h"
#include "gl/Scene3D.h"
#include "world/IndexedWorld.h"
#include "world/WorldRegionRenderer.h"

class RegionFixture : public ::testing::Test {
protected:
    explicit RegionFixture(bool renderUnderWater = true) : folder(renderUnderWater)
    {
        world.addCubeType(WorldTestFolder::type("a.png"));
        world.getCubeType(0)->loadTextures();  // keeps image lines out of the captured output
        regions.viewDistance = 25.f;           // the walk reaches 3 regions out, 2 are drawn
        regions.progressiveLoading = false;
        viewFrom(Float3(5.f, 5.f, 5.f));
    }
    ~RegionFixture() override { GLManager::state().scene3D->camera.setRotation(Float3(0.f, 0.f, 0.f)); }

    // The world update's region pass.
    void frame()
    {
        world.cubeTypeManager.clearCubeTypeUsage();
        regions.update(GLManager::state().scene3D->camera.position);
        world.cubeTypeManager.freeUnusedCubeTypeTextures();
    }
    WorldRegion& region(const Int3& at) { return WorldTestFolder::region(regions, at); }
    WorldRegion& region(int x, int y, int z) { return region(Int3(x, y, z)); }

    WorldTestFolder folder;
    IndexedWorld world{deviceManager->config, nullptr, nullptr, "empty.dat"};
    WorldIndexator& regions = world.worldIndexator;
    WorldRegionRenderer renderer{regions, deviceManager->config.getBool("render_under_water")};
};
