// The region index's frame work with a real window: the walked and drawn cubes around the
// camera, progressive loading, the under-water rule and outlines, the "Loaded" and
// "Removed" lines, texture release, script objects that move or remove themselves (and
// leave the batches alone), the nearest-first order and the regions left out of view.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <functional>

#include "GLTestWindow.h"
#include "RegionFixture.h"
#include "WorldTestFolder.h"
#include "gl/DeviceManager.h"
#include "gl/FrameStats.h"
#include "gl/Scene3D.h"
#include "gl/VBOBatchSet.h"
#include "world/IndexedWorld.h"
#include "world/RegionWalk.h"
#include "world/WorldRegionRenderer.h"

namespace {

class RegionFrame : public RegionFixture {
protected:
    explicit RegionFrame(bool renderUnderWater = true) : RegionFixture(renderUnderWater) {}

    // Regions with batches, and how many of them lie on the surface of the walked cube
    // around region (0, 0, 0) (half-width 3).
    int nbBuilt(int* onBorder = nullptr)
    {
        int n = 0, border = 0;
        for (const Int3& at : RegionWalk(regions.tableMin, regions.tableRegionSize))
            if (region(at).vbo != nullptr) {
                n++;
                border += std::abs(at.x()) == 3 || std::abs(at.y()) == 3 || std::abs(at.z()) == 3;
            }
        if (onBorder != nullptr)
            *onBorder = border;
        return n;
    }
    std::string drawAndCapture(bool outlines = false)
    {
        testing::internal::CaptureStdout();
        renderer.draw(*GLManager::state().scene3D.get(), outlines);
        return testing::internal::GetCapturedStdout();
    }
    std::string frameAndCapture()
    {
        testing::internal::CaptureStdout();
        frame();
        return testing::internal::GetCapturedStdout();
    }
};

class RegionFrameAboveWater : public RegionFrame {
protected:
    RegionFrameAboveWater() : RegionFrame(false) {}
};

// A test double of the script host: runs a function per object type.
class Runner : public ObjectRunner {
public:
    std::function<void(CustomObject&)> onManage;
    std::function<void(const CustomObject&)> onDraw;
    int nbDrawn = 0;
    void manage(CustomObject& object) override { onManage(object); }
    void draw(const CustomObject& object) override
    {
        nbDrawn++;
        if (onDraw)
            onDraw(object);
    }
};

CustomObject object(const Float3& position, int type)
{
    CustomObject o;
    o.position = position;
    o.type = type;
    return o;
}

}  // namespace

TEST_F(RegionFrame, DrawsTheInnerCubeAndPreparesOneBorderRegionPerFrame)
{
    // A table reaching region -4 to 4 on every axis, one aggregate at the camera.
    ASSERT_TRUE(regions.addObject(object(Float3(-40.f, -40.f, -40.f), 0)));
    ASSERT_TRUE(regions.addObject(object(Float3(45.f, 45.f, 45.f), 0)));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0));

    EXPECT_EQ(drawAndCapture(), "Loaded 125 regions (1 VBO, 24 vertices)\n");
    int onBorder = 0;
    EXPECT_EQ(nbBuilt(&onBorder), 125);
    EXPECT_EQ(onBorder, 0);
    EXPECT_EQ(drawAndCapture(), "");  // nothing new

    // One border region requested a frame; waited for here, as its build runs in the background.
    regions.progressiveLoading = true;
    for (int frame = 1; frame <= 3; frame++) {
        renderer.completeNextFrame();
        EXPECT_EQ(drawAndCapture(), "");
        EXPECT_EQ(nbBuilt(&onBorder), 125 + frame);
        EXPECT_EQ(onBorder, frame);
    }
}

TEST_F(RegionFrame, UpdateFreesWhatLeftTheCubeAndTheTexturesNobodyUses)
{
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0));
    drawAndCapture();
    EXPECT_EQ(frameAndCapture(), "");
    EXPECT_TRUE(world.getCubeType(0)->texturesLoaded());

    // The camera goes far away: the region loses its batches, the type its textures.
    viewFrom(Float3(5000.f, 5.f, 5.f));
    std::string out = frameAndCapture();
    EXPECT_NE(out.find("Removed 1 regions\n"), std::string::npos);  // the empty ones are not counted
    EXPECT_NE(out.find("Free unused texture for CubeType ...\n"), std::string::npos);
    EXPECT_NE(out.find(" ... free unused texture done\n"), std::string::npos);
    EXPECT_EQ(nbBuilt(), 0);
    EXPECT_EQ(frameAndCapture(), "");
    EXPECT_EQ(frameAndCapture(), "");
    EXPECT_FALSE(world.getCubeType(0)->texturesLoaded());
}

