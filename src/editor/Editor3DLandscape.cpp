// The editor's landscape requests (key g and the "Generate landscapes" entries): what the
// generator cannot serve is refused with a status line, the rest goes to the generator with
// the cursor, the region edge, the selected cube type as body and the next one as top.
#include <string>

#include "core/FileManager.h"
#include "editor/Editor3D.h"
#include "editor/Editor3DWorldGeneration.h"
#include "gl/KeyboardManager.h"
#include "world/IndexedWorld.h"

bool Editor3D::landscapeRefused(int nbScriptObjectTypes)
{
    // The top layers use the type after the selected one.
    if (currentCubeType + 1 >= indexedWorld->getNbCubeType()) {
        showStatus("Landscape needs two cube types: the selected one and the next");
        return true;
    }
    // Below 2 cubes a region's slab and slopes are empty and its random spots undefined.
    if (regionSizeInCubes() < 2) {
        showStatus("Landscape needs regions of at least 2 cubes; this world's regions are " +
                   std::to_string(regionSizeInCubes()) + " cubes wide");
        return true;
    }
    // An object of a type the script does not define would end the game when it runs.
    if (settings.nbCustomObjects != 0 && currentScriptObjectType >= nbScriptObjectTypes) {
        showStatus("Landscape with random objects needs a script object type the script defines (it defines " +
                   std::to_string(nbScriptObjectTypes) + "); nothing is generated");
        return true;
    }
    return false;
}

void Editor3D::generateOneRegion(int hillside, int nbScriptObjectTypes)
{
    if (landscapeRefused(nbScriptObjectTypes))
        return;
    recordEdit("generate one region", [&] {
        Editor3DWorldGeneration(*this).generateOneRegion(cursor, hillside, regionSizeInCubes(), currentCubeType,
                                                         currentCubeType + 1, currentScriptObjectType);
    });
}

bool Editor3D::generateFromHeightmap(int regionsPerSide, int nbScriptObjectTypes)
{
    if (landscapeRefused(nbScriptObjectTypes))
        return true;
    // A heightmap that does not decode would end the game with the world's unsaved edits.
    std::string reason;
    if (FileManager::fileExists(Editor3DWorldGeneration::heightmapFile) &&
        !Editor3DWorldGeneration::heightmapReadable(reason)) {
        showStatus("The heightmap " + Editor3DWorldGeneration::heightmapFile + " cannot be read (" + reason +
                   "); nothing is generated");
        return true;
    }
    bool found = false;
    recordEdit("generate from the heightmap", [&] {
        found = Editor3DWorldGeneration(*this).generateFromHeightmap(cursor, regionSizeInCubes(), currentCubeType,
                                                                     currentCubeType + 1, regionsPerSide,
                                                                     currentScriptObjectType);
    });
    return found;
}
