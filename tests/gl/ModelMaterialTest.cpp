// How a model's materials are drawn, in a real GL context: a material without a picture in
// its own colour whatever texture was bound before, glTF alpha masks, sampler filters, wraps
// and mipmaps, the texture transform, double-sided faces, and blended parts drawn after the
// solid ones without writing depth. Every draw leaves the texture binding as it found it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "AssetWriter.h"
#include "GLTestWindow.h"
#include "GltfWriter.h"
#include "TempDir.h"
#include "gl/BlendQueue.h"
#include "gl/GLManager.h"
#include "model/ModelCache.h"
#include "model/ObjModel.h"

namespace {

// The view shows x and y from 0 to 1 (800 x 600 pixels), z from -1 (far) to 1 (near).
void viewUnitSquare()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Loads the model without its log lines; the error stream's lines go to errors.
std::unique_ptr<ObjModel> quietModel(const std::string& path, std::string* errors = nullptr)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ObjModel> model(new ObjModel(path, 1.f, 0.f));
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    if (errors != nullptr)
        *errors = stderrText;
    return model;
}

void quietRelease(std::unique_ptr<ObjModel>& model)
{
    ::testing::internal::CaptureStdout();
    model.reset();
    ::testing::internal::GetCapturedStdout();
}

std::string describe(const ColorBytes& c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A quad over the whole view with texture coordinates (0, 0) at the top left.
GltfMeshData viewQuad()
{
    GltfMeshData mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.texcoords = {0, 1, 1, 1, 1, 0, 0, 0};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

ColorBytes drawAndRead(ObjModel& model, int x, int y)
{
    GLManager::clearScreen(0, 0, 0, 255);
    model.draw();
    BlendQueue::drawAll();
    glFinish();
    return readBackBufferPixel(x, y);
}

}  // namespace

TEST(ModelMaterial, MaterialsWithoutPicturesShowTheirDiffuseColour)
{
    openGLTestWindow();
    TempDir dir;
    dir.write("boxes.mtl", "newmtl red\nKa 1 0 0\nKd 1 0 0\nnewmtl blue\nKa 0 0 1\nKd 0 0 1\n");
    const std::string path = dir.write("boxes.obj",
                                       "mtllib boxes.mtl\n"
                                       "v 0 0 0\nv 0.5 0 0\nv 0.5 1 0\nv 0 1 0\n"
                                       "v 0.5 0 0\nv 1 0 0\nv 1 1 0\nv 0.5 1 0\n"
                                       "g left\nusemtl red\nf 1 2 3 4\ng right\nusemtl blue\nf 5 6 7 8\n");
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    viewUnitSquare();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);  // white, shining along -z
    std::string errors;
    std::unique_ptr<ObjModel> model = quietModel(path, &errors);
    EXPECT_EQ(errors.find("texture render mode"), std::string::npos) << errors;

    // A white sprite or the water bound before made them white or water-blue.
    struct Case {
        unsigned char texel[3];
        bool lighting;
    };
    const Case cases[] = {{{255, 255, 255}, false}, {{0, 200, 255}, false}, {{0, 200, 255}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.texel[1]) + (c.lighting ? " lit" : " unlit"));
        const unsigned char pixels[2 * 2 * 3] = {c.texel[0], c.texel[1], c.texel[2], c.texel[0],
                                                 c.texel[1], c.texel[2], c.texel[0], c.texel[1],
                                                 c.texel[2], c.texel[0], c.texel[1], c.texel[2]};
        unsigned int texture = GLManager::createTexture(pixels, 2, 2, false);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexCoord2f(0.5f, 0.5f);
        glColor4f(1, 1, 1, 1);
        if (c.lighting)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
        const ColorBytes left = drawAndRead(*model, 200, 300);
        const ColorBytes right = readBackBufferPixel(600, 300);
        EXPECT_TRUE(left.r > 200 && left.g < 60 && left.b < 60) << describe(left);
        EXPECT_TRUE(right.b > 200 && right.r < 60 && right.g < 60) << describe(right);
        // Left as found.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ((unsigned int)bound, texture);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(GLManager::getCurrentColor().g, 255);
        glDeleteTextures(1, &texture);
    }
    quietRelease(model);
    glPopAttrib();
}

