// Construction, cursor, camera, mouse and the key bindings of the editor.
#include "editor/Editor3D.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "core/FatalError.h"
#include "core/FileManager.h"
#include "core/XMLSimple.h"
#include "editor/CubeGrid.h"
#include "editor/EditorActionTable.h"
#include "editor/EditorObjectTools.h"
#include "gl/GLManager.h"
#include "gl/KeyboardManager.h"
#include "gl/Scene3D.h"
#include "platform/Clock.h"
#include "world/IndexedWorld.h"

namespace {

// These are the codes isHeld looks up in the keyboard's key states; holding F2 makes moveCursor
// step by half a region.
const int keyF2 = KEY_F1 + 1;
const int keyF3 = KEY_F1 + 2;

// Arrow steps per camera quadrant: up, down, left, right.
const Int3 arrowSteps[4][4] = {
    {Int3(0, 0, 1), Int3(0, 0, -1), Int3(1, 0, 0), Int3(-1, 0, 0)},
    {Int3(-1, 0, 0), Int3(1, 0, 0), Int3(0, 0, 1), Int3(0, 0, -1)},
    {Int3(0, 0, -1), Int3(0, 0, 1), Int3(-1, 0, 0), Int3(1, 0, 0)},
    {Int3(1, 0, 0), Int3(-1, 0, 0), Int3(0, 0, -1), Int3(0, 0, 1)},
};

// Only ASCII A to Z are folded, so a letter finds the same action with or without Shift; arrows
// and other codes pass through unchanged.
unsigned char lowerCase(unsigned char key)
{
    return (key >= 'A' && key <= 'Z') ? (unsigned char)(key - 'A' + 'a') : key;
}

// "editor_history_mb" of the configuration, in bytes; a missing or non-positive value gives
// the default.
size_t historyCapBytes(XMLSimple& config)
{
    // For example, 0 or -3 gives the default of 64, so 67108864 bytes. The cast to size_t comes
    // before the multiplication, so 4096 MB gives 2^32 bytes instead of overflowing an int.
    int mb = config.getInt("editor_history_mb");
    if (mb < 1)
        mb = EditHistory::defaultCapMb;
    return (size_t)mb * 1024 * 1024;
}

}  // namespace

// The text field starts at (0, 0). The cursor marks are a quarter of a cube wide. The history's
// cap is read from the configuration of the world being edited.
Editor3D::Editor3D(Font* parFont, IndexedWorld* parIndexedWorld, const std::string& parWorldDataFile,
                   const std::string& parScriptFile)
    : editText(0, 0, parFont),
      indexedWorld(parIndexedWorld),
      cursorMarkSize(parIndexedWorld->getSizeOneCube() * 0.25f),
      worldDataFile(parWorldDataFile),
      history(historyCapBytes(parIndexedWorld->getConfig())),
      font(parFont),
      scriptFile(parScriptFile)
{
    // The cap is shown in whole megabytes.
    std::cout << "Edit history: empty, up to " << history.capBytes() / (1024 * 1024) << " MB of steps\n";
}

Editor3D::~Editor3D() = default;

Float3 Editor3D::cubeToWorld(const Int3& cube) const
{
    return CubeGrid::cubeToWorld(cube, indexedWorld->getSizeOneCube());
}

Int3 Editor3D::worldToCube(const Float3& world) const
{
    return CubeGrid::worldToCube(world, indexedWorld->getSizeOneCube());
}

Float3 Editor3D::cursorWorldPosition() const
{
    return cubeToWorld(cursor);
}

int Editor3D::regionSizeInCubes() const
{
    return indexedWorld->regionSizeInCubes();
}

void Editor3D::showStatus(const std::string& text)
{
    status = text;
    statusTime = getTimeMs();
    std::cout << text << "\n";
}

// While the left button is down, the camera's own angle decides the quadrant and the yaw.
// Otherwise the camera is set from pitch, yaw and roll every frame, which snaps it to the quadrant
// once the drag ends.
void Editor3D::placeCamera()
{
    Scene3D* scene = GLManager::state().scene3D.get();
    if (GLManager::state().mouseButtons[MOUSE_BUTTON_LEFT]) {
        // A left drag turns the view freely; the quadrant follows the direction it looks in.
        float quadrant = std::floor((45.f - (scene->camera.angleY + 180.f)) / 90.f);
        // C++ keeps the sign of a negative remainder, so adding 4 before the second modulo brings
        // it into 0..3. For example, angleY = -180 gives floor(45 / 90) = 0, so quadrant 0 and yaw
        // 180, the starting view.
        cameraQuadrant = (((int)quadrant % 4) + 4) % 4;
        cameraYaw = 90.f * (float)cameraQuadrant + 180.f;
    } else {
        scene->camera.setRotation(Float3(-cameraPitch, -cameraYaw, -cameraRoll));
    }
    scene->placeCamera(cursorWorldPosition(), cameraDistance);
}

