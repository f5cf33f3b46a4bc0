// The editor's box operations on a real indexed world (cube edge 1, regions of 32 cubes):
// erase, fill, hollow, replace, copy and paste, with the world read back cube by cube.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "EditorWorldFixture.h"
#include "editor/SelectionEdit.h"
#include "gl/DeviceManager.h"

namespace {

using Cube = std::tuple<int, int, int>;
// Every cube of the world and the top face texture of its type.
using Cubes = std::map<Cube, std::string>;

// Checks the selection edits on a world read back from its regions. Each test creates aggregates
// with add, runs an edit, then builds the expected map with put and remove in the same order as
// the edits, since a later put overwrites a cube just as an edit writing over it would. worldCubes
// reads every zone of every region cube by cube and names each cube by its type's top texture. It
// also checks that no cube lies in two zones and that no zone crosses a border of regionEdge
// cubes. The counts each edit returns are checked against hand-worked totals.
const int regionEdge = 32;

class SelectionEdits : public EditorWorldFixture {
protected:
    // Types 0, 1 and 2 get the top textures a.png, b.png and c.png in that order, which is how the
    // expected maps name the type numbers given to add and the edits.
    SelectionEdits() : EditorWorldFixture({"a.png", "b.png", "c.png"}, "selection.dat") {}

    // Lists every cube with min <= coordinate < max on all three axes, x outermost; the box from
    // (0, 0, 0) to (4, 3, 4) gives 4 * 3 * 4 = 48 cubes, and a box with max <= min on any axis
    // gives none.
    static std::vector<Cube> cubesOf(const CubeBox& box)
    {
        std::vector<Cube> cubes;
        for (int x = box.min.x(); x < box.max.x(); x++)
            for (int y = box.min.y(); y < box.max.y(); y++)
                for (int z = box.min.z(); z < box.max.z(); z++)
                    cubes.push_back(Cube(x, y, z));
        return cubes;
    }
    // Overwrites whatever texture the map held for each cube, as an edit that writes over existing
    // cubes does in the world.
    static void put(Cubes& cubes, const CubeBox& box, const std::string& texture)
    {
        for (const Cube& c : cubesOf(box))
            cubes[c] = texture;
    }
    // Cubes already absent are ignored, so the box may reach past what the map holds.
    static void remove(Cubes& cubes, const CubeBox& box)
    {
        for (const Cube& c : cubesOf(box))
            cubes.erase(c);
    }

    // The world's cubes; fails when two aggregates share a cube or one spans two regions.
    static Cubes worldCubes(IndexedWorld& w)
    {
        Cubes cubes;
        for (WorldRegion* region : WorldTestFolder::regionsInTableOrder(w.worldIndexator))
            for (const CubeZone& zone : region->cubeZones) {
                // The cube edge 1 of this world makes the zone's box come out in whole cube
                // coordinates.
                CubeBox box = SelectionEdit::zoneBox(zone, 1.f);
                // Compares the region of the first and the last cube on each axis, hence max - 1:
                // a zone from 30 to 32 stays in region 0, while one from 30 to 34 gives regions 0
                // and 1 and fails.
                for (int axis = 0; axis < 3; axis++)
                    EXPECT_EQ(floorDiv(box.min[axis]), floorDiv(box.max[axis] - 1)) << "an aggregate spans two regions";
                for (const Cube& c : cubesOf(box)) {
                    EXPECT_EQ(cubes.count(c), 0u) << "two aggregates share a cube";
                    // The type is looked up by the zone's id and named by its top face texture, so
                    // two types with the same top texture would compare equal here.
                    cubes[c] = w.getCubeType(zone.id)->textureNames[CUBE_FACE_TOP];
                }
            }
        return cubes;
    }
    Cubes worldCubes() { return worldCubes(*world); }
    // Objects come out region by region in table order, then in each region's own order, so an
    // expected list with several objects must follow that order.
    static std::vector<std::pair<Float3, int>> worldObjects(IndexedWorld& w)
    {
        std::vector<std::pair<Float3, int>> objects;
        for (WorldRegion* region : WorldTestFolder::regionsInTableOrder(w.worldIndexator))
            for (const CustomObject& object : region->objects)
                objects.push_back({object.position, object.type});
        return objects;
    }
    // Region index of a cube, rounding toward negative infinity: 31 gives 0, 32 gives 1, -1 gives
    // -((1 + 31) / 32) = -1, -32 gives -1 and -33 gives -2, where plain division would give 0 for
    // -1.
    static int floorDiv(int cube) { return cube >= 0 ? cube / regionEdge : -((-cube + regionEdge - 1) / regionEdge); }