TEST_F(RegionFrameAboveWater, RegionsBelowZeroAreNotDrawnButOutlined)
{
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(5.f, -5.f, 5.f), 0));
    GLManager::state().scene3D->camera.setRotation(Float3(-90.f, 0.f, 0.f));  // looking down
    viewFrom(Float3(5.f, 5.f, 5.f));
    auto litPixels = [this](bool outlines) {
        GLManager::clearScreen(0, 0, 0, 255);
        glColor4ub(255, 255, 255, 255);
        drawAndCapture(outlines);
        int n = 0;
        for (int y = 0; y < 600; y += 4)
            for (int x = 0; x < 800; x += 4) {
                ColorBytes c = readBackBufferPixel(x, y);
                n += c.r > 40 || c.g > 40 || c.b > 40;
            }
        return n;
    };
    EXPECT_EQ(litPixels(false), 0);
    EXPECT_EQ(region(0, -1, 0).vbo, nullptr);
    EXPECT_GT(litPixels(true), 0);
    EXPECT_EQ(region(0, -1, 0).vbo, nullptr);
    EXPECT_NE(region(0, 0, 0).vbo, nullptr);

    // With rendering under water the aggregate shows.
    regions.freeAllVBOs();
    folder.write("world.xml", "<c><bool><render_under_water>true</render_under_water></bool></c>");
    deviceManager->config.load(folder.path("world.xml"));
    renderer.renderUnderWater = deviceManager->config.getBool("render_under_water");
    renderer.completeNextFrame();  // a region drawn for the first time is built in the background
    EXPECT_GT(litPixels(false), 0);
    EXPECT_NE(region(0, -1, 0).vbo, nullptr);
}

TEST_F(RegionFrame, OutlinesAreWhiteWhateverTheScriptDrewLastAndItsColourComesBack)
{
    GLManager::state().scene3D->camera.setRotation(Float3(-90.f, 0.f, 0.f));  // looking down
    viewFrom(Float3(5.f, 5.f, 5.f));
    GLManager::clearScreen(0, 0, 0, 255);
    glColor4ub(200, 0, 0, 255);  // the colour a script's last drawing left
    drawAndCapture(true);
    GLfloat after[4];
    glGetFloatv(GL_CURRENT_COLOR, after);
    // Line edges may be blended with the black: white gives greys, never a tint.
    int nbLit = 0, nbWhite = 0, nbTinted = 0;
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 800; x += 2) {
            ColorBytes c = readBackBufferPixel(x, y);
            if (c.r > 40 || c.g > 40 || c.b > 40) {
                nbLit++;
                nbWhite += c.r > 200 && c.g > 200 && c.b > 200;
                nbTinted += std::abs(c.r - c.g) > 30 || std::abs(c.r - c.b) > 30;
            }
        }
    EXPECT_GT(nbLit, 0);
    EXPECT_GT(nbWhite, 0);
    EXPECT_EQ(nbTinted, 0);
    EXPECT_FLOAT_EQ(after[0], 200.f / 255.f);
    EXPECT_FLOAT_EQ(after[1], 0.f);
    EXPECT_FLOAT_EQ(after[2], 0.f);
    EXPECT_FLOAT_EQ(after[3], 1.f);
    glColor4ub(255, 255, 255, 255);
}