void Editor3D::mouseEvent(const MouseEvent& event, int nbScriptObjectTypes)
{
    if (event.kind == MOUSE_EVENT_PRESSED) {
        // With a 30 start and a 15 step, the wheel moves the distance between exactly 0 and 300.
        if (event.button == MOUSE_BUTTON_WHEEL_UP && cameraDistance > 0.f)
            cameraDistance -= cameraDistanceStep;
        if (event.button == MOUSE_BUTTON_WHEEL_DOWN && cameraDistance < maxCameraDistance)
            cameraDistance += cameraDistanceStep;
    }
    if (event.kind == MOUSE_EVENT_DRAGGED || event.kind == MOUSE_EVENT_MOVED)
        GLManager::state().scene3D->dragCamera(Int2(event.x, event.y),
                                               GLManager::state().mouseButtons[MOUSE_BUTTON_LEFT] != 0);
    // y counts from the window's top, so this is the 100 by 30 pixel corner at the top right.
    bool onMenuButton = event.kind == MOUSE_EVENT_PRESSED &&
                        event.x > GLManager::state().windowSize.x() - menuButtonWidth && event.y < menuButtonHeight;
    if (onMenuButton)
        openRootMenu();
    // What the Menu button or a box takes is not a click on the world.
    if (processMenus(event, nbScriptObjectTypes) || onMenuButton)
        return;
    // Only events that no box or the Menu button took reach the pointing code.
    if (event.kind == MOUSE_EVENT_PRESSED)
        pointerPressed(event);
    else if (event.kind == MOUSE_EVENT_RELEASED)
        pointerReleased(event);
}

bool Editor3D::isHeld(int keyCode) const
{
    // Without a keyboard manager no key counts as held.
    return GLManager::state().keyboardManager != nullptr && GLManager::state().keyboardManager->keyStates[keyCode] != 0;
}

Int3 Editor3D::cursorStep(unsigned char key) const
{
    // setCameraQuadrant accepts any int, and arrowSteps has only four rows.
    ASSERT(cameraQuadrant >= 0 && cameraQuadrant < 4, "Editor3D::cursorStep : camera quadrant outside 0..3");
    switch (key) {
    case KEY_PAGE_UP:
        return Int3(0, 1, 0);
    case KEY_PAGE_DOWN:
        return Int3(0, -1, 0);
    case KEY_UP:
        return arrowSteps[cameraQuadrant][0];
    case KEY_DOWN:
        return arrowSteps[cameraQuadrant][1];
    case KEY_LEFT:
        return arrowSteps[cameraQuadrant][2];
    case KEY_RIGHT:
        return arrowSteps[cameraQuadrant][3];
    default:
        return Int3(0, 0, 0);
    }
}

void Editor3D::moveCursor(unsigned char key)
{
    Int3 step = cursorStep(key);
    // The int cast truncates toward zero. With 16-cube regions a unit step becomes 8; with 5-cube
    // regions, 1 and -1 become 2 and -2.
    if (isHeld(keyF2)) {
        // Half a region a press.
        for (int axis = 0; axis < 3; axis++)
            step[axis] = (int)((float)(step[axis] * regionSizeInCubes()) * 0.5f);
    }
    cursor += step;
}

void Editor3D::changeCubeTypeSelection(int step)
{
    int next = currentCubeType + step;
    // A step that would leave the range is ignored rather than clamped, so 0 minus 1 stays 0.
    if (next >= 0 && next < indexedWorld->getNbCubeType())
        currentCubeType = next;
}

void Editor3D::changeObjectTypeSelection(int step, int nbScriptObjectTypes)
{
    int next = currentScriptObjectType + step;
    if (next >= 0 && next < nbScriptObjectTypes)
        currentScriptObjectType = next;
}

void Editor3D::removeLastCubeType()
{
    int count = indexedWorld->getNbCubeType();
    if (count < 1)
        return;
    // Only the last type can be removed, and only while no cube aggregate uses it. The status line
    // numbers it from 1.
    int nbUsers = indexedWorld->worldIndexator.countCubeZonesOfType(count - 1);
    if (nbUsers > 0) {
        showStatus("Cube type " + std::to_string(count) + " is still used by " + std::to_string(nbUsers) +
                   " cube aggregates");
        return;
    }
    // If the world refuses the removal, nothing changes, and end records no step.
    recordEdit("remove the last cube type", [&] {
        if (!indexedWorld->removeLastCubeType())
            return;
        // This selects the new last type, or 0 when none is left.
        currentCubeType = count >= 2 ? count - 2 : 0;
        indexedWorld->worldIndexator.freeAllVBOs();
    });
}

