// FlatUnitView: for the scope of one GL test, x and y from 0 to 1 fill the window, seen
// straight on, unlit, untested for depth, both sides drawn, 2D textures on and the colour
// white, so that what a model draws shows its pictures as they are. Everything it changes
// comes back when the scope ends.
//
// Depends on: OpenGL (a current context: openGLTestWindow first).
#pragma once

class FlatUnitView {
public:
    FlatUnitView();
    ~FlatUnitView();
    FlatUnitView(const FlatUnitView&) = delete;
    FlatUnitView& operator=(const FlatUnitView&) = delete;
};
