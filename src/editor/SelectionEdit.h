// SelectionEdit: the editor's operations on a box of cubes of the world: erasing, filling,
// hollowing, replacing one cube type by another, copying into a clipboard and pasting one.
//
// The world holds aggregates, float boxes that never span two regions and never overlap.
// Every operation here keeps that true: an aggregate that the box cuts is taken out and the
// parts of it outside the box are put back (BoxCut) with its cube type, so what lies outside
// the box stays exactly as it was; what is created is cut at region borders. All changes
// go through the region index, which tells its change listener (the edit history) first.
// No GL is involved, and nothing here writes a status line: the results say what was done.
//
// Depends on: editor/CubeBox, editor/BoxCut, editor/Clipboard, editor/CubeGrid,
// world/IndexedWorld (cube types, region index).
#pragma once

#include <vector>

#include "editor/Clipboard.h"
#include "editor/CubeBox.h"

class CubeZone;
class IndexedWorld;

class SelectionEdit {
public:
    // What an operation did.
    struct Counts {
        long long cubesRemoved = 0;  // cubes of aggregates inside the box taken away (replace: turned)
        long long cubesAdded = 0;    // cubes of aggregates created inside the box (replace: turned)
        int objectsRemoved = 0;
        int objectsAdded = 0;
        int cubeTypesAdded = 0;  // paste: types the world did not have
        bool done = true;        // false: refused (nothing changed) or a piece was refused
    };

    // The cubes of an aggregate, its corners rounded to whole cubes.
    static CubeBox zoneBox(const CubeZone& zone, float sizeOneCube);

    // The pieces of a box, one per region of regionSizeInCubes cubes it reaches, in region
    // order (x outermost, z innermost); a box inside one region is its only piece, as it is.
    static std::vector<CubeBox> regionPieces(const CubeBox& box, int regionSizeInCubes);
    // One aggregate of the box's cubes; false when no single region holds it or the type
    // does not exist.
    static bool addBoxInRegion(IndexedWorld& world, const CubeBox& box, int type);
    // The box as aggregates cut at region borders. Pieces are added while all succeed; false
    // after the first refused one, those before it staying. An empty box adds nothing.
    static bool createBox(IndexedWorld& world, const CubeBox& box, int type);

    // Whether the region table can grow to hold the box (nothing changes).
    static bool canHold(const IndexedWorld& world, const CubeBox& box);

    // Takes away every cube inside the box, and (unless told not to) the objects whose
    // position is inside.
    static Counts erase(IndexedWorld& world, const CubeBox& box, bool objectsToo = true);
    // Erases the box, then fills it with that cube type. Refused when the table cannot hold it.
    static Counts fill(IndexedWorld& world, const CubeBox& box, int type);
    // Erases the box, then makes its shell, one cube thick, of that type; inside stays empty.
    static Counts hollow(IndexedWorld& world, const CubeBox& box, int type);
    // Inside the box, the cubes of type fromType become toType.
    static Counts replace(IndexedWorld& world, const CubeBox& box, int fromType, int toType);

    // The aggregates cut to the box and the objects inside, relative to box.min.
    static Clipboard copy(IndexedWorld& world, const CubeBox& box);
    // Erases the box from `at` of the clipboard's size, then puts the clipboard's content
    // there. Each cube type is the world's first one of the same description, else the first
    // with the same face names, else a new type. Refused when the table cannot hold it.
    static Counts paste(IndexedWorld& world, const Clipboard& clipboard, const Int3& at);
    // The world's cube type index for each of the clipboard's types (adding the missing ones).
    static std::vector<int> worldTypesOf(IndexedWorld& world, const Clipboard& clipboard, int& nbAdded);

private:
    // Adds the box (cut at region borders) and counts its cubes.
    static void addCounted(IndexedWorld& world, const CubeBox& box, int type, Counts& counts);
    // Erases the box and adds the parts of `shape` of that type; refused, with nothing
    // changed, when the type does not exist or the table cannot hold the box.
    static Counts eraseThenAdd(IndexedWorld& world, const CubeBox& box, int type, const std::vector<CubeBox>& shape);
};
