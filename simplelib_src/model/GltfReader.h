// GltfReader: reads a glTF 2.0 model (".gltf" with its buffers embedded or beside it, or
// ".glb") into the same ObjMesh the OBJ reader makes, so the model cache draws, welds and
// animates it the same way. The file itself is parsed by tinygltf.
//
// What is used: the triangle meshes of every node of the default scene (the first scene
// when none is named; every root node when the file has no scene), placed by the nodes'
// transforms; positions, normals (when every primitive has them; otherwise all are
// computed as for OBJ), and of each material: the base colour factor, the base colour
// texture (PNG or JPEG, decoded by the engine's image loader) with its sampler's filters and
// wraps, the texture coordinate set it names and its KHR_texture_transform, the alpha mode
// (OPAQUE, MASK with its cutoff, BLEND) and doubleSided. A material without a texture draws
// in its plain colour. One material of the mesh per glTF material, after "default"
// (primitives without one). Triangle strips and fans become triangles. Points and lines,
// skins, morph targets, animations, cameras, other scenes, vertex colours, the other
// material maps, emissive colours and other extensions are not drawn, with one "ignoring" log line naming what a file has of
// them (and an alpha cutoff outside 0..1, clamped).
//
// A file of another version than 2.x, one with nothing to draw, required mesh compression
// extensions, missing external buffers or images, an unreadable or damaged file end in the
// fatal report "readGltf() failed: <what> in "<file>"".
// Depends on: tinygltf, model/ObjMesh, model/GltfAccessor, model/NodeTransform, image/ImageLoader,
// core/FatalError.
#pragma once

#include <memory>
#include <string>

#include "model/ObjMesh.h"

class GltfReader {
public:
    // Whether the file name is one of a glTF model: ".gltf" or ".glb", in any case.
    static bool isGltfName(const std::string& path);
    static std::unique_ptr<ObjMesh> readGltf(const std::string& path);
};
