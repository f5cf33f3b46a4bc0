// Pointing with the real 3D scene: rays through window pixels from the camera the 3D pass
// places, and the cube picked through the pixels where a block is drawn.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include "GLTestWindow.h"
#include "WorldTestFolder.h"
#include "editor/CubePicker.h"
#include "gl/Scene3D.h"
#include "world/CubeTypeList.h"
#include "world/CubeZone.h"
#include "world/WorldIndexator.h"

namespace {

class PixelRay : public ::testing::Test {
protected:
    void SetUp() override
    {
        openGLTestWindow();
        scene = GLManager::state().scene3D.get();
        scene->camera.setRotation(Float3(0.f, 0.f, 0.f));
        ASSERT_EQ(GLManager::state().windowSize, Int2(800, 600));
        ASSERT_FLOAT_EQ(scene->aspectRatio, 800.f / 600.f);
        ASSERT_FLOAT_EQ(scene->fieldOfView, 110.f);
    }
    void TearDown() override { scene->camera.setRotation(Float3(0.f, 0.f, 0.f)); }

    void expectNear(const Float3& seen, const Float3& expected, float tolerance)
    {
        for (int a = 0; a < 3; a++)
            EXPECT_NEAR(seen[a], expected[a], tolerance) << "axis " << a << " of " << seen;
    }

    Scene3D* scene = nullptr;
};

}  // namespace

TEST_F(PixelRay, CentreRayGoesFromTheEyeToTheTarget)
{
    const Float3 target(5.f, 2.f, -7.f);
    // Looking along -Z, then turned left 90 degrees (along -X), then looking down 90 degrees.
    const Float3 rotations[] = {Float3(0.f, 0.f, 0.f), Float3(0.f, 90.f, 0.f), Float3(-90.f, 0.f, 0.f)};
    const Float3 eyes[] = {Float3(5.f, 2.f, 23.f), Float3(35.f, 2.f, -7.f), Float3(5.f, 32.f, -7.f)};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        scene->camera.setRotation(rotations[i]);
        scene->placeCamera(target, 30.f);
        Float3 origin, direction;
        // The pixel whose top-left corner is the window's centre: half a pixel off it.
        scene->rayThroughPixel(Int2(400, 300), origin, direction);
        expectNear(origin, eyes[i], 1e-3f);
        EXPECT_NEAR(direction.length(), 1.f, 1e-5f);
        expectNear(origin + direction * 30.f, target, 0.15f);
    }
}

TEST_F(PixelRay, PixelsAwayFromTheCentreTurnTheRayTheirWay)
{
    // Pixel (600, 300): x = 2 * 600.5 / 800 - 1 = 0.50125 of the half width, y = -1/600 of the
    // half height. Half height at distance 1: tan(55 degrees) = 1.4281480; half width 4/3 of
    // it. Camera-frame direction (0.954479, -0.002380, -1), length 1.382402.
    const Float3 rightOfCentre(0.690450f, -0.001722f, -0.723379f);
    scene->placeCamera(Float3(0.f, 0.f, 0.f), 0.f);
    Float3 origin, direction;
    scene->rayThroughPixel(Int2(600, 300), origin, direction);
    expectNear(origin, Float3(0.f, 0.f, 0.f), 1e-6f);
    expectNear(direction, rightOfCentre, 2e-4f);

    // Turned left by 90 degrees the camera looks along -X and its right is -Z.
    scene->camera.setRotation(Float3(0.f, 90.f, 0.f));
    scene->placeCamera(Float3(0.f, 0.f, 0.f), 0.f);
    scene->rayThroughPixel(Int2(600, 300), origin, direction);
    expectNear(direction, Float3(-0.723379f, -0.001722f, -0.690450f), 2e-4f);

    // Looking straight down, the top of the window is toward -Z: pixel (400, 0) is
    // 299.5 / 300 of the half height up (1.425768 at distance 1), 0.002380 right: camera
    // direction (0.002380, 1.425768, -1), length 1.741499.
    scene->camera.setRotation(Float3(-90.f, 0.f, 0.f));
    scene->placeCamera(Float3(0.f, 0.f, 0.f), 0.f);
    scene->rayThroughPixel(Int2(400, 0), origin, direction);
    expectNear(direction, Float3(0.001367f, -0.574218f, -0.818701f), 2e-4f);
}

namespace {

// A block of one solid cube type in a region index, drawn in flat red over black with the
// projection and camera of the 3D pass.
class DrawnBlockPick : public PixelRay {
protected:
    void SetUp() override
    {
        PixelRay::SetUp();
        types.appendCubeType(WorldTestFolder::type("a.png"));
        // Cubes x 1..3, y 0..2, z -6..-4 (world box (1, 0, -6) to (4, 3, -3)).
        ASSERT_TRUE(regions.addCubeZone(CubeZone(Float3(3.f, 3.f, 3.f), Float3(2.5f, 1.5f, -4.5f), 0)));
    }

