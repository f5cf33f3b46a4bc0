// One generated region: the slab, the staircases, the relief of a height grid decomposed
// into runs, the additional random heaps and the random objects.
#include "editor/Editor3DWorldGeneration.h"

#include <algorithm>
#include <iostream>

#include "core/FatalError.h"
#include "editor/Editor3D.h"
#include "editor/EditorObjectTools.h"
#include "editor/EditorRandom.h"
#include "editor/GenerationSettings.h"

namespace {

// The kinds of additional random cubes, in the order they are made, with the share of the
// draw r = rand() % 100 that selects each (r below `below`).
// A heap's extent on each side of its centre cube is the product of nbFactors draws of
// (rand() % modulo + factorAdd), 0 without factors; its end lies endAdd further.
struct HeapKind {
    // Cumulative threshold out of 100: a kind is picked when r is below its value and not below
    // the previous kind's, giving shares of 5, 20, 37 and 38 percent.
    int below;
    int nbFactors;
    int modulo;
    int factorAdd;
    int endAdd;
};

// Extents per kind: big multiplies two draws of 1 to 3 (1 to 9); medium one draw of 1 to 3; small
// 0 or 1 with the end one cube further; a single cube has extent 0 and end one further, so begin =
// centre and end = centre + 1.
const HeapKind heapKinds[] = {
    {5, 2, 3, 1, 0},    // big
    {25, 1, 3, 1, 0},   // medium
    {62, 1, 2, 0, 1},   // small
    {100, 0, 1, 0, 1},  // a single cube
};
const int nbHeapKinds = sizeof(heapKinds) / sizeof(heapKinds[0]);

// Axes in the order of the draws of a heap's corners: z, y, x.
const int drawAxes[3] = {2, 1, 0};

// Draws exactly nbFactors numbers, so the single-cube kind draws none and does not move the random
// sequence.
int heapExtent(EditorRandom& random, const HeapKind& kind)
{
    if (kind.nbFactors == 0)
        return 0;
    int extent = 1;
    for (int f = 0; f < kind.nbFactors; f++)
        extent *= random.next() % kind.modulo + kind.factorAdd;
    return extent;
}

}  // namespace

// Only references are kept: the editor, its settings and its random generator must outlive this
// object.
Editor3DWorldGeneration::Editor3DWorldGeneration(Editor3D& parEditor)
    : editor(parEditor), settings(parEditor.generationSettings()), random(parEditor.random())
{
}

// An empty GridSize means no height grid, so the region is a slab or a staircase.
void Editor3DWorldGeneration::generateOneRegion(const Int3& cursor, int hillside, int rangeGeneration,
                                                int bodyCubeType, int topCubeType, int scriptType)
{
    std::cout << "Generate random at " << cursor << " (type " << hillside << ")" << std::flush;
    generateRegion(cursor, hillside, nullptr, rangeGeneration, bodyCubeType, topCubeType, scriptType, GridSize());
    std::cout << "\n";
}

