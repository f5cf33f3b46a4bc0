// The editor on a real indexed world with a real font and the GL test window: aggregate
// creation cut at region borders, the space key, the cube type dialogue, the refused
// removal of a used type, the script-driven creation, and saving into a world file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditorWorldFixture.h"
#include "gl/DeviceManager.h"
#include "gl/KeyboardManager.h"

namespace {

const unsigned char keySpace = ' ';
const unsigned char keyEnter = 13;
const unsigned char keyEscape = 27;

struct Box {
    Float3 position;
    Float3 size;
    bool operator==(const Box& o) const { return position == o.position && size == o.size; }
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "{" << b.position << " size " << b.size << "}";
}

// A world with 32 cubes to a region edge and cubes of edge 1, two cube types, a font and
// an editor saving into "edit.dat".
class Editor : public EditorWorldFixture {
protected:
    Editor() : EditorWorldFixture({"a.png", "b.png"}, "edit.dat") {}

    // Every aggregate of the world, regions in table order.
    std::vector<Box> boxes()
    {
        std::vector<Box> all;
        for (WorldRegion* region : WorldTestFolder::regionsInTableOrder(world->worldIndexator))
            for (const CubeZone& zone : region->cubeZones)
                all.push_back({zone.position, zone.size});
        return all;
    }
};

}  // namespace

TEST_F(Editor, AnAggregateIsCutAtRegionBordersAndEmptyPiecesAreSkipped)
{
    struct Case {
        Int3 a, b;
        std::vector<Box> expected;
    };
    const Case cases[] = {
        // 0..64 along x with 32-cube regions: two pieces; the one starting at 64 is empty.
        {Int3(0, 0, 0), Int3(64, 5, 10),
         {{Float3(16.f, 2.5f, 5.f), Float3(32.f, 5.f, 10.f)}, {Float3(48.f, 2.5f, 5.f), Float3(32.f, 5.f, 10.f)}}},
        // floor(-5 / 32) = -1: a piece on each side of 0.
        {Int3(5, 3, 3), Int3(-5, 0, 0),
         {{Float3(-2.5f, 1.5f, 1.5f), Float3(5.f, 3.f, 3.f)}, {Float3(2.5f, 1.5f, 1.5f), Float3(5.f, 3.f, 3.f)}}},
        // Inside one region: one aggregate.
        {Int3(1, 1, 1), Int3(3, 2, 4), {{Float3(2.f, 1.5f, 2.5f), Float3(2.f, 1.f, 3.f)}}},
    };
    for (const Case& c : cases) {
        world->clearWorld();
        EXPECT_TRUE(editor->createCubeAggregate(c.a, c.b, 0));
        EXPECT_EQ(boxes(), c.expected) << c.a << " - " << c.b;
    }
}

TEST_F(Editor, SpaceTwiceCreatesBetweenTheCornersOnlyWhenTheyDifferOnEveryAxis)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> moves;  // between the two spaces, camera quadrant 0
        size_t nbBoxes;
    };
    const Case cases[] = {
        {"same point", {}, 0},
        {"shares y", {KEY_UP, KEY_UP, KEY_LEFT}, 0},
        // Up: z + 1, Left: x + 1, PgUp: y + 1.
        {"a 2 x 1 x 3 box", {KEY_UP, KEY_UP, KEY_UP, KEY_LEFT, KEY_LEFT, KEY_PAGE_UP}, 1},
    };
    for (const Case& c : cases) {
        world->clearWorld();
        editor->setCursor(Int3(0, 0, 0));
        press({keySpace});
        EXPECT_TRUE(editor->isCreationStarted());
        press(c.moves);
        press({keySpace});
        EXPECT_FALSE(editor->isCreationStarted()) << c.name;
        EXPECT_EQ(boxes().size(), c.nbBoxes) << c.name;
    }
    EXPECT_EQ(boxes().at(0), (Box{Float3(1.f, 0.5f, 1.5f), Float3(2.f, 1.f, 3.f)}));
}

