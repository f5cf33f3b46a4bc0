// AppIcon: the engine's icon, which the desktop menu shows beside the demo.
//
// One grass cube of the demo's world in isometric view on a transparent ground, drawn
// at each size of the icon theme's folders: "hicolor/NxN/apps/cubewright.png" for N
// in `sizes`. Each size is painted at its own resolution, not scaled down from a
// larger one, so small icons stay sharp.
//
// Depends on: AssetOutput, Canvas, IsometricCubes.
#pragma once

#include <vector>

namespace assetgen {

class AssetOutput;
class Canvas;

class AppIcon {
public:
    static const std::vector<int> sizes;

    // The icon, size x size pixels with alpha.
    static Canvas paint(int size);

    static void generate(AssetOutput& output);
};

}  // namespace assetgen
