// Editor3D: the world editor, a mode of the running game that edits the world in place.
//
// The World owns one editor and an editor-mode flag. While the flag is set the World hands
// the editor the keys, the mouse, the camera placement and both drawing passes; while it is
// clear the editor only serves the script-driven cube creation.
//
// The editor keeps an edit cursor in cube units (a grid corner point) with a camera that
// looks at it from one of four directions (a left drag turns the view freely; on release it
// snaps to the nearest direction), the open menu boxes, the two-corner creation of cube
// aggregates, the ten-step cube type dialogue, and the script-driven creation. Its code is
// split by concern:
//   Editor3D.cpp          construction, cursor, camera, mouse, the key bindings
//   Editor3DMenus.cpp     the menu tree: which box each entry opens and what it does
//   Editor3DCreation.cpp  aggregate creation cut at region borders, the script-driven
//                         creation, the cube type dialogue
//   Editor3DDrawing.cpp   the 2D overlay, the dialogue display, the 3D marks
//   Editor3DLandscape.cpp the landscape requests: their refusals, then the generator
//
// Problems the user should see (a refused removal, a missing texture, a failed save) are
// shown for a few seconds as a status line in the overlay, besides the log.
//
// Depends on: core/BasicVector, world/IndexedWorld (the content it edits), editor/EditorMenu,
// editor/EditText, editor/CubeGrid, editor/EditorObjectTools, editor/Editor3DWorldGeneration,
// gl/GLManager (keys, mouse, window size), gl/Scene3D (camera), image/Font.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BasicVector.h"
#include "editor/EditText.h"
#include "editor/EditorMenu.h"
#include "gl/GLManager.h"

class Font;
class IndexedWorld;

class Editor3D {
public:
    // The cube type dialogue's steps: six texture names, three texture options, collidable.
    static const int nbTypeDialogSteps = 10;
    // How long a status line stays in the overlay.
    static const int statusDurationMs = 5000;
    // The "Menu" button at the window's top-right corner.
    static const int menuButtonWidth = 100;
    static const int menuButtonHeight = 30;
    static constexpr float cameraDistanceStep = 15.f;
    static constexpr float maxCameraDistance = 300.f;

    Editor3D(Font* parFont, IndexedWorld* parIndexedWorld, const std::string& parWorldDataFile,
             const std::string& parScriptFile);
    ~Editor3D();
    Editor3D(const Editor3D&) = delete;
    Editor3D& operator=(const Editor3D&) = delete;

    // The cursor's world position (cubeToWorld of the cursor).
    Float3 cursorWorldPosition() const;
    Float3 cubeToWorld(const Int3& cube) const;
    Int3 worldToCube(const Float3& world) const;
    int regionSizeInCubes() const;

    // Editor mode: one typed key (its low byte), with the script's object type count.
    void keyPressed(unsigned char key, int nbScriptObjectTypes);
    // Editor mode: one mouse event (wheel, camera, the Menu button, the boxes).
    void mouseEvent(const MouseEvent& event, int nbScriptObjectTypes);
    // Editor mode, once a frame: the camera looks at the cursor.
    void placeCamera();
    // Editor mode: the cursor marks after the world in the 3D pass.
    void draw3D();
    // Editor mode: the overlay of the 2D pass.
    void draw2D(Font* parFont, int nbScriptObjectTypes);

    // Aggregate creation between two corners, cut at region borders; true when every piece
    // was added.
    bool createCubeAggregate(const Int3& cornerA, const Int3& cornerB, int cubeType);
    // One piece inside one region; corners equal on an axis are a fatal error.
    bool addCubeZoneBox(const Int3& cornerA, const Int3& cornerB, int cubeType);

    // The script-driven creation, while editor mode is off.
    void startCubeCreation(const Float3& worldPosition);
    // Both take the input while a creation runs (true keeps it from the player).
    bool scriptCreationKey(unsigned char key);
    bool scriptCreationMouse(const MouseEvent& event);
    // The two corners; true (and the creation ends) once the user confirmed it.
    bool manageCubeCreation(Int3& fixedCorner, Int3& movingCorner);
    // The marks of a running script-driven creation, in the 3D pass.
    void drawScriptCreation();

    // The unit step of a key: PgUp/PgDown up and down, the arrows along the camera's
    // quadrant; (0, 0, 0) for any other key.
    Int3 cursorStep(unsigned char key) const;

    // A line shown in the overlay for statusDurationMs (and written to the log).
    void showStatus(const std::string& text);
    const std::string& statusText() const { return status; }

    Int3 cursor = Int3(0, 0, 0);
    Int3 creationCorner = Int3(0, 0, 0);
    bool creationStarted = false;
    float cameraPitch = 30.f;
    float cameraYaw = 180.f;
    float cameraRoll = 0.f;
    int cameraQuadrant = 0;
    int currentScriptObjectType = 0;
    int currentCubeType = 0;
    int typeDialogStep = 0;
    bool typeDialogModifies = false;
    std::string typeTextureNames[6];
    unsigned char typeTextureOptions[3] = {0, 0, 0};
    unsigned char typeCollidable = 0;
    EditText editText;
    IndexedWorld* indexedWorld;
    float cameraDistance = 30.f;
    std::vector<std::unique_ptr<EditorMenu>> menus;
    bool scriptCreationActive = false;
    Int3 scriptCreationStart = Int3(0, 0, 0);
    Int3 scriptCreationEnd = Int3(0, 0, 0);
    bool scriptCreationConfirmed = false;
    float cursorMarkSize;
    std::string worldDataFile;

private:
    // Key bindings (Editor3D.cpp).
    bool isHeld(int keyCode) const;
    void moveCursor(unsigned char key);
    void changeCubeTypeSelection(int step);
    void changeObjectTypeSelection(int step, int nbScriptObjectTypes);
    void removeLastCubeType();
    void saveWorld();
    void loadWorld();
    // True when the selected script object type is one the script defines; otherwise the
    // status line says so (an object of an undefined type would end the game when it runs).
    bool objectTypeAvailable(int nbScriptObjectTypes);

    // Menus (Editor3DMenus.cpp).
    void processMenus(const MouseEvent& event, int nbScriptObjectTypes);
    void openRootMenu();
    EditorMenu* openBox(const EditorMenu* parent, const std::string& title, const std::vector<std::string>& entries);
    // Runs the entry's action; true when the box that holds it must close.
    bool runEntry(EditorMenu& box, int entry, int nbScriptObjectTypes);
    void openSettingBox(int setting);
    void clearRegionsAround(int halfCount);

    // Landscape generation (Editor3DLandscape.cpp).
    // The hillside that the digit keys 1 to 4 select while g is pressed (0 with none).
    int heldHillside() const;
    // True when a landscape cannot be made now; the status line says why.
    bool landscapeRefused(int nbScriptObjectTypes);
    void generateOneRegion(int hillside, int nbScriptObjectTypes);
    // False when the heightmap file is missing (then nothing is generated).
    bool generateFromHeightmap(int regionsPerSide, int nbScriptObjectTypes);

    // Creation and the dialogue (Editor3DCreation.cpp).
    void creationStep();
    void startTypeDialog(bool modifies);
    void typeDialogKey(unsigned char key);
    void finishTypeDialog();

    // Drawing (Editor3DDrawing.cpp).
    void drawMarks(const Int3& cursorCorner, const Int3& firstCorner, bool withFirstCorner);
    void drawCounters(Font* parFont, int nbScriptObjectTypes);
    void drawTypeDialog(Font* parFont);

    Font* font;
    std::string scriptFile;  // kept, read by no operation
    std::string status;
    int statusTime = 0;
};
