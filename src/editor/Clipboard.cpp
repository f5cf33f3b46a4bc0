/*
 * Turns and mirrors a clipboard's pieces and objects in place and keeps its type list free of
 * duplicates. A quarter turn maps each point through turned and then swaps the x and z sizes, so
 * the next turn works on the new size.
 */
#include "editor/Clipboard.h"

#include <algorithm>

namespace {

// Where the point (x, z) of a box of `size` lands after a quarter turn.
Float2 turned(float x, float z, const Int3& size, bool right)
{
    // Clockwise, (x, z) becomes (size.z - z, x): with size x 4 and z 2, (0, 0) lands on (2, 0) and
    // (4, 2) on (0, 4), filling 2 by 4.
    if (right)
        return Float2((float)size.z() - z, x);
    return Float2(z, (float)size.x() - x);
}

CubeBox turnedBox(const CubeBox& box, const Int3& size, bool right)
{
    Float2 a = turned((float)box.min.x(), (float)box.min.z(), size, right);
    Float2 b = turned((float)box.max.x(), (float)box.max.z(), size, right);
    CubeBox result;
    // A turn reverses one horizontal axis, so the turned corners swap roles on it; min and max per
    // axis restore min <= max.
    result.min = Int3((int)std::min(a.x(), b.x()), box.min.y(), (int)std::min(a.y(), b.y()));
    result.max = Int3((int)std::max(a.x(), b.x()), box.max.y(), (int)std::max(a.y(), b.y()));
    return result;
}

}  // namespace

void Clipboard::turnQuarter(bool right)
{
    for (Piece& piece : pieces)
        piece.box = turnedBox(piece.box, size, right);
    for (Object& object : objects) {
        Float2 place = turned(object.offset.x(), object.offset.z(), size, right);
        object.offset = Float3(place.x(), object.offset.y(), place.y());
    }
    std::swap(size.x(), size.z());
}

void Clipboard::mirrorX()
{
    for (Piece& piece : pieces) {
        // The range [min, max) becomes [size - max, size - min): with size.x 10, [2, 5) becomes
        // [5, 8).
        int low = size.x() - piece.box.max.x();
        int high = size.x() - piece.box.min.x();
        piece.box.min.x() = low;
        piece.box.max.x() = high;
    }
    for (Object& object : objects)
        object.offset.x() = (float)size.x() - object.offset.x();
}

int Clipboard::typeIndex(const CubeTypeDescription& description)
{
    // Matching uses sameCubeType, so each description is stored at most once.
    for (size_t i = 0; i < types.size(); i++)
        if (sameCubeType(types[i], description))
            return (int)i;
    types.push_back(description);
    return (int)types.size() - 1;
}

bool sameFaceNames(const CubeTypeDescription& a, const CubeTypeDescription& b)
{
    for (int face = 0; face < nbCubeFaces; face++)
        if (a.textureNames[face] != b.textureNames[face])
            return false;
    return true;
}

bool sameCubeType(const CubeTypeDescription& a, const CubeTypeDescription& b)
{
    return sameFaceNames(a, b) && a.stretchTexture == b.stretchTexture &&
           a.divideTexCoordsBy8 == b.divideTexCoordsBy8 && a.randomTexCoords == b.randomTexCoords &&
           a.collidable == b.collidable;
}