    // Fails the test if createBox reports that the box was not created.
    void add(const CubeBox& box, int type) { ASSERT_TRUE(SelectionEdit::createBox(*world, box, type)); }
};

}  // namespace

TEST_F(SelectionEdits, EraseLeavesExactlyTheCubesOutsideTheBox)
{
    add(CubeBox(Int3(0, 0, 0), Int3(4, 3, 4)), 0);
    add(CubeBox(Int3(4, 0, 0), Int3(6, 2, 2)), 1);
    world->addObject(Float3(1.f, 1.f, 1.f), 3);
    world->addObject(Float3(3.f, 1.f, 2.f), 4);
    Cubes expected;
    put(expected, CubeBox(Int3(0, 0, 0), Int3(4, 3, 4)), "a.png");
    put(expected, CubeBox(Int3(4, 0, 0), Int3(6, 2, 2)), "b.png");
    // The erase box is cut out of the map only after both aggregates are put, matching the world
    // after the edit.
    remove(expected, CubeBox(Int3(2, 1, 1), Int3(5, 2, 3)));

    SelectionEdit::Counts counts = SelectionEdit::erase(*world, CubeBox(Int3(2, 1, 1), Int3(5, 2, 3)));
    EXPECT_TRUE(counts.done);
    // Of the 6 cubes in the erase box, 2 * 1 * 2 = 4 lie in the first aggregate (x 2 and 3) and 1
    // in the second (x 4, y 1, z 1), so 5 are removed.
    EXPECT_EQ(counts.cubesRemoved, 5);
    EXPECT_EQ(counts.cubesAdded, 0);
    // The object at (3, 1, 2) lies in the box and is removed; the one at (1, 1, 1) has x below 2
    // and stays.
    EXPECT_EQ(counts.objectsRemoved, 1);
    EXPECT_EQ(worldCubes(), expected);
    const std::vector<std::pair<Float3, int>> objects = {{Float3(1.f, 1.f, 1.f), 3}};
    EXPECT_EQ(worldObjects(*world), objects);

    counts = SelectionEdit::erase(*world, CubeBox(Int3(10, 10, 10), Int3(12, 12, 12)));
    EXPECT_EQ(counts.cubesRemoved, 0);
    EXPECT_EQ(worldCubes(), expected) << "erasing where nothing lies changes nothing";
}

