#include "gl/GLManagerState.h"

#include "gl/KeyboardManager.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"

GLManagerState::GLManagerState() = default;

GLManagerState::~GLManagerState() = default;

GLManagerState& GLManagerState::operator=(GLManagerState&&) = default;

void GLManagerState::reset()
{
    // The scenes go first, then the keyboard manager; every value then comes from the
    // member initialisers.
    scene2D.reset();
    scene3D.reset();
    keyboardManager.reset();
    *this = GLManagerState();
}
