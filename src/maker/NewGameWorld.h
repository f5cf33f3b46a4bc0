// NewGameWorld: the world file of a new game: a flat grass island in the sea with a few
// blocks on it (a stone wall, a plank hut, a sand path), made with the engine's own region
// index and world writer.
//
// Its regions are sizeOneRegion cubes of sizeOneCube units, the values the new game's
// world.xml holds; every block lies inside one region. The island's top is at y = 20
// units, its middle at (0, 0): a player set at (0, 30, 0) lands on it.
//
// Depends on: world/WorldIndexator, world/CubeTypeList, world/CubeTypeDescription,
// world/CubeZone, world/WorldFileWriter.
#pragma once

#include <string>

class NewGameWorld {
public:
    static const int sizeOneRegion = 16;  // cubes
    static constexpr float sizeOneCube = 10.f;
    static const int nbCubeTypes = 4;  // grass, stone, planks, sand

    // The bytes of the world file.
    static std::string fileBytes();
};
