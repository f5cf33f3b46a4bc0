// Pointing at the world with the mouse: a left click (press and release within a few pixels,
// so that a drag still turns the view) puts the cursor on the cube under the pointer; a
// right click adds a cube of the current type on the face under the pointer; Shift + right
// click removes the one cube under the pointer. The cube is found by a ray from the camera
// through the pointer (editor/CubePicker), against the blocks as collisions see them.
#include <cstdlib>
#include <string>

#include "editor/CubePicker.h"
#include "editor/CubeGrid.h"
#include "editor/Editor3D.h"
#include "editor/SelectionEdit.h"
#include "gl/Scene3D.h"
#include "world/IndexedWorld.h"

namespace {

// A left press and release at most this far apart (pixels, on each axis) is a click.
const int clickSlop = 4;
// How far the pointer reaches, in regions, before the scene has set a view distance.
const float defaultReachInRegions = 8.f;

}  // namespace

bool Editor3D::pickUnderPointer(const Int2& pixel, CubePick& pick)
{
    Scene3D* scene = GLManager::state().scene3D.get();
    if (scene == nullptr)
        return false;
    Float3 origin, direction;
    scene->rayThroughPixel(pixel, origin, direction);
    WorldIndexator& regions = indexedWorld->worldIndexator;
    float reach = regions.viewDistance > 0.f ? regions.viewDistance : regions.sizeOneRegion * defaultReachInRegions;
    pick = CubePicker::pick(regions, origin, direction, reach);
    return pick.hit;
}

void Editor3D::pointerPressed(const MouseEvent& event)
{
    if (event.button == MOUSE_BUTTON_LEFT) {
        leftPressed = true;
        leftPressAt = Int2(event.x, event.y);
        return;
    }
    if (event.button != MOUSE_BUTTON_RIGHT)
        return;
    CubePick pick;
    if (!pickUnderPointer(Int2(event.x, event.y), pick)) {
        showStatus("No block under the pointer");
        return;
    }
    if (event.shift) {
        Int3 cube = pick.cube;
        recordEdit("remove a cube",
                   [&] { SelectionEdit::erase(*indexedWorld, CubeBox(cube, cube + Int3(1, 1, 1)), false); });
        showStatus("Removed the cube at " + CubeGrid::pointText(cube));
        return;
    }
    if (indexedWorld->getNbCubeType() < 1)
        return;
    if (pick.face == Int3(0, 0, 0)) {
        showStatus("The camera is inside a block: nothing added");
        return;
    }
    Int3 cell = pick.emptyCell();
    bool added = false;
    recordEdit("add a cube", [&] { added = createCubeAggregate(cell, cell + Int3(1, 1, 1), currentCubeType); });
    showStatus(added ? "Added a cube at " + CubeGrid::pointText(cell) : "No cube can go at " + CubeGrid::pointText(cell));
}

void Editor3D::pointerReleased(const MouseEvent& event)
{
    if (event.button != MOUSE_BUTTON_LEFT || !leftPressed)
        return;
    leftPressed = false;
    if (std::abs(event.x - leftPressAt.x()) > clickSlop || std::abs(event.y - leftPressAt.y()) > clickSlop)
        return;
    CubePick pick;
    if (!pickUnderPointer(Int2(event.x, event.y), pick)) {
        showStatus("No block under the pointer");
        return;
    }
    cursor = pick.cube;
}
