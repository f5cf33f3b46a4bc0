// The editor's menu tree: the root box behind the "Menu" button, the boxes its entries
// open, and what each entry does. Boxes are told apart by their titles; the tables below
// give each box's entries and the handler of its entries.
#include <algorithm>

#include "editor/Editor3D.h"
#include "editor/EditorObjectTools.h"
#include "editor/GenerationSettings.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"
#include "world/IndexedWorld.h"

namespace {

const char* const rootTitle = "Menu";
const char* const helpTitle = "Help";
const char* const helpPicture = "menus/editor_box.png";
const char* const selectTypeTitle = "Select a cube type";
const char* const generateTitle = "Generate landscapes";
const char* const oneRegionTitle = "Generate one region";
const char* const missingHeightmapTitle = "Missing heightmap file!";
// "Generate one region": entry i makes hillside variant i.
const std::vector<std::string> oneRegionEntries = {
    "One region (32x32 cubes) [g]", "One region hillside 1 [Shift+1+g]", "One region hillside 2 [Shift+2+g]",
    "One region hillside 3 [Shift+3+g]", "One region hillside 4 [Shift+4+g]"};

// The root's entries, each opening a box of the same title with the root as parent.
struct RootRow {
    const char* title;
    std::vector<std::string> entries;
};

const std::vector<RootRow>& rootRows()
{
    static const std::vector<RootRow> rows = {
        {helpTitle, {}},
        {"Cube aggregate types",
         {"Select a cube type", "Previous cube type [F3+PgUp]", "Next cube type [F3+PgDown]",
          "Remove last cube type [F3+r]", "Modify current cube type [F3+m]", "Add a new cube type [F3+q]"}},
        {"Script object types", {"Previous script object type [t+PgUp]", "Next script object type [t+PgDown]"}},
        {generateTitle,
         {"Configure number of additional random cubes", "Configure heightmap accuracy",
          "Configure heightmap height factor", "Configure number of custom objects", "Generate one region",
          "Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters) [F2+g]",
          "Generate 32x32 regions, using 'world_heightmap.png' (1024x1024 cubes, almost 2 km)"}},
        {"Generate random objects",
         {"Configure number of custom objects", "Add random objects on 2x2 regions",
          "Add random objects on 8x8 regions", "Add random objects on 32x32 regions"}},
        {"Delete cubes and objects",
         {"Delete cube or object below cursor [del]", "Delete the nearest cube or object in region [d]",
          "Clear all cubes and objects in current region [F2+d]",
          "Clear all cubes and objects in 8x8x8 regions around cursor",
          "Clear all cubes and objects in 32x32x32 regions around cursor",
          "Clear all cubes and objects in all regions [F2+del]"}},
        {"Shadows calculation", {"calculate shadows current region [h]", "calculate shadows all regions [F2+h]"}},
        {"Save and load",
         {"Save world into world.dat [s]", "Load world from world.dat [l]", "Undo [Ctrl+z]", "Redo [Ctrl+y]"}},
    };
    return rows;
}

// The configuration boxes: no parent, one entry per value, the current one marked.
struct SettingBox {
    const char* title;
    std::vector<std::string> entries;
    std::vector<int> values;
    int* setting;
};

const std::vector<SettingBox>& settingBoxes()
{
    static const std::vector<SettingBox> boxes = {
        {"Configure number of additional random cubes",
         {"None", "From 0 to 20", "From 0 to 50", "From 0 to 100", "From 0 to 250", "From 0 to 600", "From 0 to 1000"},
         {0, 20, 50, 100, 250, 600, 1000},
         &GenerationSettings::nbAdditionalRandomCubes},
        {"Configure heightmap accuracy",
         {"Subdivision 1 cube: very accurate", "Subdivision 2 cubes", "Subdivision 4 cubes", "Subdivision 8 cubes"},
         {1, 2, 4, 8},
         &GenerationSettings::heightmapAccuracy},
        {"Configure heightmap height factor",
         {"x1 (small)", "x2 (medium)", "x4 (big)"},
         {1, 2, 4},
         &GenerationSettings::heightmapHeightFactor},
        {"Configure number of custom objects",
         {"None", "From 0 to 5", "From 0 to 20", "From 0 to 100"},
         {0, 5, 20, 100},
         &GenerationSettings::nbCustomObjects},
    };
    return boxes;
}

enum SettingIndex { SETTING_RANDOM_CUBES, SETTING_ACCURACY, SETTING_HEIGHT_FACTOR, SETTING_CUSTOM_OBJECTS };

const SettingBox* findSettingBox(const std::string& title)
{
    for (const SettingBox& box : settingBoxes())
        if (title == box.title)
            return &box;
    return nullptr;
}

}  // namespace

EditorMenu* Editor3D::openBox(const EditorMenu* parent, const std::string& title,
                              const std::vector<std::string>& entries)
{
    menus.push_back(std::make_unique<EditorMenu>(parent, title));
    EditorMenu* box = menus.back().get();
    for (const std::string& entry : entries)
        box->addEntry(entry);
    return box;
}

void Editor3D::openRootMenu()
{
    std::vector<std::string> titles;
    for (const RootRow& row : rootRows())
        titles.push_back(row.title);
    openBox(nullptr, rootTitle, titles);
}

void Editor3D::openSettingBox(int setting)
{
    const SettingBox& spec = settingBoxes()[(size_t)setting];
    std::vector<std::string> entries = spec.entries;
    for (size_t i = 0; i < entries.size(); i++)
        if (spec.values[i] == *spec.setting)
            entries[i] += " <= ";
    openBox(nullptr, spec.title, entries);
}

