/*
 * Edits a box of cubes in a world of aggregates, each kept to one region and never overlapping.
 * Every edit takes the aggregates crossing the box out of the region index and puts back, with
 * their own type, the parts outside the box. New cubes go through createBox, which cuts them at
 * region borders into one aggregate per region. fill and hollow go through eraseThenAdd, which
 * checks the type and the region table before changing anything. copy and paste turn aggregates
 * into clipboard pieces relative to the box's corner and back.
 */
#include "editor/SelectionEdit.h"

#include <cmath>

#include "editor/BoxCut.h"
#include "editor/CubeGrid.h"
#include "world/IndexedWorld.h"

namespace {

// The region of a cube coordinate, rounding toward minus infinity.
int regionOfCube(int cube, int regionSizeInCubes)
{
    int r = cube / regionSizeInCubes;
    // Division truncates toward zero, so a negative cube with a remainder goes one region lower:
    // with 16 cubes per region, cube -1 is in region -1, and cube -16 as well.
    return (cube % regionSizeInCubes != 0 && cube < 0) ? r - 1 : r;
}

bool typeExists(const IndexedWorld& world, int type)
{
    return type >= 0 && type < world.getNbCubeType();
}

}  // namespace

CubeBox SelectionEdit::zoneBox(const CubeZone& zone, float sizeOneCube)
{
    CubeBox box;
    WorldIndexator::cubeRangeOf(zone, sizeOneCube, box.min, box.max);
    return box;
}

std::vector<CubeBox> SelectionEdit::regionPieces(const CubeBox& box, int regionSizeInCubes)
{
    const int r = regionSizeInCubes;
    Int3 regionMin, regionMax;
    for (int axis = 0; axis < 3; axis++) {
        // A box with x from 10 to 40 and r 16 reaches regions 0 to 2, giving pieces 10 to 16, 16
        // to 32 and 32 to 40.
        regionMin[axis] = (int)std::floor((float)box.min[axis] / (float)r);
        regionMax[axis] = (int)std::floor((float)box.max[axis] / (float)r);
    }
    if (regionMin == regionMax)
        return {box};

    std::vector<CubeBox> pieces;
    for (int rx = regionMin.x(); rx <= regionMax.x(); rx++)
        for (int ry = regionMin.y(); ry <= regionMax.y(); ry++)
            for (int rz = regionMin.z(); rz <= regionMax.z(); rz++) {
                Int3 region(rx, ry, rz);
                CubeBox piece;
                for (int axis = 0; axis < 3; axis++) {
                    piece.min[axis] = region[axis] == regionMin[axis] ? box.min[axis] : region[axis] * r;
                    piece.max[axis] = region[axis] == regionMax[axis] ? box.max[axis] : (region[axis] + 1) * r;
                }
                // A corner exactly on a region border leaves an empty last piece.
                if (!piece.isEmpty())
                    pieces.push_back(piece);
            }
    return pieces;
}

bool SelectionEdit::addBoxInRegion(IndexedWorld& world, const CubeBox& box, int type)
{
    float edge = world.getSizeOneCube();
    Float3 size = CubeGrid::cubeToWorld(box.size(), edge);
    Float3 centre = CubeGrid::cubeToWorld(box.min, edge) + size * 0.5f;
    return world.addCubeZone(size, centre, type);
}

bool SelectionEdit::createBox(IndexedWorld& world, const CubeBox& box, int type)
{
    if (box.isEmpty())
        return true;
    for (const CubeBox& piece : regionPieces(box, world.regionSizeInCubes()))
        if (!addBoxInRegion(world, piece, type))
            return false;
    return true;
}

bool SelectionEdit::canHold(const IndexedWorld& world, const CubeBox& box)
{
    if (box.isEmpty())
        return true;
    int r = world.regionSizeInCubes();
    Int3 low, high;
    for (int axis = 0; axis < 3; axis++) {
        low[axis] = regionOfCube(box.min[axis], r);
        // max is exclusive, hence the - 1: a box from 0 to 16 with 16 cubes per region needs
        // region 0 only.
        high[axis] = regionOfCube(box.max[axis] - 1, r);
    }
    return world.worldIndexator.canGrowToCover(low, high);
}

