// The 3D scene against the real GL state: camera placement, view matrix, fog, lights,
// camera turning; texture upload and colours of the GL manager.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include "GLTestWindow.h"
#include "gl/DeviceManager.h"
#include "gl/Scene3D.h"

namespace {

// Every test shares the window's one 3D scene, so each one starts from a camera rotation of zero;
// tests that change other scene fields restore those themselves.
class Scene : public ::testing::Test {
protected:
    void SetUp() override
    {
        openGLTestWindow();
        scene = GLManager::state().scene3D.get();
        scene->camera.setRotation(Float3(0.f, 0.f, 0.f));
    }
    Scene3D* scene = nullptr;
};

}  // namespace

TEST_F(Scene, PlaceCameraPutsTheViewerBehindTheTarget)
{
    Float3 target(5.f, 2.f, -7.f);
    // With a distance of 0 the camera lands exactly on the target.
    scene->placeCamera(target, 0.f);
    EXPECT_EQ(scene->camera.position, target);

    // Unrotated, the camera looks along -Z, so a distance of 30 puts it at z = -7 + 30 = 23, with
    // x and y unchanged.
    scene->placeCamera(target, 30.f);
    EXPECT_NEAR(scene->camera.position.x(), 5.f, 1e-4f);
    EXPECT_NEAR(scene->camera.position.y(), 2.f, 1e-4f);
    EXPECT_NEAR(scene->camera.position.z(), 23.f, 1e-4f);
    // The view matrix read back is the translation by -position (no rotation).
    EXPECT_NEAR(scene->viewMatrix[12], -5.f, 1e-4f);
    // The z translation is -23, minus the camera's z.
    EXPECT_NEAR(scene->viewMatrix[14], -23.f, 1e-4f);
    // A 1 on the diagonal shows the view has no rotation or scale.
    EXPECT_NEAR(scene->viewMatrix[0], 1.f, 1e-6f);

    // Turned left by 90 degrees the camera looks along -X, so it sits at +X of the target.
    scene->camera.setAngleY(90.f);
    // Turned 90 degrees about Y, the distance of 30 goes along +X: x = 5 + 30 = 35, and z stays at
    // -7.
    scene->placeCamera(target, 30.f);
    EXPECT_NEAR(scene->camera.position.x(), 35.f, 1e-3f);
    EXPECT_NEAR(scene->camera.position.z(), -7.f, 1e-3f);
    // Looking down by 90 degrees puts it straight above.
    scene->camera.setRotation(Float3(-90.f, 0.f, 0.f));
    // Pitched down 90 degrees, the distance goes up: y = 2 + 30 = 32.
    scene->placeCamera(target, 30.f);
    EXPECT_NEAR(scene->camera.position.y(), 32.f, 1e-3f);
}

TEST_F(Scene, FogStartsAtThreeQuartersOfItsDistance)
{
    // The fog colour bytes come out divided by 256 (255 gives 0.99609375, 128 gives 0.5), and the
    // start is 0.75 times 200 = 150.
    scene->setFog(255, 0, 128, 255, 200.f);
    GLfloat start, end, colour[4];
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_COLOR, colour);
    EXPECT_FLOAT_EQ(start, 150.f);
    EXPECT_FLOAT_EQ(end, 200.f);
    EXPECT_FLOAT_EQ(colour[0], 0.99609375f);
    EXPECT_FLOAT_EQ(colour[2], 0.5f);
    EXPECT_FLOAT_EQ(scene->fogDistance, 200.f);
    // Fog is switched off so that it does not tint the tests that draw after this one.
    glDisable(GL_FOG);
}

TEST_F(Scene, LightAttenuationFollowsTheRange)
{
    // For a range of 50 the light expects a linear term of 0.02 and a quadratic term of 0.00005; a
    // range of 0 or below expects both terms to be 0, so the light has no falloff. The constant
    // term is 1 in every case.
    const struct {
        float range;
        float linear;
        float quadratic;
    } cases[] = {{50.f, 0.02f, 0.00005f}, {0.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}};
    for (const auto& c : cases) {
        scene->lightEnabled[1] = true;
        scene->lightRanges[1] = c.range;
        // The attenuation reaches GL only through this call, so it runs again for each case.
        scene->setupProjection3D();
        GLfloat constant, linear, quadratic;
        glGetLightfv(GL_LIGHT1, GL_CONSTANT_ATTENUATION, &constant);
        glGetLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, &linear);
        glGetLightfv(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, &quadratic);
        EXPECT_FLOAT_EQ(constant, 1.f) << c.range;
        EXPECT_FLOAT_EQ(linear, c.linear) << c.range;
        EXPECT_FLOAT_EQ(quadratic, c.quadratic) << c.range;
    }
    // The fixture does not restore lights, so light 1 is switched off again and its range set back
    // to 1 here.
    scene->lightEnabled[1] = false;
    scene->lightRanges[1] = 1.f;
}