TEST_F(SelectionEdits, FillHollowAndReplaceGiveTheirShapes)
{
    add(CubeBox(Int3(0, 0, 0), Int3(4, 2, 2)), 0);
    add(CubeBox(Int3(0, 2, 0), Int3(4, 3, 2)), 1);

    // Replace: inside the box, a.png becomes c.png; the b.png layer it also covers stays.
    SelectionEdit::Counts counts = SelectionEdit::replace(*world, CubeBox(Int3(1, 0, 0), Int3(3, 3, 1)), 0, 2);
    // Only the type 0 cubes at x 1 and 2, y 0 and 1, z 0 are rewritten, 2 * 2 * 1 = 4; the y 2
    // cubes in the box are type 1 and are left.
    EXPECT_EQ(counts.cubesAdded, 4);
    Cubes expected;
    put(expected, CubeBox(Int3(0, 0, 0), Int3(4, 2, 2)), "a.png");
    put(expected, CubeBox(Int3(0, 2, 0), Int3(4, 3, 2)), "b.png");
    put(expected, CubeBox(Int3(1, 0, 0), Int3(3, 2, 1)), "c.png");
    EXPECT_EQ(worldCubes(), expected);

    // Fill over part of what is there.
    counts = SelectionEdit::fill(*world, CubeBox(Int3(2, 1, 1), Int3(6, 4, 3)), 1);
    EXPECT_TRUE(counts.done);
    // The fill box holds 4 * 3 * 2 = 24 cubes, all counted as added; the existing cubes it covers,
    // x 2 and 3, y 1 and 2, z 1, are the 4 counted as removed.
    EXPECT_EQ(counts.cubesAdded, 24);
    EXPECT_EQ(counts.cubesRemoved, 4);
    put(expected, CubeBox(Int3(2, 1, 1), Int3(6, 4, 3)), "b.png");
    EXPECT_EQ(worldCubes(), expected);

    // Hollow: a shell around an empty inside, over the cubes there.
    counts = SelectionEdit::hollow(*world, CubeBox(Int3(-1, -1, -1), Int3(3, 3, 3)), 2);
    // The 4 x 4 x 4 box holds 64 cubes and its inside from (0, 0, 0) to (2, 2, 2) holds 8, so the
    // shell adds 56 and the cubes that were inside are cleared.
    EXPECT_EQ(counts.cubesAdded, 56);
    put(expected, CubeBox(Int3(-1, -1, -1), Int3(3, 3, 3)), "c.png");
    remove(expected, CubeBox(Int3(0, 0, 0), Int3(2, 2, 2)));
    EXPECT_EQ(worldCubes(), expected);

    // Two cubes thick on an axis: all of it is shell.
    counts = SelectionEdit::hollow(*world, CubeBox(Int3(10, 0, 0), Int3(12, 5, 5)), 0);
    // With x only from 10 to 12 no cube is off the faces, so all 2 * 5 * 5 = 50 cubes are written.
    EXPECT_EQ(counts.cubesAdded, 50);
    put(expected, CubeBox(Int3(10, 0, 0), Int3(12, 5, 5)), "a.png");
    EXPECT_EQ(worldCubes(), expected);
}

TEST_F(SelectionEdits, CopyThenPasteGivesTheSameCubesShifted)
{
    add(CubeBox(Int3(0, 0, 0), Int3(4, 3, 4)), 0);
    add(CubeBox(Int3(4, 0, 0), Int3(6, 2, 2)), 1);
    world->addObject(Float3(3.f, 1.f, 2.f), 4);
    const CubeBox source(Int3(2, 1, 1), Int3(5, 3, 3));

    Clipboard clipboard = SelectionEdit::copy(*world, source);
    // The size is the source's extent, (5, 3, 3) - (2, 1, 1), and object offsets are taken from
    // the source's min corner: (3, 1, 2) - (2, 1, 1) = (1, 0, 1).
    EXPECT_EQ(clipboard.size, Int3(3, 2, 2));
    ASSERT_EQ(clipboard.objects.size(), 1u);
    EXPECT_EQ(clipboard.objects[0].offset, Float3(1.f, 0.f, 1.f));

    // Copying leaves the world as it was, so the expected map starts from the world's current
    // cubes.
    Cubes expected = worldCubes();
    // The destination holds an aggregate that the paste partly covers.
    add(CubeBox(Int3(40, 5, 5), Int3(42, 8, 8)), 2);
    put(expected, CubeBox(Int3(40, 5, 5), Int3(42, 8, 8)), "c.png");
    // The paste writes the whole 3 x 2 x 2 destination box, empty clipboard cubes included, so the
    // part of the c.png aggregate inside it is cleared before the copied cubes are put.
    remove(expected, CubeBox(Int3(40, 5, 5), Int3(43, 7, 7)));
    put(expected, CubeBox(Int3(40, 5, 5), Int3(42, 7, 7)), "a.png");
    put(expected, CubeBox(Int3(42, 5, 5), Int3(43, 6, 6)), "b.png");

    SelectionEdit::Counts counts = SelectionEdit::paste(*world, clipboard, Int3(40, 5, 5));
    EXPECT_TRUE(counts.done);
    // 9 cubes come from the source, 2 * 2 * 2 of type 0 and one of type 1; the c.png cubes at x 40
    // and 41, y 5 and 6, z 5 and 6 are the 8 removed, and no type is added since the types exist
    // in this world.
    EXPECT_EQ(counts.cubesAdded, 9);
    EXPECT_EQ(counts.cubesRemoved, 8);
    EXPECT_EQ(counts.objectsAdded, 1);
    EXPECT_EQ(counts.cubeTypesAdded, 0);
    EXPECT_EQ(worldCubes(), expected);
    // The pasted object lands at the destination plus its offset, (40, 5, 5) + (1, 0, 1), after
    // the original in table order.
    const std::vector<std::pair<Float3, int>> objects = {{Float3(3.f, 1.f, 2.f), 4}, {Float3(41.f, 5.f, 6.f), 4}};
    EXPECT_EQ(worldObjects(*world), objects);

    // Turned four times, it pastes the same cubes again.
    for (int turn = 0; turn < 4; turn++)
        clipboard.turnQuarter(false);
    SelectionEdit::paste(*world, clipboard, Int3(40, 5, 5));
    EXPECT_EQ(worldCubes(), expected);
}

