// The editor's menu tree: the root box behind the "Menu" button, the boxes its entries
// open, and what each entry does. Boxes are told apart by their titles; the tables below
// give each box's entries and the handler of its entries.
#include <algorithm>

#include "editor/Editor3D.h"
#include "editor/EditorActionTable.h"
#include "editor/EditorObjectTools.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"
#include "world/IndexedWorld.h"

namespace {

// runEntry finds what a box does from its title alone, so the titles must all differ.
const char* const rootTitle = "Menu";
const char* const helpTitle = "Help";
const char* const helpPicture = "menus/editor_box.png";
const char* const selectTypeTitle = "Select a cube type";
const char* const missingHeightmapTitle = "Missing heightmap file!";

// The configuration boxes: no parent, one entry per value, the current one marked.
struct SettingBox {
    const char* title;
    std::vector<std::string> entries;
    std::vector<int> values;
    int GenerationSettings::*setting;
};

const std::vector<SettingBox>& settingBoxes()
{
    // Built once; the order matters, since openSettingBox picks a box by its index here.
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


const SettingBox* findSettingBox(const std::string& title)
{
    // Returns null when the title belongs to no configuration box.
    for (const SettingBox& box : settingBoxes())
        if (title == box.title)
            return &box;
    return nullptr;
}

}  // namespace

EditorMenu* Editor3D::openBox(const EditorMenu* parent, const std::string& title,
                              const std::vector<std::string>& entries)
{
    // The box is owned by menus; the pointer returned stays valid until the box is erased from the
    // list.
    menus.push_back(std::make_unique<EditorMenu>(parent, title));
    EditorMenu* box = menus.back().get();
    for (const std::string& entry : entries)
        box->addEntry(entry);
    return box;
}

void Editor3D::openRootMenu()
{
    // The root's entries come in rootTitles order, the same order runEntry uses to turn an entry
    // index into a title.
    openBox(nullptr, rootTitle, EditorActionTable::rootTitles());
}

EditorMenu* Editor3D::openActionBox(const EditorMenu* parent, const std::string& title)
{
    std::vector<std::string> entries;
    // Entries are listed in inBox order, which runEntry also uses to pick the action for an entry
    // index.
    for (const EditorAction* action : EditorActionTable::inBox(title))
        entries.push_back(EditorActionTable::entryText(*action));
    EditorMenu* box = openBox(parent, title, entries);
    if (title == helpTitle) {
        box->picture = SpriteManager::getSprite(helpPicture, GLManager::state().whiteTexturePath,
                                                SPRITE_HOTSPOT_TOP_LEFT);
        // The picture lists every key: it is made smaller when the window is narrower.
        int room = GLManager::state().windowSize.x() - box->x;
        Int2 size = box->picture->getSize();
        // The check on a positive width also keeps the division defined.
        if (size.x() > room && size.x() > 0)
            box->picture->fitInto(room, room * size.y() / size.x());
    }
    return box;
}

void Editor3D::openCubeTypePicker(const EditorMenu* parent)
{
    EditorMenu* select = openBox(parent, selectTypeTitle, {});
    for (int i = 0; i < indexedWorld->getNbCubeType(); i++)
        select->addIconEntry("cube_textures/" + indexedWorld->getCubeType(i)->textureNames[0], std::to_string(i + 1));
}

bool Editor3D::openMissingHeightmapBox(const EditorMenu* parent)
{
    // From a key nothing is shown (the status line says it); from the menu a message box.
    if (parent == nullptr)
        return false;
    openBox(parent, missingHeightmapTitle, {"Ok"});
    return true;
}

void Editor3D::addRandomObjects(int regionsPerSide, int nbScriptObjectTypes)
{
    // Without an available object type no edit is recorded.
    if (!objectTypeAvailable(nbScriptObjectTypes))
        return;
    recordEdit("add random objects", [&] {
        EditorObjectTools::addRandomObjects(*indexedWorld, randomGenerator, settings, regionsPerSide,
                                            regionSizeInCubes(), currentScriptObjectType, cursor.x(), cursor.z());
    });
}

void Editor3D::openSettingBox(int setting)
{
    const SettingBox& spec = settingBoxes()[(size_t)setting];
    std::vector<std::string> entries = spec.entries;
    for (size_t i = 0; i < entries.size(); i++)
        if (spec.values[i] == settings.*spec.setting)
            entries[i] += " <= ";
    // Configuration boxes have no parent.
    openBox(nullptr, spec.title, entries);
}

bool Editor3D::processMenus(const MouseEvent& event, int nbScriptObjectTypes)
{
    // The event goes to the first box in list order that it hits, and to no other.
    for (size_t i = 0; i < menus.size(); i++) {
        EditorMenu* box = menus[i].get();
        int hit = box->hitTest(event);
        if (hit == EditorMenu::hitNone)
            continue;
        bool close = hit == EditorMenu::hitClose;
        // A close hit closes the box; an entry hit lets runEntry decide whether it closes.
        if (hit >= 0)
            close = runEntry(*box, hit, nbScriptObjectTypes);
        if (close) {
            // The entry's action may have opened boxes: find this one again.
            auto found = std::find_if(menus.begin(), menus.end(),
                                      [box](const std::unique_ptr<EditorMenu>& m) { return m.get() == box; });
            if (found != menus.end())
                menus.erase(found);
        }
        // Any hit counts as used, even when no box closes.
        return true;
    }
    return false;
}

void Editor3D::clearRegionsAround(int halfCount)
{
    int rs = regionSizeInCubes();
    // Offsets run from -halfCount to halfCount - 1 on each axis: halfCount 2 gives 4 × 4 × 4 = 64
    // regions, one region size apart around the cursor.
    for (int a = -halfCount; a < halfCount; a++)
        for (int b = -halfCount; b < halfCount; b++)
            for (int c = -halfCount; c < halfCount; c++)
                indexedWorld->worldIndexator.clearRegionAt(cubeToWorld(cursor + Int3(a, b, c) * rs));
}

// The returned bool says whether the box that was clicked closes.
bool Editor3D::runEntry(EditorMenu& box, int entry, int nbScriptObjectTypes)
{
    const std::string& title = box.title;
    if (title == rootTitle) {
        // Choosing a root entry opens its action box and closes the root.
        openActionBox(&box, EditorActionTable::rootTitles()[(size_t)entry]);
        return true;
    }
    if (const SettingBox* setting = findSettingBox(title)) {
        // Stores the chosen value and closes the box.
        settings.*setting->setting = setting->values[(size_t)entry];
        return true;
    }
    if (title == selectTypeTitle) {
        // The picker stays open after a choice, and an entry past the number of types changes
        // nothing.
        if (entry < indexedWorld->getNbCubeType())
            currentCubeType = entry;
        return false;
    }
    if (title == missingHeightmapTitle)
        return true;
    if (title == prefabListTitle) {
        // The prefab list's entry texts are the prefab names that loadPrefab is given.
        loadPrefab(box.entries[(size_t)entry]);
        return true;
    }
    std::vector<const EditorAction*> actions = EditorActionTable::inBox(title);
    // An entry with no matching action keeps the box open.
    if (entry >= (int)actions.size())
        return false;
    EditorActionContext context;
    context.nbScriptObjectTypes = nbScriptObjectTypes;
    context.box = &box;
    context.entry = entry;
    // The action itself tells whether its box closes.
    return actions[(size_t)entry]->run(*this, context);
}