bool Editor3DWorldGeneration::generateRegion(const Int3& centre, int hillside, const unsigned char* heights,
                                             int rangeGeneration, int bodyCubeType, int topCubeType, int scriptType,
                                             const GridSize& sizeHeightmap)
{
    ASSERT(sizeHeightmap.width() <= rangeGeneration && sizeHeightmap.height() <= rangeGeneration,
           "Editor3DWorldGeneration::generateRegion : the height grid has more samples than the region has cubes");
    ASSERT(sizeHeightmap.width() >= 0 && sizeHeightmap.height() >= 0,
           "Editor3DWorldGeneration::generateRegion : negative height grid size");
    ASSERT(hillside >= 0 && hillside <= 4, "Editor3DWorldGeneration::generateRegion : hillside outside 0..4");
    std::cout << "=" << std::flush;

    // Emptied so lifts and object placement see only the boxes of this region; emptied again at
    // the end.
    cubesPosBeg.clear();
    cubesPosEnd.clear();
    // With rangeGeneration 9, half is 4 and the slab spans x0 - 4 to x0 + 4, that is 8 cubes,
    // since the odd cube is dropped.
    Square square{centre.x(), centre.y(), centre.z(), rangeGeneration, rangeGeneration / 2, heights, sizeHeightmap};
    const int x0 = square.x0, y0 = square.y0, z0 = square.z0, u = square.half;
    // A grid is used only when the pointer is set and both sizes are positive.
    bool withGrid = heights != nullptr && sizeHeightmap.width() > 0 && sizeHeightmap.height() > 0;

    // A slope wins over any height grid.
    if (hillside != 0) {
        makeStaircase(square, hillside, topCubeType);
    } else if (!withGrid) {
        Int3 begin(x0 - u, y0, z0 - u), end(x0 + u, y0 + 1, z0 + u);
        editor.createCubeAggregate(begin, end, topCubeType);
        record(begin, end);
    } else {
        int nbSamples = sizeHeightmap.width() * sizeHeightmap.height();
        // A grid of one height is built as a single column instead of one column per run.
        bool allEqual = std::all_of(heights, heights + nbSamples, [heights](unsigned char h) { return h == heights[0]; });
        if (allEqual) {
            Int3 begin(x0 - u, y0, z0 - u), end(x0 + u, y0 + heights[0], z0 + u);
            addColumn(begin, end, bodyCubeType, topCubeType);
            record(begin, end);
        } else {
            makeRelief(square, bodyCubeType, topCubeType);
        }
    }
    // Heaps come after the terrain so their lifts see every recorded terrain box; objects come
    // last so they stand on heaps too.
    addRandomCubes(square, hillside, bodyCubeType, topCubeType);
    addRandomObjects(square, scriptType);
    cubesPosBeg.clear();
    cubesPosEnd.clear();
    return true;
}

// Example: begin.y 10 and end.y 14 give a body from 10 to 13 and a top layer from 13 to 14; a box
// one cube high or less is all top type.
void Editor3DWorldGeneration::addColumn(const Int3& begin, const Int3& end, int bodyCubeType, int topCubeType)
{
    if (end.y() > begin.y() + 1) {
        editor.createCubeAggregate(begin, Int3(end.x(), end.y() - 1, end.z()), bodyCubeType);
        editor.createCubeAggregate(Int3(begin.x(), end.y() - 1, begin.z()), end, topCubeType);
    } else {
        editor.createCubeAggregate(begin, end, topCubeType);
    }
}

// The two vectors stay parallel: entry k of each is one box.
void Editor3DWorldGeneration::record(const Int3& begin, const Int3& end)
{
    cubesPosBeg.push_back(begin);
    cubesPosEnd.push_back(end);
}

void Editor3DWorldGeneration::makeStaircase(const Square& square, int hillside, int topCubeType)
{
    // Hillsides 1 and 2 run along x, 3 and 4 along z; odd ones rise, even ones fall. A step
    // is one cube along the slope and size + 1 cubes across it.
    const bool alongX = hillside <= 2;
    const bool rising = hillside % 2 == 1;
    const int u = square.half;
    const Int3 centre(square.x0, square.y0, square.z0);
    const int along = alongX ? 0 : 2, across = alongX ? 2 : 0;
    // 2u steps, j from -u to u - 1; with u = 2 a rising slope puts steps at y0 - 2 to y0 + 1, a
    // falling one at y0 + 1 down to y0 - 2.
    for (int j = -u; j < u; j++) {
        Int3 begin, end;
        begin[along] = centre[along] + j;
        end[along] = centre[along] + j + 1;
        begin[across] = centre[across] - u;
        end[across] = centre[across] + u + 1;
        begin.y() = rising ? square.y0 + j : square.y0 - j - 1;
        end.y() = begin.y() + 1;
        editor.createCubeAggregate(begin, end, topCubeType);
        record(begin, end);
    }
}

