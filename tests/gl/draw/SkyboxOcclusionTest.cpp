// The sky's tiles left out behind nearer walls: hand-built walls drawn into a coarse depth
// picture (gl/OcclusionBuffer) and into the window, the tiles the sky sends, and the
// window's pixels where the sky shows only through a gap.
//
// The camera looks along -Z at the face of the box there (drawBox's front face, inside
// out) with a 90 degree view; a wall 50 units ahead spans x / 50 from `from` to `to`, so a
// point of that face at x / h = r (h the box's half edge) lies on the wall's screen column r.
// The face's tiles along x run over r in [-1, -0.75], [-0.75, -0.5], ... [0.75, 1].
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "GLTestWindow.h"
#include "SkyViewTest.h"
#include "TempDir.h"
#include "draw/Skybox.h"
#include "gl/OcclusionBuffer.h"
#include "gl/Scene3D.h"
#include "gl/ViewFrustum.h"

namespace {

const int frontFace = 2;  // drawBox's front face: inside out, the one at -Z
const unsigned char skyColour[3] = {0, 90, 200};
const unsigned char wallColour[3] = {40, 40, 40};
const Float3 eye(10.f, 5.f, -20.f);
const float wallDistance = 50.f;

// Distance from a pixel to the nearest blend of two colours.
double distanceToBlend(const unsigned char* pixel, const unsigned char* a, const unsigned char* b)
{
    double d[3], p[3], length2 = 0., along = 0.;
    for (int c = 0; c < 3; c++) {
        d[c] = (double)b[c] - a[c];
        p[c] = (double)pixel[c] - a[c];
        length2 += d[c] * d[c];
        along += p[c] * d[c];
    }
    const double t = std::fmax(0., std::fmin(1., along / length2));
    double sum = 0.;
    for (int c = 0; c < 3; c++)
        sum += (p[c] - t * d[c]) * (p[c] - t * d[c]);
    return std::sqrt(sum);
}

struct Wall {
    float from, to;  // x / wallDistance
};

// A tile of the front face (k1 along x, k2 along y) and whether the sky sends it.
struct TileExpectation {
    int k1, k2;
    bool drawn;
};

struct OcclusionCase {
    const char* what;
    std::vector<Wall> walls;
    std::vector<TileExpectation> tiles;
    bool frontFaceAllHidden;
    float gapAt;  // a screen column r where the sky must show between the walls (0: none)
    // Whether the tiles save more than their edges cost (the hidden area is large in
    // every case with a wall; with nothing hidden they only cost).
    bool tilesPay;
};

class SkyboxOcclusion : public SkyViewTest {
protected:
    void SetUp() override
    {
        SkyViewTest::SetUp();
        Scene3D& scene = *GLManager::state().scene3D.get();
        scene.camera.setRotation(Float3(0.f, 0.f, 0.f));
        scene.placeCamera(eye, 0.f);
        for (int slot = 0; slot < Skybox::nbSlots; slot++) {
            std::vector<unsigned char> pixels;
            for (int i = 0; i < 8 * 8; i++)
                pixels.insert(pixels.end(), skyColour, skyColour + 3);
            names[slot] = dir.write("sky" + std::to_string(slot) + ".png", AssetWriter::encodePng(8, 8, 3, pixels));
        }
    }

    static void wallBox(const Wall& wall, Float3& low, Float3& high)
    {
        low = eye + Float3(wall.from * wallDistance, -2.f * wallDistance, -wallDistance - 1.f);
        high = eye + Float3(wall.to * wallDistance, 2.f * wallDistance, -wallDistance);
    }

    // Clears to white and draws the walls' faces toward the camera in their colour.
    static void drawWalls(const std::vector<Wall>& walls)
    {
        const Scene3D& scene = *GLManager::state().scene3D.get();
        GLManager::clearScreen(255, 255, 255, 255);
        scene.loadView();
        glDisable(GL_TEXTURE_2D);
        glColor3ubv(wallColour);
        glBegin(GL_QUADS);
        for (const Wall& wall : walls) {
            Float3 low, high;
            wallBox(wall, low, high);
            glVertex3f(low.x(), low.y(), high.z());
            glVertex3f(high.x(), low.y(), high.z());
            glVertex3f(high.x(), high.y(), high.z());
            glVertex3f(low.x(), high.y(), high.z());
        }
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }

    static void expectPixel(int x, int y, const unsigned char colour[3], const std::string& what)
    {
        const ColorBytes pixel = readBackBufferPixel(x, y);
        EXPECT_TRUE(pixel.r == colour[0] && pixel.g == colour[1] && pixel.b == colour[2])
            << what << ": pixel (" << x << ", " << y << ") is " << (int)pixel.r << ", " << (int)pixel.g << ", "
            << (int)pixel.b;
    }

    TempDir dir;
    std::string names[Skybox::nbSlots];
};

}  // namespace

