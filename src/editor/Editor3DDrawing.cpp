// The editor's drawing: the 2D overlay (Menu button, menu boxes, counters and the current
// cube type's faces, or the cube type dialogue; the edit history line; the status line) and
// the 3D cursor marks.
#include <GL/glew.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/FatalError.h"
#include "draw/BoxGeometry.h"
#include "editor/CubeGrid.h"
#include "editor/Editor3D.h"
#include "gl/RenderStateScope.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"
#include "image/Font.h"
#include "image/Sprite.h"
#include "platform/Clock.h"
#include "world/IndexedWorld.h"

namespace {

// Indexed by step - 1: the six face textures, the three texture options, then the collidable flag;
// drawTypeDialog shows one line per answered step plus the current one.
const char* const typeDialogLabels[Editor3D::nbTypeDialogSteps] = {
    "Top texture:",
    "Bottom texture:",
    "Front texture:",
    "Back texture:",
    "Left texture:",
    "Right texture:",
    "Stretch texture to cube aggregate:",
    "Divide texture coordinates by 8:",
    "Set random textures coordinates:",
    "Is collidable:",
};

// Face sprites are fitted into 50 by 50 pixels at x 10, one every 60 pixels from y 60: the sixth
// face (index 5) sits at y 360.
const int faceSpriteSize = 50;
const int faceSpriteX = 10;
const int firstFaceSpriteY = 60;
const int faceSpriteSpacing = 60;
// The edit history line, above the status line.
const int historyLineFromBottom = 110;

// Sets the current GL colour straight from the four bytes, for text drawn after a scope has set
// another colour.
void setColour(const ColorBytes& colour)
{
    glColor4ub(colour.r, colour.g, colour.b, colour.a);
}

const ColorBytes white = {255, 255, 255, 255};
// Half-transparent black, the background of the Menu button.
const ColorBytes shade = {0, 0, 0, 128};
const ColorBytes markRed = {255, 0, 0, 255};
// The cursor's cube and the selection; drawn a second time, darker, through what hides them.
const ColorBytes cursorCubeColour = {255, 220, 0, 255};
const ColorBytes selectionColour = {0, 220, 255, 255};
// Red, green and blue are divided by this in the see-through pass, and alpha is kept: the cursor
// cube's (255,220,0) becomes (127,110,0).
const int seeThroughDimming = 2;
// The lines that say where the cursor and the selection are, above the history line.
const int whereLineFromBottom = 140;

ColorBytes dimmed(const ColorBytes& colour, bool dim)
{
    if (!dim)
        return colour;
    return {(unsigned char)(colour.r / seeThroughDimming), (unsigned char)(colour.g / seeThroughDimming),
            (unsigned char)(colour.b / seeThroughDimming), colour.a};
}

// An outline box between two world corners, with the view of the scene loaded.
void outlineBox(const Float3& low, const Float3& high)
{
    // The scope pushes the model view and loads the scene's view, and both are undone when it
    // ends.
    RenderStateScope box;
    box.pushModelView().loadView(*GLManager::state().scene3D.get());
    // The box is placed by translating to the midpoint: with low (0,0,0) and high (2,4,2) that is
    // (1,2,1), and the size passed is (2,4,2).
    Float3 centre = (low + high) * 0.5f;
    glTranslatef(centre.x(), centre.y(), centre.z());
    // Untextured: outlines on both sides, no culling; the 3D pass's modes come back after.
    drawBox(nullptr, high - low, Float3(1.f, 1.f, 1.f), false);
}

}  // namespace

void Editor3D::draw2D(Font* parFont, int nbScriptObjectTypes)
{
    // Colour and modes set in this method are undone when the scope ends.
    RenderStateScope state;
    Scene2D* scene = GLManager::state().scene2D.get();
    int width = GLManager::state().windowSize.x();
    int height = GLManager::state().windowSize.y();

    state.colour(shade);
    // The Menu button is the top-right rectangle of menuButtonWidth by menuButtonHeight pixels.
    scene->drawRectangle2D(Int2(width - menuButtonWidth, 0), Int2(width, menuButtonHeight), true);
    setColour(white);
    parFont->drawText(1.f, 1.f, "Menu", width - menuButtonWidth, 0);

    // Boxes are drawn in the order they were opened, so a box opened later is drawn after the
    // earlier ones.
    for (const std::unique_ptr<EditorMenu>& box : menus)
        box->draw(parFont);

    setColour(white);
    // Only one of the three fills the left side: the type dialogue first, then the prefab name,
    // else the counters.
    if (typeDialogStep >= 1)
        drawTypeDialog(parFont);
    else if (prefabNameEntry)
        drawPrefabNameEntry(parFont);
    else
        drawCounters(parFont, nbScriptObjectTypes);
    drawHistoryLine(parFont);
    drawWhereLines(parFont);

    // A status shows for statusDurationMs after statusTime; an empty one is never drawn.
    if (!status.empty() && getTimeMs() - statusTime < statusDurationMs) {
        setColour(white);
        parFont->drawText(1.f, 1.f, status.c_str(), 10, height - 80);
    }
}

