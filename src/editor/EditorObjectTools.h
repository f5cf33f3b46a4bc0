// EditorObjectTools: the editor's placement of script objects, one at a time or scattered at
// random over many regions.
//
// Positions come in cube coordinates (editor/CubeGrid). An object "on the ground" stands on
// the highest top of the aggregates that hold its spot strictly inside in x and z, snapped to
// the cube grid; a spot without such an aggregate gets no object. Random placement draws from
// the generator it is given (the editor's): per square one count (below the nbCustomObjects
// setting, no draw when it is 0), then two numbers per object, and logs the count of each
// square.
//
// An object the region index refuses (its table would grow beyond its limit) is not placed and
// the log says so; placing never ends the program.
//
// Depends on: world/IndexedWorld, editor/CubeGrid, editor/EditorRandom,
// editor/GenerationSettings.
#pragma once

#include "core/BasicVector.h"

class EditorRandom;
class IndexedWorld;
struct GenerationSettings;

class EditorObjectTools {
public:
    // One object on the ground of the column of cube (x, z); false when it was not placed.
    static bool placeOnGround(IndexedWorld& world, int x, int z, int objectType);
    // Random objects on regionsPerSide x regionsPerSide squares of edge rs cubes, centred on
    // (centreX, centreZ) shifted by whole squares: i and j from -(n / 2) to n / 2 - 1, i outer.
    static void addRandomObjects(IndexedWorld& world, EditorRandom& random, const GenerationSettings& settings,
                                 int regionsPerSide, int rs, int objectType, int centreX, int centreZ);
    // Random objects on the square of edge rs around (x, z): cubes x - rs + 1 + rs / 2 to
    // x + rs / 2, z likewise. rs must be at least 1.
    static void addRandomObjectsOnSquare(IndexedWorld& world, EditorRandom& random, const GenerationSettings& settings,
                                         int rs, int objectType, int x, int z);
    // One object exactly at the cursor's world position.
    static void placeAtCursor(IndexedWorld& world, const Int3& cursor, int objectType);

private:
    // Adds the object unless the region index refuses it, in which case the log says so.
    static bool addObject(IndexedWorld& world, const Float3& position, int objectType);
};