// Both decompositions record their runs closed by a change of height while being computed, so the
// recorded list holds those of both plus every run of the chosen one.
void Editor3DWorldGeneration::makeRelief(const Square& square, int bodyCubeType, int topCubeType)
{
    std::vector<Int3> posBegCubesVert, posEndCubesVert, posBegCubesHoriz, posEndCubesHoriz;
    decompose(square, false, posBegCubesVert, posEndCubesVert);
    decompose(square, true, posBegCubesHoriz, posEndCubesHoriz);
    ASSERT(posBegCubesVert.size() == posEndCubesVert.size(), "Editor3DWorldGeneration : vertical runs");
    ASSERT(posBegCubesHoriz.size() == posEndCubesHoriz.size(), "Editor3DWorldGeneration : horizontal runs");

    // Fewer runs means fewer aggregates; on a tie the horizontal runs are kept.
    bool vertical = posBegCubesVert.size() < posBegCubesHoriz.size();
    const std::vector<Int3>& begins = vertical ? posBegCubesVert : posBegCubesHoriz;
    const std::vector<Int3>& ends = vertical ? posEndCubesVert : posEndCubesHoriz;
    for (size_t i = 0; i < begins.size(); i++) {
        addColumn(begins[i], ends[i], bodyCubeType, topCubeType);
        record(begins[i], ends[i]);
    }
}

void Editor3DWorldGeneration::decompose(const Square& square, bool runsAlongX, std::vector<Int3>& runBegins,
                                        std::vector<Int3>& runEnds)
{
    // Worked in a frame where x is across the strips and z along them; runs along x swap
    // the two axes back when they are stored.
    const int w = square.grid.width(), h = square.grid.height();
    // Strips cover the cubes unevenly by integer division: s = 8 over 3 strips gives bounds 0, 2,
    // 5 and 8 from stripOrigin.
    const int nbStrips = runsAlongX ? h : w, nbSamples = runsAlongX ? w : h;
    const int stripOrigin = (runsAlongX ? square.z0 : square.x0) - square.half;
    const int runOrigin = (runsAlongX ? square.x0 : square.z0) - square.half;
    const int s = square.size;
    // The grid index is a + b x w with a along x; runs along x read strip as b and k as a, runs
    // along z the other way round.
    auto height = [&](int strip, int k) {
        return (int)(runsAlongX ? square.heights[k + strip * w] : square.heights[strip + k * w]);
    };
    // Runs along x were built with x and z swapped; they are swapped back here before storing.
    auto store = [&](const Int3& begin, const Int3& end, bool byChange) {
        Int3 b = runsAlongX ? Int3(begin.z(), begin.y(), begin.x()) : begin;
        Int3 e = runsAlongX ? Int3(end.z(), end.y(), end.x()) : end;
        runBegins.push_back(b);
        runEnds.push_back(e);
        if (byChange)
            record(b, e);
    };

    for (int strip = 0; strip < nbStrips; strip++) {
        // Right edge of the strip; every sample of the strip must end on it.
        const int shouldBeX = stripOrigin + ((strip + 1) * s) / nbStrips;
        Int3 runBegin, runEnd;
        int runHeight = 0;
        for (int k = 0; k < nbSamples; k++) {
            Int3 posBeg(stripOrigin + (strip * s) / nbStrips, square.y0, runOrigin + (k * s) / nbSamples);
            Int3 posEnd(stripOrigin + ((strip + 1) * s) / nbStrips, square.y0 + height(strip, k),
                        runOrigin + ((k + 1) * s) / nbSamples);
            if (shouldBeX != posEnd.x()) {
                std::cout << posEnd << ";" << shouldBeX;
                ASSERT(false, "Editor3DWorldGeneration : a sample leaves its strip");
            }
            ASSERT(shouldBeX == posEnd.x(), "Editor3DWorldGeneration : a sample leaves its strip");
            // An equal neighbour only stretches the open run along z; the run keeps the height of
            // its first sample.
            if (k > 0 && height(strip, k) == runHeight) {
                runEnd.z() = posEnd.z();
                continue;
            }
            // A change of height closes the open run and records it; the last run of a strip is
            // stored after the loop without being recorded.
            if (k > 0)
                store(runBegin, runEnd, true);
            runBegin = posBeg;
            runEnd = posEnd;
            runHeight = height(strip, k);
        }
        if (nbSamples > 0)
            store(runBegin, runEnd, false);
    }
}

// The scan restarts at the first box after every lift, since the new height may overlap a box
// already passed; a box from y 3 to 5 over one ending at y 7 moves to 7 to 9.
void Editor3DWorldGeneration::liftOntoRecorded(Int3& begin, Int3& end, const std::vector<Int3>& begins,
                                               const std::vector<Int3>& ends)
{
    // Each lift raises the box onto the top of the box it overlapped, so the scan ends.
    size_t k = 0;
    while (k < begins.size()) {
        if (end >= begins[k] && begin < ends[k]) {
            int boxHeight = end.y() - begin.y();
            begin.y() = ends[k].y();
            end.y() = begin.y() + boxHeight;
            k = 0;
        } else {
            k++;
        }
    }
}

