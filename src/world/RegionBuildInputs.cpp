/*
 * Fills, on the main thread, what a region build reads later on any thread, in the order a direct
 * build would consume it. gather walks the aggregates in list order. Each aggregate whose type has
 * randomTexCoords 0 gets a run of nbBoxShiftDraws drawn values. The first aggregate of each type
 * copies that type's description and texture names. shiftDraws and typeOf then serve these values
 * by index.
 */
#include "world/RegionBuildInputs.h"

#include "core/FatalError.h"
#include "draw/BoxGeometry.h"
#include "world/CubeTypeList.h"
#include "world/CubeZone.h"

void RegionBuildInputs::gather(const std::vector<CubeZone>& zones, CubeTypeList& types)
{
    displayShadows = CubeZone::displayShadows;
    // One slot per type in the list; a slot never reached stays ungathered.
    looks.assign((size_t)types.getNbCubeType(), TypeLook());
    collidableTypes = types.collidableTable();
    draws.clear();
    drawsOfZone.assign(zones.size(), -1);
    // Aggregate by aggregate, in list order as a build at once: its shift draws, then (once
    // per type) its type's textures.
    for (size_t i = 0; i < zones.size(); i++) {
        CubeType* type = types.getCubeType(zones[i].id);
        TypeLook& look = looks[(size_t)zones[i].id];
        if (type->randomTexCoords == 0) {
            // An offset is stored, not a pointer, because the resize below may move the buffer.
            drawsOfZone[i] = (int)draws.size();
            draws.resize(draws.size() + nbBoxShiftDraws);
            drawBoxTextureShifts(&draws[(size_t)drawsOfZone[i]]);
        }
        if (look.gathered)
            continue;
        look.gathered = true;
        look.description = *type;
        for (int f = 0; f < nbCubeFaces; f++)
            for (int shadowed = 0; shadowed < 2; shadowed++)
                look.faceTextures[f][shadowed] = type->faceTexture(f, shadowed != 0);
        look.shadowTexture = type->shadowTexture();
    }
}

const int* RegionBuildInputs::shiftDraws(size_t zoneIndex) const
{
    ASSERT(zoneIndex < drawsOfZone.size(), "RegionBuildInputs : no such aggregate gathered");
    // -1 means the type shifted nothing, so the result is null.
    return drawsOfZone[zoneIndex] < 0 ? nullptr : &draws[(size_t)drawsOfZone[zoneIndex]];
}

const RegionBuildInputs::TypeLook& RegionBuildInputs::typeOf(int typeIndex) const
{
    ASSERT(typeIndex >= 0 && typeIndex < (int)looks.size() && looks[(size_t)typeIndex].gathered,
           "RegionBuildInputs : cube type not gathered");
    return looks[(size_t)typeIndex];
}