void Editor3D::drawCounters(Font* parFont, int nbScriptObjectTypes)
{
    int height = GLManager::state().windowSize.y();
    // The script object type is shown as its index, without the +1 used for cube types.
    std::string objects = std::to_string(currentScriptObjectType) + " / " + std::to_string(nbScriptObjectTypes);
    parFont->drawText(1.f, 1.f, objects.c_str(), 10, height - 50);

    int count = indexedWorld->getNbCubeType();
    // With no cube type only the object counter is drawn.
    if (count < 1)
        return;
    ASSERT(currentCubeType >= 0 && currentCubeType < indexedWorld->getNbCubeType(),
           "Editor3D::draw2D : the current cube type is not in the list");
    // Each frame, the flag is cleared on every type and set again on the current one alone.
    for (int i = 0; i < count; i++)
        indexedWorld->getCubeType(i)->displayedInEditor = false;
    CubeType* type = indexedWorld->getCubeType(currentCubeType);
    type->displayedInEditor = true;
    // The current type's textures are loaded before its face sprites are read.
    type->loadTextures();
    for (int face = 0; face < nbCubeFaces; face++) {
        Sprite* sprite = type->textureFace[face];
        sprite->fitInto(faceSpriteSize, faceSpriteSize);
        sprite->position = Int2(faceSpriteX, firstFaceSpriteY + face * faceSpriteSpacing);
        // Fitting and moving the sprite change its corners, so they are marked for recomputation
        // before drawing.
        sprite->cornersOutdated = true;
        sprite->draw();
    }
    setColour(white);
    // One-based: current type 0 out of 3 shows "1 / 3".
    std::string types = std::to_string(currentCubeType + 1) + " / " + std::to_string(count);
    parFont->drawText(1.f, 1.f, types.c_str(), 10, 10);
}

void Editor3D::drawHistoryLine(Font* parFont)
{
    // Example: "Undo: 3  Redo: 0  * not saved", with more text appended when the last edit could
    // not be kept for undo.
    std::string line = "Undo: " + std::to_string(history.nbUndo()) + "  Redo: " + std::to_string(history.nbRedo());
    if (history.unsaved())
        line += "  * not saved";
    if (history.lastEditTooLarge())
        line += "  (the last edit was too large to undo)";
    setColour(white);
    parFont->drawText(1.f, 1.f, line.c_str(), 10, GLManager::state().windowSize.y() - historyLineFromBottom);
}

void Editor3D::drawTypeDialog(Font* parFont)
{
    int lineHeight = parFont->getHeight();
    int height = GLManager::state().windowSize.y();
    // Each answered step k gets its own line at y = k × line height, the answer drawn where its
    // label's text ended.
    for (int k = 1; k < typeDialogStep; k++) {
        Int2 end = parFont->drawText(1.f, 1.f, typeDialogLabels[k - 1], 10, k * lineHeight);
        std::string answer;
        // Steps up to 6 show a texture name; a stored option of 0 is shown as "yes", matching
        // typeDialogKey.
        if (k <= 6)
            answer = typeTextureNames[k - 1];
        else if (k < nbTypeDialogSteps)
            answer = typeTextureOptions[k - 7] == 0 ? "yes" : "no";
        else
            answer = typeCollidable != 0 ? "yes" : "no";
        parFont->drawText(1.f, 1.f, answer.c_str(), end.x(), end.y());
    }
    // typeDialogKey keeps the step in this range, since it finishes the dialogue as soon as the
    // step passes the last one.
    ASSERT(typeDialogStep >= 1 && typeDialogStep <= nbTypeDialogSteps, "false");
    Int2 end = parFont->drawText(1.f, 1.f, typeDialogLabels[typeDialogStep - 1], 10, typeDialogStep * lineHeight);
    const char* help;
    // Only the texture steps place the edit field, right after the current label.
    if (typeDialogStep <= 6) {
        editText.x = end.x();
        editText.y = end.y();
        editText.draw(1.f);
        help = "Enter texture filename and then press enter.";
    } else if (typeDialogStep < nbTypeDialogSteps) {
        help = "Do you want texture repeat? Press 'y' for yes or 'n' for no.";
    } else {
        help = "Is collidable? Press 'y' for yes or 'n' for no.";
    }
    setColour(white);
    parFont->drawText(1.f, 1.f, help, 10, height - 30);
}

