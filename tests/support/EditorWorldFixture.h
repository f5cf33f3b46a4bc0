// EditorWorldFixture: the base of the editor's suites that work on a real indexed world in
// the GL test window. Its folder (WorldTestFolder: one picture per texture named) holds a
// configuration of cubes of edge 1 in regions of 32 cubes (or the edge given) and a generated font picture
// (every printable character 3 inked columns wide) for the editor's boxes and dialogues;
// the world is loaded from the empty "empty.dat" and given one cube type per texture, in
// the order named; the editor saves into the file named, and its edit history verifies
// every step against copies of the whole world.
//
// Depends on: WorldTestFolder, EditorInput, AssetWriter, the engine's Font, IndexedWorld and Editor3D.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditorInput.h"
#include "WorldTestFolder.h"
#include "editor/Editor3D.h"
#include "image/Font.h"
#include "world/IndexedWorld.h"

class EditorWorldFixture : public ::testing::Test {
protected:
    EditorWorldFixture(const std::vector<std::string>& textures, const std::string& saveFile, int regionEdge = 32);

    // A new empty world and editor, as the fixture made them, in regions of the edge given.
    void remakeWorld(int regionEdge);

    // Keys, text, clicks and menu choices into the fixture's editor (EditorInput), which is
    // told there are nbScriptObjectTypes script object types.
    void press(const std::vector<unsigned char>& keys, std::initializer_list<int> held = {})
    {
        ::press(*editor, keys, held, nbScriptObjectTypes);
    }
    void type(const std::string& text) { ::type(*editor, text, nbScriptObjectTypes); }
    void click(int x, int y) { ::click(*editor, x, y, nbScriptObjectTypes); }
    void chooseFromMenu(int row, int entry) { ::chooseFromMenu(*editor, row, entry, nbScriptObjectTypes); }

    WorldTestFolder folder;
    std::unique_ptr<Font> font;
    std::unique_ptr<IndexedWorld> world;
    std::unique_ptr<Editor3D> editor;
    int nbScriptObjectTypes = 0;

private:
    std::vector<std::string> textures;
    std::string saveFile;
};
