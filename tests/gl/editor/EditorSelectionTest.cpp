// The editor's selection, clipboard and prefabs as its keys and menu boxes drive them: what
// the status line says when there is nothing to work on, the size limit, a fill undone, and
// a prefab saved from one world and pasted into another whose cube types have other numbers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "EditorWorldFixture.h"
#include "gl/DeviceManager.h"
#include "world/CubeZone.h"
#include "world/WorldRegion.h"

namespace {

using Cube = std::array<int, 3>;

// Every cube of the world's blocks with the top face texture of its type.
std::map<Cube, std::string> cubesOf(IndexedWorld& world)
{
    std::map<Cube, std::string> cubes;
    for (WorldRegion* region : WorldTestFolder::regionsInTableOrder(world.worldIndexator))
        for (const CubeZone& zone : region->cubeZones) {
            Float3 low = zone.minCorner(), high = zone.maxCorner();
            for (int x = (int)std::lround(low.x()); x < (int)std::lround(high.x()); x++)
                for (int y = (int)std::lround(low.y()); y < (int)std::lround(high.y()); y++)
                    for (int z = (int)std::lround(low.z()); z < (int)std::lround(high.z()); z++)
                        cubes[{x, y, z}] = world.getCubeType(zone.id)->textureNames[0];
        }
    return cubes;
}

const int clipboardRow = 9;
const int savePrefabEntry = 5;
const int loadPrefabEntry = 6;

class EditorSelection : public EditorWorldFixture {
protected:
    EditorSelection() : EditorWorldFixture({"a.png", "b.png", "c.png"}, "selection.dat") {}
};

}  // namespace

TEST_F(EditorSelection, KeysWithNothingToWorkOnSaySo)
{
    struct Case {
        char key;
        const char* status;
    };
    for (Case c : {Case{'p', "Nothing to paste: the clipboard is empty"},
                   Case{'f', "Nothing to fill: select a box first (b at two corners)"},
                   Case{'e', "Nothing to erase: select a box first (b at two corners)"},
                   Case{'n', "Nothing to stack: select a box first (b at two corners)"},
                   Case{',', "Nothing to turn: the clipboard is empty"},
                   Case{'m', "Nothing to mirror: the clipboard is empty"}}) {
        editor->keyPressed((unsigned char)c.key, 0);
        EXPECT_EQ(editor->statusText(), c.status) << c.key;
    }
    EXPECT_EQ(editor->getHistory().nbUndo(), 0);
}

TEST_F(EditorSelection, ASelectionLargerThan256CubesIsRefusedAndTheFirstCornerStays)
{
    editor->keyPressed('b', 0);
    editor->setCursor(Int3(256, 0, 0));
    editor->keyPressed('b', 0);
    EXPECT_EQ(editor->statusText(), "A selection is at most 256 x 256 x 256 cubes; this one would be 257 x 1 x 1");
    EXPECT_FALSE(editor->hasSelection());
    editor->setCursor(Int3(255, 0, 0));
    editor->keyPressed('b', 0);
    ASSERT_TRUE(editor->hasSelection());
    EXPECT_EQ(editor->getSelection(), CubeBox(Int3(0, 0, 0), Int3(256, 1, 1)));
    editor->keyPressed('b', 0);
    EXPECT_FALSE(editor->hasSelection());
}

TEST_F(EditorSelection, FillIsOneStepThatCtrlZTakesBack)
{
    editor->keyPressed('b', 0);
    editor->setCursor(Int3(3, 2, 3));
    type("bf");
    EXPECT_EQ(editor->statusText(), "Filled 4 x 3 x 4 cubes");
    std::map<Cube, std::string> expected;
    for (int x = 0; x < 4; x++)
        for (int y = 0; y < 3; y++)
            for (int z = 0; z < 4; z++)
                expected[{x, y, z}] = "a.png";
    EXPECT_EQ(cubesOf(*world), expected);
    EXPECT_EQ(editor->getHistory().nbUndo(), 1);
    editor->keyPressed(Editor3D::keyUndo, 0);
    EXPECT_TRUE(cubesOf(*world).empty());
}

TEST_F(EditorSelection, APrefabPastesTheSameFacesIntoAWorldWithOtherTypeNumbers)
{
    // Two cubes of b.png with one of c.png on the first, copied and saved as "hut".
    ASSERT_TRUE(editor->createCubeAggregate(Int3(0, 0, 0), Int3(2, 1, 1), 1));
    ASSERT_TRUE(editor->createCubeAggregate(Int3(0, 1, 0), Int3(1, 2, 1), 2));
    editor->keyPressed('b', 0);
    editor->setCursor(Int3(1, 1, 0));
    type("bc");
    chooseFromMenu(clipboardRow, savePrefabEntry);
    ASSERT_TRUE(editor->takesKeys());
    type("hut\r");
    EXPECT_FALSE(editor->takesKeys());
    EXPECT_EQ(editor->statusText(), "Clipboard saved as prefabs/hut.prefab");

    // Another world: c.png is type 0, b.png type 2, and it has no a.png.
    IndexedWorld other(deviceManager->config, font.get(), nullptr, "empty.dat");
    for (const char* texture : {"c.png", "x.png", "b.png"})
        other.addCubeType(WorldTestFolder::type(texture));
    Editor3D otherEditor(font.get(), &other, "other.dat", "world.lua");
    ::chooseFromMenu(otherEditor, clipboardRow, loadPrefabEntry);
    ASSERT_EQ(otherEditor.openMenus().size(), 1u);
    EXPECT_EQ(otherEditor.openMenus()[0]->title, "Load prefab");
    EXPECT_EQ(otherEditor.openMenus()[0]->entries, std::vector<std::string>{"hut"});
    ::click(otherEditor, 225, entryY(150, 0));
    EXPECT_EQ(otherEditor.statusText(), "Prefab hut is in the clipboard: 2 x 2 x 1 cubes");

    otherEditor.setCursor(Int3(5, 0, 5));
    otherEditor.keyPressed('p', 0);
    std::map<Cube, std::string> expected = {
        {{5, 0, 5}, "b.png"}, {{6, 0, 5}, "b.png"}, {{5, 1, 5}, "c.png"}};
    EXPECT_EQ(cubesOf(other), expected);
    EXPECT_EQ(other.getNbCubeType(), 3);  // every type was there already

    // A damaged prefab is refused by name; the clipboard and the world stay as they were.
    folder.write("prefabs/broken.prefab", "not a prefab at all");
    ::chooseFromMenu(otherEditor, clipboardRow, loadPrefabEntry);
    ASSERT_EQ(otherEditor.openMenus().size(), 1u);
    EXPECT_EQ(otherEditor.openMenus()[0]->entries, (std::vector<std::string>{"broken", "hut"}));
    ::click(otherEditor, 225, entryY(150, 0));
    EXPECT_NE(otherEditor.statusText().find("prefabs/broken.prefab"), std::string::npos) << otherEditor.statusText();
    EXPECT_EQ(otherEditor.getClipboard().size, Int3(2, 2, 1));
    EXPECT_EQ(cubesOf(other), expected);
}
