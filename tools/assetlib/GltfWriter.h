// GltfWriter: writes small glTF 2.0 models for the tests' fixtures and the fuzzing seeds:
// one mesh of one primitive in one node of one scene, in the three forms a model comes
// in: a ".gltf" with its buffer embedded (base64 data URI), a ".gltf" naming a side
// buffer file, and a ".glb" (the JSON and the buffer in one binary file).
//
// The buffer holds the positions, the normals and texture coordinates when given
// (32-bit floats), the second texture coordinate set when given, the indices when given
// (16-bit) and the picture when its bytes are given, each in its own buffer view. Members
// given as JSON text go as they are into the material, its texture reference or a sampler.
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GltfMeshData {
    std::vector<float> positions;   // x, y, z a vertex
    std::vector<float> normals;     // none, or x, y, z a vertex
    std::vector<float> texcoords;   // none, or u, v a vertex
    std::vector<uint16_t> indices;  // none: the vertices in order
    int mode = 4;                   // triangles
    float baseColour[4] = {1.f, 1.f, 1.f, 1.f};
    std::vector<double> translation;  // none, or the node's x, y, z
    std::string imageUri;             // the base colour texture's picture; none when empty
    std::string imageBytes;           // or a PNG stored in the buffer, in a view of its own
    std::vector<float> texcoords1;    // none, or u, v a vertex: TEXCOORD_1
    std::string materialJson;         // more members of the material ("alphaMode":"MASK")
    std::string textureInfoJson;      // more members of the base colour texture ("texCoord":1)
    std::string samplerJson;          // the texture's sampler's members; no sampler when empty
};

class GltfWriter {
public:
    // The buffer's bytes.
    static std::string buffer(const GltfMeshData& mesh);
    // The JSON, its buffer at bufferUri (a file name or a data URI; none: the ".glb" chunk).
    static std::string json(const GltfMeshData& mesh, const std::string& bufferUri);
    // The JSON with the buffer embedded as a base64 data URI.
    static std::string embedded(const GltfMeshData& mesh);
    // The ".glb" bytes.
    static std::string glb(const GltfMeshData& mesh);
    static std::string base64(const std::string& bytes);
    // A cube of side 2 around the origin: 8 corners, 12 triangles facing out.
    static GltfMeshData box();
};
