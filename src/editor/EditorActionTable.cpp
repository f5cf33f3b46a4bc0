// The table of the editor's actions. Rows of one box come in that box's entry order; a key
// may appear in several rows with different held keys.
#include "editor/EditorActionTable.h"

#include <cstring>

#include "editor/Editor3D.h"
#include "editor/EditorObjectTools.h"
#include "gl/KeyboardManager.h"
#include "world/IndexedWorld.h"

namespace {

// Key codes as strings of the bytes the editor receives.
const char arrowsAndPages[] = {(char)KEY_RIGHT, (char)KEY_LEFT, (char)KEY_UP, (char)KEY_DOWN,
                               (char)KEY_PAGE_UP, (char)KEY_PAGE_DOWN, 0};
// Each key string ends in 0 because forKey looks keys up with strchr, and a key of 0 would match
// that terminator; forKey therefore skips key 0 before searching.
const char pageUp[] = {(char)KEY_PAGE_UP, 0};
const char pageDown[] = {(char)KEY_PAGE_DOWN, 0};
// 127 is the Delete code listed among the key codes in EditorAction.
const char deleteKey[] = {127, 0};
// The undo and redo codes come from Editor3D, so the table and the editor's own key handling use
// the same Ctrl+letter values.
const char ctrlZ[] = {(char)Editor3D::keyUndo, 0};
const char ctrlY[] = {(char)Editor3D::keyRedo, 0};

// These titles name the boxes and are also what inBox compares each row's box with, and rootTitles
// lists all of them except oneRegionBox, which only the generate box's entry opens.
const char* const cubeTypesBox = "Cube aggregate types";
const char* const objectTypesBox = "Script object types";
const char* const generateBox = "Generate landscapes";
const char* const oneRegionBox = "Generate one region";
const char* const randomObjectsBox = "Generate random objects";
const char* const deleteBox = "Delete cubes and objects";
const char* const shadowsBox = "Shadows calculation";
const char* const saveLoadBox = "Save and load";
const char* const selectionBox = "Selection";
// A box of its own: with the selection's entries it would be taller than the window.
const char* const clipboardBox = "Clipboard";

// The values index keyLabels in deleteAction, so their order must match it.
enum DeleteKind { DELETE_AT, DELETE_NEAREST, CLEAR_REGION, CLEAR_8, CLEAR_32, CLEAR_ALL };

}  // namespace

// Shared by the six deletion rows: it runs the step chosen by what inside e.recordEdit under a
// label, and returns false so a menu box that ran it stays open.
bool EditorActionTable::deleteAction(Editor3D& e, EditorActionContext& c, int what)
{
    // Indexed by DeleteKind; CLEAR_8 and CLEAR_32 have no key, so they only run from a menu, where
    // the label is the entry's text instead.
    static const char* const keyLabels[] = {"delete at the cursor", "delete the nearest", "clear the region", "",
                                            "", "clear all regions"};
    // The lambda below captures these locals by reference; the cursor position is taken once,
    // before the edit.
    WorldIndexator& regions = e.indexedWorld->worldIndexator;
    Float3 here = e.cursorWorldPosition();
    // From a menu the step is named by the entry; after a deletion there the table shrinks
    // to what holds content.
    std::string label = c.box != nullptr ? c.box->entries[(size_t)c.entry] : keyLabels[what];
    e.recordEdit(label, [&] {
        switch (what) {
        case DELETE_AT:
            regions.deleteAt(here);
            break;
        case DELETE_NEAREST:
            regions.deleteNearest(here);
            break;
        case CLEAR_REGION:
            regions.clearRegionAt(here);
            break;
        case CLEAR_8:
            // The entries call these 8x8x8 and 32x32x32, twice the arguments 4 and 16.
            e.clearRegionsAround(4);
            break;
        case CLEAR_32:
            e.clearRegionsAround(16);
            break;
        default:
            // Clearing the whole world returns here, so it never reaches the region table refit
            // below.
            e.indexedWorld->clearWorld();
            return;
        }
        // The refit runs only for deletions started from a menu entry; deletions run by a key
        // leave the table as it is.
        if (c.box != nullptr)
            regions.refitRegionTable();
    });
    return false;
}

