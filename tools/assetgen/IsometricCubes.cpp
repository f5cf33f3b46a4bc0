/*
 * Projects cube corners with a fixed isometric mapping and paints each visible face as a textured
 * parallelogram through Canvas::fillPolygon. Its shader inverts the face's 2x2 basis to find
 * texture coordinates. CubeTextures paints each face picture once per name, and the map caches it,
 * so one object reused for many cubes paints each texture once.
 */
#include "IsometricCubes.h"

#include <algorithm>
#include <vector>

#include "CubeTextures.h"

namespace assetgen {

namespace {

// Paints the parallelogram origin + u e1 + v e2 (u, v in 0..1) with the texture.
void texturedFace(Canvas& canvas, Point2 origin, Point2 e1, Point2 e2, const Canvas& texture, float light)
{
    std::vector<Point2> corners = {origin, {origin.x + e1.x, origin.y + e1.y},
                                   {origin.x + e1.x + e2.x, origin.y + e1.y + e2.y}, {origin.x + e2.x, origin.y + e2.y}};
    // The determinant of the basis [e1 e2], used to invert it by Cramer's rule.
    float det = e1.x * e2.y - e1.y * e2.x;
    canvas.fillPolygon(corners, [&](float x, float y) {
        float dx = x - origin.x, dy = y - origin.y;
        // The point origin + e1 gives u = 1 and v = 0, and origin + e2 gives u = 0 and v = 1.
        float u = (dx * e2.y - dy * e2.x) / det, v = (e1.x * dy - e1.y * dx) / det;
        // Clamping keeps u = 1 on the far edge, and fringe pixels slightly outside 0..1, on the
        // last texel.
        int tx = std::clamp(int(u * texture.width()), 0, texture.width() - 1);
        int ty = std::clamp(int(v * texture.height()), 0, texture.height() - 1);
        return texture.at(tx, ty).scaled(light);
    });
}

}  // namespace

IsometricCubes::IsometricCubes(float parOriginX, float parOriginY, float parA, float parB, float parC)
    : originX(parOriginX), originY(parOriginY), a(parA), b(parB), c(parC)
{
}

Point2 IsometricCubes::project(float x, float y, float z) const
{
    // With a = 10, b = 5 and c = 10, stepping x by 1 moves the point 10 right and 5 down, and
    // stepping y by 1 moves it 10 up.
    return Point2{originX + (x - z) * a, originY + (x + z) * b - y * c};
}

const Canvas& IsometricCubes::texture(const std::string& name)
{
    auto it = textures.find(name);
    // A texture is painted only on its first request; std::map keeps references valid as entries
    // are added.
    if (it == textures.end()) it = textures.emplace(name, CubeTextures::paint(name)).first;
    return it->second;
}

void IsometricCubes::drawCube(Canvas& canvas, int cubeX, int cubeY, int cubeZ, const std::string& top,
                              const std::string& side, float edgeWidth)
{
    float x = float(cubeX), y = float(cubeY), z = float(cubeZ);
    Point2 topBack = project(x, y + 1, z), topRight = project(x + 1, y + 1, z), topLeft = project(x, y + 1, z + 1);
    Point2 topFront = project(x + 1, y + 1, z + 1);
    auto minus = [](Point2 p, Point2 q) { return Point2{p.x - q.x, p.y - q.y}; };
    // Equals (0, c), the screen step from a top corner to the corner below, so side faces stand
    // upright.
    Point2 down = minus(project(x, y, z), project(x, y + 1, z));
    // Top, then the +z face (front left) and the +x face (front right); sides stand upright.
    texturedFace(canvas, topBack, minus(topRight, topBack), minus(topLeft, topBack), texture(top), 1.f);
    // The left side (0.72) is darker than the right side (0.88), and the top is unshaded.
    texturedFace(canvas, topLeft, minus(topFront, topLeft), down, texture(side), 0.72f);
    texturedFace(canvas, topFront, minus(topRight, topFront), down, texture(side), 0.88f);
    // Edges are drawn only on the front: the two front top edges and the front vertical corner.
    Colour edge(0, 0, 0, 0.18f);
    canvas.drawLine(topLeft.x, topLeft.y, topFront.x, topFront.y, edgeWidth, edge);
    canvas.drawLine(topFront.x, topFront.y, topRight.x, topRight.y, edgeWidth, edge);
    canvas.drawLine(topFront.x, topFront.y, topFront.x + down.x, topFront.y + down.y, edgeWidth, edge);
}

}  // namespace assetgen
