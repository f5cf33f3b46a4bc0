// GLManagerState: everything the window keeps from one frame to the next, in one place.
//
// There is one window per process, so there is one of these, reached through
// GLManager::state(). It holds the window's size and display flags, the frame clock, the
// scene objects and keyboard manager the window owns, the mouse state the input
// callbacks write inside GLManager::nextFrame, and the frame's draw counters. reset() frees what it owns and puts every
// field back to its value before any window existed.
//
// Depends on: core/BasicVector, gl/MouseEvent, gl/FrameStats (KeyboardManager, Scene2D and Scene3D are
// only named here).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BasicVector.h"
#include "gl/FrameStats.h"
#include "gl/MouseEvent.h"

class KeyboardManager;
class Scene2D;
class Scene3D;

class GLManagerState {
public:
    GLManagerState();
    ~GLManagerState();
    GLManagerState(const GLManagerState&) = delete;
    GLManagerState& operator=(const GLManagerState&) = delete;
    GLManagerState& operator=(GLManagerState&&);

    // The scene objects and the keyboard manager deleted, every value as before the window.
    void reset();

    Int2 windowSize{0, 0};
    int64_t lastFrameTime = 0;   // microseconds at the end of the previous frame
    int64_t periodDuration = 0;  // microseconds between the last two frame ends
    bool isFullscreen = false;
    std::string whiteTexturePath;
    // Set when the user closed the window; the frame loop must end then.
    bool windowClosed = false;

    std::unique_ptr<KeyboardManager> keyboardManager;
    std::unique_ptr<Scene2D> scene2D;
    std::unique_ptr<Scene3D> scene3D;

    // Mouse state, written by the callbacks inside nextFrame.
    unsigned char mouseButtons[3] = {0, 0, 0};  // left, middle, right: 1 while held
    Int2 mousePosition{0, 0};                   // last motion position, window pixels
    Int2 scenePointerPosition{0, 0};            // the same in Scene2D coordinates
    std::vector<MouseEvent> mouseEvents;

    // What the frame handed to GL (FrameStats::current()).
    FrameStats frameStats;
};
