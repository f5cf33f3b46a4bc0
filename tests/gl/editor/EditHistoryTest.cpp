// The editor's undo and redo on a real world: every kind of edit, undone, gives back the
// world file saved before it byte for byte (and the objects' script numbers and their own
// numbers), and redone the one saved after it; a cube type removed or rewritten and
// restored is drawn with its own textures again; the memory cap drops the oldest steps;
// saving keeps the previous file, and does not save when it cannot. Every step is checked
// against copies of the whole world: the edits where the regions told could miss one (table
// growth, a clear or a read of the whole world, shadows of every region, a change made and
// taken back) have cases, and a region changed behind the region index's back ends in a
// report naming it.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "EditorWorldFixture.h"
#include "core/FileManager.h"
#include "gl/DeviceManager.h"
#include "gl/KeyboardManager.h"
#include "gl/VBOBatchSet.h"
#include "image/Image.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"

namespace {

const unsigned char ctrlZ = 26;
const unsigned char ctrlY = 25;
const int keyF2 = KEY_F1 + 1;
const int keyF3 = KEY_F1 + 2;
const unsigned char keyDelete = 127;
const unsigned char keyEnter = 13;

const Float3 objectSpot(5.f, 5.f, 5.f);

// Cube edge 1, regions of 32 cubes; three cube types (the last one unused), a slab under
// the origin over four regions, a block at the origin, one in region x = 1, one in region
// (-1, 0, -1), and an object with script numbers. The editor loads it from "base.dat".
class EditHistorySteps : public EditorWorldFixture {
protected:
    EditHistorySteps() : EditorWorldFixture({"a.png", "b.png", "c.png"}, "base.dat")
    {
        nbScriptObjectTypes = 1;  // the keys and clicks tell the editor of one script object type
        EXPECT_TRUE(editor->createCubeAggregate(Int3(-32, -1, -32), Int3(32, 0, 32), 0));
        EXPECT_TRUE(editor->createCubeAggregate(Int3(0, 0, 0), Int3(2, 2, 2), 0));
        EXPECT_TRUE(editor->createCubeAggregate(Int3(40, 0, 0), Int3(44, 4, 4), 1));
        EXPECT_TRUE(editor->createCubeAggregate(Int3(-10, 0, -10), Int3(-4, 2, -4), 0));
        world->addObject(objectSpot, 0);
        EXPECT_TRUE(world->saveWorld("base.dat"));
        editor->random().seed(1);
    }
    ~EditHistorySteps() override
    {
        for (int key : {keyF2, keyF3})
            GLManager::state().keyboardManager->keyStates[key] = 0;
    }

    // Loads "base.dat" with l (which empties the history) and gives the object its numbers.
    void loadBase()
    {
        press({'l'});
        CustomObject& object = objectAtSpot();
        object.localVariable1 = 1.5f;
        object.localVariable2 = -2.5f;
        editor->setCursor(Int3(1, 1, 1));
        editor->setCurrentCubeType(0);
    }

    CustomObject& objectAtSpot()
    {
        WorldIndexator& regions = world->worldIndexator;
        WorldRegion* region = regions.getRegion(regions.regionIndexOfPoint(objectSpot));
        auto found = std::find_if(region->objects.begin(), region->objects.end(),
                                  [](const CustomObject& o) { return o.position == objectSpot; });
        EXPECT_NE(found, region->objects.end());
        return *found;
    }

    // The Menu button, a root entry, then an entry of the box it opens (boxes not drawn yet
    // are 50 pixels wide; entries are 50 pixels high under a 30-pixel title bar).
    void menu(const std::string& rootEntry, int entry)
    {
        editor->closeAllMenus();
        click(GLManager::state().windowSize.x() - 10, 10);
        const std::vector<std::string>& root = editor->openMenus().at(0)->entries;
        int row = (int)(std::find(root.begin(), root.end(), rootEntry) - root.begin());
        click(120, entryY(50, row));
        ASSERT_EQ(editor->openMenus().at(0)->title, rootEntry);
        click(175, entryY(100, entry));
    }

    std::string saved()
    {
        EXPECT_TRUE(world->saveWorld("snapshot.dat"));
        return folder.read("snapshot.dat");
    }
};

}  // namespace