// Built once, on the first call, as a function-local static. Row order is meaningful: inBox lists
// entries in it, helpLines follows it, and forKey keeps the earlier row when two matches have the
// same held key.
const std::vector<EditorAction>& EditorActionTable::all()
{
    using E = Editor3D;
    using C = EditorActionContext;
    static const std::vector<EditorAction> table = {
        // Keys only: the cursor, the two-corner creation, objects.
        {arrowsAndPages, HELD_NONE, "Arrows, PgUp, PgDown", nullptr, "",
         "move the cursor (F2 held: half a region)", [](E& e, C& c) {
             // c.key tells moveCursor which of the six arrow and page codes was pressed; this row
             // has no box, so a key is its only way to run.
             e.moveCursor(c.key);
             return false;
         }},
        {"i", HELD_NONE, "i", nullptr, "", "cursor back to (0, 0, 0)", [](E& e, C&) {
             e.cursor = Int3(0, 0, 0);
             return false;
         }},
        {" ", HELD_NONE, "Space", nullptr, "", "first corner, then a block to the cursor",
         [](E& e, C&) {
             // A first press stores a corner; the next makes a block from it to the cursor.
             e.creationStep();
             return false;
         }},
        {"x", HELD_NONE, "x", nullptr, "", "script object at the cursor", [](E& e, C& c) {
             // The first argument picks between the cursor itself (false here) and the ground
             // below it (true for v).
             e.placeObject(false, c.nbScriptObjectTypes);
             return false;
         }},
        {"v", HELD_NONE, "v", nullptr, "", "script object on the ground below the cursor", [](E& e, C& c) {
             e.placeObject(true, c.nbScriptObjectTypes);
             return false;
         }},

        // Cube types.
        {"", HELD_NONE, "", cubeTypesBox, "Select a cube type", nullptr, [](E& e, C& c) {
             // Returning true closes the cube types box; the picker is given that box.
             e.openCubeTypePicker(c.box);
             return true;
         }},
        {pageDown, HELD_F3, "F3+PgDown", cubeTypesBox, "Previous cube type", "previous cube type",
         [](E& e, C&) {
             e.changeCubeTypeSelection(-1);
             return false;
         }},
        {pageUp, HELD_F3, "F3+PgUp", cubeTypesBox, "Next cube type", "next cube type", [](E& e, C&) {
             e.changeCubeTypeSelection(+1);
             return false;
         }},
        {"r", HELD_F3, "F3+r", cubeTypesBox, "Remove last cube type", "remove the last cube type (if unused)",
         [](E& e, C&) {
             e.removeLastCubeType();
             return false;
         }},
        {"m", HELD_F3, "F3+m", cubeTypesBox, "Modify current cube type", "rewrite the current cube type",
         [](E& e, C&) {
             // With no cube type there is nothing to modify, so no dialog opens, yet the box still
             // closes because the handler returns true.
             if (e.indexedWorld->getNbCubeType() >= 1)
                 e.startTypeDialog(true);
             return true;
         }},
        {"q", HELD_F3, "F3+q", cubeTypesBox, "Add a new cube type", "add a cube type (six textures, options)",
         [](E& e, C&) {
             e.startTypeDialog(false);
             return true;
         }},

        // Script object types.
        {pageDown, HELD_T, "t+PgDown", objectTypesBox, "Previous script object type", "previous script object type",
         [](E& e, C& c) {
             // The number of script object types comes from the context, not from the editor.
             e.changeObjectTypeSelection(-1, c.nbScriptObjectTypes);
             return false;
         }},
        {pageUp, HELD_T, "t+PgUp", objectTypesBox, "Next script object type", "next script object type",
         [](E& e, C& c) {
             e.changeObjectTypeSelection(+1, c.nbScriptObjectTypes);
             return false;
         }},

        // Landscapes: the four settings open their boxes, in setting order.
        {"", HELD_NONE, "", generateBox, "Configure number of additional random cubes", nullptr, [](E& e, C&) {
             // The four settings are opened by index 0 to 3 in entry order; index 3 is opened
             // again by the random objects box.
             e.openSettingBox(0);
             return false;
         }},
        {"", HELD_NONE, "", generateBox, "Configure heightmap accuracy", nullptr, [](E& e, C&) {
             e.openSettingBox(1);
             return false;
         }},
        {"", HELD_NONE, "", generateBox, "Configure heightmap height factor", nullptr, [](E& e, C&) {
             e.openSettingBox(2);
             return false;
         }},
        {"", HELD_NONE, "", generateBox, "Configure number of custom objects", nullptr, [](E& e, C&) {
             e.openSettingBox(3);
             return false;
         }},
        {"", HELD_NONE, "", generateBox, oneRegionBox, nullptr, [](E& e, C&) {
             // The entry's label is the title of the box it opens; returning true closes the
             // generate box.
             e.openBox(nullptr, oneRegionBox, {});
             return true;
         }},
        {"g", HELD_F2, "F2+g", generateBox,
         "Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters)",
         "8 x 8 regions of world_heightmap.png relief", [](E& e, C& c) {
             // generateFromHeightmap's result decides the return: on success this returns false
             // and the box stays open; on failure the missing-heightmap box is opened with c.box
             // (nullptr from F2+g), and its result becomes the return value.
             return !e.generateFromHeightmap(8, c.nbScriptObjectTypes) && e.openMissingHeightmapBox(c.box);
         }},
        {"", HELD_NONE, "", generateBox,
         "Generate 32x32 regions, using 'world_heightmap.png' (1024x1024 cubes, almost 2 km)", nullptr,
         [](E& e, C& c) {
             // The same as the 8x8 row with 32 regions per side; this size has no key.
             return !e.generateFromHeightmap(32, c.nbScriptObjectTypes) && e.openMissingHeightmapBox(c.box);
         }},
        {"g", HELD_NONE, "g", oneRegionBox, "One region (32x32 cubes)", "a flat slab over the cursor's region",
         [](E& e, C& c) {
             // The kind passed (0 to 4) equals the digit held. For example, g pressed with 2 held
             // matches both this row and the DIGIT_2 row; forKey prefers HELD_DIGIT_2 over
             // HELD_NONE, so the falling slope along x is made.
             e.generateOneRegion(0, c.nbScriptObjectTypes);
             return false;
         }},
        {"g", HELD_DIGIT_1, "1+g", oneRegionBox, "One region hillside 1", "a slope rising along x",
         [](E& e, C& c) {
             e.generateOneRegion(1, c.nbScriptObjectTypes);
             return false;
         }},
        {"g", HELD_DIGIT_2, "2+g", oneRegionBox, "One region hillside 2", "a slope falling along x",
         [](E& e, C& c) {
             e.generateOneRegion(2, c.nbScriptObjectTypes);
             return false;
         }},
        {"g", HELD_DIGIT_3, "3+g", oneRegionBox, "One region hillside 3", "a slope rising along z",
         [](E& e, C& c) {
             e.generateOneRegion(3, c.nbScriptObjectTypes);
             return false;
         }},
        {"g", HELD_DIGIT_4, "4+g", oneRegionBox, "One region hillside 4", "a slope falling along z",
         [](E& e, C& c) {
             e.generateOneRegion(4, c.nbScriptObjectTypes);
             return false;
         }},

        // Random objects around the cursor.
        {"", HELD_NONE, "", randomObjectsBox, "Configure number of custom objects", nullptr, [](E& e, C&) {
             e.openSettingBox(3);
             return false;
         }},
        {"", HELD_NONE, "", randomObjectsBox, "Add random objects on 2x2 regions", nullptr, [](E& e, C& c) {
             e.addRandomObjects(2, c.nbScriptObjectTypes);
             return false;
         }},
        {"", HELD_NONE, "", randomObjectsBox, "Add random objects on 8x8 regions", nullptr, [](E& e, C& c) {
             e.addRandomObjects(8, c.nbScriptObjectTypes);
             return false;
         }},
        {"", HELD_NONE, "", randomObjectsBox, "Add random objects on 32x32 regions", nullptr, [](E& e, C& c) {
             e.addRandomObjects(32, c.nbScriptObjectTypes);
             return false;
         }},

        // Deletion.
        {deleteKey, HELD_NONE, "Del", deleteBox, "Delete cube or object below cursor",
         "delete the block or object at the cursor", [](E& e, C& c) { return deleteAction(e, c, DELETE_AT); }},
        {"d", HELD_NONE, "d", deleteBox, "Delete the nearest cube or object in region",
         "delete the nearest block or object",
         [](E& e, C& c) { return deleteAction(e, c, DELETE_NEAREST); }},
        {"d", HELD_F2, "F2+d", deleteBox, "Clear all cubes and objects in current region", "clear the cursor's region",
         [](E& e, C& c) { return deleteAction(e, c, CLEAR_REGION); }},
        {"", HELD_NONE, "", deleteBox, "Clear all cubes and objects in 8x8x8 regions around cursor", nullptr,
         [](E& e, C& c) { return deleteAction(e, c, CLEAR_8); }},
        {"", HELD_NONE, "", deleteBox, "Clear all cubes and objects in 32x32x32 regions around cursor", nullptr,
         [](E& e, C& c) { return deleteAction(e, c, CLEAR_32); }},
        {deleteKey, HELD_F2, "F2+Del", deleteBox, "Clear all cubes and objects in all regions",
         "clear the whole world (cube types stay)", [](E& e, C& c) { return deleteAction(e, c, CLEAR_ALL); }},

        // Shadows.
        {"h", HELD_NONE, "h", shadowsBox, "calculate shadows current region", "static shadows of the cursor's region",
         [](E& e, C&) {
             // Shadows are computed inside recordEdit under a fixed label, like the deletions.
             e.recordEdit("shadows of the region", [&] {
                 e.indexedWorld->worldIndexator.calculateShadowsAtPosition(e.cursorWorldPosition());
             });
             return false;
         }},
        {"h", HELD_F2, "F2+h", shadowsBox, "calculate shadows all regions", "static shadows of every region",
         [](E& e, C&) {
             e.recordEdit("shadows of all regions",
                          [&] { e.indexedWorld->worldIndexator.calculateShadowsAllRegions(); });
             return false;
         }},

        // Selections and the clipboard.
        {"b", HELD_NONE, "b", selectionBox, "Selection corner", "selection: first corner, second, then clear",
         [](E& e, C&) {
             // Successive presses set the first corner, then the second, then clear the selection.
             e.selectionStep();
             return false;
         }},
        {"f", HELD_NONE, "f", selectionBox, "Fill with the current cube type",
         "fill the selection with the current type", [](E& e, C&) {
             e.fillSelection();
             return false;
         }},
        {"e", HELD_NONE, "e", selectionBox, "Erase", "erase the selection (blocks and objects)", [](E& e, C&) {
             e.eraseSelection();
             return false;
         }},
        {"o", HELD_NONE, "o", selectionBox, "Hollow box", "hollow box of the current type",
         [](E& e, C&) {
             e.hollowSelection();
             return false;
         }},
        {"r", HELD_NONE, "r", selectionBox, "Replace the type at the cursor",
         "replace the cursor's type in the selection", [](E& e, C&) {
             // Plain r replaces inside the selection, while F3+r removes the last cube type;
             // forKey chooses by what is held.
             e.replaceInSelection();
             return false;
         }},
        {"c", HELD_NONE, "c", clipboardBox, "Copy", "copy the selection to the clipboard", [](E& e, C&) {
             e.copySelection();
             return false;
         }},
        {"p", HELD_NONE, "p", clipboardBox, "Paste at the cursor", "paste the clipboard at the cursor",
         [](E& e, C&) {
             e.pasteClipboard();
             return false;
         }},
        {",", HELD_NONE, ",", clipboardBox, "Turn the clipboard left", "turn the clipboard a quarter left",
         [](E& e, C&) {
             e.turnClipboard(false);
             return false;
         }},
        {".", HELD_NONE, ".", clipboardBox, "Turn the clipboard right", "turn the clipboard a quarter right",
         [](E& e, C&) {
             e.turnClipboard(true);
             return false;
         }},
        {"m", HELD_NONE, "m", clipboardBox, "Mirror the clipboard", "mirror the clipboard along x", [](E& e, C&) {
             // Plain m mirrors the clipboard, while F3+m modifies the current cube type.
             e.mirrorClipboard();
             return false;
         }},
        {"n", HELD_NONE, "n", selectionBox, "Stack a copy ahead", "stack a copy ahead and select it",
         [](E& e, C&) {
             e.stackSelection();
             return false;
         }},
        {"", HELD_NONE, "", clipboardBox, "Save clipboard as prefab", nullptr, [](E& e, C&) {
             // Returning true closes the clipboard box while the prefab name is asked.
             e.askPrefabName();
             return true;
         }},
        {"", HELD_NONE, "", clipboardBox, "Load prefab", nullptr, [](E& e, C& c) {
             e.openPrefabList(c.box);
             return true;
         }},

        // The world file and the history.
        {"s", HELD_NONE, "s", saveLoadBox, "Save world into world.dat", "save the world into its file",
         [](E& e, C&) {
             e.saveWorld();
             return false;
         }},
        {"l", HELD_NONE, "l", saveLoadBox, "Load world from world.dat", "load the world from its file again",
         [](E& e, C&) {
             e.loadWorld();
             return false;
         }},
        {ctrlZ, HELD_NONE, "Ctrl+z", saveLoadBox, "Undo", "undo the last edit", [](E& e, C&) {
             // Ctrl+z and Ctrl+y arrive as single control codes, not as letters with Ctrl held, so
             // their held key is HELD_NONE.
             e.undoEdit();
             return false;
         }},
        {ctrlY, HELD_NONE, "Ctrl+y", saveLoadBox, "Redo", "redo the edit just undone", [](E& e, C&) {
             e.redoEdit();
             return false;
         }},
    };
    return table;
}

