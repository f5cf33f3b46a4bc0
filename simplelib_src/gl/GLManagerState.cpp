#include "gl/GLManagerState.h"

#include "gl/KeyboardManager.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"

GLManagerState::GLManagerState() = default;

GLManagerState::~GLManagerState() = default;

void GLManagerState::reset()
{
    whiteTexturePath.clear();
    scene2D.reset();
    scene3D.reset();
    keyboardManager.reset();
    windowSize = Int2(0, 0);
    lastFrameTime = 0;
    periodDuration = 0;
    isFullscreen = false;
    windowClosed = false;
    for (unsigned char& button : mouseButtons)
        button = 0;
    mousePosition = Int2(0, 0);
    scenePointerPosition = Int2(0, 0);
    mouseEvents.clear();
}
