// Cube aggregate creation (two corners, cut at region borders), the script-driven
// creation, and the ten-step cube type dialogue.
#include <cmath>
#include <iostream>

#include "core/FatalError.h"
#include "core/FileManager.h"
#include "editor/Editor3D.h"
#include "editor/SelectionEdit.h"
#include "gl/KeyboardManager.h"
#include "gl/Scene3D.h"
#include "world/CubeTypeDescription.h"
#include "world/IndexedWorld.h"

namespace {

// The key that confirms a script-driven creation in scriptCreationKey; it still goes through
// cursorStep first, like any other key.
const unsigned char keySpace = ' ';
const int firstOptionStep = 7;  // steps 7..9 ask the texture options, 10 the collidable flag
// Steps 1 to 6 take one typed texture name each into typeTextureNames[step - 1], steps
// firstOptionStep to 9 a y/n answer into typeTextureOptions[step - firstOptionStep], and this step
// the collidable flag.
const int collidableStep = 10;

// Only these four keys move the option steps forward; typeDialogKey ignores every other key there.
bool isYes(unsigned char key)
{
    return key == 'y' || key == 'Y';
}

bool isNo(unsigned char key)
{
    return key == 'n' || key == 'N';
}

// The cubes between two grid corners given in any order: from the lower to the higher one
// on each axis.
CubeBox cornerBox(const Int3& cornerA, const Int3& cornerB)
{
    CubeBox box;
    // Example: corners (5,0,2) and (1,3,2) give min (1,0,2) and max (5,3,2); an axis where both
    // corners are equal gets min equal to max.
    for (int axis = 0; axis < 3; axis++) {
        box.min[axis] = std::min(cornerA[axis], cornerB[axis]);
        box.max[axis] = std::max(cornerA[axis], cornerB[axis]);
    }
    return box;
}

}  // namespace

bool Editor3D::addCubeZoneBox(const Int3& cornerA, const Int3& cornerB, int cubeType)
{
    CubeBox box = cornerBox(cornerA, cornerB);
    Int3 positionMin = box.min, positionMax = box.max;
    // A box that is flat on some axis stops here; creationStep only calls with corners that differ
    // on all three axes.
    ASSERT(positionMin.x() != positionMax.x() && positionMin.y() != positionMax.y() &&
               positionMin.z() != positionMax.z(),
           "Editor3D::addCubeZoneBox : the corners must differ on every axis");
    // The result of addBoxInRegion is passed back, and createCubeAggregate stops at the first
    // false one.
    return SelectionEdit::addBoxInRegion(*indexedWorld, box, cubeType);
}

bool Editor3D::createCubeAggregate(const Int3& cornerA, const Int3& cornerB, int cubeType)
{
    // The cutting is the selection operations' own. Each piece goes through addCubeZoneBox,
    // so that corners equal on some axis inside one region still meet its check.
    for (const CubeBox& piece : SelectionEdit::regionPieces(cornerBox(cornerA, cornerB), regionSizeInCubes()))
        if (!addCubeZoneBox(piece.min, piece.max, cubeType))
            return false;
    // Reached only when every piece was added; pieces added before a failing one are not removed
    // here.
    return true;
}

void Editor3D::creationStep()
{
    // Without any cube type there is nothing to fill with, so not even the first corner is taken.
    if (indexedWorld->getNbCubeType() < 1)
        return;
    // The first call only records the cursor as the fixed corner; the second call uses it.
    if (!creationStarted) {
        creationCorner = cursor;
        creationStarted = true;
        return;
    }
    // A second corner that shares an x, y or z with the first makes no edit, but creationStarted
    // is still cleared, so the next call takes a new first corner.
    if (creationCorner.x() != cursor.x() && creationCorner.y() != cursor.y() && creationCorner.z() != cursor.z())
        recordEdit("create an aggregate", [&] { createCubeAggregate(cursor, creationCorner, currentCubeType); });
    creationStarted = false;
}

void Editor3D::startCubeCreation(const Float3& worldPosition)
{
    // A second start while one is running keeps the current start and end corners.
    if (scriptCreationActive)
        return;
    scriptCreationActive = true;
    scriptCreationConfirmed = false;
    // Both corners start on the same cube, so the marks begin as a single point and grow as keys
    // move the end.
    scriptCreationStart = scriptCreationEnd = worldToCube(worldPosition);
}

