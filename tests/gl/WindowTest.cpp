// The engine's window under the (virtual) display: size, frame period and pacing,
// resizes, windowed mode.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GLTestWindow.h"
#include "gl/DeviceManager.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"
#include "platform/Clock.h"

TEST(Window, OpensAt800By600WithItsConfigurationAndScenes)
{
    openGLTestWindow();
    // deviceManager is the global that openGLTestWindow fills in; the checks below read the state
    // it created.
    ASSERT_NE(deviceManager, nullptr);
    EXPECT_EQ(GLManager::state().windowSize, Int2(800, 600));
    ASSERT_NE(GLManager::state().scene2D.get(), nullptr);
    EXPECT_EQ(GLManager::state().scene2D->size2D, Int2(800, 600));
    EXPECT_NE(GLManager::state().scene3D.get(), nullptr);
    EXPECT_NE(GLManager::state().keyboardManager.get(), nullptr);
    EXPECT_EQ(GLManager::state().whiteTexturePath, "whiteTexture.png");
}

TEST(Window, ClearedScreenReadsBackInTheClearColour)
{
    openGLTestWindow();
    GLManager::clearScreen(255, 0, 128, 255);
    ColorBytes pixel = readBackBufferPixel(400, 300);
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
    // A tolerance of 1 allows for the framebuffer storing 128 a step off.
    EXPECT_NEAR(pixel.b, 128, 1);
}

TEST(Window, TheFirstFrameReportsTheLongestPeriod)
{
    openGLTestWindow();
    // Setting lastFrameTime to 0 makes the next frame look like the first one, which reports the
    // 200000 microsecond cap instead of a measured period.
    GLManager::state().lastFrameTime = 0;  // the state before any frame ended
    GLManager::nextFrame();
    EXPECT_EQ(GLManager::state().periodDuration, 200000);
    // A later frame reports its real period. On a loaded machine one frame may really
    // take 200 ms or more, so a few frames are allowed for one shorter than the cap.
    bool shorterSeen = false;
    for (int frame = 0; frame < 5 && !shorterSeen; frame++) {
        GLManager::nextFrame();
        shorterSeen = GLManager::state().periodDuration < 200000;
    }
    EXPECT_TRUE(shorterSeen) << "every frame reported the 200 ms cap";
}

TEST(Window, FramesAreNeverShorterThanTenMilliseconds)
{
    openGLTestWindow();
    GLManager::nextFrame();
    // The loop starts from INT64_MAX, so the first measured gap replaces it.
    int64_t shortest = INT64_MAX;
    int64_t previous = Clock::microseconds();
    // Wall-clock gaps between returns from nextFrame are measured alongside the period it reports.
    for (int frame = 0; frame < 300; frame++) {
        GLManager::clearScreen(0, 0, 0, 255);
        GLManager::nextFrame();
        int64_t now = Clock::microseconds();
        shortest = std::min(shortest, now - previous);
        previous = now;
        // Every period it reports stays between the 10 ms pacing, less a 0.1 ms margin, and the
        // 200 ms cap.
        EXPECT_GE(GLManager::state().periodDuration, 9900);
        EXPECT_LE(GLManager::state().periodDuration, 200000);
    }
    // The loop sleeps to 10 ms; a millisecond sleep may end up to a tick early.
    EXPECT_GE(shortest, 9900);
}

TEST(Window, AResizeGivesOneRescalingLine)
{
    openGLTestWindow();
    // xdotool takes the X window id, which is the GLX drawable's number here.
    std::string window = std::to_string((unsigned long)glXGetCurrentDrawable());
    testing::internal::CaptureStdout();
    ASSERT_EQ(std::system(("xdotool windowsize --sync " + window + " 640 480").c_str()), 0);
    // The size is only picked up while frames run, so up to 100 frames pass until the new size
    // shows.
    for (int frame = 0; frame < 100 && GLManager::state().windowSize != Int2(640, 480); frame++)
        GLManager::nextFrame();
    // Five more frames check that the resize is logged once and not on each frame.
    for (int frame = 0; frame < 5; frame++)
        GLManager::nextFrame();
    // stdout is flushed so that buffered lines end up in the captured text.
    std::fflush(stdout);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "Rescaling to (640,480)\n");
    EXPECT_EQ(GLManager::state().scene2D->size2D, Int2(640, 480));
    EXPECT_FLOAT_EQ(GLManager::state().scene3D->aspectRatio, 640.f / 480.f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);

    // The window is set back to 800 x 600 for the tests that follow, and the loop waits until the
    // state shows it.
    ASSERT_EQ(std::system(("xdotool windowsize --sync " + window + " 800 600").c_str()), 0);
    for (int frame = 0; frame < 100 && GLManager::state().windowSize != Int2(800, 600); frame++)
        GLManager::nextFrame();
    EXPECT_EQ(GLManager::state().windowSize, Int2(800, 600));
}

TEST(Window, WindowedModeLeavesTheWindowAtTenTen)
{
    openGLTestWindow();
    testing::internal::CaptureStdout();
    GLManager::setWindowedMode(800, 600);
    // The move to (10, 10) is only seen after some frames, so up to 50 frames pass until GLUT
    // reports x = 10.
    for (int frame = 0; frame < 50 && glutGet(GLUT_WINDOW_X) != 10; frame++)
        GLManager::nextFrame();
    std::fflush(stdout);
    std::string log = testing::internal::GetCapturedStdout();
    // The two expected lines are the mode change and finding the window handle.
    EXPECT_EQ(log, "Set to windowed mode 800x600\nFound window handle\n");
    EXPECT_EQ(glutGet(GLUT_WINDOW_X), 10);
    EXPECT_EQ(glutGet(GLUT_WINDOW_Y), 10);
    EXPECT_EQ(GLManager::state().windowSize, Int2(800, 600));
    EXPECT_FALSE(GLManager::state().isFullscreen);
}
