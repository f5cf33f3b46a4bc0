// IsometricCubes: paints cubes of the demo's cube types in isometric view, as the title
// picture and the application icon show them.
//
// A cube (x, y, z) lands on the picture at (originX + (x - z) * a, originY + (x + z) * b
// - y * c): x runs right and down, z left and down, y up. Each cube shows its top and its
// two front faces (+z on the left, +x on the right), textured with the cube face pictures
// the world uses and shaded by a fixed light. Cubes are painted in the order given, so
// the caller sorts them back to front.
//
// Depends on: Canvas, CubeTextures.
#pragma once

#include <map>
#include <string>

#include "Canvas.h"

namespace assetgen {

class IsometricCubes {
public:
    IsometricCubes(float parOriginX, float parOriginY, float parA, float parB, float parC);

    Point2 project(float x, float y, float z) const;

    // Paints the cube at (x, y, z): the top with one face picture, the front faces with
    // the other (names of CubeTextures), and dark edges `edgeWidth` pixels wide.
    void drawCube(Canvas& canvas, int x, int y, int z, const std::string& top, const std::string& side,
                  float edgeWidth = 1.f);

private:
    float originX, originY, a, b, c;
    // Face pictures painted so far, by name.
    std::map<std::string, Canvas> textures;

    const Canvas& texture(const std::string& name);
};

}  // namespace assetgen
