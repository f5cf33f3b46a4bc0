// CubeGrid: the editor's cube coordinates and their world positions.
//
// Editor positions are integer cube coordinates (grid corner points). A cube coordinate
// becomes a world position by multiplying each component by the cube edge
// ("size_one_cube") and truncating the product toward zero; a world position becomes a
// cube coordinate by dividing by the cube edge and truncating toward zero.
//
// Depends on: core/BasicVector.
#pragma once

#include "core/BasicVector.h"

class CubeGrid {
public:
    static Float3 cubeToWorld(const Int3& cube, float sizeOneCube)
    {
        return Float3((float)(int)((float)cube.x() * sizeOneCube), (float)(int)((float)cube.y() * sizeOneCube),
                      (float)(int)((float)cube.z() * sizeOneCube));
    }
    static Int3 worldToCube(const Float3& world, float sizeOneCube)
    {
        return Int3((int)(world.x() / sizeOneCube), (int)(world.y() / sizeOneCube), (int)(world.z() / sizeOneCube));
    }
};