void Editor3D::processMenus(const MouseEvent& event, int nbScriptObjectTypes)
{
    for (size_t i = 0; i < menus.size(); i++) {
        EditorMenu* box = menus[i].get();
        int hit = box->hitTest(event);
        if (hit == EditorMenu::hitNone)
            continue;
        bool close = hit == EditorMenu::hitClose;
        if (hit >= 0)
            close = runEntry(*box, hit, nbScriptObjectTypes);
        if (close) {
            // The entry's action may have opened boxes: find this one again.
            auto found = std::find_if(menus.begin(), menus.end(),
                                      [box](const std::unique_ptr<EditorMenu>& m) { return m.get() == box; });
            if (found != menus.end())
                menus.erase(found);
        }
        return;
    }
}

void Editor3D::clearRegionsAround(int halfCount)
{
    int rs = regionSizeInCubes();
    for (int a = -halfCount; a < halfCount; a++)
        for (int b = -halfCount; b < halfCount; b++)
            for (int c = -halfCount; c < halfCount; c++)
                indexedWorld->worldIndexator.clearRegionAt(cubeToWorld(cursor + Int3(a, b, c) * rs));
}

bool Editor3D::runEntry(EditorMenu& box, int entry, int nbScriptObjectTypes)
{
    const std::string& title = box.title;
    WorldIndexator& regions = indexedWorld->worldIndexator;
    Float3 here = cursorWorldPosition();

    if (title == rootTitle) {
        const RootRow& row = rootRows()[(size_t)entry];
        EditorMenu* opened = openBox(&box, row.title, row.entries);
        if (row.title == std::string(helpTitle))
            opened->picture = SpriteManager::getSprite(helpPicture, GLManager::state().whiteTexturePath,
                                                       SPRITE_HOTSPOT_TOP_LEFT);
        return true;
    }
    if (const SettingBox* setting = findSettingBox(title)) {
        *setting->setting = setting->values[(size_t)entry];
        return true;
    }
    if (title == "Cube aggregate types") {
        switch (entry) {
        case 0: {
            EditorMenu* select = openBox(&box, selectTypeTitle, {});
            for (int i = 0; i < indexedWorld->getNbCubeType(); i++)
                select->addIconEntry("cube_textures/" + indexedWorld->getCubeType(i)->textureNames[0],
                                     std::to_string(i + 1));
            return true;
        }
        case 1:
            changeCubeTypeSelection(-1);
            return false;
        case 2:
            changeCubeTypeSelection(+1);
            return false;
        case 3:
            removeLastCubeType();
            return false;
        case 4:
            if (indexedWorld->getNbCubeType() >= 1)
                startTypeDialog(true);
            return true;
        default:
            startTypeDialog(false);
            return true;
        }
    }
    if (title == selectTypeTitle) {
        if (entry < indexedWorld->getNbCubeType())
            currentCubeType = entry;
        return false;
    }
    if (title == "Script object types") {
        changeObjectTypeSelection(entry == 0 ? -1 : +1, nbScriptObjectTypes);
        return false;
    }
    if (title == generateTitle) {
        enum { ONE_REGION = 4, HEIGHTMAP_8 = 5 };
        if (entry < ONE_REGION) {
            openSettingBox(entry);  // the four configuration boxes, in setting order
            return false;
        }
        if (entry == ONE_REGION) {
            openBox(nullptr, oneRegionTitle, oneRegionEntries);
            return true;
        }
        if (generateFromHeightmap(entry == HEIGHTMAP_8 ? 8 : 32, nbScriptObjectTypes))
            return false;
        openBox(&box, missingHeightmapTitle, {"Ok"});
        return true;
    }
    if (title == oneRegionTitle) {
        generateOneRegion(entry, nbScriptObjectTypes);
        return false;
    }
    if (title == missingHeightmapTitle)
        return true;
    if (title == "Generate random objects") {
        static const int regionsPerSide[] = {0, 2, 8, 32};
        if (entry == 0)
            openSettingBox(SETTING_CUSTOM_OBJECTS);
        else if (objectTypeAvailable(nbScriptObjectTypes))
            recordEdit("add random objects", [&] {
                EditorObjectTools::addRandomObjects(*indexedWorld, regionsPerSide[entry], regionSizeInCubes(),
                                                    currentScriptObjectType, cursor.x(), cursor.z());
            });
        return false;
    }
    if (title == "Delete cubes and objects") {
        recordEdit(box.entries[(size_t)entry], [&] {
            switch (entry) {
            case 0:
                regions.deleteAt(here);
                break;
            case 1:
                regions.deleteNearest(here);
                break;
            case 2:
                regions.clearRegionAt(here);
                break;
            case 3:
                clearRegionsAround(4);
                break;
            case 4:
                clearRegionsAround(16);
                break;
            default:
                indexedWorld->clearWorld();
                return;
            }
            regions.refitRegionTable();
        });
        return false;
    }
    if (title == "Shadows calculation") {
        if (entry == 0)
            recordEdit("shadows of the region", [&] { regions.calculateShadowsAtPosition(here); });
        else
            recordEdit("shadows of all regions", [&] { regions.calculateShadowsAllRegions(); });
        return false;
    }
    if (title == "Save and load") {
        static const std::vector<void (Editor3D::*)()> actions = {&Editor3D::saveWorld, &Editor3D::loadWorld,
                                                                   &Editor3D::undoEdit, &Editor3D::redoEdit};
        (this->*actions[(size_t)entry])();
        return false;
    }
    return false;
}