TEST_F(Editor, TheCursorMovesAlongTheCameraQuadrantAndHalfARegionWithF2)
{
    struct Case {
        int quadrant;
        unsigned char key;
        Int3 step;
    };
    const Case cases[] = {
        {0, KEY_UP, Int3(0, 0, 1)},    {0, KEY_LEFT, Int3(1, 0, 0)},   {1, KEY_UP, Int3(-1, 0, 0)},
        {1, KEY_RIGHT, Int3(0, 0, -1)}, {2, KEY_DOWN, Int3(0, 0, 1)},  {3, KEY_LEFT, Int3(0, 0, -1)},
        {3, KEY_PAGE_DOWN, Int3(0, -1, 0)}, {2, 'k', Int3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        editor->setCursor(Int3(5, 5, 5));
        editor->setCameraQuadrant(c.quadrant);
        press({c.key});
        EXPECT_EQ(editor->getCursor(), Int3(5, 5, 5) + c.step) << "quadrant " << c.quadrant << " key " << (int)c.key;
    }
    editor->setCameraQuadrant(0);
    editor->setCursor(Int3(0, 0, 0));
    press({KEY_LEFT}, {KEY_F1 + 1});
    EXPECT_EQ(editor->getCursor(), Int3(16, 0, 0));
}

TEST_F(Editor, TenDialogueStepsAddATypeThatTheEditorSelects)
{
    press({'q'}, {KEY_F1 + 2});
    ASSERT_EQ(editor->getTypeDialogStep(), 1);
    // The field keeps its text from one name to the next.
    type("b.png");
    press({keyEnter, keyEnter, keyEnter, keyEnter, keyEnter});
    press({8, 8, 8, 8, 8});
    type("a.png");
    press({keyEnter});
    EXPECT_EQ(editor->getTypeDialogStep(), 7);
    type("xy");   // x is no answer; y stretches
    type("n");    // no division by 8
    type("y");    // random shifts
    type("zn");   // z is no answer; not collidable
    EXPECT_EQ(editor->getTypeDialogStep(), 0);
    ASSERT_EQ(world->getNbCubeType(), 3);
    EXPECT_EQ(editor->getCurrentCubeType(), 2);
    CubeType* added = world->getCubeType(2);
    const char* const names[6] = {"b.png", "b.png", "b.png", "b.png", "b.png", "a.png"};
    for (int face = 0; face < 6; face++)
        EXPECT_EQ(added->textureNames[face], names[face]) << face;
    EXPECT_EQ(added->stretchTexture, 0);
    EXPECT_EQ(added->divideTexCoordsBy8, 1);
    EXPECT_EQ(added->randomTexCoords, 0);
    EXPECT_FALSE(added->collidable);
}

TEST_F(Editor, EscapeOrAMissingTextureLeavesTheCubeTypesUnchanged)
{
    struct Case {
        const char* name;
        std::string texture;
        std::vector<unsigned char> answers;  // after the six names
        std::string status;
    };
    const Case cases[] = {
        {"escape at step 8", "a.png", {'y', keyEscape}, ""},
        {"missing file", "none.png", {'y', 'y', 'y', 'y'},
         "Could not create new cube aggregate type, missing file :none.png"},
    };
    for (const Case& c : cases) {
        press({'q'}, {KEY_F1 + 2});
        EXPECT_EQ(editor->typedText(), "") << c.name;
        type(c.texture);
        press({keyEnter, keyEnter, keyEnter, keyEnter, keyEnter, keyEnter});
        testing::internal::CaptureStdout();
        press(c.answers);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(editor->getTypeDialogStep(), 0) << c.name;
        EXPECT_EQ(world->getNbCubeType(), 2) << c.name;
        EXPECT_EQ(editor->getCurrentCubeType(), 0) << c.name;
        if (!c.status.empty()) {
            EXPECT_NE(log.find(c.status + "\n"), std::string::npos) << log;
            EXPECT_EQ(editor->statusText(), c.status);
        }
    }
}

TEST_F(Editor, RemovingAUsedLastTypeIsRefusedAndSaidInTheOverlay)
{
    ASSERT_TRUE(editor->createCubeAggregate(Int3(0, 0, 0), Int3(1, 1, 1), 1));
    GLManager::state().keyboardManager->keyStates[KEY_F1 + 2] = 1;
    editor->setCurrentCubeType(1);
    press({'r'});
    EXPECT_EQ(world->getNbCubeType(), 2);
    EXPECT_EQ(editor->getCurrentCubeType(), 1);
    EXPECT_EQ(editor->statusText(), "Cube type 2 is still used by 1 cube aggregates");
    world->clearWorld();
    press({'r'});
    GLManager::state().keyboardManager->keyStates[KEY_F1 + 2] = 0;
    EXPECT_EQ(world->getNbCubeType(), 1);
    EXPECT_EQ(editor->getCurrentCubeType(), 0);
}

TEST_F(Editor, TheScriptDrivenCreationMovesItsSecondCornerUntilSpaceConfirmsIt)
{
    Int3 fixed(9, 9, 9), moving(9, 9, 9);
    EXPECT_FALSE(editor->manageCubeCreation(fixed, moving));
    EXPECT_EQ(fixed, Int3(9, 9, 9));  // untouched while no creation runs

    editor->startCubeCreation(Float3(2.7f, 0.2f, -1.9f));
    EXPECT_TRUE(editor->scriptCreationKey(KEY_UP));
    EXPECT_TRUE(editor->scriptCreationKey(KEY_LEFT));
    EXPECT_TRUE(editor->scriptCreationKey(KEY_PAGE_UP));
    editor->startCubeCreation(Float3(50.f, 50.f, 50.f));  // ignored while one runs
    EXPECT_FALSE(editor->manageCubeCreation(fixed, moving));
    EXPECT_EQ(fixed, Int3(2, 0, -1));
    EXPECT_EQ(moving, Int3(3, 1, 0));
    EXPECT_TRUE(editor->scriptCreationKey(keySpace));
    EXPECT_TRUE(editor->manageCubeCreation(fixed, moving));
    EXPECT_FALSE(editor->scriptCreationRunning());
    EXPECT_FALSE(editor->scriptCreationKey(KEY_UP));  // the player has the keys again
}

TEST_F(Editor, SaveWritesTheWorldFileAndAFailedSaveSaysWhyAndKeepsTheOldFile)
{
    ASSERT_TRUE(editor->createCubeAggregate(Int3(0, 0, 0), Int3(2, 1, 1), 1));
    press({'s'});
    IndexedWorld saved(deviceManager->config, nullptr, nullptr, "edit.dat");
    EXPECT_EQ(saved.getNbCubeType(), 2);
    WorldRegion* region = saved.worldIndexator.getRegion(saved.worldIndexator.regionIndexOfPoint(Float3(1.f, 0.5f, 0.5f)));
    ASSERT_EQ(region->cubeZones.size(), 1u);
    EXPECT_EQ(region->cubeZones[0].position, Float3(1.f, 0.5f, 0.5f));

    std::string before = folder.read("edit.dat");
    editor->setWorldDataFile(folder.path("no-such-folder/edit.dat"));
    press({'s'});
    EXPECT_NE(editor->statusText().find("could not be saved"), std::string::npos) << editor->statusText();
    EXPECT_EQ(folder.read("edit.dat"), before);
}

TEST_F(Editor, ShadowKeysAndMenuEntriesShadeTheCursorsRegionOrEveryRegion)
{
    // A slab with a block floating above it in region x = 0 and the same in region x = 1.
    // Shadows are found on a grid of 10-unit cells: the block's shadow covers a cell corner.
    auto build = [this] {
        world->clearWorld();
        for (int x0 : {0, 32}) {
            ASSERT_TRUE(editor->createCubeAggregate(Int3(x0, 0, 0), Int3(x0 + 20, 1, 20), 0));
            ASSERT_TRUE(editor->createCubeAggregate(Int3(x0 + 2, 3, 2), Int3(x0 + 14, 4, 14), 0));
        }
    };
    // Shadow points on the top of each slab: region x = 0, then x = 1.
    auto shaded = [this] {
        std::vector<size_t> points;
        for (float x : {5.f, 37.f}) {
            WorldIndexator& regions = world->worldIndexator;
            const CubeZone& slab = regions.getRegion(regions.regionIndexOfPoint(Float3(x, 0.5f, 5.f)))->cubeZones.at(0);
            points.push_back(slab.shadowTriangles[SHADOW_FACE_POS_Y].size());
        }
        return points;
    };
    auto atLeastOne = [](size_t n) { return n > 0; };

    build();
    editor->setCursor(Int3(1, 1, 1));
    press({'h'});
    std::vector<size_t> afterH = shaded();
    EXPECT_TRUE(atLeastOne(afterH[0]));
    EXPECT_EQ(afterH[1], 0u);

    build();
    press({'h'}, {KEY_F1 + 1});
    std::vector<size_t> afterF2H = shaded();
    EXPECT_TRUE(atLeastOne(afterF2H[0]) && atLeastOne(afterF2H[1]));

    // The Menu button, the root's "Shadows calculation", then each of its entries. Boxes not
    // drawn yet are 50 pixels wide.
    auto click = [this](int x, int y) {
        editor->mouseEvent({x, y, MOUSE_BUTTON_LEFT, MOUSE_EVENT_PRESSED}, 0);
        editor->mouseEvent({x, y, MOUSE_BUTTON_LEFT, MOUSE_EVENT_RELEASED}, 0);
    };
    struct Case {
        int entry;
        bool secondRegion;
    };
    for (Case c : {Case{0, false}, Case{1, true}}) {
        build();
        editor->closeAllMenus();
        click(GLManager::state().windowSize.x() - 10, 10);
        ASSERT_EQ(editor->openMenus().size(), 1u);
        const std::vector<std::string>& root = editor->openMenus()[0]->entries;
        int row = (int)(std::find(root.begin(), root.end(), "Shadows calculation") - root.begin());
        ASSERT_LT(row, (int)root.size());
        click(120, 50 + 30 + row * 50 + 25);
        ASSERT_EQ(editor->openMenus().size(), 1u);
        EXPECT_EQ(editor->openMenus()[0]->title, "Shadows calculation");
        click(175, 100 + 30 + c.entry * 50 + 25);
        std::vector<size_t> afterMenu = shaded();
        EXPECT_TRUE(atLeastOne(afterMenu[0])) << c.entry;
        EXPECT_EQ(atLeastOne(afterMenu[1]), c.secondRegion) << c.entry;
        EXPECT_EQ(editor->openMenus().size(), 1u);  // the box stays open
    }
}