void Editor3D::drawWhereLines(Font* parFont)
{
    std::vector<std::string> lines = {"Cursor " + CubeGrid::pointText(cursor)};
    if (creationStarted) {
        // Sizes are absolute, whichever side the corners are on: corner (4,0,1) with cursor
        // (1,2,1) gives (3,2,0).
        Int3 span = creationCorner - cursor;
        lines.push_back("Block " + CubeGrid::sizeText(Int3(std::abs(span.x()), std::abs(span.y()), std::abs(span.z()))) +
                        " cubes from " + CubeGrid::pointText(creationCorner));
    }
    // A selection being made spans from its first corner to the live cursor; a set one shows its
    // stored box.
    if (selectionStarted)
        lines.push_back("Selection " + CubeGrid::sizeText(CubeBox::spanning(selectionCorner, cursor).size()) + " cubes from " +
                        CubeGrid::pointText(selectionCorner) + " (b sets the other corner)");
    else if (selectionSet)
        lines.push_back("Selection " + CubeGrid::sizeText(selection.size()) + " cubes at " + CubeGrid::pointText(selection.min));
    if (!clipboard.isEmpty())
        lines.push_back("Clipboard " + CubeGrid::sizeText(clipboard.size) + " cubes");
    setColour(white);
    // The first line starts whereLineFromBottom above the bottom, and each next line is drawn one
    // font height smaller in y.
    int y = GLManager::state().windowSize.y() - whereLineFromBottom;
    for (const std::string& line : lines) {
        parFont->drawText(1.f, 1.f, line.c_str(), 10, y);
        y -= parFont->getHeight();
    }
}

void Editor3D::drawPrefabNameEntry(Font* parFont)
{
    // The same edit field as the type dialogue is used, placed after this label.
    Int2 end = parFont->drawText(1.f, 1.f, "Prefab name:", 10, parFont->getHeight());
    editText.x = end.x();
    editText.y = end.y();
    editText.draw(1.f);
    setColour(white);
    parFont->drawText(1.f, 1.f, "Type the prefab's name, then Enter to save it (Escape cancels).", 10,
                      GLManager::state().windowSize.y() - 30);
}

void Editor3D::drawMarks(const Int3& cursorCorner, const Int3& firstCorner, bool withFirstCorner,
                         const ColorBytes& colour)
{
    RenderStateScope state;
    state.colour(colour);
    // Each mark is a cube of cursorMarkSize centred on a grid corner point, not on a cube.
    const Float3 half(cursorMarkSize * 0.5f, cursorMarkSize * 0.5f, cursorMarkSize * 0.5f);
    Float3 cursorPosition = cubeToWorld(cursorCorner);
    outlineBox(cursorPosition - half, cursorPosition + half);
    if (withFirstCorner) {
        Float3 firstPosition = cubeToWorld(firstCorner);
        outlineBox(firstPosition - half, firstPosition + half);
        // The outline between the two corner points shows the block that creationStep would fill.
        outlineBox(cursorPosition, firstPosition);
    }
}

void Editor3D::drawSelectionBox(const CubeBox& box, bool seeThrough)
{
    RenderStateScope state;
    state.colour(dimmed(selectionColour, seeThrough));
    // Drawn from the world point of min to that of max.
    outlineBox(cubeToWorld(box.min), cubeToWorld(box.max));
}

void Editor3D::draw3D()
{
    // Everything twice: as the world hides it, then darker through the world, so the cursor
    // and the selection show behind blocks.
    for (bool seeThrough : {false, true}) {
        RenderStateScope state;
        // The second pass turns off the depth test, so the marks are drawn even where blocks stand
        // in front.
        if (seeThrough)
            state.disable(GL_DEPTH_TEST);
        drawMarks(cursor, creationCorner, creationStarted, dimmed(markRed, seeThrough));
        {
            RenderStateScope cube;
            cube.colour(dimmed(cursorCubeColour, seeThrough));
            // The cursor's cube, from its grid corner to the opposite one at +1 on each axis.
            outlineBox(cubeToWorld(cursor), cubeToWorld(cursor + Int3(1, 1, 1)));
        }
        // A selection in progress follows the cursor; otherwise a set selection is drawn from its
        // box.
        if (selectionStarted)
            drawSelectionBox(CubeBox::spanning(selectionCorner, cursor), seeThrough);
        else if (selectionSet)
            drawSelectionBox(selection, seeThrough);
    }
}

void Editor3D::drawScriptCreation()
{
    // Drawn in one pass only, with the depth test left as it is.
    if (scriptCreationActive)
        drawMarks(scriptCreationEnd, scriptCreationStart, true, markRed);
}
