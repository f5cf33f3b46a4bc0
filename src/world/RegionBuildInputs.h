// RegionBuildInputs: what building a region's geometry takes from outside its aggregates,
// gathered on the main thread so that the build itself can run on any thread.
//
// Per cube type the aggregates use: its description, whether it is collidable and the GL
// texture names of its faces (looking them up loads the textures: GL, main thread only);
// per aggregate the random draws of its texture shift (the standard generator is global
// state, and the pictures depend on the order of its draws); and whether shadow overlays
// are shown. Gathering looks the types up and takes the draws in the aggregates' list
// order, exactly as building the region on the spot would, so a region built from these
// looks the same as one built at once.
//
// Depends on: world/CubeTypeList, world/CubeZone, draw/BoxGeometry (the shift draws).
#pragma once

#include <vector>

#include "world/CubeTypeDescription.h"

class CubeTypeList;
class CubeZone;

class RegionBuildInputs {
public:
    // Main thread. Every type index of the aggregates must be valid.
    void gather(const std::vector<CubeZone>& zones, CubeTypeList& types);

    // Any thread. Collidability is known for every type of the list (the neighbouring
    // regions' aggregates that may cover a face can be of types this region lacks); the rest
    // for the types and aggregates gathered.
    bool collidable(int typeIndex) const
    {
        return typeIndex >= 0 && (size_t)typeIndex < collidableTypes.size() && collidableTypes[(size_t)typeIndex] != 0;
    }
    const CubeTypeDescription& description(int typeIndex) const { return typeOf(typeIndex).description; }
    unsigned int faceTexture(int typeIndex, int face, bool shadowed) const
    {
        return typeOf(typeIndex).faceTextures[face][shadowed ? 1 : 0];
    }
    unsigned int shadowTexture(int typeIndex) const { return typeOf(typeIndex).shadowTexture; }
    // The aggregate's texture shift draws; null when its type shifts nothing.
    const int* shiftDraws(size_t zoneIndex) const;
    // Shadow overlays are built (CubeZone::displayShadows when gathered).
    bool displayShadows = true;

private:
    struct TypeLook {
        bool gathered = false;
        CubeTypeDescription description;
        unsigned int faceTextures[nbCubeFaces][2] = {};
        unsigned int shadowTexture = 0;
    };
    const TypeLook& typeOf(int typeIndex) const;

    std::vector<TypeLook> looks;   // by type index
    std::vector<char> collidableTypes;  // by type index, every type of the list
    std::vector<int> draws;        // the shift draws, one run per shifted aggregate
    std::vector<int> drawsOfZone;  // per aggregate, where its run starts; -1: none
};
