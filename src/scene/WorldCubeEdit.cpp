// The script's changes to the world's cubes, cube by cube and box by box. They use the
// editor's selection operations on the indexed world (editor/SelectionEdit), so the region
// index stays as sound as after an editor edit: no two aggregates share a cube, none spans
// two regions, and every region whose aggregates change (and each neighbour whose faces they
// touch) loses its batches, which the next frame builds again. Objects are never touched.
#include <vector>

#include "editor/SelectionEdit.h"
#include "scene/World.h"

SelectionEdit::Counts World::editCubes(const CubeBox& box, int cubeType)
{
    SelectionEdit::Counts counts;
    if (box.isEmpty())
        return counts;
    bool filling = cubeType != noCubeType;
    if (filling && (cubeType < 0 || cubeType >= indexedWorld.getNbCubeType() ||
                    !SelectionEdit::canHold(indexedWorld, box))) {
        counts.done = false;
        return counts;
    }
    counts = SelectionEdit::erase(indexedWorld, box, false);
    if (!filling)
        return counts;
    if (SelectionEdit::createBox(indexedWorld, box, cubeType))
        counts.cubesAdded = box.volume();
    else
        counts.done = false;
    return counts;
}

int World::cubeTypeAt(const Int3& cube) const
{
    std::vector<CubeZone> zones = indexedWorld.worldIndexator.cubeZonesCrossing(cube, cube + Int3(1, 1, 1));
    return zones.empty() ? noCubeType : zones.front().id;
}