// The batches hold the aggregates only: objects that move, come or go leave them alone, so
// the "Loaded" line does not come back; an aggregate that goes frees them.
TEST_F(RegionFrame, AnObjectMovedByItsScriptChangesRegionAndKeepsTheBatches)
{
    Runner runner;
    runner.onManage = [](CustomObject& o) {
        if (o.type == 1)
            o.position = Float3(5.f, 5.f, 15.f);
    };
    regions.setObjectRunner(&runner);
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(3.f, 3.f, 13.f), 0));
    ASSERT_TRUE(regions.addObject(object(Float3(5.f, 5.f, 5.f), 1)));
    ASSERT_TRUE(regions.addObject(object(Float3(6.f, 5.f, 5.f), 0)));
    ASSERT_TRUE(regions.addObject(object(Float3(5.f, 5.f, 25.f), 0)));  // the table reaches region z = 2
    EXPECT_EQ(drawAndCapture(), "Loaded 16 regions (2 VBO, 48 vertices)\n");  // the table: 2 x 2 x 4
    // The camera at (5, 5, 5) looks along -z: the object at z = 25 lies more than a region
    // edge behind it, out of view, and is not drawn.
    EXPECT_EQ(runner.nbDrawn, 2);
    const VBOBatchSet* first = region(0, 0, 0).vbo.get();
    const VBOBatchSet* second = region(0, 0, 1).vbo.get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(frameAndCapture(), "");
    ASSERT_EQ(region(0, 0, 0).objects.size(), 1u);
    EXPECT_EQ(region(0, 0, 0).objects[0].type, 0);
    ASSERT_EQ(region(0, 0, 1).objects.size(), 1u);
    EXPECT_EQ(region(0, 0, 1).objects[0].type, 1);
    EXPECT_EQ(region(0, 0, 0).vbo.get(), first);
    EXPECT_EQ(region(0, 0, 1).vbo.get(), second);
    EXPECT_EQ(drawAndCapture(), "");
    EXPECT_EQ(runner.nbDrawn, 3);  // the moved one is out of view too, at z = 15

    // Objects added and removed by hand: the batches stay.
    ASSERT_TRUE(regions.addObject(object(Float3(7.f, 7.f, 7.f), 0)));
    EXPECT_TRUE(regions.deleteAt(Float3(7.f, 7.f, 7.f)));
    EXPECT_TRUE(regions.deleteNearest(Float3(5.f, 5.f, 15.f)));  // the aggregate, nearest or not
    EXPECT_EQ(region(0, 0, 0).vbo.get(), first);
    EXPECT_EQ(region(0, 0, 1).vbo, nullptr);
    EXPECT_EQ(drawAndCapture(), "Loaded 1 regions (0 VBO, 0 vertices)\n");
    regions.setObjectRunner(nullptr);
}

// Nearest first: the objects, drawn with their regions, come in the order of their regions'
// distance to the camera, whatever their order in the table.
TEST_F(RegionFrame, RegionsAreDrawnNearestFirst)
{
    Runner runner;
    std::vector<int> drawnTypes;
    runner.onManage = [](CustomObject&) {};
    runner.onDraw = [&drawnTypes](const CustomObject& o) { drawnTypes.push_back(o.type); };
    regions.setObjectRunner(&runner);
    // Regions -2 .. 2 along x, one object each; the camera stands in region 0, at x = 7, so
    // the regions' centres lie 22, 12, 2, 8 and 18 away.
    const struct {
        float x;
        int type;
    } placed[] = {{-15.f, 4}, {-5.f, 2}, {5.f, 0}, {15.f, 1}, {25.f, 3}};
    for (const auto& p : placed)
        ASSERT_TRUE(regions.addObject(object(Float3(p.x, 5.f, 5.f), p.type)));
    viewFrom(Float3(7.f, 5.f, 5.f));
    drawAndCapture();
    EXPECT_EQ(drawnTypes, (std::vector<int>{0, 1, 2, 3, 4}));
    regions.setObjectRunner(nullptr);
}

