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
// Every change the editor makes to the world is a step of its edit history (Ctrl+Z undoes,
// Ctrl+Y redoes, editor/EditHistory), capped by "editor_history_mb" of the configuration;
// loading the world empties it. Saving keeps the previous world file as "<name>.bak".
//
// The editor owns the generation tools' settings (editor/GenerationSettings, changed by its
// configuration boxes) and their random number generator (editor/EditorRandom); each editor
// starts from the settings' start values and an unseeded generator.
//
// Depends on: core/BasicVector, world/IndexedWorld (the content it edits), editor/EditorMenu,
// editor/EditText, editor/CubeGrid, editor/EditorObjectTools, editor/Editor3DWorldGeneration,
// editor/EditHistory, editor/GenerationSettings, editor/EditorRandom,
// gl/GLManager (keys, mouse, window size), gl/Scene3D (camera), image/Font.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BasicVector.h"
#include "editor/Clipboard.h"
#include "editor/CubeBox.h"
#include "editor/EditHistory.h"
#include "editor/EditText.h"
#include "editor/EditorAction.h"
#include "editor/EditorMenu.h"
#include "editor/EditorRandom.h"
#include "editor/GenerationSettings.h"
#include "editor/SelectionEdit.h"
#include "gl/GLManager.h"

class Font;
class IndexedWorld;
struct CubePick;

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
    // The box that lists the prefabs of "prefabs/".
    static constexpr const char* prefabListTitle = "Load prefab";
    // Ctrl+Z and Ctrl+Y, as freeglut types them.
    static const unsigned char keyUndo = 26;
    static const unsigned char keyRedo = 25;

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

    // True while the editor takes every key for a text it asks (the cube type dialogue, a
    // prefab's name): 'a' and Escape are then its own.
    bool takesKeys() const;

    // The selection (b at two corners), if there is one.
    bool hasSelection() const { return selectionSet; }
    const CubeBox& getSelection() const { return selection; }
    const Clipboard& getClipboard() const { return clipboard; }

    // What the game, the script host and the tests read and set.
    const Int3& getCursor() const { return cursor; }
    void setCursor(const Int3& position) { cursor = position; }
    int getCurrentCubeType() const { return currentCubeType; }
    void setCurrentCubeType(int type) { currentCubeType = type; }
    int getCameraQuadrant() const { return cameraQuadrant; }
    void setCameraQuadrant(int quadrant) { cameraQuadrant = quadrant; }
    // A first corner of a block is set (space).
    bool isCreationStarted() const { return creationStarted; }
    // The cube type dialogue's step, 0 when it does not run, and its text field.
    int getTypeDialogStep() const { return typeDialogStep; }
    const std::string& typedText() const { return editText.text; }
    // Starts the cube type dialogue (adding a type, or rewriting the current one).
    void startTypeDialog(bool modifies);
    bool scriptCreationRunning() const { return scriptCreationActive; }
    // The corners of the script-driven creation, whether or not it runs.
    void scriptCreationCorners(Int3& fixedCorner, Int3& movingCorner) const
    {
        fixedCorner = scriptCreationStart;
        movingCorner = scriptCreationEnd;
    }
    const std::string& getWorldDataFile() const { return worldDataFile; }
    void setWorldDataFile(const std::string& fileName) { worldDataFile = fileName; }
    const std::vector<std::unique_ptr<EditorMenu>>& openMenus() const { return menus; }
    void closeAllMenus() { menus.clear(); }
    const EditHistory& getHistory() const { return history; }
    EditHistory& getHistory() { return history; }
    // The world it edits.
    IndexedWorld& getIndexedWorld() const { return *indexedWorld; }
    // What the generation tools read and draw from.
    GenerationSettings& generationSettings() { return settings; }
    EditorRandom& random() { return randomGenerator; }