void SelectionEdit::addCounted(IndexedWorld& world, const CubeBox& box, int type, Counts& counts)
{
    // The volume is counted only when every piece went in; a box refused halfway leaves its first
    // pieces uncounted.
    if (createBox(world, box, type))
        counts.cubesAdded += box.volume();
    else
        counts.done = false;
}

SelectionEdit::Counts SelectionEdit::erase(IndexedWorld& world, const CubeBox& box, bool objectsToo)
{
    Counts counts;
    if (box.isEmpty())
        return counts;
    float edge = world.getSizeOneCube();
    // cubesRemoved counts only each aggregate's part inside the box, though the whole aggregate is
    // taken out.
    for (const CubeZone& zone : world.worldIndexator.takeCubeZonesCrossing(box.min, box.max)) {
        CubeBox cubes = zoneBox(zone, edge);
        counts.cubesRemoved += cubes.intersection(box).volume();
        // What lies outside the box goes back as it was; those pieces never need a new region.
        for (const CubeBox& piece : BoxCut::subtract(cubes, box))
            if (!createBox(world, piece, zone.id))
                counts.done = false;
    }
    if (objectsToo)
        counts.objectsRemoved = world.worldIndexator.removeObjectsInside(box.min, box.max);
    return counts;
}

SelectionEdit::Counts SelectionEdit::eraseThenAdd(IndexedWorld& world, const CubeBox& box, int type,
                                                  const std::vector<CubeBox>& shape)
{
    Counts counts;
    // Both checks come before the erase, so a refusal leaves the world unchanged; fill's and
    // hollow's shapes lie inside the box, so holding the box is enough.
    if (!typeExists(world, type) || !canHold(world, box)) {
        counts.done = false;
        return counts;
    }
    counts = erase(world, box);
    for (const CubeBox& part : shape)
        addCounted(world, part, type, counts);
    return counts;
}

SelectionEdit::Counts SelectionEdit::fill(IndexedWorld& world, const CubeBox& box, int type)
{
    return eraseThenAdd(world, box, type, {box});
}

SelectionEdit::Counts SelectionEdit::hollow(IndexedWorld& world, const CubeBox& box, int type)
{
    // The shell is the box without its inside; a box 1 or 2 cubes thick has no inside.
    CubeBox inside(box.min + Int3(1, 1, 1), box.max - Int3(1, 1, 1));
    // A 5-cube box has a 3-cube inside, so the shell holds 125 - 27 = 98 cubes.
    return eraseThenAdd(world, box, type, BoxCut::subtract(box, inside));
}

SelectionEdit::Counts SelectionEdit::replace(IndexedWorld& world, const CubeBox& box, int fromType, int toType)
{
    Counts counts;
    if (!typeExists(world, toType)) {
        counts.done = false;
        return counts;
    }
    // fromType is only a filter and needs no check; the same type twice or an empty box changes
    // nothing and reports done.
    if (fromType == toType || box.isEmpty())
        return counts;
    float edge = world.getSizeOneCube();
    // Only aggregates of fromType are taken, so their outer parts go back as fromType.
    for (const CubeZone& zone : world.worldIndexator.takeCubeZonesCrossing(box.min, box.max, fromType)) {
        CubeBox cubes = zoneBox(zone, edge);
        CubeBox turned = cubes.intersection(box);
        for (const CubeBox& piece : BoxCut::subtract(cubes, box))
            if (!createBox(world, piece, fromType))
                counts.done = false;
        addCounted(world, turned, toType, counts);
        // The turned cubes count as removed even when their new aggregate was refused.
        counts.cubesRemoved += turned.volume();
    }
    return counts;
}

