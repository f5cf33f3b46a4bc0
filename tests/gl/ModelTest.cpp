// Models with a GL context: the model cache (one load per file, use counts, the first
// load's geometry kept, unloading with the last user), material textures with their
// scale in the display list, models out of view left out, every draw leaving GL as it
// found it, and the frame stepping and range checks of animated models.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>

#include "FlatUnitView.h"
#include "GLTestWindow.h"
#include "GltfWriter.h"
#include "TempDir.h"
#include "gl/FrameStats.h"
#include "gl/GLManager.h"
#include "image/SpriteManager.h"
#include "model/Animated3DModel.h"
#include "model/ModelCache.h"
#include "model/ObjModel.h"

namespace {

// A unit quad in the XY plane with texture coordinates over the whole texture.
const char* const quadObj =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "f 1/1 2/2 3/3 4/4\n";

// An uncompressed 24-bit TGA of 2 x 2 pixels: left column red, right column blue.
std::string redBlueTga()
{
    std::string tga(18, '\0');
    tga[2] = 2;   // true colour
    tga[12] = 2;  // width
    tga[14] = 2;  // height
    tga[16] = 24;
    for (int row = 0; row < 2; row++)
        tga += std::string("\x00\x00\xff", 3) + std::string("\xff\x00\x00", 3);  // BGR
    return tga;
}

std::string loadLog(const std::string& path, const std::string& kind)
{
    if (kind == "load")
        return "Loading model '" + path + "' ... \n...loading model done\n";
    if (kind == "get")
        return "Getting model '" + path + "'\n";
    if (kind == "unget")
        return "Ungetting model '" + path + "'\n";
    return "Unloading model " + path + " ...\n... unloading model done\n";
}

float maxCoordinate(const ObjModel& model)
{
    float largest = 0.f;
    for (const Float3& vertex : ModelCache::getEntry(model.getCacheIndex()).model->vertices)
        largest = std::max({largest, vertex.x(), vertex.y(), vertex.z()});
    return largest;
}

}  // namespace

TEST(ModelCache, OneLoadPerFileAndOneUnloadForTheLastUser)
{
    openGLTestWindow();
    TempDir dir;
    const std::string path = dir.write("quad.obj", quadObj);
    ::testing::internal::CaptureStderr();  // the reader's warnings: no normals file, no materials
    ::testing::internal::CaptureStdout();
    ObjModel* first = new ObjModel(path, 1.f, 0.f);
    ObjModel* second = new ObjModel(path, 0.3f, 0.f);  // the first load's geometry is kept
    EXPECT_EQ(first->getCacheIndex(), second->getCacheIndex());
    EXPECT_FLOAT_EQ(maxCoordinate(*second), 1.f);
    const ModelCache::Entry& entry = ModelCache::getEntry(first->getCacheIndex());
    EXPECT_EQ(entry.nbUses, 2);
    EXPECT_TRUE(glIsList(entry.displayList));
    const unsigned int displayList = entry.displayList;
    const int unloaded = first->getCacheIndex();
    delete first;
    delete second;
    EXPECT_FALSE(glIsList(displayList));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              loadLog(path, "load") + loadLog(path, "get") + loadLog(path, "unget") + loadLog(path, "unload"));
    ::testing::internal::GetCapturedStderr();

    // Unloaded, the entry keeps its place with an empty name; a new request loads anew.
    EXPECT_EQ(ModelCache::getEntry(unloaded).name, "");
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    ObjModel* scaled = new ObjModel(path, 0.5f, 0.f);
    EXPECT_EQ(scaled->getCacheIndex(), ModelCache::getNbEntries() - 1);
    EXPECT_GT(scaled->getCacheIndex(), unloaded);
    EXPECT_FLOAT_EQ(maxCoordinate(*scaled), 0.5f);
    delete scaled;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), loadLog(path, "load") + loadLog(path, "unload"));
    ::testing::internal::GetCapturedStderr();
}

