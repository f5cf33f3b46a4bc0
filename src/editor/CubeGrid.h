// CubeGrid: the editor's cube coordinates and their world positions.
//
// Editor positions are integer cube coordinates (grid corner points). A cube coordinate
// becomes a world position by multiplying each component by the cube edge
// ("size_one_cube") and truncating the product toward zero; a world position becomes a
// cube coordinate by dividing by the cube edge and truncating toward zero. It also writes
// points and sizes for the overlay and the status line.
//
// Depends on: core/BasicVector.
#pragma once

#include <string>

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
    // As the editor's lines show them: "(x, y, z)" for a point, "a x b x c" for a size.
    static std::string pointText(const Int3& p)
    {
        return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ", " + std::to_string(p.z()) + ")";
    }
    static std::string sizeText(const Int3& size)
    {
        return std::to_string(size.x()) + " x " + std::to_string(size.y()) + " x " + std::to_string(size.z());
    }
};
