/*
 * Creates the one test window on the first call and gives GL tests small steps over it: reading a
 * back-buffer pixel in top-left coordinates, placing the 3D camera, and setting up a 2D pass over
 * black. The other three helpers use the engine state that openGLTestWindow builds, so it must run
 * first.
 */
#include "GLTestWindow.h"

#include <GL/glew.h>

#include "gl/DeviceManager.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"

void openGLTestWindow()
{
    // A non-null deviceManager means the window already exists, so every test can call this and
    // only the first call creates the window.
    if (deviceManager != nullptr)
        return;
    DeviceManager::create("gl_tests", "", 800, 600, false);
    // A few frames so the window is mapped and has its size before the tests draw.
    for (int i = 0; i < 3; i++)
        GLManager::nextFrame();
}

ColorBytes readBackBufferPixel(int x, int y)
{
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom, so y is flipped: in a window 600 pixels high, y = 0 reads
    // row 599 and y = 599 reads row 0.
    glReadPixels(x, GLManager::state().windowSize.y() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return ColorBytes{pixel[0], pixel[1], pixel[2], pixel[3]};
}

void viewFrom(const Float3& position)
{
    GLManager::state().scene3D->camera.position = position;
    GLManager::state().scene3D->setupProjection3D();
}

void begin2DOverBlack()
{
    GLManager::state().scene2D->setupProjection2D();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glCullFace(GL_FRONT);
    glColor4ub(255, 255, 255, 255);
    GLManager::clearScreen(0, 0, 0, 255);
}