TEST(ModelCache, MaterialTextureIsDrawnWithItsOptions)
{
    openGLTestWindow();
    TempDir dir;
    dir.write("models/red_blue.tga", redBlueTga());
    // Without scale: red on the left half, blue on the right (blended near the texel
    // edges). Scaled by 2 the texture repeats, and shifted by half its width it swaps
    // sides. A bump map after the colour map changes nothing (and is never opened).
    struct Case {
        const char* map;
        bool leftRed, rightRed;  // at 1/8 and 5/8 of the width
    };
    const Case cases[] = {
        {"map_Kd red_blue.tga", true, false},
        {"map_Kd -s 2 2 1 red_blue.tga", true, true},
        {"map_Kd -o 0.5 red_blue.tga", false, true},
        {"map_Kd red_blue.tga\nmap_Bump -bm 0.3 missing_bump.tga\nmap_Ks missing_specular.tga", true, false},
    };
    FlatUnitView flat;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        const std::string name = "models/m" + std::to_string(number++);
        dir.write(name + ".mtl", std::string("newmtl m\n") + c.map + "\n");
        const std::string path = dir.write(name + ".obj",
                                           "mtllib " + name.substr(7) + ".mtl\nusemtl m\n" + std::string(quadObj));
        ::testing::internal::CaptureStdout();
        {
            ObjModel model(path, 1.f, 0.f);
            EXPECT_EQ(SpriteManager::getNbUsers(dir.file("models/red_blue.tga")), 1);
            GLManager::clearScreen(0, 0, 0, 255);
            model.draw();
            glFinish();
        }
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(SpriteManager::getNbUsers(dir.file("models/red_blue.tga")), 0);
        ColorBytes left = readBackBufferPixel(100, 300);
        ColorBytes right = readBackBufferPixel(500, 300);
        EXPECT_EQ(left.r > left.b + 100, c.leftRed)
            << "left pixel " << (int)left.r << "," << (int)left.g << "," << (int)left.b;
        EXPECT_EQ(right.r > right.b + 100, c.rightRed)
            << "right pixel " << (int)right.r << "," << (int)right.g << "," << (int)right.b;
    }
}

namespace {

// What a model's display list changes while it draws: bound texture, diffuse material, the
// colour material switch, current normal and texture coordinate.
struct ModelState {
    GLint texture = 0;
    GLfloat diffuse[4] = {};
    bool colourMaterial = false;
    GLfloat normal[4] = {};
    GLfloat texCoord[4] = {};

    static ModelState read()
    {
        ModelState state;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.texture);
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, state.diffuse);
        state.colourMaterial = glIsEnabled(GL_COLOR_MATERIAL);
        glGetFloatv(GL_CURRENT_NORMAL, state.normal);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, state.texCoord);
        return state;
    }
    bool operator==(const ModelState& o) const
    {
        return texture == o.texture && colourMaterial == o.colourMaterial &&
               std::equal(diffuse, diffuse + 4, o.diffuse) && std::equal(normal, normal + 3, o.normal) &&
               std::equal(texCoord, texCoord + 2, o.texCoord);
    }
};

// Different from everything the model sets.
void scrambleModelState()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLfloat grey[4] = {0.1f, 0.1f, 0.1f, 1.f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
    glEnable(GL_COLOR_MATERIAL);
    glNormal3f(0.3f, 0.4f, 0.5f);
    glTexCoord2f(0.7f, 0.9f);
}

}  // namespace