// The count is drawn in 0 to setting - 1 (no draw when the setting is 0); all kinds are drawn
// first, then heaps are made kind by kind, big ones first.
void Editor3DWorldGeneration::addRandomCubes(const Square& square, int hillside, int bodyCubeType, int topCubeType)
{
    int setting = settings.nbAdditionalRandomCubes;
    int count = setting != 0 ? random.next() % setting : 0;
    int nbOfKind[nbHeapKinds] = {};
    for (int i = 0; i < count; i++) {
        int r = random.next() % 100;
        int kind = 0;
        // Ends for r in 0 to 99, because the last threshold is 100.
        while (r >= heapKinds[kind].below)
            kind++;
        nbOfKind[kind]++;
    }
    for (int kind = 0; kind < nbHeapKinds; kind++)
        for (int i = 0; i < nbOfKind[kind]; i++)
            addRandomCube(square, hillside, kind, bodyCubeType, topCubeType);
}

void Editor3DWorldGeneration::addRandomCube(const Square& square, int hillside, int kind, int bodyCubeType,
                                            int topCubeType)
{
    const int u = square.half;
    // Offsets from the centre lie in -u to size - 1 - u.
    int x = random.next() % square.size - u;
    int w = random.next() % square.size - u;
    // Heaps follow the slope of a staircase.
    const int baseHeights[5] = {square.y0, square.y0 + x, square.y0 - x, square.y0 + w, square.y0 - w};
    Int3 c(square.x0 + x, baseHeights[hillside], square.z0 + w);

    const HeapKind& heap = heapKinds[kind];
    Int3 begin, end;
    // Begin is drawn for z, y and x, then end in the same order; the order fixes which numbers go
    // to which axis.
    for (int axis : drawAxes)
        begin[axis] = c[axis] - heapExtent(random, heap);
    for (int axis : drawAxes)
        end[axis] = c[axis] + heapExtent(random, heap) + heap.endAdd;

    // The lift comes before clamping, and only x and z are clamped to the square; height is left
    // as lifted.
    liftOntoRecorded(begin, end, cubesPosBeg, cubesPosEnd);
    begin.x() = std::max(begin.x(), square.x0 - u);
    begin.z() = std::max(begin.z(), square.z0 - u);
    end.x() = std::min(end.x(), square.x0 + u);
    end.z() = std::min(end.z(), square.z0 + u);
    // A box the clamp leaves with end not greater than begin is neither recorded nor built.
    if (end > begin) {
        record(begin, end);
        addColumn(begin, end, bodyCubeType, topCubeType);
    }
    ASSERT(cubesPosBeg.size() == cubesPosEnd.size(), "Editor3DWorldGeneration : recorded boxes");
}

// Each object draws its x then its z, both within the square's cubes from its minimum corner.
void Editor3DWorldGeneration::addRandomObjects(const Square& square, int scriptType)
{
    int setting = settings.nbCustomObjects;
    int count = setting != 0 ? random.next() % setting : 0;
    const int originX = square.x0 - square.half, originZ = square.z0 - square.half;
    for (int i = 0; i < count; i++) {
        int e = originX + random.next() % square.size;
        int f = originZ + random.next() % square.size;
        ASSERT(cubesPosEnd.size() > 0, "Editor3DWorldGeneration : no box to stand on");
        // The first recorded box, unless a higher one holds the spot strictly inside.
        int ground = cubesPosEnd[0].y();
        for (size_t k = 1; k < cubesPosEnd.size(); k++)
            if (cubesPosEnd[k].y() > ground && cubesPosBeg[k].x() < e && e < cubesPosEnd[k].x() &&
                cubesPosBeg[k].z() < f && f < cubesPosEnd[k].z())
                ground = cubesPosEnd[k].y();
        // The object is placed at the ground's top height, standing on the box.
        EditorObjectTools::placeAtCursor(editor.getIndexedWorld(), Int3(e, ground, f), scriptType);
    }
}
