// Prefabs: the clipboard saved under a name into "prefabs/<name>.prefab" of the game's
// folder, and loaded back from a box that lists that folder. The name is typed into the
// editor's text field; while it is typed every key is the field's (Enter saves, Escape
// cancels).
#include <string>
#include <vector>

#include "editor/Editor3D.h"
#include "editor/PrefabFile.h"
#include "gl/KeyboardManager.h"

namespace {

const char* const prefabFolder = "prefabs";

std::string prefabPath(const std::string& name)
{
    return std::string(prefabFolder) + "/" + name + ".prefab";
}

}  // namespace

void Editor3D::askPrefabName()
{
    if (clipboard.isEmpty()) {
        showStatus("Nothing to save: the clipboard is empty");
        return;
    }
    prefabNameEntry = true;
    editText.text.clear();
    editText.cursorPosition = 0;
}

void Editor3D::prefabNameKey(unsigned char key)
{
    if (key == KEY_ESCAPE) {
        prefabNameEntry = false;
        showStatus("No prefab saved");
        return;
    }
    if (key != KEY_ENTER) {
        editText.handleKey(key);
        return;
    }
    std::string why;
    if (!PrefabFile::validName(editText.text, why)) {
        showStatus(why);
        return;
    }
    prefabNameEntry = false;
    std::string path = prefabPath(editText.text);
    std::string failure;
    if (PrefabFile::write(path, clipboard, failure))
        showStatus("Clipboard saved as " + path);
    else
        showStatus(failure);
}

void Editor3D::openPrefabList(const EditorMenu* parent)
{
    std::vector<std::string> names = PrefabFile::list(prefabFolder);
    if (names.empty()) {
        showStatus(std::string("There is no prefab in ") + prefabFolder + "/ yet");
        return;
    }
    openBox(parent, prefabListTitle, names);
}

void Editor3D::loadPrefab(const std::string& name)
{
    std::string path = prefabPath(name);
    Clipboard loaded;
    std::string failure;
    if (!PrefabFile::read(path, loaded, failure)) {
        showStatus(failure);
        return;
    }
    clipboard = loaded;
    const Int3& size = clipboard.size;
    showStatus("Prefab " + name + " is in the clipboard: " + std::to_string(size.x()) + " x " +
               std::to_string(size.y()) + " x " + std::to_string(size.z()) + " cubes");
}