// The unit quad (x and y from 0 to 1) in a view of x and y from 0 to 1, moved, turned and
// scaled: drawn when some of it lands in the view, otherwise not sent; either way GL is left
// as the draw found it.
TEST(ModelCache, ModelsOutOfViewAreNotSentAndDrawsLeaveGLAsFound)
{
    openGLTestWindow();
    TempDir dir;
    dir.write("red_blue.tga", redBlueTga());
    dir.write("m.mtl", "newmtl m\nKd 0.5 0.25 0.75\nmap_Kd red_blue.tga\n");
    const std::string path = dir.write("m.obj", "mtllib m.mtl\nusemtl m\n" + std::string(quadObj));
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    ::testing::internal::CaptureStdout();
    ObjModel model(path, 1.f, 0.f);
    ::testing::internal::GetCapturedStdout();

    struct Case {
        const char* what;
        float moveX, turnY, scaleX;
        bool sent;
    };
    const Case cases[] = {
        {"in place", 0.f, 0.f, 1.f, true},
        {"moved right past the view", 1.5f, 0.f, 1.f, false},
        {"moved right, turned about Y back into the view", 1.5f, 180.f, 1.f, true},
        {"moved right, mirrored back into the view", 1.5f, 0.f, -1.f, true},
        {"moved left past the view", -1.01f, 0.f, 1.f, false},
        {"moved left, stretched into the view", -1.01f, 0.f, 1.5f, true},
    };
    for (const Case& c : cases) {
        glLoadIdentity();
        glTranslatef(c.moveX, 0.f, 0.f);
        glRotatef(c.turnY, 0.f, 1.f, 0.f);
        glScalef(c.scaleX, 1.f, 1.f);
        scrambleModelState();
        const ModelState before = ModelState::read();
        GLManager::clearScreen(0, 0, 0, 255);
        FrameStats::current().reset();
        model.draw();
        glFinish();
        EXPECT_EQ(FrameStats::current().drawCallsOf(FrameStats::DrawKind::models), c.sent ? 1 : 0) << c.what;
        EXPECT_TRUE(ModelState::read() == before) << c.what;
        // Something of the quad shows in the middle row exactly when it was sent.
        bool shows = false;
        for (int x = 0; x < 800; x += 20) {
            ColorBytes pixel = readBackBufferPixel(x, 300);
            shows = shows || pixel.r + pixel.g + pixel.b > 0;
        }
        EXPECT_EQ(shows, c.sent) << c.what;
    }
    glLoadIdentity();
    glPopAttrib();
}

namespace {

// An animated model of nbFrames frames (each its own file, sharing the cache).
struct FrameFiles {
    TempDir dir;
    std::vector<std::string> names;
    explicit FrameFiles(int nbFrames)
    {
        for (int i = 0; i < nbFrames; i++)
            names.push_back(dir.write("frame" + std::to_string(i) + ".obj", quadObj));
    }
};

Animated3DModel* quietModel(const std::vector<std::string>& names)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Animated3DModel* model = new Animated3DModel(names, 1.f);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    return model;
}

void quietDelete(Animated3DModel* model)
{
    ::testing::internal::CaptureStdout();
    delete model;
    ::testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(ModelCache, GltfBoxIsDrawnInItsBaseColour)
{
    openGLTestWindow();
    TempDir dir;
    GltfMeshData box = GltfWriter::box();
    box.baseColour[0] = 1.f, box.baseColour[1] = 0.f, box.baseColour[2] = 0.f;
    box.translation = {2, 0, 0};  // from x = 1 to 3
    const std::string boxPath = dir.write("box.glb", GltfWriter::glb(box));
    const std::string quadPath = dir.write("quad.obj", quadObj);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -3, 3, -10, 10);  // 100 pixels a unit
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);  // white, shining along -z
    glEnable(GL_TEXTURE_2D);
    // A blue texture bound before: the untextured base colour must not take it.
    const unsigned char blue[2 * 2 * 3] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    unsigned int blueTexture = GLManager::createTexture(blue, 2, 2, false);
    glBindTexture(GL_TEXTURE_2D, blueTexture);

    // A glTF frame and an OBJ frame in one animated model, as scripts load them.
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Animated3DModel* model = new Animated3DModel({boxPath, quadPath}, 1.f);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    model->isPlaying = false;
    GLManager::clearScreen(0, 0, 0, 255);
    model->draw();
    glFinish();
    ColorBytes onBox = readBackBufferPixel(600, 300);
    ColorBytes beside = readBackBufferPixel(200, 300);
    EXPECT_GT(onBox.r, 100) << (int)onBox.r << "," << (int)onBox.g << "," << (int)onBox.b;
    EXPECT_LT(onBox.g + onBox.b, 40) << (int)onBox.r << "," << (int)onBox.g << "," << (int)onBox.b;
    EXPECT_EQ(beside.r + beside.g + beside.b, 0);
    quietDelete(model);
    glDeleteTextures(1, &blueTexture);
    glPopAttrib();
}