TEST_F(SelectionEdits, PasteAndFillAcrossRegionBordersCutAtTheBorders)
{
    SelectionEdit::Counts counts = SelectionEdit::fill(*world, CubeBox(Int3(-3, -3, 30), Int3(3, 3, 34)), 0);
    // The box is 6 * 6 * 4 = 144 cubes and crosses a region border on every axis: x at 0, y at 0
    // and z at 32.
    EXPECT_EQ(counts.cubesAdded, 144);
    Cubes expected;
    put(expected, CubeBox(Int3(-3, -3, 30), Int3(3, 3, 34)), "a.png");
    EXPECT_EQ(worldCubes(), expected);  // also checks that each aggregate lies in one region
    int nbZones = 0;
    for (WorldRegion* region : WorldTestFolder::regionsInTableOrder(world->worldIndexator))
        nbZones += (int)region->cubeZones.size();
    // Each axis is split in two, so the fill makes 2 * 2 * 2 = 8 aggregates.
    EXPECT_EQ(nbZones, 8);

    Clipboard clipboard = SelectionEdit::copy(*world, CubeBox(Int3(-3, -3, 30), Int3(3, 3, 34)));
    // The destination from (29, 62, -2) to (35, 68, 2) crosses x 32, y 64 and z 0, so the paste
    // must be cut too; worldCubes checks that every piece lies in one region.
    SelectionEdit::paste(*world, clipboard, Int3(29, 62, -2));
    put(expected, CubeBox(Int3(29, 62, -2), Int3(35, 68, 2)), "a.png");
    EXPECT_EQ(worldCubes(), expected);
}

TEST_F(SelectionEdits, PasteFindsTypesByDescriptionThenByFaceNames)
{
    add(CubeBox(Int3(0, 0, 0), Int3(1, 1, 1)), 0);
    add(CubeBox(Int3(1, 0, 0), Int3(2, 1, 1)), 1);
    add(CubeBox(Int3(2, 0, 0), Int3(3, 1, 1)), 2);
    // The clipboard holds one cube of each type: a.png at x 0, b.png at x 1 and c.png at x 2.
    Clipboard clipboard = SelectionEdit::copy(*world, CubeBox(Int3(0, 0, 0), Int3(3, 1, 1)));

    // Another world: c.png not collidable first (same faces, other options), then d.png,
    // then a.png as copied; b.png is missing.
    IndexedWorld other(deviceManager->config, font.get(), nullptr, "empty.dat");
    // This type has the same faces as the copied c.png type but is not collidable, so only the
    // lookup by face names can match it.
    other.addCubeType(WorldTestFolder::type("c.png", false));
    other.addCubeType(WorldTestFolder::type("d.png"));
    other.addCubeType(WorldTestFolder::type("a.png"));
    SelectionEdit::Counts counts = SelectionEdit::paste(other, clipboard, Int3(5, 0, 0));
    // Only b.png has no match, so one type is added, as id 3 after the three existing ones, with
    // the copied type's collidable flag.
    EXPECT_EQ(counts.cubeTypesAdded, 1);
    ASSERT_EQ(other.getNbCubeType(), 4);
    EXPECT_EQ(other.getCubeType(3)->textureNames[CUBE_FACE_TOP], "b.png");
    EXPECT_TRUE(other.getCubeType(3)->collidable);

    Cubes expected;
    put(expected, CubeBox(Int3(5, 0, 0), Int3(6, 1, 1)), "a.png");
    put(expected, CubeBox(Int3(6, 0, 0), Int3(7, 1, 1)), "b.png");
    put(expected, CubeBox(Int3(7, 0, 0), Int3(8, 1, 1)), "c.png");
    EXPECT_EQ(worldCubes(other), expected);
    std::map<Cube, int> ids;
    for (WorldRegion* region : WorldTestFolder::regionsInTableOrder(other.worldIndexator))
        for (const CubeZone& zone : region->cubeZones)
            ids[Cube(SelectionEdit::zoneBox(zone, 1.f).min.x(), 0, 0)] = zone.id;
    // a.png matches the identical type 2, b.png the added type 3, and c.png falls back to type 0
    // by its face names; d.png is not used.
    const std::map<Cube, int> expectedIds = {{Cube(5, 0, 0), 2}, {Cube(6, 0, 0), 3}, {Cube(7, 0, 0), 0}};
    EXPECT_EQ(ids, expectedIds);
}