void Editor3D::saveWorld()
{
    std::string failure;
    if (indexedWorld->saveWorld(worldDataFile, &failure)) {
        // Only a successful save moves the saved state, so unsaved() stays true after a failed
        // one.
        history.markSaved();
        showStatus("World saved into " + worldDataFile);
    } else {
        showStatus(failure);
    }
}

void Editor3D::loadWorld()
{
    // Loading a file that is not there would end the game with the unsaved edits.
    if (!FileManager::fileExists(worldDataFile)) {
        showStatus("There is no world file " + worldDataFile + " to load; the world is unchanged");
        return;
    }
    indexedWorld->loadWorld(worldDataFile);
    // The loaded world may have fewer cube types than the one replaced.
    currentCubeType = 0;
    // The old steps lead to the replaced world, so they are dropped.
    history.clear();
    std::cout << "Edit history cleared: the world was loaded from '" << worldDataFile << "'\n";
}

void Editor3D::recordEdit(const std::string& label, const std::function<void()>& edit)
{
    // Only changes made inside edit() are seen by the listener that begin sets up. Any change to
    // the world outside this bracket is not part of a step.
    history.begin(*indexedWorld);
    edit();
    // An edit that changed nothing returns EDIT_NO_CHANGE and shows nothing.
    if (history.end(*indexedWorld, label) == EditHistory::EDIT_TOO_LARGE)
        showStatus("This edit (" + label + ") is larger than the edit history (editor_history_mb): it cannot be undone");
}

void Editor3D::moveInHistory(bool forward)
{
    std::string label;
    bool moved = forward ? history.redo(*indexedWorld, label) : history.undo(*indexedWorld, label);
    if (!moved) {
        showStatus(forward ? "Nothing to redo" : "Nothing to undo");
        return;
    }
    // A cube type that went away must not stay selected.
    currentCubeType = std::max(0, std::min(currentCubeType, indexedWorld->getNbCubeType() - 1));
    showStatus((forward ? "Redone: " : "Undone: ") + label);
}

bool Editor3D::objectTypeAvailable(int nbScriptObjectTypes)
{
    // changeObjectTypeSelection never goes below 0, so only the upper bound is checked.
    if (currentScriptObjectType < nbScriptObjectTypes)
        return true;
    showStatus("The script defines " + std::to_string(nbScriptObjectTypes) +
               " script object types: no object of type " + std::to_string(currentScriptObjectType) + " is placed");
    return false;
}

bool Editor3D::isHeld(EditorHeld held) const
{
    switch (held) {
    case HELD_NONE:
        // An action that needs no held key always matches.
        return true;
    case HELD_F2:
        return isHeld(keyF2);
    case HELD_F3:
        return isHeld(keyF3);
    case HELD_T:
        // Key states are kept per code, so both cases are checked.
        return isHeld('t') || isHeld('T');
    default:
        // The digit entries are taken to follow HELD_DIGIT_1 in order, mapping to the keys '1'
        // onward.
        return isHeld('1' + (held - HELD_DIGIT_1));
    }
}

bool Editor3D::takesKeys() const
{
    return typeDialogStep >= 1 || prefabNameEntry;
}

void Editor3D::keyPressed(unsigned char key, int nbScriptObjectTypes)
{
    // The dialogue and the name entry get the raw key before lowercasing, so the text keeps its
    // case and no binding fires.
    if (typeDialogStep >= 1) {
        typeDialogKey(key);
        return;
    }
    if (prefabNameEntry) {
        prefabNameKey(key);
        return;
    }
    unsigned char k = lowerCase(key);
    const EditorAction* action =
        EditorActionTable::forKey(k, [this](EditorHeld held) { return isHeld(held); });
    if (action == nullptr)
        return;
    EditorActionContext context;
    context.nbScriptObjectTypes = nbScriptObjectTypes;
    context.key = k;
    action->run(*this, context);
}

void Editor3D::placeObject(bool onGround, int nbScriptObjectTypes)
{
    // When the type is refused, no history step is begun.
    if (!objectTypeAvailable(nbScriptObjectTypes))
        return;
    if (onGround)
        recordEdit("place an object on the ground", [&] {
            EditorObjectTools::placeOnGround(*indexedWorld, cursor.x(), cursor.z(), currentScriptObjectType);
        });
    else
        recordEdit("place an object",
                   [&] { EditorObjectTools::placeAtCursor(*indexedWorld, cursor, currentScriptObjectType); });
}
