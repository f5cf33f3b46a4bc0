// The skybox's seams, read pixel by pixel along the projected edges of the box.
//
// Each face picture is made of five colours: one band along each of its four edges and the
// inside. The colours are strong and never light, and the bands along opposite edges differ
// strongly, so a texture that wraps (the linear filter fetching the opposite edge) or a gap
// between two faces (the white clear colour showing through) puts a colour on the seam
// that is far from a blend of the two bands that meet there.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "GLTestWindow.h"
#include "SkyViewTest.h"
#include "TempDir.h"
#include "draw/Skybox.h"
#include "gl/Scene3D.h"

namespace {

// The four edge bands of a picture: its first column (u = 0), last column (u = 1), first
// row (v = 0, the top of a PNG) and last row (v = 1).
enum PictureEdge { EDGE_LEFT, EDGE_RIGHT, EDGE_TOP, EDGE_BOTTOM, EDGE_INSIDE };

struct Rgb {
    int r, g, b;
};

// Per slot (bottom, top, left, right, front, back pictures): left, right, top and bottom
// bands, then the inside.
const Rgb pictureColours[Skybox::nbSlots][5] = {
    {{200, 0, 0}, {0, 0, 200}, {0, 160, 0}, {160, 0, 160}, {90, 90, 0}},
    {{0, 200, 0}, {200, 0, 90}, {0, 0, 200}, {200, 140, 0}, {0, 90, 90}},
    {{0, 0, 200}, {200, 160, 0}, {160, 0, 0}, {0, 160, 160}, {90, 0, 90}},
    {{160, 0, 200}, {0, 160, 0}, {200, 90, 0}, {0, 0, 160}, {60, 60, 60}},
    {{200, 90, 0}, {0, 90, 200}, {140, 0, 140}, {0, 180, 60}, {120, 0, 0}},
    {{0, 160, 160}, {200, 0, 0}, {160, 160, 0}, {60, 0, 200}, {0, 0, 90}},
};

// A picture of the slot's colours; each band a fifth of the picture's width or height
// (at least one pixel).
std::vector<unsigned char> bandedPicture(int slot, int width, int height)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int part = EDGE_INSIDE;
            if (5 * x < width)
                part = EDGE_LEFT;
            else if (5 * (width - 1 - x) < width)
                part = EDGE_RIGHT;
            else if (5 * y < height)
                part = EDGE_TOP;
            else if (5 * (height - 1 - y) < height)
                part = EDGE_BOTTOM;
            const Rgb& c = pictureColours[slot][part];
            pixels.insert(pixels.end(), {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b});
        }
    return pixels;
}

// The twelve edges of the box around the eye (corner signs of their two ends) and the
// picture edges that meet there. Seen from inside: slot 0 below, 1 above, 2 at -Z, 3 at +Z,
// 4 at +X, 5 at -X.
struct BoxEdge {
    int from[3], to[3];
    int slotA, edgeA, slotB, edgeB;
};
const int nbBoxEdges = 12;
const BoxEdge boxEdges[nbBoxEdges] = {
    {{-1, -1, -1}, {1, -1, -1}, 0, EDGE_BOTTOM, 2, EDGE_BOTTOM},
    {{-1, -1, 1}, {1, -1, 1}, 0, EDGE_TOP, 3, EDGE_BOTTOM},
    {{1, -1, -1}, {1, -1, 1}, 0, EDGE_LEFT, 4, EDGE_BOTTOM},
    {{-1, -1, -1}, {-1, -1, 1}, 0, EDGE_RIGHT, 5, EDGE_BOTTOM},
    {{-1, 1, -1}, {1, 1, -1}, 1, EDGE_BOTTOM, 2, EDGE_TOP},
    {{-1, 1, 1}, {1, 1, 1}, 1, EDGE_TOP, 3, EDGE_TOP},
    {{1, 1, -1}, {1, 1, 1}, 1, EDGE_LEFT, 4, EDGE_TOP},
    {{-1, 1, -1}, {-1, 1, 1}, 1, EDGE_RIGHT, 5, EDGE_TOP},
    {{-1, -1, -1}, {-1, 1, -1}, 2, EDGE_LEFT, 5, EDGE_RIGHT},
    {{1, -1, -1}, {1, 1, -1}, 2, EDGE_RIGHT, 4, EDGE_LEFT},
    {{1, -1, 1}, {1, 1, 1}, 3, EDGE_LEFT, 4, EDGE_RIGHT},
    {{-1, -1, 1}, {-1, 1, 1}, 3, EDGE_RIGHT, 5, EDGE_LEFT},
};

