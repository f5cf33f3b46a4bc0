/*
 * Puts script objects into an indexed world: one at the cursor, one on the ground of a cube
 * column, or many at random over a grid of squares. addRandomObjects walks the squares and
 * addRandomObjectsOnSquare draws a count, then two numbers per object. placeOnGround finds the
 * ground height and snaps the spot to the cube grid. addObject alone hands the object to the
 * region index. Draws come from the given generator in that fixed order, so a seeded generator
 * gives the same placement.
 */
#include "editor/EditorObjectTools.h"

#include <iostream>

#include "core/FatalError.h"
#include "editor/CubeGrid.h"
#include "editor/EditorRandom.h"
#include "editor/GenerationSettings.h"
#include "world/IndexedWorld.h"

bool EditorObjectTools::placeOnGround(IndexedWorld& world, int x, int z, int objectType)
{
    const float sizeOneCube = world.getSizeOneCube();
    Float3 spot = CubeGrid::cubeToWorld(Int3(x, 0, z), sizeOneCube);
    float height = world.worldIndexator.getGroundHeight(spot.x(), spot.z());
    // A column without ground gets no object. The random placer ignores this false, so such a draw
    // just yields one object fewer.
    if (height == WorldIndexator::noGround)
        return false;
    spot.y() = height;
    // Going to cube coordinates and back again rounds the ground height onto the cube grid.
    return addObject(world, CubeGrid::cubeToWorld(CubeGrid::worldToCube(spot, sizeOneCube), sizeOneCube), objectType);
}

void EditorObjectTools::addRandomObjects(IndexedWorld& world, EditorRandom& random, const GenerationSettings& settings,
                                         int regionsPerSide, int rs, int objectType, int centreX, int centreZ)
{
    const int half = regionsPerSide / 2;
    for (int i = -half; i < half; i++)
        for (int j = -half; j < half; j++)
            addRandomObjectsOnSquare(world, random, settings, rs, objectType, centreX + i * rs, centreZ + j * rs);
}

void EditorObjectTools::addRandomObjectsOnSquare(IndexedWorld& world, EditorRandom& random,
                                                 const GenerationSettings& settings, int rs, int objectType, int x,
                                                 int z)
{
    ASSERT(rs >= 1, "EditorObjectTools::addRandomObjectsOnSquare : the square's edge must be at least 1 cube");
    int count = settings.nbCustomObjects > 0 ? random.next() % settings.nbCustomObjects : 0;
    std::cout << "Generate " << count << " random objects on " << x << " x " << z << "\n";
    for (int k = 0; k < count; k++) {
        int a = random.next();
        int b = random.next();
        // With rs 10 and x 100, a % rs runs from 0 to 9, so the cube goes from 105 down to 96.
        placeOnGround(world, rs / 2 + x - a % rs, rs / 2 + z - b % rs, objectType);
    }
}

void EditorObjectTools::placeAtCursor(IndexedWorld& world, const Int3& cursor, int objectType)
{
    addObject(world, CubeGrid::cubeToWorld(cursor, world.getSizeOneCube()), objectType);
}

bool EditorObjectTools::addObject(IndexedWorld& world, const Float3& position, int objectType)
{
    // The region index refuses a position only when its table would outgrow its limit; the
    // indexed world would make that a fatal report, which an editor key must never cause.
    ASSERT(objectType >= 0, "EditorObjectTools : negative object type");
    CustomObject object;
    object.position = position;
    object.type = objectType;
    if (world.worldIndexator.addObject(object))
        return true;
    std::cout << "The object is not placed at " << position.x() << ", " << position.y() << ", " << position.z()
              << ": the region table cannot grow that far\n";
    return false;
}