// What a region's batches show with the view test, against every built region drawn in
// table order, for cameras turned every way: the test never drops a region that shows.
TEST_F(RegionFrame, RegionsOutOfViewAreLeftOutWithoutChangingThePicture)
{
    // One small aggregate near a corner of every region around the camera's region (the
    // corners nearest to the view's edges are the ones a wrong test would lose).
    regions.viewDistance = 25.f;
    for (int x = -2; x <= 2; x++)
        for (int y = -2; y <= 2; y++)
            for (int z = -2; z <= 2; z++) {
                float cx = x * 10.f + (x % 2 == 0 ? 0.6f : 9.4f), cy = y * 10.f + (y % 2 == 0 ? 0.6f : 9.4f);
                float cz = z * 10.f + (z % 2 == 0 ? 9.4f : 0.6f);
                ASSERT_TRUE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(cx, cy, cz), 0));
            }
    glColor4ub(255, 255, 255, 255);
    auto picture = []() {
        std::vector<ColorBytes> pixels;
        for (int y = 0; y < 600; y += 3)
            for (int x = 0; x < 800; x += 3)
                pixels.push_back(readBackBufferPixel(x, y));
        return pixels;
    };
    auto same = [](const std::vector<ColorBytes>& a, const std::vector<ColorBytes>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i++)
            n += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
        return n;
    };
    int nbTurns = 0, nbLeftOut = 0;
    for (float pitch : {-60.f, 0.f, 45.f})
        for (float yaw = 0.f; yaw < 360.f; yaw += 45.f) {
            GLManager::state().scene3D->camera.setRotation(Float3(pitch, yaw, 0.f));
            viewFrom(Float3(4.f, 5.f, 6.f));
            GLManager::clearScreen(0, 0, 0, 255);
            FrameStats::current().reset();
            drawAndCapture();
            std::vector<ColorBytes> drawn = picture();
            nbLeftOut += 5 * 5 * 5 - FrameStats::current().regionsDrawn;

            GLManager::clearScreen(0, 0, 0, 255);
            for (WorldRegion* r : WorldTestFolder::regionsInTableOrder(regions))
                if (r->vbo != nullptr)
                    r->vbo->draw();
            EXPECT_EQ(same(drawn, picture()), 0) << "pitch " << pitch << ", yaw " << yaw;
            nbTurns++;
        }
    EXPECT_EQ(nbTurns, 24);
    EXPECT_GT(nbLeftOut, 24 * 50);  // a view of 90 degrees sees well under half of them
}

TEST_F(RegionFrame, ObjectsMayRemoveThemselvesAndAddOthersWhileTheyRun)
{
    Runner runner;
    int nbRuns = 0;
    runner.onManage = [&](CustomObject& o) {
        nbRuns++;
        if (o.type == 2) {  // a coin picked up: removes itself and drops a marker
            EXPECT_TRUE(regions.deleteAt(o.position));
            regions.addObject(object(Float3(3.f, 3.f, 3.f), 3));
            o.localVariable1 = 99.f;  // the record it runs on stays valid
        }
    };
    regions.setObjectRunner(&runner);
    ASSERT_TRUE(regions.addObject(object(Float3(1.f, 1.f, 1.f), 0)));
    ASSERT_TRUE(regions.addObject(object(Float3(2.f, 2.f, 2.f), 2)));
    ASSERT_TRUE(regions.addObject(object(Float3(4.f, 4.f, 4.f), 1)));

    frame();
    EXPECT_EQ(nbRuns, 3);
    std::vector<CustomObject>& objects = region(0, 0, 0).objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].type, 0);
    EXPECT_EQ(objects[1].type, 1);
    EXPECT_EQ(objects[2].type, 3);
    regions.setObjectRunner(nullptr);
}

// An object that moved has left its region's list for this pass: a later object's removal
// or clearing of that region does not find it, at its old place or at its new one.
TEST_F(RegionFrame, AnObjectThatMovedIsNotFoundInItsOldRegionByLaterObjects)
{
    Runner runner;
    std::vector<bool> removals;
    runner.onManage = [&](CustomObject& o) {
        if (o.type == 1)
            o.position = Float3(5.f, 5.f, 7.f);  // within its region
        else if (o.type == 4)
            o.position = Float3(5.f, 5.f, 15.f);  // into the next region
        else if (o.type == 2) {
            removals.push_back(regions.deleteAt(Float3(5.f, 5.f, 7.f)));
            removals.push_back(regions.deleteAt(Float3(5.f, 5.f, 5.f)));
            regions.clearRegionAt(o.position);
        }
    };
    regions.setObjectRunner(&runner);
    ASSERT_TRUE(regions.addObject(object(Float3(5.f, 5.f, 5.f), 1)));
    ASSERT_TRUE(regions.addObject(object(Float3(7.f, 5.f, 5.f), 4)));
    ASSERT_TRUE(regions.addObject(object(Float3(6.f, 5.f, 5.f), 2)));

    frame();
    EXPECT_EQ(removals, (std::vector<bool>{false, false}));
    ASSERT_EQ(region(0, 0, 0).objects.size(), 1u);
    EXPECT_EQ(region(0, 0, 0).objects[0].type, 1);
    EXPECT_EQ(region(0, 0, 0).objects[0].position, Float3(5.f, 5.f, 7.f));
    ASSERT_EQ(region(0, 0, 1).objects.size(), 1u);
    EXPECT_EQ(region(0, 0, 1).objects[0].type, 4);
    regions.setObjectRunner(nullptr);
}