TEST_F(EditHistorySteps, EveryEditUndoesToTheWorldBeforeAndRedoesToTheWorldAfter)
{
    folder.write("world_heightmap.png", AssetWriter::encodePng(16, 16, 3, std::vector<unsigned char>(16 * 16 * 3, 0)));
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"space twice, cut into four pieces",
         [&] {
             editor->setCursor(Int3(30, 0, 30));
             press({' '});
             editor->setCursor(Int3(34, 3, 34));
             press({' '});
         }},
        {"space twice far off, growing the table",
         [&] {
             editor->setCursor(Int3(200, 0, -100));
             press({' '});
             editor->setCursor(Int3(201, 1, -99));
             press({' '});
         }},
        {"Del at the cursor", [&] { press({keyDelete}); }},
        {"d, the nearest", [&] { press({'d'}); }},
        {"F2 + d, the cursor's region with the object", [&] { press({'d'}, {keyF2}); }},
        {"F2 + Del, every region", [&] { press({keyDelete}, {keyF2}); }},
        {"x, an object at the cursor", [&] { press({'x'}); }},
        {"v, an object on the ground", [&] { press({'v'}); }},
        {"g, one region", [&] { press({'g'}); }},
        {"F2 + g, 8 x 8 regions of the heightmap", [&] { press({'g'}, {keyF2}); }},
        {"h, shadows of the region", [&] { press({'h'}); }},
        {"F2 + h, shadows of every region", [&] { press({'h'}, {keyF2}); }},
        {"F3 + q, a new cube type",
         [&] {
             press({'q'}, {keyF3});
             press({'c', '.', 'p', 'n', 'g', keyEnter, keyEnter, keyEnter, keyEnter, keyEnter, keyEnter});
             press({'y', 'n', 'y', 'n'});
         }},
        {"F3 + m, the current type rewritten",
         [&] {
             press({'m'}, {keyF3});
             press({'c', '.', 'p', 'n', 'g', keyEnter, keyEnter, keyEnter, keyEnter, keyEnter, keyEnter});
             press({'n', 'n', 'n', 'y'});
         }},
        {"F3 + r, the last type removed", [&] { press({'r'}, {keyF3}); }},
        {"menu: 8 x 8 x 8 regions cleared and the table refitted", [&] { menu("Delete cubes and objects", 3); }},
        {"menu: random objects on 2 x 2 regions",
         [&] {
             editor->generationSettings().nbCustomObjects = 20;
             menu("Generate random objects", 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadBase();
        int64_t objectNumber = objectAtSpot().id;
        std::string before = saved();
        c.edit();
        std::string after = saved();
        ASSERT_NE(after, before);
        EXPECT_EQ(editor->getHistory().nbUndo(), 1);
        EXPECT_TRUE(editor->getHistory().unsaved());

        press({ctrlZ});
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(objectAtSpot().localVariable1, 1.5f);
        EXPECT_EQ(objectAtSpot().localVariable2, -2.5f);
        EXPECT_EQ(objectAtSpot().id, objectNumber);
        EXPECT_EQ(editor->getHistory().nbUndo(), 0);
        EXPECT_EQ(editor->getHistory().nbRedo(), 1);
        EXPECT_LT(editor->getCurrentCubeType(), world->getNbCubeType());

        press({ctrlY});
        EXPECT_EQ(saved(), after);
        press({ctrlZ});
        EXPECT_EQ(saved(), before);
    }
}

TEST_F(EditHistorySteps, AWorldReadInsideAnEditIsOneExactStep)
{
    loadBase();
    editor->setCursor(Int3(100, 0, 100));
    press({' ', ' '});
    ASSERT_TRUE(world->saveWorld("other.dat"));
    loadBase();
    std::string before = saved();

    editor->getHistory().begin(*world);
    world->loadWorld("other.dat");
    ASSERT_EQ(editor->getHistory().end(*world, "read other.dat"), EditHistory::EDIT_KEPT);
    std::string after = saved();
    EXPECT_EQ(after, folder.read("other.dat"));
    press({ctrlZ});
    EXPECT_EQ(saved(), before);
    press({ctrlY});
    EXPECT_EQ(saved(), after);
}

TEST_F(EditHistorySteps, AnEditThatPutsEverythingBackIsNoStep)
{
    loadBase();
    press({keyDelete});
    ASSERT_EQ(editor->getHistory().nbUndo(), 1);
    const Float3 spot(6.f, 6.f, 6.f);
    editor->getHistory().begin(*world);
    world->addObject(spot, 0);
    EXPECT_TRUE(world->worldIndexator.deleteAt(spot));
    EXPECT_EQ(editor->getHistory().end(*world, "there and back"), EditHistory::EDIT_NO_CHANGE);
    EXPECT_EQ(editor->getHistory().nbUndo(), 1);
}

using EditHistoryDeathTest = EditHistorySteps;

TEST_F(EditHistoryDeathTest, ARegionChangedBehindTheIndexsBackEndsInAReportNamingIt)
{
    loadBase();
    EXPECT_EXIT(
        {
            editor->getHistory().begin(*world);
            // The object's region, (0, 0, 0), emptied without the region index knowing.
            WorldIndexator& regions = world->worldIndexator;
            regions.getRegion(regions.regionIndexOfPoint(objectSpot))->objects.clear();
            editor->getHistory().end(*world, "behind its back");
        },
        ::testing::ExitedWithCode(1),
        "Message: EditHistory : the region \\(0, 0, 0\\) changed during \"behind its back\" without the region "
        "index telling first\n");
}

TEST_F(EditHistorySteps, ANewEditDropsTheRedoStepsAndTheMarkFollowsTheSavedState)
{
    loadBase();
    EXPECT_FALSE(editor->getHistory().unsaved());
    press({keyDelete});
    press({'d'});
    EXPECT_TRUE(editor->getHistory().unsaved());
    press({ctrlZ, ctrlZ});
    EXPECT_FALSE(editor->getHistory().unsaved());  // back at the loaded world
    press({ctrlY});
    EXPECT_EQ(editor->getHistory().nbRedo(), 1);
    press({'x'});
    EXPECT_EQ(editor->getHistory().nbUndo(), 2);
    EXPECT_EQ(editor->getHistory().nbRedo(), 0);
    // Deleting where nothing is changes nothing: no step.
    editor->setCursor(Int3(500, 500, 500));
    press({keyDelete});
    EXPECT_EQ(editor->getHistory().nbUndo(), 2);

    editor->setWorldDataFile("saved.dat");
    press({'s'});
    EXPECT_FALSE(editor->getHistory().unsaved());
    press({ctrlZ});
    EXPECT_TRUE(editor->getHistory().unsaved());
    press({ctrlY});
    EXPECT_FALSE(editor->getHistory().unsaved());
    press({ctrlY});
    EXPECT_EQ(editor->statusText(), "Nothing to redo");
}

TEST_F(EditHistorySteps, ATypeRemovedOrRewrittenAndRestoredDrawsItsAggregatesWithItsTexturesAgain)
{
    // The block of type 1 (b.png) in region x = 1.
    const Float3 block(42.f, 2.f, 2.f);
    auto textures = [&] {
        WorldIndexator& regions = world->worldIndexator;
        VBOBatchSet set;
        regions.getRegion(regions.regionIndexOfPoint(block))->fillBatches(set, world->cubeTypeManager, 1.f);
        std::vector<unsigned int> names;
        set.upload();
        for (const VBO& vbo : set.getBuffers())
            names.push_back(vbo.texture);
        return names;
    };
    Sprite* b = SpriteManager::getSprite("cube_textures/b.png", GLManager::state().whiteTexturePath,
                                         SPRITE_HOTSPOT_TOP_LEFT);
    const unsigned int bTexture = b->images[0]->textureId;

    loadBase();
    editor->setCursor(Int3(42, 2, 2));
    editor->setCurrentCubeType(2);
    press({'r'}, {keyF3});  // c.png goes
    press({keyDelete});     // the block goes
    editor->setCurrentCubeType(1);
    press({'r'}, {keyF3});  // b.png goes
    ASSERT_EQ(world->getNbCubeType(), 1);
    EXPECT_EQ(editor->getCurrentCubeType(), 0);
    press({ctrlZ, ctrlZ});
    ASSERT_EQ(world->getNbCubeType(), 2);
    EXPECT_EQ(textures(), std::vector<unsigned int>{bTexture});

    // Rewritten to c.png, then undone.
    editor->setCurrentCubeType(1);
    press({'m'}, {keyF3});
    press({8, 8, 8, 8, 8, 'c', '.', 'p', 'n', 'g', keyEnter, keyEnter, keyEnter, keyEnter, keyEnter, keyEnter});
    press({'y', 'y', 'y', 'y'});
    ASSERT_EQ(world->getCubeType(1)->textureNames[0], "c.png");
    EXPECT_NE(textures(), std::vector<unsigned int>{bTexture});
    press({ctrlZ});
    EXPECT_EQ(world->getCubeType(1)->textureNames[0], "b.png");
    EXPECT_EQ(textures(), std::vector<unsigned int>{bTexture});
    EXPECT_TRUE(glIsTexture(bTexture));
    SpriteManager::removeSprite(b);
}

TEST_F(EditHistorySteps, UnderASmallCapTheOldestStepsGoAndTheRestStillUndoExactly)
{
    loadBase();
    const size_t cap = 2000;
    EditHistory history(cap);
    history.setVerify(true);
    std::vector<std::string> worlds = {saved()};
    testing::internal::CaptureStdout();
    for (int i = 0; i < 12; i++) {
        history.begin(*world);
        // Each edit: a block in a region of its own (x = 2 + i), plus shadows of that region.
        ASSERT_TRUE(editor->createCubeAggregate(Int3(64 + 32 * i, 0, 0), Int3(70 + 32 * i, 3 + i, 6), 0));
        world->worldIndexator.calculateShadowsAtPosition(Float3(65.f + 32.f * (float)i, 1.f, 1.f));
        EXPECT_EQ(history.end(*world, "block " + std::to_string(i)), EditHistory::EDIT_KEPT);
        worlds.push_back(saved());

        // The accounting covers at least the bytes the steps hold, and stays within the cap.
        size_t held = 0;
        for (const EditHistory::Step& step : history.allSteps())
            for (const EditHistory::RegionChange& change : step.regions)
                held += change.before.size() + change.after.size();
        EXPECT_GE(history.memoryBytes(), held);
        EXPECT_LE(history.memoryBytes(), cap);
    }
    std::string log = testing::internal::GetCapturedStdout();
    int kept = history.nbUndo();
    ASSERT_GT(kept, 1);
    ASSERT_LT(kept, 12);
    EXPECT_NE(log.find("Edit history: the oldest step \"block 0\" is dropped to stay within 2000 bytes\n"), std::string::npos)
        << log;
    EXPECT_EQ(history.allSteps().front().label, "block " + std::to_string(12 - kept));

    for (int undone = 1; undone <= kept; undone++) {
        std::string label;
        ASSERT_TRUE(history.undo(*world, label));
        EXPECT_EQ(saved(), worlds[(size_t)(12 - undone)]) << label;
    }
    std::string label;
    EXPECT_FALSE(history.undo(*world, label));

    // A step larger than the whole cap is done, kept by nobody, and empties the history.
    EditHistory tiny(100);
    tiny.setVerify(true);
    tiny.begin(*world);
    press({keyDelete}, {keyF2});
    EXPECT_EQ(tiny.end(*world, "clear all"), EditHistory::EDIT_TOO_LARGE);
    EXPECT_EQ(tiny.nbUndo(), 0);
    EXPECT_TRUE(tiny.lastEditTooLarge());
    EXPECT_EQ(tiny.memoryBytes(), 0u);
}

TEST_F(EditHistorySteps, SavingKeepsThePreviousFileAsBak)
{
    loadBase();
    editor->setWorldDataFile("kept.dat");
    press({'s'});
    std::string first = folder.read("kept.dat");
    EXPECT_FALSE(FileManager::fileExists("kept.dat.bak"));  // nothing before the first save
    press({keyDelete});
    press({'s'});
    EXPECT_EQ(folder.read("kept.dat.bak"), first);
    std::string second = folder.read("kept.dat");
    EXPECT_NE(second, first);
    // The same world saved again leaves the backup of the different one.
    press({'s'});
    EXPECT_EQ(folder.read("kept.dat.bak"), first);
    EXPECT_EQ(folder.read("kept.dat"), second);

    // A backup that cannot be written stops the save: the file keeps the world it held.
    press({ctrlZ});
    std::remove("kept.dat.bak");
    ASSERT_EQ(mkdir("kept.dat.bak", 0755), 0);
    press({'s'});
    EXPECT_EQ(editor->statusText().rfind("The world could not be saved to 'kept.dat' (its previous content could not "
                                         "be kept as 'kept.dat.bak': ",
                                         0),
              0u)
        << editor->statusText();
    EXPECT_EQ(folder.read("kept.dat"), second);
    EXPECT_TRUE(editor->getHistory().unsaved());
    rmdir("kept.dat.bak");
}