TEST_F(SkyboxOcclusion, TilesBehindWallsAreLeftOutAndGapsStillShowTheSky)
{
    const OcclusionCase cases[] = {
        {"nothing in front", {}, {{1, 3, true}, {2, 3, true}, {3, 4, true}}, false, 0.f, false},
        {"hidden behind a wall across the view", {{-20.f, 20.f}}, {{0, 0, false}, {3, 3, false}, {7, 7, false}},
         true, 0.f, true},
        {"partly hidden by a wall ending inside a tile",
         {{-20.f, -0.375f}},
         {{1, 3, false}, {2, 3, true}, {3, 3, true}},
         false,
         -0.2f,
         true},
        {"visible only through a gap between two walls",
         {{-20.f, -0.4f}, {-0.35f, 20.f}},
         {{1, 3, false}, {2, 3, true}, {3, 3, false}, {4, 3, false}, {2, 4, true}, {2, 0, true}},
         false,
         -0.375f,
         true},
    };
    const Scene3D& scene = *GLManager::state().scene3D.get();
    Skybox sky(names, 999.f);
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const ViewFrustum frustum = ViewFrustum::ofCurrentProjection(scene.viewMatrix);
    const int width = GLManager::state().windowSize.x(), height = GLManager::state().windowSize.y();
    for (const OcclusionCase& c : cases) {
        OcclusionBuffer picture(160, 120);
        picture.begin(projection, scene.viewMatrix, 1e-6f);
        for (const Wall& wall : c.walls) {
            Float3 low, high;
            wallBox(wall, low, high);
            picture.addOccluderBox(low, high);
        }
        const Skybox::HiddenTest isHidden = [&picture](const Float3& low, const Float3& high) {
            return picture.isBoxHidden(low, high);
        };
        uint64_t tiles[Skybox::nbSlots], hiddenTiles[Skybox::nbSlots];
        const int hidden = Skybox::tilesToDraw(frustum, eye, sky.getSize(), isHidden, tiles, hiddenTiles);
        float clip[4][4];
        ViewFrustum::clipMatrix(projection, scene.viewMatrix, clip);
        const float viewport[2] = {(float)width, (float)height};
        EXPECT_EQ(Skybox::tilesPay(clip, viewport, eye, sky.getSize(), tiles, hiddenTiles), c.tilesPay) << c.what;
        for (const TileExpectation& t : c.tiles)
            EXPECT_EQ((tiles[frontFace] >> (t.k2 * Skybox::tilesPerEdge + t.k1) & 1u) != 0, t.drawn)
                << c.what << ": tile " << t.k1 << ", " << t.k2;
        if (c.frontFaceAllHidden) {
            EXPECT_EQ(tiles[frontFace], uint64_t(0)) << c.what;
        }
        if (c.walls.empty()) {
            EXPECT_EQ(hidden, 0) << c.what;
        } else {
            EXPECT_GT(hidden, 0) << c.what;
        }

        // In the window: the walls, then the sky with the same test; the sky shows in the
        // gap and nowhere is the white clear colour left.
        drawWalls(c.walls);
        Skybox::alwaysTiles = true;  // the tiles' own edges are checked too
        sky.draw(isHidden);
        Skybox::alwaysTiles = false;
        EXPECT_EQ(sky.getNbTilesHidden(), hidden) << c.what;
        std::vector<unsigned char> frame((size_t)width * height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
        // Each pixel the sky, a wall, or a blend of both along a wall's edge: a gap between
        // tiles would blend in the clear colour.
        int off = 0;
        for (size_t i = 0; i + 2 < frame.size(); i += 3)
            off += distanceToBlend(&frame[i], skyColour, wallColour) > 6.;
        EXPECT_EQ(off, 0) << c.what << ": pixels where neither the sky nor a wall shows";
        if (c.gapAt != 0.f) {
            // Screen column of r: the view is 90 degrees high, 4:3 wide.
            const int x = (int)((1.f + c.gapAt * 0.75f) * 0.5f * (float)width);
            expectPixel(x, height / 2 - 20, skyColour, std::string(c.what) + ", in the gap");
            expectPixel(x, height / 2 + 20, skyColour, std::string(c.what) + ", in the gap");
        }
        if (!c.walls.empty())  // every wall case covers r = -0.6
            expectPixel((int)((1.f - 0.6f * 0.75f) * 0.5f * (float)width), height / 2, wallColour,
                        std::string(c.what) + ", on the wall");
    }
}

TEST_F(SkyboxOcclusion, NoLineBetweenTiles)
{
    // Straight at the front face, its first column of tiles (r from -1 to -0.75) taken as
    // hidden, so the rest goes as tiles: the face covers the window from r = -1 to 1 (x
    // from 100 to 700), and from r = -0.7 on it is crossed by the tiles' inner edges.
    Skybox sky(names, 999.f);
    const float half = sky.getSize() * 0.5f;
    GLManager::clearScreen(255, 255, 255, 255);
    Skybox::alwaysTiles = true;
    sky.draw([half](const Float3&, const Float3& high) { return high.x() - eye.x() < -0.7f * half; });
    Skybox::alwaysTiles = false;
    EXPECT_TRUE(sky.drewTiles());
    const int width = GLManager::state().windowSize.x(), height = GLManager::state().windowSize.y();
    std::vector<unsigned char> frame((size_t)width * height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    for (int y = 0; y < height; y++)
        for (int x = 180; x <= 696; x++) {
            const unsigned char* p = &frame[((size_t)y * width + x) * 3];
            if (p[0] != skyColour[0] || p[1] != skyColour[1] || p[2] != skyColour[2]) {
                ADD_FAILURE() << "pixel (" << x << ", " << height - 1 - y << ") is " << (int)p[0] << ", " << (int)p[1]
                              << ", " << (int)p[2];
                return;
            }
        }
}
