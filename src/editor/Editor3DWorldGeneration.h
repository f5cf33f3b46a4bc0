// Editor3DWorldGeneration: the editor's landscape generator. It fills the world with terrain
// made of cube aggregates, one square of rangeGeneration x rangeGeneration cubes (a region)
// at a time:
//   - a flat slab one cube thick, or a staircase slope rising or falling along x or z
//     (hillsides 1 to 4), around a centre;
//   - the relief of a height grid: runs of equal height along z (vertical) or along x
//     (horizontal), whichever decomposition has fewer runs (horizontal on a tie), each run a
//     column with a body of the body type under a one-cube top layer of the top type;
//   - over 8 x 8 or 32 x 32 regions, the relief read from "world_heightmap.png" (first
//     colour channel x heightmapHeightFactor / 10 + 1 cubes, heightmapAccuracy cubes a sample);
// and, on each generated region, heaps of additional random cubes lifted onto the boxes
// already made and random script objects standing on them.
//
// Boxes are given by their minimum (begin) and maximum (end) corners in cube coordinates.
// Every box goes through the editor's createCubeAggregate, so it is cut at region borders;
// a piece the world refuses is skipped. Objects go through EditorObjectTools, which never
// ends the program. The settings and the random numbers are the editor's
// (Editor3D::generationSettings(), Editor3D::random()); numbers are drawn in a fixed order,
// none when both counts are 0. Progress: one "=" on standard output per region, and a progress bar in the
// window during the heightmap generation (at most every 0.1 s, only when a window exists).
//
// The editor refuses the requests this class cannot serve (no top type, regions below 2
// cubes) before calling it; the checks here are fatal assertions.
//
// Depends on: editor/Editor3D (createCubeAggregate), editor/EditorObjectTools,
// editor/EditorRandom, editor/GenerationSettings, image/Image, image/PngDecoder,
// world/WorldIndexator (progress bar), core/FileManager, core/FatalError.
#pragma once

#include <string>
#include <vector>

#include "core/BasicVector.h"

class Editor3D;
class EditorRandom;
struct GenerationSettings;

class Editor3DWorldGeneration {
public:
    // The heightmap image, relative to the working folder.
    static const std::string heightmapFile;

    // Width (samples along x) and height (samples along z) of a height grid.
    struct GridSize {
        int w = 0;
        int h = 0;
        int width() const { return w; }
        int height() const { return h; }
    };

    explicit Editor3DWorldGeneration(Editor3D& parEditor);

    // One region around the cursor: hillside 0 a slab, 1 to 4 a slope.
    void generateOneRegion(const Int3& cursor, int hillside, int rangeGeneration, int bodyCubeType, int topCubeType,
                           int scriptType);
    // regionsPerSide x regionsPerSide regions from the heightmap around the cursor; false
    // (nothing generated) when the heightmap file does not exist.
    bool generateFromHeightmap(const Int3& cursor, int rangeGeneration, int bodyCubeType, int topCubeType,
                               int regionsPerSide, int scriptType);
    // One square around `centre` at height centre.y; `heights` (sizeHeightmap.w x .h bytes,
    // index a + b x w) may be null. Always true.
    bool generateRegion(const Int3& centre, int hillside, const unsigned char* heights, int rangeGeneration,
                        int bodyCubeType, int topCubeType, int scriptType, const GridSize& sizeHeightmap);
    // A column: a body of bodyCubeType under a one-cube top of topCubeType when it is more
    // than one cube high, else all topCubeType.
    void addColumn(const Int3& begin, const Int3& end, int bodyCubeType, int topCubeType);

    // True when the heightmap file decodes as a PNG image; else the reason.
    static bool heightmapReadable(std::string& reason);

    // Lifts the box (begin, end) onto every recorded box it overlaps, until it overlaps
    // none. Overlap is end >= recorded begin and begin < recorded end on all three axes, so
    // a box touching a recorded one from below or from the side is lifted too.
    static void liftOntoRecorded(Int3& begin, Int3& end, const std::vector<Int3>& begins,
                                 const std::vector<Int3>& ends);

private:
    // The square being generated and the grid that shapes it.
    struct Square {
        int x0, y0, z0;  // centre
        int size;        // rangeGeneration
        int half;        // size / 2
        const unsigned char* heights;
        GridSize grid;
    };

    void record(const Int3& begin, const Int3& end);
    void makeStaircase(const Square& square, int hillside, int topCubeType);
    void makeRelief(const Square& square, int bodyCubeType, int topCubeType);
    // Runs of equal height; runsAlongX false: one strip per sample column a, runs along z.
    // Runs closed by a change of height are also recorded.
    void decompose(const Square& square, bool runsAlongX, std::vector<Int3>& runBegins, std::vector<Int3>& runEnds);
    void addRandomCubes(const Square& square, int hillside, int bodyCubeType, int topCubeType);
    void addRandomCube(const Square& square, int hillside, int kind, int bodyCubeType, int topCubeType);
    void addRandomObjects(const Square& square, int scriptType);

    Editor3D& editor;
    const GenerationSettings& settings;
    EditorRandom& random;
    std::vector<Int3> cubesPosBeg;
    std::vector<Int3> cubesPosEnd;
};