// Distance from a pixel to the nearest blend of two colours.
double distanceToBlend(const Rgb& pixel, const Rgb& a, const Rgb& b)
{
    const double d[3] = {(double)b.r - a.r, (double)b.g - a.g, (double)b.b - a.b};
    const double p[3] = {(double)pixel.r - a.r, (double)pixel.g - a.g, (double)pixel.b - a.b};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double t = length2 > 0 ? (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length2 : 0.;
    t = std::fmax(0., std::fmin(1., t));
    double sum = 0;
    for (int c = 0; c < 3; c++)
        sum += (p[c] - t * d[c]) * (p[c] - t * d[c]);
    return std::sqrt(sum);
}

struct SeamView {
    const char* what;
    float pitch, yaw;
};

class SkyboxSeams : public SkyViewTest {
protected:
    // Draws the sky from the view and checks the pixels within two of each seam along the
    // middle of every edge in the window; marks the edges checked. Stops at the first fault.
    void checkSeams(const Skybox& sky, const SeamView& view, const std::string& pictures, bool edgesSeen[nbBoxEdges],
                    const Skybox::HiddenTest& isHidden)
    {
        Scene3D& scene = *GLManager::state().scene3D.get();
        const Float3 eye(37.3f, 12.7f, -1234.5f);
        scene.camera.setRotation(Float3(view.pitch, view.yaw, 0.f));
        scene.placeCamera(eye, 0.f);
        GLManager::clearScreen(255, 255, 255, 255);
        sky.draw(isHidden);

        const int width = GLManager::state().windowSize.x(), height = GLManager::state().windowSize.y();
        std::vector<unsigned char> frame((size_t)width * height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
        GLdouble model[16], projection[16];
        GLint viewport[4];
        for (int i = 0; i < 16; i++)
            model[i] = scene.viewMatrix[i];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);

        const double half = sky.getSize() * 0.5;
        for (int e = 0; e < nbBoxEdges; e++) {
            const BoxEdge& edge = boxEdges[e];
            const Rgb& a = pictureColours[edge.slotA][edge.edgeA];
            const Rgb& b = pictureColours[edge.slotB][edge.edgeB];
            // The middle of the edge: clear of the bands that run across its ends.
            for (int step = 0; step <= 20; step++) {
                const double f = 0.4 + 0.2 * step / 20.;
                double world[3];
                for (int axis = 0; axis < 3; axis++)
                    world[axis] = eye[axis] + half * (edge.from[axis] + f * (edge.to[axis] - edge.from[axis]));
                double wx, wy, wz;
                gluProject(world[0], world[1], world[2], model, projection, viewport, &wx, &wy, &wz);
                if (wz <= 0. || wz >= 1. || wx < 3 || wy < 3 || wx > width - 4 || wy > height - 4)
                    continue;
                edgesSeen[e] = true;
                for (int dy = -2; dy <= 2; dy++)
                    for (int dx = -2; dx <= 2; dx++) {
                        const int x = (int)wx + dx, y = (int)wy + dy;
                        const unsigned char* p = &frame[((size_t)y * width + x) * 3];
                        const Rgb pixel{p[0], p[1], p[2]};
                        const double off = distanceToBlend(pixel, a, b);
                        if (off > 24.) {
                            ADD_FAILURE()
                                << view.what << ", " << pictures << ": pixel (" << x << ", " << height - 1 - y
                                << ") is " << pixel.r << ", " << pixel.g << ", " << pixel.b << " on the seam of slots "
                                << edge.slotA << " and " << edge.slotB << " (" << a.r << ", " << a.g << ", " << a.b
                                << " to " << b.r << ", " << b.g << ", " << b.b << ")";
                            return;
                        }
                    }
            }
        }
    }

};

}  // namespace

TEST_F(SkyboxSeams, NoLineAlongTheEdgesAtAnyViewAngle)
{
    // Yaw 0 looks along -Z, 90 along -X; pitch up is positive. 35.26 degrees is the rise
    // of a corner of a cube seen from its centre.
    const SeamView views[] = {
        {"along the vertical edge at -X -Z", 0.f, 45.f},
        {"along the vertical edge at +X +Z", 0.f, -135.f},
        {"into the upper corner at -X -Z", 35.26f, 45.f},
        {"into the lower corner at +X +Z", -35.26f, -135.f},
        {"at the edge between the sky overhead and the -Z wall", 45.f, 0.f},
        {"at the edge between the ground below and the +X wall", -45.f, -90.f},
        {"up at the sky overhead, turned", 80.f, 30.f},
        {"down at the ground, turned", -70.f, 200.f},
        {"slanted", 20.f, 110.f},
    };
    // Power-of-two pictures, pictures stretched to a power of two, and one large enough to
    // be drawn from its smaller mipmap levels.
    const int sizes[][2] = {{8, 8}, {12, 10}, {5, 7}, {64, 32}, {300, 200}};
    for (const auto& size : sizes) {
        TempDir dir;
        std::string names[Skybox::nbSlots];
        for (int slot = 0; slot < Skybox::nbSlots; slot++)
            names[slot] = dir.write("sky" + std::to_string(slot) + ".png",
                                    AssetWriter::encodePng(size[0], size[1], 3, bandedPicture(slot, size[0], size[1])));
        Skybox sky(names, 999.f);
        const std::string pictures = std::to_string(size[0]) + " x " + std::to_string(size[1]) + " pictures";
        bool edgesSeen[nbBoxEdges] = {};
        for (const SeamView& view : views)
            checkSeams(sky, view, pictures, edgesSeen, Skybox::HiddenTest());
        // Drawn as tiles: the tiles at the box's corners taken as hidden, away from the
        // middles of the edges checked.
        const float half = sky.getSize() * 0.5f;
        const auto atCorner = [half](const Float3& low, const Float3& high) {
            const Float3& eye = GLManager::state().scene3D->camera.position;
            for (int axis = 0; axis < 3; axis++)
                if (low[axis] - eye[axis] > -0.99f * half && high[axis] - eye[axis] < 0.99f * half)
                    return false;
            return true;
        };
        Skybox::alwaysTiles = true;
        for (const SeamView& view : views)
            checkSeams(sky, view, pictures + ", as tiles", edgesSeen, atCorner);
        Skybox::alwaysTiles = false;
        for (int e = 0; e < nbBoxEdges; e++)
            EXPECT_TRUE(edgesSeen[e]) << "edge " << e << " was in no view, " << pictures;
    }
}