// A draw function that places an object far below the table's minimum grows the table in the
// middle of the drawing walk: the rest of the walk still covers the regions around the camera,
// not the ones that took their table indexes.
TEST_F(RegionFrame, ADrawFunctionThatGrowsTheTableLeavesTheWalkInPlace)
{
    Runner runner;
    runner.onDraw = [&](const CustomObject& o) {
        if (o.type == 5 && regions.tableMin.x() > -6) {
            EXPECT_TRUE(regions.addObject(object(Float3(-55.f, 5.f, 5.f), 6)));
        }
    };
    regions.setObjectRunner(&runner);
    ASSERT_TRUE(regions.addObject(object(Float3(5.f, 5.f, 5.f), 5)));
    drawAndCapture();
    ASSERT_EQ(regions.tableMin.x(), -6);
    EXPECT_EQ(runner.nbDrawn, 1);
    for (int x = -6; x <= -3; x++)
        for (int y = -1; y <= 0; y++)
            for (int z = -1; z <= 0; z++)
                EXPECT_EQ(region(x, y, z).vbo, nullptr) << "region " << x << ", " << y << ", " << z;
    regions.setObjectRunner(nullptr);
}

// The editor's region clearing from inside an object's run (the region being run): every
// object of the region goes, the one running included, and what is added after the clear stays.
TEST_F(RegionFrame, ARegionClearedWhileItsObjectsRunKeepsOnlyWhatCameAfter)
{
    Runner runner;
    int nbRuns = 0;
    runner.onManage = [&](CustomObject& o) {
        nbRuns++;
        if (o.type == 2) {
            regions.clearRegionAt(o.position);
            regions.addObject(object(Float3(3.f, 3.f, 3.f), 3));
            o.localVariable1 = 99.f;  // the record it runs on stays valid
        }
    };
    regions.setObjectRunner(&runner);
    ASSERT_TRUE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(8.f, 8.f, 8.f), 0));
    ASSERT_TRUE(regions.addObject(object(Float3(1.f, 1.f, 1.f), 0)));
    ASSERT_TRUE(regions.addObject(object(Float3(2.f, 2.f, 2.f), 2)));
    ASSERT_TRUE(regions.addObject(object(Float3(4.f, 4.f, 4.f), 1)));

    frame();
    EXPECT_EQ(nbRuns, 2);  // the object after the clearing one does not run
    EXPECT_TRUE(region(0, 0, 0).cubeZones.empty());
    ASSERT_EQ(region(0, 0, 0).objects.size(), 1u);
    EXPECT_EQ(region(0, 0, 0).objects[0].type, 3);
    regions.setObjectRunner(nullptr);
}

// A refit from inside an object's run: the region whose objects are running keeps its place
// although its list is momentarily empty, and gets its objects back.
TEST_F(RegionFrame, ARefitWhileARegionsObjectsRunKeepsThatRegion)
{
    Runner runner;
    runner.onManage = [&](CustomObject& o) {
        if (o.type == 4)
            regions.refitRegionTable();
    };
    regions.setObjectRunner(&runner);
    ASSERT_TRUE(regions.addObject(object(Float3(35.f, 5.f, 5.f), 4)));
    ASSERT_TRUE(regions.addObject(object(Float3(-55.f, 5.f, 5.f), 0)));
    ASSERT_TRUE(regions.deleteAt(Float3(-55.f, 5.f, 5.f)));  // leaves the table reaching x = -6
    viewFrom(Float3(35.f, 5.f, 5.f));

    frame();
    EXPECT_EQ(regions.tableMin, Int3(-1, -1, -1));
    EXPECT_EQ(regions.tableRegionSize, Int3(5, 2, 2));
    ASSERT_EQ(region(3, 0, 0).objects.size(), 1u);
    EXPECT_EQ(region(3, 0, 0).objects[0].type, 4);
    regions.setObjectRunner(nullptr);
}