Clipboard SelectionEdit::copy(IndexedWorld& world, const CubeBox& box)
{
    Clipboard clipboard;
    clipboard.size = box.size();
    if (box.isEmpty())
        return clipboard;
    float edge = world.getSizeOneCube();
    // Shifts pieces so the box's corner becomes 0: with box.min (10, 0, -4), a cube at (11, 2, -4)
    // moves to (1, 2, 0).
    Int3 origin = Int3(0, 0, 0) - box.min;
    for (const CubeZone& zone : world.worldIndexator.cubeZonesCrossing(box.min, box.max)) {
        if (!typeExists(world, zone.id))
            continue;
        Clipboard::Piece piece;
        piece.box = zoneBox(zone, edge).intersection(box).translated(origin);
        // Pieces name the clipboard's own type list, so the clipboard carries descriptions that
        // paste can match in another world.
        piece.type = clipboard.typeIndex(*world.getCubeType(zone.id));
        clipboard.pieces.push_back(piece);
    }
    for (const CustomObject& object : world.worldIndexator.objectsInside(box.min, box.max)) {
        Clipboard::Object copied;
        for (int axis = 0; axis < 3; axis++)
            copied.offset[axis] = object.position[axis] / edge - (float)box.min[axis];
        copied.type = object.type;
        clipboard.objects.push_back(copied);
    }
    return clipboard;
}

std::vector<int> SelectionEdit::worldTypesOf(IndexedWorld& world, const Clipboard& clipboard, int& nbAdded)
{
    std::vector<int> found;
    nbAdded = 0;
    for (const CubeTypeDescription& wanted : clipboard.types) {
        int same = -1, sameFaces = -1;
        // The scan stops at the first exact match but keeps only the first face-name match, so an
        // exact match later in the list wins over it.
        for (int i = 0; i < world.getNbCubeType() && same < 0; i++) {
            const CubeTypeDescription& type = *world.getCubeType(i);
            if (sameCubeType(type, wanted))
                same = i;
            else if (sameFaces < 0 && sameFaceNames(type, wanted))
                sameFaces = i;
        }
        if (same < 0 && sameFaces < 0) {
            // A type is added only when neither match exists, and its index is the one addCubeType
            // returns.
            sameFaces = world.addCubeType(wanted);
            nbAdded++;
        }
        found.push_back(same >= 0 ? same : sameFaces);
    }
    return found;
}

SelectionEdit::Counts SelectionEdit::paste(IndexedWorld& world, const Clipboard& clipboard, const Int3& at)
{
    CubeBox destination(at, at + clipboard.size);
    // The check comes before any type is added, so a refused paste leaves the world's types as
    // they were.
    if (!canHold(world, destination)) {
        Counts refused;
        refused.done = false;
        return refused;
    }
    int nbTypesAdded = 0;
    std::vector<int> types = worldTypesOf(world, clipboard, nbTypesAdded);
    Counts counts = erase(world, destination);
    counts.cubeTypesAdded = nbTypesAdded;
    for (const Clipboard::Piece& piece : clipboard.pieces) {
        // A piece with a bad type index is skipped and marks the paste not done, while the other
        // pieces still go in.
        if (piece.type < 0 || piece.type >= (int)types.size()) {
            counts.done = false;
            continue;
        }
        // Clipping to the clipboard's size keeps each piece inside the erased destination box.
        addCounted(world, piece.box.intersection(CubeBox(Int3(0, 0, 0), clipboard.size)).translated(at),
                   types[piece.type], counts);
    }
    float edge = world.getSizeOneCube();
    for (const Clipboard::Object& object : clipboard.objects) {
        CustomObject placed;
        for (int axis = 0; axis < 3; axis++)
            placed.position[axis] = ((float)at[axis] + object.offset[axis]) * edge;
        placed.type = object.type;
        if (placed.type >= 0 && world.worldIndexator.addObject(placed))
            counts.objectsAdded++;
        else
            counts.done = false;
    }
    return counts;
}
