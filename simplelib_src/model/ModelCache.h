// ModelCache: the process-wide list of loaded models (OBJ, or glTF by the file's name) with use counts, so that every
// ObjModel (and every frame of every animated model) made from the same file shares one
// mesh and one display list.
//
// Entries are never removed: an unloaded entry keeps its place with an empty name, which
// no request can match. A file keeps the geometry of its first load (its scale and weld
// distance); later requests only count a use. Loading reads the file (ObjReader, or
// GltfReader for ".gltf" and ".glb"), scales it, computes facet normals and the vertex
// normals the file lacks, welds when asked, loads the material textures through the
// sprite manager (or uploads the pictures a glTF file carries) and compiles one display
// list of its solid parts and, when some material blends, one of its blended parts, which
// the model's draw leaves to the blend queue. Each list binds what its materials need and
// leaves GL as it found it.
// Depends on: model/ObjReader, model/GltfReader, model/ObjMesh, model/ModelTexture,
// image/SpriteManager, gl/GLManager, gl/BlendQueue, OpenGL (a current context for loading
// and unloading).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ObjMesh.h"

class ModelCache {
public:
    struct Entry {
        std::unique_ptr<ObjMesh> model;
        std::string name;  // the file name; empty once unloaded
        unsigned int displayList = 0;
        unsigned int blendList = 0;  // the blended materials' part; 0 when none blends
        int nbUses = 0;
        // The box around every vertex, in the model's own coordinates; none for a model
        // without vertices.
        bool hasBounds = false;
        Float3 boundsLow, boundsHigh;
    };

    // The index of the entry holding the file, loaded on its first request.
    static int getModel(const std::string& name, float scale, float weldDistance);
    // One use less; the last one unloads the model (display list, textures, mesh).
    static void releaseModel(int index);
    static const Entry& getEntry(int index);
    static int getNbEntries();

private:
    static std::vector<Entry>& entries();
};
