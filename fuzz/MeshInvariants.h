// MeshInvariants: what every mesh a model reader accepts must hold, checked by the OBJ and
// glTF harnesses after the geometry steps the model cache runs: every index that drawing
// and collision follow lies inside its list, and a picture a material carries has the
// power-of-two sides and the bytes its size promises.
// Depends on: model/ObjMesh, FuzzInput (FUZZ_CHECK).
#pragma once

#include "model/ObjMesh.h"

class MeshInvariants {
public:
    static void check(const ObjMesh& mesh);
    // The steps of the model cache after reading (facet normals, the vertex normals the
    // file lacks, welding), each followed by the check, then one segment test.
    static void runCacheSteps(ObjMesh& mesh);
};