// A 2 x 1 picture, its left texel opaque white, its right one white of alpha 0.3, over a
// black window: a mask with a cutoff above 0.3 shows its right half as a hole; an opaque
// material ignores the alpha.
TEST(ModelMaterial, AlphaMaskedQuadShowsThePicturesHoles)
{
    openGLTestWindow();
    struct Case {
        const char* material;
        bool rightShows;
    };
    const Case cases[] = {
        {"", true},
        {"\"alphaMode\":\"MASK\"", false},  // cutoff 0.5
        {"\"alphaMode\":\"MASK\",\"alphaCutoff\":0.2", true},
        {"\"alphaMode\":\"MASK\",\"alphaCutoff\":7", false},  // clamped to 1
    };
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    viewUnitSquare();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);  // as in a frame
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        TempDir dir;
        GltfMeshData mesh = viewQuad();
        mesh.imageBytes = AssetWriter::encodePng(2, 1, 4, {255, 255, 255, 255, 255, 255, 255, 77});
        mesh.samplerJson = "\"magFilter\":9728,\"minFilter\":9728";
        mesh.materialJson = c.material;
        std::unique_ptr<ObjModel> model = quietModel(dir.write("masked.glb", GltfWriter::glb(mesh)));
        const ColorBytes left = drawAndRead(*model, 200, 300);
        const ColorBytes right = readBackBufferPixel(600, 300);
        EXPECT_GT(left.r, 250) << describe(left);
        EXPECT_EQ(right.r > 250, c.rightShows) << describe(right);
        EXPECT_EQ(right.r == 0, !c.rightShows) << describe(right);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        quietRelease(model);
    }
    glPopAttrib();
}

// A 2 x 2 picture (red, green / blue, white) over the view: nearest filtering shows four
// sharp cells, linear blends them near the middle. A 2 x 1 picture (red, blue) shown twice
// across the view by the texture transform shows how each wrap goes on past its edge.
TEST(ModelMaterial, SamplerFiltersWrapsAndMipmaps)
{
    openGLTestWindow();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    viewUnitSquare();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 1);
    const std::string cells = AssetWriter::encodePng(2, 2, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    const std::string redBlue = AssetWriter::encodePng(2, 1, 3, {255, 0, 0, 0, 0, 255});
    const ColorBytes red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255},
                     white = {255, 255, 255, 255};
    struct Case {
        const char* sampler;
        bool twice;              // the red and blue picture, scaled by 2 across
        bool mipmaps;            // the texture has a second level
        ColorBytes expected[4];  // at (390, 290), (410, 290), (390, 310), (410, 310); or along the
                                 // middle row at 1/8, 3/8, 5/8, 7/8 of the width when twice
        bool sharp;              // the expected colours exactly
    };
    const Case cases[] = {
        {"\"magFilter\":9728,\"minFilter\":9728", false, false, {red, green, blue, white}, true},
        {"\"magFilter\":9728,\"minFilter\":9987", false, true, {red, green, blue, white}, true},
        {"\"magFilter\":9729,\"minFilter\":9729", false, false, {red, green, blue, white}, false},
        {"\"magFilter\":9728,\"minFilter\":9728,\"wrapS\":10497", true, false, {red, blue, red, blue}, true},
        {"\"magFilter\":9728,\"minFilter\":9728,\"wrapS\":33648", true, false, {red, blue, blue, red}, true},
        {"\"magFilter\":9728,\"minFilter\":9728,\"wrapS\":33071", true, false, {red, blue, blue, blue}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sampler) + (c.twice ? " twice" : ""));
        TempDir dir;
        GltfMeshData mesh = viewQuad();
        mesh.imageBytes = c.twice ? redBlue : cells;
        mesh.samplerJson = c.sampler;
        if (c.twice)
            mesh.textureInfoJson = "\"extensions\":{\"KHR_texture_transform\":{\"scale\":[2,1]}}";
        std::unique_ptr<ObjModel> model = quietModel(dir.write("picture.glb", GltfWriter::glb(mesh)));
        GLManager::clearScreen(0, 0, 0, 255);
        model->draw();
        glFinish();
        for (int i = 0; i < 4; i++) {
            const int x = c.twice ? 100 + 200 * i : (i % 2 == 0 ? 390 : 410);
            const int y = c.twice ? 300 : (i < 2 ? 290 : 310);
            const ColorBytes pixel = readBackBufferPixel(x, y);
            const ColorBytes& want = c.expected[i];
            const bool exact = pixel.r == want.r && pixel.g == want.g && pixel.b == want.b;
            EXPECT_EQ(exact, c.sharp) << "at " << x << "," << y << ": " << describe(pixel);
        }
        const unsigned int texture = ModelCache::getEntry(model->getCacheIndex()).model->materials.at(1).textureId;
        GLint previous = 0, levelOneWidth = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
        glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
        EXPECT_EQ(levelOneWidth > 0, c.mipmaps);
        quietRelease(model);
    }
    glPopAttrib();
}