private:
    // The table of actions runs the editor's handlers.
    friend class EditorActionTable;

    // Key bindings (Editor3D.cpp).
    bool isHeld(int keyCode) const;
    bool isHeld(EditorHeld held) const;
    void placeObject(bool onGround, int nbScriptObjectTypes);
    void moveCursor(unsigned char key);
    void changeCubeTypeSelection(int step);
    void changeObjectTypeSelection(int step, int nbScriptObjectTypes);
    void removeLastCubeType();
    void saveWorld();
    void loadWorld();
    // One step of the edit history: the edit runs between two copies of the world.
    void recordEdit(const std::string& label, const std::function<void()>& edit);
    // Undoes (forward false) or redoes one step, saying what in the status line.
    void moveInHistory(bool forward);
    void undoEdit() { moveInHistory(false); }
    void redoEdit() { moveInHistory(true); }
    // True when the selected script object type is one the script defines; otherwise the
    // status line says so (an object of an undefined type would end the game when it runs).
    bool objectTypeAvailable(int nbScriptObjectTypes);

    // Menus (Editor3DMenus.cpp).
    // True when a box took the event.
    bool processMenus(const MouseEvent& event, int nbScriptObjectTypes);
    void openRootMenu();
    EditorMenu* openBox(const EditorMenu* parent, const std::string& title, const std::vector<std::string>& entries);
    // A box whose entries are the actions of the table listed under its title.
    EditorMenu* openActionBox(const EditorMenu* parent, const std::string& title);
    void openCubeTypePicker(const EditorMenu* parent);
    // From a menu box: opens the message box and returns true (the box closes); from a key
    // (no parent) it shows nothing and returns false.
    bool openMissingHeightmapBox(const EditorMenu* parent);
    void addRandomObjects(int regionsPerSide, int nbScriptObjectTypes);
    // Runs the entry's action; true when the box that holds it must close.
    bool runEntry(EditorMenu& box, int entry, int nbScriptObjectTypes);
    void openSettingBox(int setting);
    void clearRegionsAround(int halfCount);

    // Landscape generation (Editor3DLandscape.cpp).
    // True when a landscape cannot be made now; the status line says why.
    bool landscapeRefused(int nbScriptObjectTypes);
    void generateOneRegion(int hillside, int nbScriptObjectTypes);
    // False when the heightmap file is missing (then nothing is generated).
    bool generateFromHeightmap(int regionsPerSide, int nbScriptObjectTypes);

    // Creation and the dialogue (Editor3DCreation.cpp).
    void creationStep();
    void typeDialogKey(unsigned char key);
    void finishTypeDialog();

    // Selections and the clipboard (Editor3DSelection.cpp).
    void selectionStep();
    // True when a selection exists; otherwise the status line says how to make one.
    bool selectionReady(const char* what);
    // True when the world has a cube type; otherwise the status line says how to add one.
    bool cubeTypeReady(const char* what);
    void fillSelection();
    // Fill and hollow box: the selection rebuilt of the current type by `build`, one step,
    // with the words of its status lines.
    struct BuildWords {
        const char* verb;     // "Nothing to <verb>: ..."
        const char* refused;  // "Nothing <refused>: the world's region table cannot grow ..."
        const char* step;     // the undo step's label
        const char* done;     // "<done>a x b x c cubes"
        const char* noun;     // "The <noun> was not complete ..."
    };
    void buildOnSelection(const BuildWords& words, SelectionEdit::Counts (*build)(IndexedWorld&, const CubeBox&, int));
    void eraseSelection();
    void hollowSelection();
    void replaceInSelection();
    void copySelection();
    void pasteClipboard();
    void turnClipboard(bool right);
    void mirrorClipboard();
    void stackSelection();
    // The cube type of the block that holds the cube, or -1.
    int cubeTypeAt(const Int3& cube);
    // False, with a status line, when the region table cannot grow to hold the box.
    bool worldCanHold(const CubeBox& box, const char* what);

    // Pointing with the mouse (Editor3DPointing.cpp).
    // The first solid cube under the window pixel; false when none is within reach.
    bool pickUnderPointer(const Int2& pixel, CubePick& pick);
    void pointerPressed(const MouseEvent& event);
    void pointerReleased(const MouseEvent& event);

    // Prefabs (Editor3DPrefabs.cpp).
    void askPrefabName();
    void prefabNameKey(unsigned char key);
    void openPrefabList(const EditorMenu* parent);
    void loadPrefab(const std::string& name);

    // Drawing (Editor3DDrawing.cpp).
    void drawMarks(const Int3& cursorCorner, const Int3& firstCorner, bool withFirstCorner, const ColorBytes& colour);
    void drawCounters(Font* parFont, int nbScriptObjectTypes);
    void drawHistoryLine(Font* parFont);
    void drawTypeDialog(Font* parFont);
    void drawPrefabNameEntry(Font* parFont);
    void drawWhereLines(Font* parFont);
    void drawSelectionBox(const CubeBox& box, bool seeThrough);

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
    EditHistory history;
    GenerationSettings settings;
    EditorRandom randomGenerator;

    Font* font;
    std::string scriptFile;  // kept, read by no operation
    std::string status;
    int statusTime = 0;

    // Selection: the first corner while one is set, then the box.
    bool selectionStarted = false;
    Int3 selectionCorner = Int3(0, 0, 0);
    bool selectionSet = false;
    CubeBox selection;
    Clipboard clipboard;
    // A prefab's name is being typed into editText.
    bool prefabNameEntry = false;
    // Where the left button went down (a release near it is a click, not a drag).
    bool leftPressed = false;
    Int2 leftPressAt = Int2(0, 0);
};
