#include "AppIcon.h"

#include <string>

#include "AssetOutput.h"
#include "Canvas.h"
#include "IsometricCubes.h"

namespace assetgen {

const std::vector<int> AppIcon::sizes = {16, 32, 48, 64, 128, 256};

Canvas AppIcon::paint(int size)
{
    Canvas canvas(size, size);
    float s = float(size);
    // The cube fills the square: 2a wide, 2b + c high, with a margin of 1/32.
    float a = s * 0.45f, b = a * 0.5f, c = s * 0.5f;
    float margin = s / 32.f;
    IsometricCubes view(s * 0.5f, margin, a, b, c);
    // A shadow round the cube's foot, then the cube on it: with y = -1 the top face's
    // back corner lands on the origin, at the top of the square.
    Point2 foot = view.project(0.5f, -1.f, 0.5f);
    canvas.paint(0, 0, s, s,
                 [&](float x, float y) {
                     float dx = (x - foot.x) / (a * 1.08f), dy = (y - foot.y) / b;
                     return (dx * dx + dy * dy - 1.f) * b;
                 },
                 Colour(0, 0, 0, 0.25f));
    view.drawCube(canvas, 0, -1, 0, "grass_top.png", "grass_side.png", s / 96.f + 0.5f);
    return canvas;
}

void AppIcon::generate(AssetOutput& output)
{
    for (int size : sizes) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        output.writePng("hicolor/" + folder + "/apps/cubewright.png", paint(size), true);
    }
}

}  // namespace assetgen
