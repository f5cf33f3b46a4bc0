// SkyViewTest: the fixture of the sky's pixel tests, the 3D scene as the world draws its
// sky: a 90 degree view, the box just inside a far plane of 1000, unlit, without fog, over
// a white clear colour. The scene's field of view, far plane and camera rotation come back
// after each test.
#pragma once

#include <gtest/gtest.h>

#include <GL/glew.h>

#include "GLTestWindow.h"
#include "gl/Scene3D.h"

class SkyViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        openGLTestWindow();
        Scene3D& scene = *GLManager::state().scene3D.get();
        savedFieldOfView = scene.fieldOfView;
        savedFarPlane = scene.farPlane;
        scene.fieldOfView = 90.f;
        scene.farPlane = 1000.f;
        scene.setLighting(false);
        glDisable(GL_FOG);
    }
    void TearDown() override
    {
        Scene3D& scene = *GLManager::state().scene3D.get();
        scene.fieldOfView = savedFieldOfView;
        scene.farPlane = savedFarPlane;
        scene.camera.setRotation(Float3(0.f, 0.f, 0.f));
    }

private:
    float savedFieldOfView = 0.f, savedFarPlane = 0.f;
};
