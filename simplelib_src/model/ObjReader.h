// ObjReader: reads a Wavefront OBJ file and its MTL material libraries into an ObjMesh.
//
// Two passes over the file: the first counts vertices, normals and texture coordinates,
// creates the groups and reads the material libraries (several on one "mtllib" line, a
// name ending with its ".mtl" word, so names may hold blanks); the second reads the
// numbers and the faces (fans of triangles). Negative face indices count back from the
// last element read before the face. Each face keeps the material current when it was
// read: faces go to one group per group name and material. Each triangle keeps the
// smoothing group of its face ("s"), which the vertex normals follow; corners written
// with a normal keep it. Lines may be of any length. Material and texture names are the
// rest of their line, trimmed; map options before the texture's name are read
// (TextureMapArgument).
// Only "map_Kd" and "map_Ka" give a material its texture; other maps are never opened.
// Statements the engine does not use ("vp", "cstype", "l", bump maps, "illum" ...) are
// skipped with one log line per keyword and file.
//
// Malformed input never reads out of bounds: an index of 0, one outside the file's
// elements, a face of fewer than three vertices, an unreadable number or smoothing group,
// or a material's picture that is not there ends the program with a fatal report naming
// the file and the line. Material textures are only named here (the OBJ's folder plus
// the map's file name); the model cache loads them. The time grows with the file's size.
// Depends on: model/ObjMesh, model/TextureMapArgument, core/FatalError, core/FileManager.
#pragma once

#include <memory>
#include <string>

#include "model/ObjMesh.h"

class ObjReader {
public:
    // A new mesh for the caller. A missing file is the fatal report with the
    // condition "file" and "glmReadOBJ() failed: can't open data file:" + path.
    static std::unique_ptr<ObjMesh> readObj(const std::string& path);
    // Adds the materials of the library (the OBJ's folder up to its last '/' followed by
    // name) to the mesh's, after material 0, "default". A missing library is the fatal
    // report "glmReadMTL() failed: can't open material file" naming it.
    static void readMtl(ObjMesh& mesh, const std::string& name);
};