const std::vector<std::string>& EditorActionTable::rootTitles()
{
    // "Help" heads the root menu, though no table row names it as a box; oneRegionBox is absent
    // because it opens from the generate box instead.
    static const std::vector<std::string> titles = {"Help",      cubeTypesBox, objectTypesBox, generateBox,
                                                    randomObjectsBox, deleteBox, shadowsBox, saveLoadBox,
                                                    selectionBox, clipboardBox};
    return titles;
}

// A linear scan over all rows that keeps the match whose held key ranks highest. For example, g
// with F2 and 1 both down matches g/NONE, g/F2 and g/DIGIT_1, and HELD_F2 ranks above
// HELD_DIGIT_1, so F2+g runs.
const EditorAction* EditorActionTable::forKey(unsigned char key, const std::function<bool(EditorHeld)>& isHeld)
{
    const EditorAction* best = nullptr;
    for (const EditorAction& action : all()) {
        // Rows with an empty key string never match a nonzero key, so menu-only actions are
        // skipped here.
        if (key == 0 || std::strchr(action.keys, (char)key) == nullptr)
            continue;
        // isHeld is asked only about rows that need a held key; a HELD_NONE row matches whatever
        // is down.
        if (action.held != HELD_NONE && !isHeld(action.held))
            continue;
        // Because the comparison is strict, the earlier row wins when two matches have the same
        // held key.
        if (best == nullptr || action.held > best->held)
            best = &action;
    }
    return best;
}

