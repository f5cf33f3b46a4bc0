// The relief of many regions read from the heightmap image, with its progress bar.
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "core/FatalError.h"
#include "core/FileManager.h"
#include "core/GameFiles.h"
#include "editor/Editor3D.h"
#include "editor/Editor3DWorldGeneration.h"
#include "image/Image.h"
#include "image/ImageLoader.h"
#include "image/PngDecoder.h"
#include "platform/Clock.h"
#include "world/IndexedWorld.h"
#include "world/RegionProgressBar.h"
#include "world/WorldIndexator.h"

const std::string Editor3DWorldGeneration::heightmapFile = "world_heightmap.png";

// The file is opened through GameFiles, decoded with the ImageLoader::maxSide limit and closed
// before returning; a decoder failure without a reason gets a generic one.
bool Editor3DWorldGeneration::heightmapReadable(std::string& reason)
{
    FILE* file = GameFiles::state().openRead(heightmapFile);
    if (file == nullptr) {
        reason = "it cannot be opened";
        return false;
    }
    Picture png;
    bool ok = PngDecoder::read_png_file(file, ImageLoader::maxSide, png, reason);
    std::fclose(file);
    if (!ok && reason.empty())
        reason = "it is not a PNG image this engine can decode";
    return ok;
}

bool Editor3DWorldGeneration::generateFromHeightmap(const Int3& cursor, int rangeGeneration, int bodyCubeType,
                                                    int topCubeType, int regionsPerSide, int scriptType)
{
    std::cout << "Generate random full world ..." << std::endl;
    if (!FileManager::fileExists(heightmapFile))
        return false;

    // Samples per side: rangeGeneration 32 with heightmapAccuracy 4 gives m = 8, one sample for
    // every 4 cubes; the grid is reused for each region.
    const int m = rangeGeneration / settings.heightmapAccuracy;
    std::vector<unsigned char> grid((size_t)m * (size_t)m);
    std::unique_ptr<Image> image = Image::loadWithoutTexture(heightmapFile, true);
    const int imageWidth = image->width, imageHeight = image->height;

    // With 8 regions per side t is 4 and i, j run from -4 to 3.
    const float n = (float)regionsPerSide, t = n / 2.f;
    const long long nbRegions = (long long)regionsPerSide * regionsPerSide;
    long long done = 0;
    int64_t lastDrawing = Clock::microseconds();
    for (float i = -t; i < t; i += 1.f)
        for (float j = -t; j < t; j += 1.f) {
            // The image is cut into n x n equal cells; width 256 with n 8 gives columns 0 to 32
            // for i = -4.
            Int2 imagePosExtremity1((int)((float)imageWidth * (i + t) / n), (int)((float)imageHeight * (j + t) / n));
            Int2 imagePosExtremity2((int)((float)imageWidth * (i + t + 1.f) / n),
                                    (int)((float)imageHeight * (j + t + 1.f) / n));
            const int x1 = imagePosExtremity1.x(), y1 = imagePosExtremity1.y();
            const int x2 = imagePosExtremity2.x(), y2 = imagePosExtremity2.y();
            for (int a = 0; a < m; a++)
                for (int b = 0; b < m; b++) {
                    // With a below m the sample never reaches the cell's right or bottom edge.
                    Int2 coordinatesInHeightmapImage(x1 + (a * (x2 - x1)) / m, y1 + (b * (y2 - y1)) / m);
                    ASSERT(coordinatesInHeightmapImage.x() >= imagePosExtremity1.x(), "heightmap sample");
                    ASSERT(coordinatesInHeightmapImage.y() >= imagePosExtremity1.y(), "heightmap sample");
                    ASSERT(coordinatesInHeightmapImage.x() <= imagePosExtremity2.x(), "heightmap sample");
                    ASSERT(coordinatesInHeightmapImage.y() <= imagePosExtremity2.y(), "heightmap sample");
                    // Only the first channel counts; a value of 0 still gives a height of 1 cube.
                    int value = image->picture.at(coordinatesInHeightmapImage.x(), coordinatesInHeightmapImage.y())[0];
                    grid[(size_t)a + (size_t)b * (size_t)m] =
                        (unsigned char)((value * settings.heightmapHeightFactor) / 10 + 1);
                }
            // Regions tile from the cursor: range 32 and i = -4 put the centre at cursor.x - 128 +
            // 16.
            Int3 centre(cursor.x() + (int)((float)rangeGeneration * i) + rangeGeneration / 2, cursor.y(),
                        cursor.z() + (int)((float)rangeGeneration * j) + rangeGeneration / 2);
            GridSize size;
            size.w = size.h = m;
            generateRegion(centre, 0, grid.data(), rangeGeneration, bodyCubeType, topCubeType, scriptType, size);

            done++;
            int64_t now = Clock::microseconds();
            // The bar is redrawn once progressPeriod microseconds have passed; the time is read
            // again after drawing, so drawing time is not counted toward the next wait.
            if (now - lastDrawing >= editor.getIndexedWorld().worldIndexator.progressPeriod) {
                RegionProgressBar::draw(RegionProgressBar::barEnd(done, nbRegions, false), true);
                lastDrawing = Clock::microseconds();
            }
        }
    grid.clear();
    std::cout << "... Generate random full world done." << std::endl;
    image.reset();
    return true;
}