    void TearDown() override
    {
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        Scene3D::applySurfaceModes();
        PixelRay::TearDown();
    }

    void drawBlock()
    {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        const float lo[3] = {1.f, 0.f, -6.f}, hi[3] = {4.f, 3.f, -3.f};
        glColor3f(1.f, 0.f, 0.f);
        glBegin(GL_QUADS);
        for (int a = 0; a < 3; a++) {
            int b = (a + 1) % 3, c = (a + 2) % 3;
            for (float side : {lo[a], hi[a]}) {
                const float corners[4][2] = {{lo[b], lo[c]}, {hi[b], lo[c]}, {hi[b], hi[c]}, {lo[b], hi[c]}};
                for (const auto& corner : corners) {
                    float v[3];
                    v[a] = side;
                    v[b] = corner[0];
                    v[c] = corner[1];
                    glVertex3fv(v);
                }
            }
        }
        glEnd();
        glColor3f(1.f, 1.f, 1.f);
    }

    bool drawnRed(int x, int y)
    {
        ColorBytes seen = readBackBufferPixel(x, y);
        return seen.r > 128 && seen.g < 64 && seen.b < 64;
    }
    // Which pixels of the whole back buffer are red, rows from the top.
    std::vector<bool> redPixels()
    {
        std::vector<unsigned char> rgba(800 * 600 * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<bool> red(800 * 600);
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++) {
                const unsigned char* p = &rgba[((599 - y) * 800 + x) * 4];
                red[y * 800 + x] = p[0] > 128 && p[1] < 64 && p[2] < 64;
            }
        return red;
    }

    float clearColour[4] = {0.f, 0.f, 0.f, 0.f};
    WorldTestFolder folder;
    CubeTypeList types;
    WorldIndexator regions{10.f, types, 1.f};
};

}  // namespace

TEST_F(DrawnBlockPick, PixelsShowingTheBlockPickItAndOthersDoNot)
{
    // From above and to the right of the block, looking at it.
    scene->camera.setRotation(Float3(-35.f, 20.f, 0.f));
    scene->placeCamera(Float3(2.5f, 1.5f, -4.5f), 9.f);
    drawBlock();

    std::vector<bool> red = redPixels();
    auto redAt = [&red](int x, int y) { return (bool)red[y * 800 + x]; };
    int nbOnBlock = 0, nbBeside = 0;
    for (int y = 4; y < 600; y += 8) {
        for (int x = 2; x < 800; x += 4) {
            bool onBlock = redAt(x, y);
            // Pixels on the block's outline may go either way.
            if (onBlock != redAt(x - 1, y) || onBlock != redAt(x + 1, y) || onBlock != redAt(x, y - 1) ||
                onBlock != redAt(x, y + 1))
                continue;
            Float3 origin, direction;
            scene->rayThroughPixel(Int2(x, y), origin, direction);
            CubePick pick = CubePicker::pick(regions, origin, direction, 100.f);
            EXPECT_EQ(pick.hit, onBlock) << "pixel " << x << ", " << y;
            if (onBlock) {
                nbOnBlock++;
                EXPECT_TRUE(pick.cube >= Int3(1, 0, -6) && pick.cube < Int3(4, 3, -3)) << pick.cube;
                EXPECT_NE(pick.face, Int3(0, 0, 0));
            } else {
                nbBeside++;
            }
        }
    }
    // The block fills part of the window, not all of it.
    EXPECT_GT(nbOnBlock, 200);
    EXPECT_GT(nbBeside, 200);
}

TEST_F(DrawnBlockPick, CentrePixelPicksTheFaceTheCameraLooksAt)
{
    // Straight along -Z at the middle of the block's +Z face, 5 in front of it.
    scene->placeCamera(Float3(2.5f, 1.5f, 2.f), 0.f);
    drawBlock();
    ASSERT_TRUE(drawnRed(400, 300));
    ASSERT_FALSE(drawnRed(20, 300));

    Float3 origin, direction;
    scene->rayThroughPixel(Int2(400, 300), origin, direction);
    CubePick pick = CubePicker::pick(regions, origin, direction, 100.f);
    ASSERT_TRUE(pick.hit);
    EXPECT_EQ(pick.cube, Int3(2, 1, -4));
    EXPECT_EQ(pick.face, Int3(0, 0, 1));
    EXPECT_EQ(pick.emptyCell(), Int3(2, 1, -3));
    EXPECT_NEAR(pick.distance, 5.f, 0.01f);

    scene->rayThroughPixel(Int2(20, 300), origin, direction);
    EXPECT_FALSE(CubePicker::pick(regions, origin, direction, 100.f).hit);
}
