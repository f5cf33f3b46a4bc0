// ObjMesh: a model as read from an OBJ file and its MTL material library, and the
// geometry work done on it after reading (scale, facet normals, vertex normals,
// welding, the segment test used for collisions).
//
// Vertex, normal and texture-coordinate indices in triangles are numbered from 1 as in
// the file; 0 in a normal or texture-coordinate index means "none". The normals the file
// gave come first in the normal list; computed ones follow them. Groups are kept
// most recent first, with the "default" group (created first) last. Material 0 is
// "default". Depends on: core/BasicVector, image/Picture; the sprite of a material's texture is
// filled in by the model cache.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "core/BasicVector.h"
#include "image/Picture.h"

class Sprite;

struct ObjMaterial {
    std::string name;
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 65.0f;
    // The OBJ file's folder followed by the map's file name; empty without a texture.
    std::string textureFile;
    Float3 textureScale = Float3(1.f, 1.f, 1.f);
    // Added to the scaled texture coordinates (s + u, t - v: t is stored flipped).
    Float3 textureOffset = Float3(0.f, 0.f, 0.f);
    // A "map_Ka" line was read: later map lines of this material are ignored.
    bool hasAmbientMap = false;
    // The texture's sprite, obtained and released by the model cache.
    Sprite* texture = nullptr;
    // A picture that came inside the model file (glTF): the model cache makes it the
    // material's own texture (textureId) and deletes that with the model.
    Picture texturePicture;
    unsigned int textureId = 0;
    // How the texture of texturePicture is sampled: GL filter and wrap values (glTF's
    // sampler numbers are GL's). The defaults are those of every other texture.
    struct Sampler {
        int minFilter = 0x2701;  // GL_LINEAR_MIPMAP_NEAREST
        int magFilter = 0x2601;  // GL_LINEAR
        int wrapS = 0x2901;      // GL_REPEAT
        int wrapT = 0x2901;
    };
    Sampler sampler;
    // What the material does with alpha. ALPHA_AS_FOUND (OBJ) keeps the blending and alpha
    // test the draw finds; OPAQUE draws every fragment; MASK drops those whose alpha is
    // below alphaCutoff; BLEND is drawn after the solid scene, blended, without writing depth.
    enum AlphaMode { ALPHA_AS_FOUND, ALPHA_OPAQUE, ALPHA_MASK, ALPHA_BLEND };
    AlphaMode alphaMode = ALPHA_AS_FOUND;
    float alphaCutoff = 0.5f;
    // SIDES_AS_FOUND (OBJ) keeps the face culling the draw finds; SIDES_ONE culls back faces;
    // SIDES_TWO draws and lights both.
    enum Sides { SIDES_AS_FOUND, SIDES_ONE, SIDES_TWO };
    Sides sides = SIDES_AS_FOUND;
};

struct ObjTriangle {
    // Smoothing group of a face read before any "s" line: its computed normals follow
    // the angle rule (computeVertexNormals).
    static const int smoothingByAngle = -1;

    int vindices[3] = {0, 0, 0};
    int nindices[3] = {0, 0, 0};
    int tindices[3] = {0, 0, 0};
    int findex = 0;  // index into facetNormals (from 0)
    // 0: flat ("s off"); above 0: smoothed with the faces of the same group.
    int smoothingGroup = smoothingByAngle;
};

struct ObjGroup {
    std::string name;
    std::vector<int> triangles;  // indices into ObjMesh::triangles (from 0)
    int material = 0;
};

class ObjMesh {
public:
    std::string pathname;
    std::string mtllibname;
    std::vector<Float3> vertices;   // vertex i of the file is vertices[i - 1]
    std::vector<Float3> normals;    // normal i is normals[i - 1]
    std::vector<Float2> texcoords;  // (s, 1 - t of the file); coordinate i is texcoords[i - 1]
    std::vector<Float3> facetNormals;
    std::vector<ObjTriangle> triangles;
    std::list<ObjGroup> groups;
    std::vector<ObjMaterial> materials;
    // The normals came with the file and are drawn as they are (glTF); otherwise the
    // model cache computes them from the faces.
    bool keepNormals = false;
    // normals[0] to normals[nbFileNormals - 1] were read from the file ("vn"): a triangle
    // corner that uses one keeps it when the vertex normals are computed.
    size_t nbFileNormals = 0;

    ObjGroup* findGroup(const std::string& name);
    // Finds the group or creates it at the front of the list.
    ObjGroup& addGroup(const std::string& name);
    // Index of the first material of that name; an unknown name is reported on the error
    // stream and gives material 0.
    int findMaterial(const std::string& name) const;
    // What findMaterial does for a name it does not find: reports it, gives material 0.
    static int unknownMaterial(const std::string& name);

    // Multiplies every vertex by the factor.
    void scale(float factor);
    // One unit normal per triangle: (p1 - p0) x (p2 - p0) normalised; (0, 0, 0) for a
    // degenerate triangle.
    void computeFacetNormals();
    // Gives every triangle corner without a file normal a computed one; the file's
    // normals are kept (made unit length; a zero one counts as missing) and the
    // computed ones of an earlier call are replaced. At each vertex, by the triangles'
    // smoothing groups: flat triangles (group 0) get their facet normal; the triangles
    // of one group above 0 share the average of their facet normals; the triangles
    // without a group follow the angle rule: those whose facet normal is within angle
    // degrees (strictly) of the first of them share their average normal, the others
    // keep their own facet normal. Each triangle counts once in an average.
    void computeVertexNormals(float angle);
    // Merges each vertex into the first kept vertex whose coordinates each differ from
    // it by less than distance, and renumbers the triangles. Kept vertices are found
    // through a grid of cells, so the time grows with the vertex count, not its square.
    void weld(float distance);

    // The first triangle, in stored order, that the segment from start to end crosses
    // (end points on both sides of its plane, or on it, and the crossing point inside the
    // triangle); out receives the crossing point. Needs the facet normals.
    bool segmentHit(const Float3& start, const Float3& end, Float3& out) const;
};