TEST(AnimatedModel, FrameStepping)
{
    openGLTestWindow();
    FrameFiles files(5);
    Animated3DModel* model = quietModel(files.names);
    EXPECT_EQ(model->idFrameMax, 4);
    EXPECT_EQ(model->frameDuration, 500);

    // Counting down from frame 0 in the range 0..2 wraps to 2; at most one change a step,
    // and none until the clock passes the due time.
    model->setAnimationRange(0, 2);
    model->stepAnimation(1000);
    EXPECT_EQ(model->currentFrame, 2);
    EXPECT_EQ(model->nextFrameTime, 1500);
    model->stepAnimation(1500);
    EXPECT_EQ(model->currentFrame, 2);
    model->stepAnimation(100000);
    EXPECT_EQ(model->currentFrame, 1);

    model->countUp = true;
    model->currentFrame = 2;
    model->stepAnimation(200000);
    EXPECT_EQ(model->currentFrame, 0);

    model->isPlaying = false;
    model->stepAnimation(300000);
    EXPECT_EQ(model->currentFrame, 0);

    // A frame duration of 0 changes frame whenever the clock has moved on.
    model->isPlaying = true;
    model->frameDuration = 0;
    model->stepAnimation(300001);
    model->stepAnimation(300001);
    EXPECT_EQ(model->currentFrame, 1);
    model->stepAnimation(300002);
    EXPECT_EQ(model->currentFrame, 2);

    // A new range moves a frame outside it to its first frame.
    model->setAnimationRange(3, 4);
    EXPECT_EQ(model->currentFrame, 3);
    model->setAnimationRange(2, 4);
    EXPECT_EQ(model->currentFrame, 3);

    // A second model of the same files shares their geometry but counts its own frames.
    Animated3DModel* twin = quietModel(files.names);
    EXPECT_EQ(twin->frames[3]->getCacheIndex(), model->frames[3]->getCacheIndex());
    EXPECT_EQ(ModelCache::getEntry(model->frames[3]->getCacheIndex()).nbUses, 2);
    EXPECT_EQ(twin->currentFrame, 0);
    Float3 hit;
    twin->currentFrame = 1;
    EXPECT_TRUE(twin->collide(Float3(0.5f, 0.5f, 1.f), Float3(0.5f, 0.5f, -1.f), hit));
    EXPECT_EQ(hit, Float3(0.5f, 0.5f, 0.f));
    quietDelete(twin);
    EXPECT_EQ(ModelCache::getEntry(model->frames[3]->getCacheIndex()).nbUses, 1);
    quietDelete(model);
}

TEST(AnimatedModelDeathTest, RangeChecks)
{
    struct Case {
        int nbFrames, idFrameMin, idFrameMax;
        const char* condition;
    };
    const Case cases[] = {
        {1, 0, 0, "idFrameMin < idFrameMax && idFrameMin >= 0"},  // a single frame has no valid range
        {5, 2, 2, "idFrameMin < idFrameMax && idFrameMin >= 0"},
        {5, -1, 2, "idFrameMin < idFrameMax && idFrameMin >= 0"},
        {5, 3, 5, "idFrameMax < frames.size\\(\\)"},
        {3, 0, 3, "idFrameMax < frames.size\\(\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nbFrames) + " frames, " + std::to_string(c.idFrameMin) + ".." +
                     std::to_string(c.idFrameMax));
        EXPECT_EXIT(
            {
                openGLTestWindow();
                FrameFiles files(c.nbFrames);
                quietModel(files.names)->setAnimationRange(c.idFrameMin, c.idFrameMax);
            },
            ::testing::ExitedWithCode(1), std::string("Animated3DModel.cpp\n(.|\n)*Condition: ") + c.condition + "\n");
    }
}