bool Editor3D::scriptCreationKey(unsigned char key)
{
    if (scriptCreationActive) {
        // Every key moves the end corner by whatever cursorStep returns; space also sets the
        // confirmation flag, which manageCubeCreation reads.
        scriptCreationEnd += cursorStep(key);
        if (key == keySpace)
            scriptCreationConfirmed = true;
    }
    // True while a creation is running, which tells the caller that the key was used here.
    return scriptCreationActive;
}

bool Editor3D::scriptCreationMouse(const MouseEvent& event)
{
    // The camera follows the mouse only while a script creation runs.
    if (scriptCreationActive && (event.kind == MOUSE_EVENT_DRAGGED || event.kind == MOUSE_EVENT_MOVED))
        GLManager::state().scene3D->dragCamera(Int2(event.x, event.y), true);
    return scriptCreationActive;
}

bool Editor3D::manageCubeCreation(Int3& fixedCorner, Int3& movingCorner)
{
    if (!scriptCreationActive)
        return false;
    // The corners are written out on every call while active, even before confirmation, so the
    // caller can follow them.
    fixedCorner = scriptCreationStart;
    movingCorner = scriptCreationEnd;
    if (!scriptCreationConfirmed)
        return false;
    // The creation ends only here, once confirmed; another startCubeCreation is needed before keys
    // are taken again.
    scriptCreationActive = false;
    return true;
}

void Editor3D::startTypeDialog(bool modifies)
{
    // Ignored while a dialogue is already open, so its answers are kept.
    if (typeDialogStep != 0)
        return;
    typeDialogModifies = modifies;
    editText.text.clear();
    editText.cursorPosition = 0;
    typeDialogStep = 1;
}

void Editor3D::typeDialogKey(unsigned char key)
{
    // Escape closes the dialogue at any step; nothing is built from the answers.
    if (key == KEY_ESCAPE) {
        typeDialogStep = 0;
        return;
    }
    if (typeDialogStep < firstOptionStep) {
        if (key == KEY_ENTER) {
            // The text is not cleared here, so the next texture name starts from the one just
            // entered.
            typeTextureNames[typeDialogStep - 1] = editText.text;
            typeDialogStep++;
        } else {
            editText.handleKey(key);
        }
        return;
    }
    if (!isYes(key) && !isNo(key))
        return;
    if (typeDialogStep < collidableStep)
        typeTextureOptions[typeDialogStep - firstOptionStep] = isYes(key) ? 0 : 1;
    else
        typeCollidable = isYes(key) ? 1 : 0;
    typeDialogStep++;
    // After the last answer the step goes past nbTypeDialogSteps and the type is built.
    if (typeDialogStep > nbTypeDialogSteps)
        finishTypeDialog();
}

void Editor3D::finishTypeDialog()
{
    // The dialogue closes first, so a missing file below also ends it and the answers must be
    // typed again.
    typeDialogStep = 0;
    CubeTypeDescription description;
    for (int face = 0; face < nbCubeFaces; face++)
        description.textureNames[face] = typeTextureNames[face];
    // Option index 0 is stretching, 1 the division by 8, 2 the random coordinates, in the order of
    // their steps.
    description.stretchTexture = typeTextureOptions[0];
    description.divideTexCoordsBy8 = typeTextureOptions[1];
    description.randomTexCoords = typeTextureOptions[2];
    description.collidable = typeCollidable != 0;

    // A type shows its textures at once (plain and in shadow), so a missing file would end
    // the game with the world's unsaved edits: both paths check the twelve files first.
    for (int face = 0; face < nbCubeFaces; face++)
        for (const char* folder : {"cube_textures/", "cube_shadowed_textures/"})
            if (!FileManager::fileExists(folder + typeTextureNames[face])) {
                // Only the first missing name is reported, and nothing is recorded in the edit
                // history.
                showStatus((typeDialogModifies ? "Could not modify cube aggregate type, missing file :"
                                               : "Could not create new cube aggregate type, missing file :") +
                           typeTextureNames[face]);
                return;
            }
    recordEdit(typeDialogModifies ? "rewrite the cube type" : "add a cube type", [&] {
        if (typeDialogModifies)
            indexedWorld->getCubeType(currentCubeType)->update(description);
        else
            currentCubeType = indexedWorld->addCubeType(description);
        // The index's VBOs are freed after either change, inside the same recorded edit.
        indexedWorld->worldIndexator.freeAllVBOs();
    });
}