// Titles are compared by content. The pointers point into the static table, so they stay valid for
// the rest of the program.
std::vector<const EditorAction*> EditorActionTable::inBox(const std::string& title)
{
    std::vector<const EditorAction*> entries;
    for (const EditorAction& action : all())
        if (action.box != nullptr && title == action.box)
            entries.push_back(&action);
    return entries;
}

std::string EditorActionTable::entryText(const EditorAction& action)
{
    // For example, "Next cube type" with keyLabel "F3+PgUp" gives "Next cube type [F3+PgUp]"; a
    // row with an empty keyLabel keeps its label alone.
    std::string text = action.label;
    if (action.keyLabel[0] != '\0')
        text += std::string(" [") + action.keyLabel + "]";
    return text;
}

std::vector<std::pair<std::string, std::string>> EditorActionTable::helpLines()
{
    // The mouse, which no key table row runs.
    static const char* const pointerLines[][2] = {
        {"Left click", "cursor to the cube under the pointer"},
        {"Right click", "add a cube on the face under the pointer"},
        {"Shift+right click", "remove the cube under the pointer"},
        {"Left drag, wheel", "turn the view, zoom"},
    };
    std::vector<std::pair<std::string, std::string>> lines;
    // Only rows with help text become lines; this covers the key-only rows such as the arrows,
    // which have no box.
    for (const EditorAction& action : all())
        if (action.help != nullptr)
            lines.emplace_back(action.keyLabel, action.help);
    // The mouse lines always come after every table line.
    for (const auto& line : pointerLines)
        lines.emplace_back(line[0], line[1]);
    return lines;
}

std::string EditorActionTable::keyTableMarkdown()
{
    std::string table = "| key | action |\n|---|---|\n";
    // Each help line becomes one row; for example, ("F3+PgUp", "next cube type") gives "| F3+PgUp
    // | next cube type |".
    for (const auto& line : helpLines())
        table += "| " + line.first + " | " + line.second + " |\n";
    return table;
}
