/*
 * Paints the title picture in layers, each over the one before. The layers are a sky and rippled
 * sea from a per-pixel view direction, a translucent foam ring around the island's footprint, the
 * island's cubes in sorted order, then the title, subtitle and prompt. buildIsland turns heights
 * sampled from HeightmapPicture into columns of textured cubes, adds two trees and sorts the cubes
 * for drawing. A second, small canvas receives the gem icon, built from filled polygons. Both
 * pictures are written through the AssetOutput given to generate.
 */
#include "TitlePicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AssetOutput.h"
#include "Canvas.h"
#include "HeightmapPicture.h"
#include "IsometricCubes.h"
#include "Noise.h"
#include "SkyPictures.h"
#include "TextPainter.h"

namespace assetgen {

namespace {

// The island in isometric view (IsometricCubes): the scale of a cube and where the origin lands.
const float cubeA = 17.f, cubeB = 8.5f, cubeC = 19.f;
const float islandX = 512.f, islandY = 232.f;
// The island is islandSize cubes along x and along z.
const int islandSize = 16;

// A cube's grid position, with the picture files for its top and its sides.
struct Cube {
    int x, y, z;
    const char* top;
    const char* side;
};

std::vector<Cube> buildIsland()
{
    std::vector<Cube> cubes;
    for (int x = 0; x < islandSize; x++)
        for (int z = 0; z < islandSize; z++) {
            // Cell centres sample the middle 80 percent of HeightmapPicture::size on each axis,
            // shifted in by 26.
            float h = HeightmapPicture::islandHeight((x + 0.5f) / islandSize * HeightmapPicture::size * 0.8f + 26.f,
                                                     (z + 0.5f) / islandSize * HeightmapPicture::size * 0.8f + 26.f);
            // Heights below 0.05 are left as sea. Otherwise h = 0.5 gives top = 4, a column of
            // cubes from y = 0 to y = 4.
            int top = int(h * 9.f);
            if (h < 0.05f) continue;
            for (int y = 0; y <= top; y++) {
                bool surface = y == top;
                // Materials go by column height: up to 1 is all sand, 5 is all stone, 6 or more is
                // stone under a snow cap, and anything else is dirt under a grass top.
                if (top <= 1) cubes.push_back({x, y, z, "sand.png", "sand.png"});
                else if (top >= 6 && surface) cubes.push_back({x, y, z, "snow.png", "snow_side.png"});
                else if (top >= 5) cubes.push_back({x, y, z, "stone.png", "stone.png"});
                else if (surface) cubes.push_back({x, y, z, "grass_top.png", "grass_side.png"});
                else cubes.push_back({x, y, z, "dirt.png", "dirt.png"});
            }
        }
    // Two trees on the grass.
    for (auto [tx, tz] : {std::pair<int, int>{10, 6}, std::pair<int, int>{6, 11}}) {
        // The tree stands on the highest cube of its column, and a column with no cube gets no
        // tree.
        int ground = -1;
        for (const Cube& c : cubes)
            if (c.x == tx && c.z == tz) ground = std::max(ground, c.y);
        if (ground < 0) continue;
        for (int y = ground + 1; y <= ground + 3; y++) cubes.push_back({tx, y, tz, "wood_top.png", "wood_side.png"});
        // Leaves fill two 3 x 3 layers above the trunk. The lower layer drops its centre and the
        // upper layer drops its four corners.
        for (int dx = -1; dx <= 1; dx++)
            for (int dz = -1; dz <= 1; dz++)
                for (int dy = 3; dy <= 4; dy++)
                    if (!(dx == 0 && dz == 0 && dy == 3) && !(dy == 4 && dx != 0 && dz != 0))
                        cubes.push_back({tx + dx, ground + dy + 1, tz + dz, "leaves.png", "leaves.png"});
    }
    // Cubes are drawn in increasing x + y + z, with lower y first on ties, so later cubes paint
    // over earlier ones where they overlap.
    std::sort(cubes.begin(), cubes.end(), [](const Cube& a, const Cube& b) {
        int da = a.x + a.z + a.y, db = b.x + b.z + b.y;
        return da != db ? da < db : a.y < b.y;
    });
    return cubes;
}

void paintBackground(Canvas& canvas)
{
    const float horizon = 300.f;
    // Built once and reused for every pixel and every call.
    static const Noise noise(5);
    canvas.shade([&](float px, float py) {
        // A camera looking toward the sun's side, slightly up; wide field of view.
        float x = (px - TitlePicture::width * 0.5f) / 700.f, y = (horizon - py) / 700.f, z = -1.f;
        float yaw = -0.35f, cy = std::cos(yaw), sy = std::sin(yaw);
        float wx = x * cy + z * sy, wz = -x * sy + z * cy;
        float l = std::sqrt(wx * wx + y * y + wz * wz);
        Colour sky = SkyPictures::skyColour(wx / l, y / l, wz / l);
        if (py > horizon) {
            // The noise's second coordinate grows with the square of the depth below the horizon:
            // 30 pixels down gives 1, 60 gives 4.
            float ripple = noise.fractal(px / 40.f, (py - horizon) * (py - horizon) / 900.f, 3);
            sky = sky.scaled(0.9f + 0.2f * ripple);
        }
        return sky;
    });
}

}  // namespace

void TitlePicture::generate(AssetOutput& output, const std::string& fontFolder)
{
    Canvas canvas(width, height);
    paintBackground(canvas);
    // Foam where the island meets the sea.
    IsometricCubes island(islandX, islandY, cubeA, cubeB, cubeC);
    // The island's centre at height 0 centres the foam ellipse, which has radii of 250 by 125
    // pixels.
    Point2 centre = island.project(islandSize * 0.5f, 0.f, islandSize * 0.5f);
    const float foamX = 250.f, foamY = 125.f;
    canvas.paint(centre.x - foamX, centre.y - foamY, centre.x + foamX, centre.y + foamY,
                 [&](float x, float y) { return (std::hypot((x - centre.x) / foamX, (y - centre.y) / foamY) - 1.f) * foamY; },
                 [&](float x, float y) {
                     // Opacity rises with the sixth power of the ellipse distance, so foam is
                     // faint inside and strongest at the rim: d = 0.8 gives about 0.12, d = 1
                     // gives 0.45.
                     float d = std::hypot((x - centre.x) / foamX, (y - centre.y) / foamY);
                     return Colour(0.9f, 0.97f, 1.f, 0.45f * std::pow(d, 6.f));
                 });
    for (const Cube& cube : buildIsland()) island.drawCube(canvas, cube.x, cube.y, cube.z, cube.top, cube.side);

    TextPainter title(fontFolder + "/DejaVuSans-Bold.ttf", 88);
    TextPainter subtitle(fontFolder + "/DejaVuSans.ttf", 24);
    TextPainter prompt(fontFolder + "/DejaVuSans-Bold.ttf", 26);
    // 37 dark copies at offsets within a radius of about 3.2 pixels form an outline under the gold
    // title drawn next.
    for (int dy = -3; dy <= 3; dy++)
        for (int dx = -3; dx <= 3; dx++)
            if (dx * dx + dy * dy <= 10)
                title.drawCentred(canvas, "Cubewright", width * 0.5f + dx, 78.f + dy, Colour::bytes(40, 26, 10, 200));
    title.drawCentred(canvas, "Cubewright", width * 0.5f, 78.f, Colour::bytes(255, 214, 110));
    subtitle.drawCentredWithShadow(canvas, "An island of cubes, made with the Cubewright engine", width * 0.5f, 142.f,
                                   Colour(1, 1, 1));
    // The box spans 446 to 490, so its middle, 468, is where the prompt is centred.
    canvas.fillRoundedRect(width * 0.5f - 190, 446, width * 0.5f + 190, 490, 22, Colour::bytes(10, 20, 40, 170));
    prompt.drawCentredWithShadow(canvas, "Press any key to play", width * 0.5f, 468.f, Colour(1, 1, 1));
    output.writePng("pictures/title.png", canvas, false);

    // The HUD's gem counter icon: a small cut gem.
    Canvas icon(32, 32);
    std::vector<Point2> outline = {{16, 29}, {3, 12}, {8, 5}, {24, 5}, {29, 12}};
    // A dark shape from the outline's distance, widened by 1.2 pixels, lies under the facets as a
    // border.
    icon.paint(0, 0, 32, 32, [&](float x, float y) { return Canvas::polygonDistance(x, y, outline) - 1.2f; },
               Colour::bytes(8, 40, 34));
    icon.fillPolygon(outline, Colour::bytes(40, 210, 160));
    // A lighter top band, then darker lower-left and lower-right facets, then a white highlight.
    icon.fillPolygon({{8, 5}, {24, 5}, {29, 12}, {3, 12}}, Colour::bytes(150, 255, 220));
    icon.fillPolygon({{16, 29}, {3, 12}, {12, 12}}, Colour::bytes(20, 150, 120));
    icon.fillPolygon({{16, 29}, {20, 12}, {29, 12}}, Colour::bytes(10, 120, 100));
    icon.drawLine(10, 8, 14, 8, 1.5f, Colour(1, 1, 1, 0.9f));
    output.writePng("pictures/gem_icon.png", icon, true);
}

}  // namespace assetgen