TEST_F(Scene, TurnCameraTowardsTakesTheShortWayRound)
{
    scene->camera.setAngleY(170.f);
    GLManager::state().periodDuration = 50000;  // half of the way per call
    // Half of the short 20-degree path is 10 degrees, which takes 170 to 180; the angle is then
    // kept in range as -180.
    scene->turnCameraTowards(0.f, -170.f, 0.f);
    // 170 to -170 is 20 degrees through 180, not 340 back through 0.
    EXPECT_FLOAT_EQ(scene->camera.angleY, -180.f);
    GLManager::state().periodDuration = 100000;  // a long frame reaches the target at once
    // A period of 100000 covers the whole remaining turn: 10 degrees up in X and back to -170 in Y
    // in one call.
    scene->turnCameraTowards(10.f, -170.f, 0.f);
    EXPECT_FLOAT_EQ(scene->camera.angleY, -170.f);
    EXPECT_FLOAT_EQ(scene->camera.angleX, 10.f);
    // A roll target is ignored: the camera has no roll.
    scene->turnCameraTowards(10.f, -170.f, 45.f);
    // The pitch stays at 10; the 45-degree roll has no effect.
    EXPECT_FLOAT_EQ(scene->camera.angleX, 10.f);
}

TEST_F(Scene, DragCameraTurnsOneDegreePerPixel)
{
    // Passing false only records the mouse position, so the camera does not turn.
    scene->dragCamera(Int2(100, 100), false);
    EXPECT_FLOAT_EQ(scene->camera.angleY, 0.f);
    // Moving from (100, 100) to (90, 104) turns the camera: 10 pixels left gives angleY +10, and 4
    // pixels down gives angleX -4.
    scene->dragCamera(Int2(90, 104), true);
    EXPECT_FLOAT_EQ(scene->camera.angleY, 10.f);
    EXPECT_FLOAT_EQ(scene->camera.angleX, -4.f);
    EXPECT_EQ(scene->lastMousePosition, Int2(90, 104));
}

TEST(Texture, UploadsRGBOrRGBAWithEveryMipmapLevel)
{
    openGLTestWindow();
    for (bool alpha : {false, true}) {
        // Each test texture has 8 x 4 pixels, all bytes 200, with 3 or 4 bytes per pixel depending
        // on alpha.
        std::vector<unsigned char> pixels(8 * 4 * (alpha ? 4 : 3), 200);
        unsigned int texture = GLManager::createTexture(pixels.data(), 8, 4, alpha);
        GLint bound, internalFormat, lastLevelWidth;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
        // The mipmap chain of an 8 x 4 texture is 8x4, 4x2, 2x1 and 1x1, so level 3 has a width of
        // 1.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &lastLevelWidth);
        // createTexture leaves the new texture bound, which is why the level queries above read
        // it.
        EXPECT_EQ((unsigned int)bound, texture);
        EXPECT_EQ(internalFormat, alpha ? GL_RGBA : GL_RGB);
        EXPECT_EQ(lastLevelWidth, 1);
        GLuint name = texture;
        glDeleteTextures(1, &name);
    }
}

TEST(Colour, CurrentColourIsTruncatedToBytes)
{
    openGLTestWindow();
    // Truncation gives these bytes: 0.5 times 255 = 127.5 becomes 127, and 0.999 times 255 =
    // 254.745 becomes 254.
    glColor4f(1.f, 0.5f, 0.999f, 0.f);
    ColorBytes colour = GLManager::getCurrentColor();
    EXPECT_EQ(colour.r, 255);
    EXPECT_EQ(colour.g, 127);
    EXPECT_EQ(colour.b, 254);
    EXPECT_EQ(colour.a, 0);
    // The current colour is set back to white for the tests that draw after this one.
    glColor4f(1.f, 1.f, 1.f, 1.f);
}

TEST(GLManagerDeathTest, BadCallsEndInTheirReports)
{
    // Each EXPECT_EXIT runs in its own child process, so the exits do not end the suite; the
    // null-data check fires before the texture is used.
    EXPECT_EXIT(GLManager::createTexture(nullptr, 4, 4, false), ::testing::ExitedWithCode(1),
                "Condition: data != NULL");
    // A window already holds the single device manager, so creating a second one fails its check.
    EXPECT_EXIT(
        {
            openGLTestWindow();
            DeviceManager::create("again", "", 800, 600, false);
        },
        ::testing::ExitedWithCode(1), "Condition: deviceManager == NULL");
    // The first destroy clears the device manager, so the second destroy fails its check.
    EXPECT_EXIT(
        {
            openGLTestWindow();
            DeviceManager::destroy();
            DeviceManager::destroy();
        },
        ::testing::ExitedWithCode(1), "Condition: deviceManager != NULL");
}