// A quad facing +z, seen from the front and, turned about y, from behind, with the engine's
// 3D faces: back faces culled (and drawn as lines where they are not).
TEST(ModelMaterial, DoubleSidedFacesAreSeenFromBehind)
{
    openGLTestWindow();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    viewUnitSquare();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glPolygonMode(GL_BACK, GL_LINE);
    glColor4f(1, 1, 1, 1);
    struct Case {
        bool doubleSided, fromBehind, shows;
    };
    const Case cases[] = {{false, false, true}, {false, true, false}, {true, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.doubleSided ? "double-sided" : "one side") + (c.fromBehind ? ", from behind" : ""));
        TempDir dir;
        GltfMeshData mesh = viewQuad();
        mesh.baseColour[1] = 0.f;  // magenta
        mesh.materialJson = c.doubleSided ? "\"doubleSided\":true" : "";
        std::unique_ptr<ObjModel> model = quietModel(dir.write("quad.glb", GltfWriter::glb(mesh)));
        glLoadIdentity();
        if (c.fromBehind) {
            glTranslatef(1.f, 0.f, 0.f);
            glRotatef(180.f, 0.f, 1.f, 0.f);
        }
        const ColorBytes middle = drawAndRead(*model, 400, 300);
        EXPECT_EQ(middle.r > 250 && middle.b > 250 && middle.g == 0, c.shows) << describe(middle);
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        quietRelease(model);
    }
    glLoadIdentity();
    glPopAttrib();
}

// A half-transparent blue quad in front of a red one drawn after it: the blue part waits in
// the blend queue until the solid parts are drawn (or a 2D pass starts), then blends over
// the red without writing depth.
TEST(ModelMaterial, BlendedPartsAreDrawnAfterTheSolidOnes)
{
    openGLTestWindow();
    TempDir dir;
    GltfMeshData glass = viewQuad();
    glass.baseColour[0] = 0.f, glass.baseColour[1] = 0.f, glass.baseColour[3] = 0.5f;
    glass.translation = {0, 0, 0.5};
    glass.materialJson = "\"alphaMode\":\"BLEND\"";
    dir.write("red.mtl", "newmtl red\nKd 1 0 0\n");
    std::unique_ptr<ObjModel> front = quietModel(dir.write("glass.glb", GltfWriter::glb(glass)));
    std::unique_ptr<ObjModel> back = quietModel(
        dir.write("red.obj", "mtllib red.mtl\nusemtl red\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"));
    EXPECT_EQ(ModelCache::getEntry(back->getCacheIndex()).blendList, 0u);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    viewUnitSquare();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glColor4f(1, 1, 1, 1);
    GLManager::clearScreen(0, 0, 0, 255);
    front->draw();
    EXPECT_EQ(BlendQueue::size(), 1);
    back->draw();
    BlendQueue::drawAll();
    EXPECT_EQ(BlendQueue::size(), 0);
    // Nothing of the glass in the depth buffer: a green quad between the two covers it.
    glDisable(GL_TEXTURE_2D);
    glColor4f(0, 1, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(0.f, 0.f, 0.25f);
    glVertex3f(0.5f, 0.f, 0.25f);
    glVertex3f(0.5f, 1.f, 0.25f);
    glVertex3f(0.f, 1.f, 0.25f);
    glEnd();
    glFinish();
    const ColorBytes mixed = readBackBufferPixel(600, 300), covered = readBackBufferPixel(200, 300);
    EXPECT_TRUE(mixed.r > 110 && mixed.r < 145 && mixed.b > 110 && mixed.b < 145 && mixed.g == 0) << describe(mixed);
    EXPECT_TRUE(covered.g == 255 && covered.r == 0 && covered.b == 0) << describe(covered);
    glPopAttrib();

    // The start of a 2D pass draws what waits, under the 3D pass's projection.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    front->draw();
    EXPECT_EQ(BlendQueue::size(), 1);
    GLManager::begin2DPass();
    EXPECT_EQ(BlendQueue::size(), 0);
    glPopAttrib();

    // A model unloaded while its part waits takes it out of the queue.
    front->draw();
    EXPECT_EQ(BlendQueue::size(), 1);
    quietRelease(front);
    EXPECT_EQ(BlendQueue::size(), 0);
    quietRelease(back);
}
