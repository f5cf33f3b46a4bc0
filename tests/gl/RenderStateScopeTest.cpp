// The render-state guard against the real GL state: capabilities, the model-view matrix,
// the current colour and the lighting switch are what the draw asked for inside a scope
// and what they were before once it ends, nested scopes included.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <iterator>

#include "GLTestWindow.h"
#include "gl/RenderStateScope.h"
#include "gl/Scene3D.h"

namespace {

// glIsEnabled returns a GLboolean, so the result is compared with GL_TRUE rather than used as a
// truth value.
bool isOn(GLenum capability)
{
    return glIsEnabled(capability) == GL_TRUE;
}

void setCapability(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// The matrix comes back column-major, so indices 12, 13 and 14 hold the x, y and z translation.
float modelViewAt(int index)
{
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    return matrix[index];
}

int modelViewDepth()
{
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

// Every case leaves the window's state as it found it: the tests after it draw on.
class RenderStateScopes : public ::testing::Test {
protected:
    // glPushAttrib covers GL's attribute state but not the scene's camera, view matrix copy or
    // lighting flag, which placeCamera and setLighting change, so those three are copied here and
    // written back in TearDown.
    void SetUp() override
    {
        openGLTestWindow();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        savedCamera = GLManager::state().scene3D->camera;
        std::copy(std::begin(GLManager::state().scene3D->viewMatrix), std::end(GLManager::state().scene3D->viewMatrix),
                  savedView);
        savedLighting = GLManager::state().scene3D->lightingEnabled;
    }
    // Popping first restores the GL attributes pushed in SetUp; the scene fields are then copied
    // back so the next test finds the same camera and lighting flag.
    void TearDown() override
    {
        glPopAttrib();
        GLManager::state().scene3D->camera = savedCamera;
        std::copy(std::begin(savedView), std::end(savedView), GLManager::state().scene3D->viewMatrix);
        GLManager::state().scene3D->lightingEnabled = savedLighting;
    }

    Camera savedCamera;
    float savedView[16] = {};
    bool savedLighting = false;
};

}  // namespace

TEST_F(RenderStateScopes, CapabilitiesComeBackToWhatTheyWere)
{
    struct Case {
        GLenum capability;
        bool before;
        bool inside;
    };
    // Besides real changes, the cases include requests for the state already in place (blend off
    // to off, culling on to on); the scope must still leave them as they were.
    const Case cases[] = {
        {GL_BLEND, true, false},      {GL_BLEND, false, false},   {GL_ALPHA_TEST, true, false},
        {GL_TEXTURE_2D, false, true}, {GL_CULL_FACE, true, true}, {GL_FOG, false, true},
    };
    for (const Case& c : cases) {
        // The trace shows the capability as its numeric GLenum value.
        SCOPED_TRACE(c.capability);
        setCapability(c.capability, c.before);
        {
            RenderStateScope state;
            if (c.inside)
                state.enable(c.capability);
            else
                state.disable(c.capability);
            EXPECT_EQ(isOn(c.capability), c.inside);
        }
        EXPECT_EQ(isOn(c.capability), c.before);
    }
}

TEST_F(RenderStateScopes, PushedModelViewIsPoppedAndTheViewLoadsTheCamerasMatrix)
{
    Scene3D* scene = GLManager::state().scene3D.get();
    scene->camera.setRotation(Float3(0.f, 0.f, 0.f));
    // With no rotation and a distance of 0 the camera sits on the target, so the view is a pure
    // translation by minus the position.
    scene->placeCamera(Float3(4.f, 0.f, -6.f), 0.f);  // view: translation by (-4, 0, 6)
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A known matrix before the scope, so its return can be checked after the scope pops.
    glTranslatef(1.f, 2.f, 3.f);
    const int depth = modelViewDepth();
    {
        RenderStateScope state;
        // pushModelView returns the scope, so loadView chains onto it; the load replaces the
        // pushed copy, not the matrix saved below it.
        state.pushModelView().loadView(*scene);
        EXPECT_EQ(modelViewDepth(), depth + 1);
        EXPECT_NEAR(modelViewAt(12), -4.f, 1e-5f);
        EXPECT_NEAR(modelViewAt(14), 6.f, 1e-5f);
        // A change made inside the scope, which the pop must throw away.
        glTranslatef(10.f, 0.f, 0.f);
    }
    EXPECT_EQ(modelViewDepth(), depth);
    // Only the translation set before the scope remains: (1, 2) rather than (-4 + 10) or the
    // camera's values.
    EXPECT_NEAR(modelViewAt(12), 1.f, 1e-5f);
    EXPECT_NEAR(modelViewAt(13), 2.f, 1e-5f);
}

TEST_F(RenderStateScopes, TheColourFromBeforeTheFirstChangeComesBack)
{
    glColor4ub(10, 20, 30, 255);
    {
        RenderStateScope state;
        // An alpha byte of 128 is about 0.502 in GL; read back through getCurrentColor, which
        // truncates, it may come out as 127 or 128.
        state.colour(ColorBytes{200, 0, 0, 128});
        ColorBytes inside = GLManager::getCurrentColor();
        EXPECT_GE(inside.r, 199);
        EXPECT_LE(inside.a, 128);
        EXPECT_GE(inside.a, 127);
        // A second change in the same scope; what returns at the end is the colour from before the
        // first change, not this one.
        state.colour(ColorBytes{0, 200, 0, 255});
    }
    ColorBytes after = GLManager::getCurrentColor();
    // A tolerance of 1 covers the byte-to-float-to-byte round trip with truncation.
    EXPECT_NEAR(after.r, 10, 1);
    EXPECT_NEAR(after.g, 20, 1);
    EXPECT_NEAR(after.b, 30, 1);
}

TEST_F(RenderStateScopes, LightingSwitchKeepsTheFlagAndGLInStep)
{
    Scene3D* scene = GLManager::state().scene3D.get();
    // Both directions are checked, so the scope has to restore lighting whether it was on or off.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        scene->setLighting(before);
        EXPECT_EQ(scene->lightingEnabled, before);
        EXPECT_EQ(isOn(GL_LIGHTING), before);
        {
            RenderStateScope state;
            // The call has to set the scene's flag and GL_LIGHTING together; the checks below
            // compare both inside and after the scope.
            state.lighting(*scene, !before);
            EXPECT_EQ(scene->lightingEnabled, !before);
            EXPECT_EQ(isOn(GL_LIGHTING), !before);
        }
        EXPECT_EQ(scene->lightingEnabled, before);
        EXPECT_EQ(isOn(GL_LIGHTING), before);
    }
}

TEST_F(RenderStateScopes, ChangesAreUndoneInReverseOrderAcrossNestedScopes)
{
    // Blend starts off, so the outer scope's change is visible and must be undone at the end.
    glDisable(GL_BLEND);
    const int depth = modelViewDepth();
    {
        RenderStateScope outer;
        outer.enable(GL_BLEND).pushModelView();
        {
            RenderStateScope inner;
            // The same capability twice: the first state recorded is the one that returns.
            inner.disable(GL_BLEND).enable(GL_BLEND).disable(GL_BLEND).pushModelView();
            EXPECT_FALSE(isOn(GL_BLEND));
            EXPECT_EQ(modelViewDepth(), depth + 2);
        }
        // Only the inner scope's changes are undone here: blend is back to the outer scope's on,
        // and one pushed matrix remains.
        EXPECT_TRUE(isOn(GL_BLEND));
        EXPECT_EQ(modelViewDepth(), depth + 1);
    }
    // Both scopes have ended, so blend is off and the stack depth is as it was before.
    EXPECT_FALSE(isOn(GL_BLEND));
    EXPECT_EQ(modelViewDepth(), depth);
}
