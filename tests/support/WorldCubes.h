// WorldCubes: what a saved world file holds, read back cube by cube, so that a test can
// compare a world an edit made with the cubes it expects, however the blocks were cut.
//
// It reads the file's bytes itself (little-endian: "WORLD", version, cube type records,
// table minimum and size, region records with their blocks, shadow points and objects), so
// the engine's own reader is not what checks the engine's writer. Blocks are turned into
// the cubes they hold (cube edge given); overlapping blocks are counted.
//
// Depends on: nothing but the standard library.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

struct WorldCubes {
    using Cube = std::array<int, 3>;
    // Cube (lowest corner, in cubes) -> cube type index.
    std::map<Cube, int> cubes;
    // Cubes held by more than one block.
    int nbOverlaps = 0;
    int nbBlocks = 0;
    int nbObjects = 0;
    // Blocks that do not lie inside the region of their record.
    int nbMisplaced = 0;
    // Empty when the bytes were read; otherwise what was wrong.
    std::string error;

    static WorldCubes read(const std::string& bytes, float cubeEdge, float regionEdge);
    // The cubes of the box [low, high) of that type.
    static std::map<Cube, int> box(const Cube& low, const Cube& high, int type);
};