TEST_F(SelectionEdits, BoxesTheTableCannotGrowToAreRefusedUnchanged)
{
    add(CubeBox(Int3(0, 0, 0), Int3(2, 2, 2)), 0);
    Cubes before = worldCubes();
    Int3 tableMin = world->worldIndexator.tableMin, tableSize = world->worldIndexator.tableRegionSize;
    // A one-cube box 32 * 1500 = 48000 cubes out on x and y, which the test expects this world's
    // table cannot grow to hold.
    const CubeBox far(Int3(32 * 1500, 32 * 1500, 0), Int3(32 * 1500 + 1, 32 * 1500 + 1, 1));
    // A 40-cube box near the origin can be held.
    EXPECT_TRUE(SelectionEdit::canHold(*world, CubeBox(Int3(0, 0, 0), Int3(40, 40, 40))));
    EXPECT_FALSE(SelectionEdit::canHold(*world, far));

    // Each refused edit returns with done false; the copy is not refused since its source lies in
    // the world.
    EXPECT_FALSE(SelectionEdit::fill(*world, far, 0).done);
    EXPECT_FALSE(SelectionEdit::hollow(*world, far, 0).done);
    Clipboard clipboard = SelectionEdit::copy(*world, CubeBox(Int3(0, 0, 0), Int3(2, 2, 2)));
    EXPECT_FALSE(SelectionEdit::paste(*world, clipboard, far.min).done);
    // Refused edits must leave the cubes and the table's min corner and size unchanged.
    EXPECT_EQ(worldCubes(), before);
    EXPECT_EQ(world->worldIndexator.tableMin, tableMin);
    EXPECT_EQ(world->worldIndexator.tableRegionSize, tableSize);
}

TEST_F(SelectionEdits, EditorCreationStillCutsAtRegionBorders)
{
    // A 64 x 5 x 10 aggregate at the origin, as the expected map shows, which crosses the border
    // at x 32 once.
    ASSERT_TRUE(editor->createCubeAggregate(Int3(64, 5, 10), Int3(0, 0, 0), 1));
    Cubes expected;
    put(expected, CubeBox(Int3(0, 0, 0), Int3(64, 5, 10)), "b.png");
    EXPECT_EQ(worldCubes(), expected);
    int nbZones = 0;
    for (WorldRegion* region : WorldTestFolder::regionsInTableOrder(world->worldIndexator))
        nbZones += (int)region->cubeZones.size();
    // The aggregate is cut at x 32 into two zones, one per region.
    EXPECT_EQ(nbZones, 2);
    // The pieces are cut at multiples of the region edge, including 0 for negative coordinates,
    // and the lower piece comes first.
    EXPECT_EQ(SelectionEdit::regionPieces(CubeBox(Int3(-5, 0, 0), Int3(5, 3, 3)), 32),
              std::vector<CubeBox>({CubeBox(Int3(-5, 0, 0), Int3(0, 3, 3)), CubeBox(Int3(0, 0, 0), Int3(5, 3, 3))}));
}
