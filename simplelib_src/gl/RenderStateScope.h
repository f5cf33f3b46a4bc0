// RenderStateScope: the render state a draw changes, put back when the draw is done.
//
// A draw asks the scope for each change it makes: a GL capability switched on or off, the
// model-view matrix pushed (then usually loaded with the camera's view), the current
// colour, the 3D scene's lighting switch. When the scope ends, every change is undone in
// reverse order: each capability back to what it was, the matrix popped, the colour and
// the lighting switch back to their values before. Changes made without the scope stay.
// A scope holds a few changes without touching the heap (draws run every frame).
//
// Depends on: OpenGL, gl/Scene3D (view matrix, lighting switch), gl/GLManager (colours).
#pragma once

#include "gl/GLManager.h"

class Scene3D;

class RenderStateScope {
public:
    RenderStateScope() = default;
    ~RenderStateScope();
    RenderStateScope(const RenderStateScope&) = delete;
    RenderStateScope& operator=(const RenderStateScope&) = delete;

    // The capability (GL_BLEND, GL_TEXTURE_2D...) on or off until the scope ends.
    RenderStateScope& enable(unsigned int capability);
    RenderStateScope& disable(unsigned int capability);
    // Pushes the model-view matrix (the matrix mode is the model-view's after); popped when
    // the scope ends.
    RenderStateScope& pushModelView();
    // Loads the camera's view as the model-view matrix: what follows is drawn in world space.
    RenderStateScope& loadView(const Scene3D& scene);
    // Sets the current colour; the colour from before the first such call comes back.
    RenderStateScope& colour(const ColorBytes& colour);
    // The scene's lighting switch (flag and GL together); the previous one comes back.
    RenderStateScope& lighting(Scene3D& scene, bool on);

    static const int maxChanges = 8;

private:
    enum ChangeKind { CHANGE_CAPABILITY, CHANGE_MATRIX, CHANGE_COLOUR, CHANGE_LIGHTING };
    struct Change {
        ChangeKind kind = CHANGE_CAPABILITY;
        unsigned int capability = 0;
        bool wasOn = false;
        ColorBytes colour = {0, 0, 0, 0};
        Scene3D* scene = nullptr;
    };

    RenderStateScope& switchCapability(unsigned int capability, bool on);
    Change& record(ChangeKind kind);
    static void undo(const Change& change);

    Change changes[maxChanges];
    int nbChanges = 0;
};
