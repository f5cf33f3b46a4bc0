/*
 * Loads a glTF 2 file, text or binary, into an ObjMesh. tinygltf parses the file through the
 * game's file layer, and keepImageBytes keeps each image's encoded bytes instead of decoding them.
 * ModelBuilder then turns the materials into ObjMaterials and walks the scene's node tree. It
 * bakes each node's world transform into the positions and normals of every triangle primitive it
 * meets. Mesh material 0 is an added default, so glTF material k becomes mesh material k + 1.
 * Damaged input ends in a fatal report, and features that are not drawn are listed in one log
 * line.
 */
#include "model/GltfReader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>

#include "core/FatalError.h"
#include "core/FileManager.h"
#include "core/GameFiles.h"
#include "image/ImageLoader.h"
#include "model/GltfAccessor.h"
#include "model/NodeTransform.h"

namespace {

// Nodes nested deeper than this are taken for a damaged file.
const int maxNodeDepth = 1000;

// Never returns. It is used for every refusal that is not inside an accessor.
[[noreturn]] void fail(const std::string& path, const std::string& what)
{
    FATAL(("readGltf() failed: " + what + " in \"" + path + "\"").c_str());
}

// What the image callback keeps: each image's encoded bytes by image index.
struct ImageStore {
    const tinygltf::Model* model;  // being loaded: its buffers and views are read already
    // Only images whose bytes came through have an entry; decodeImage treats a missing or empty
    // entry as unreadable.
    std::map<int, std::vector<unsigned char>> bytes;
};

// The library reads a model's side files (buffers, pictures) through the game's file
// layer, as every other read of the game, so a model loads the same from an archive.
tinygltf::FsCallbacks gameFileCallbacks()
{
    // Starts empty; each callback the library may call is filled in below.
    tinygltf::FsCallbacks callbacks = {};
    callbacks.FileExists = [](const std::string& name, void*) { return GameFiles::state().exists(name); };
    // No expansion is done: the name goes to the game's file layer exactly as tinygltf built it.
    callbacks.ExpandFilePath = [](const std::string& name, void*) { return name; };
    callbacks.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* error, const std::string& name,
                                 void*) {
        std::string bytes;
        // The reason for a failed read is left to readFile to write into tinygltf's error text.
        if (!GameFiles::state().readFile(name, bytes, error))
            return false;
        // The file layer returns a string, so its bytes are copied into the vector tinygltf wants.
        out->assign(bytes.begin(), bytes.end());
        return true;
    };
    callbacks.WriteWholeFile = [](std::string* error, const std::string&, const std::vector<unsigned char>&,
                                  void*) {
        *error = "the engine does not write glTF files";
        // Any write is refused with a reason.
        return false;
    };
    return callbacks;
}

// tinygltf hands every image's encoded bytes here (from a data URI, a side file or a
// buffer view); the engine decodes them itself. tinygltf does not check that an image's
// buffer view lies inside its buffer: that is checked here before a byte is read.
bool keepImageBytes(tinygltf::Image* image, const int index, std::string* error, std::string*, int, int,
                    const unsigned char* bytes, int size, void* user)
{
    // user is the ImageStore that readGltf registered together with this callback.
    ImageStore& store = *static_cast<ImageStore*>(user);
    // Images given by URI have no buffer view and skip the range check.
    if (image->bufferView >= 0) {
        const tinygltf::BufferView& view = store.model->bufferViews.at(image->bufferView);
        const size_t bufferSize = store.model->buffers.at(view.buffer).data.size();
        // The subtraction keeps the test from wrapping. A negative size would become a huge count
        // in the assign below.
        if (view.byteOffset > bufferSize || view.byteLength > bufferSize - view.byteOffset || size < 0) {
            *error += "image " + std::to_string(index) + ": buffer view " + std::to_string(image->bufferView) +
                      " runs past the end of its buffer\n";
            // The reason is appended as its own line, and oneLine later joins such lines for the
            // fatal report.
            return false;
        }
    }
    // Keyed by glTF image index, which decodeImage looks up.
    store.bytes[index].assign(bytes, bytes + size);
    return true;
}

class ModelBuilder {
public:
    // visited gets one flag per node, all clear; addNode sets them.
    ModelBuilder(const tinygltf::Model& parModel, const std::string& parPath,
                 const std::map<int, std::vector<unsigned char>>& parImages, ObjMesh& parMesh)
        : model(parModel), path(parPath), images(parImages), mesh(parMesh), visited(parModel.nodes.size(), false)
    {
    }

    void addMaterials();
    void addScene();
    bool everyPrimitiveHadNormals() const { return allNormals; }
    // What the file has that is not drawn, or drawn otherwise than it asks.
    const std::vector<std::string>& getNotes() const { return notes; }

private:
    // How a material's primitives take their texture coordinates: the set it names, and the
    // base colour texture's transform (scale, then rotation, then offset).
    struct TexcoordUse {
        // Selects the attribute TEXCOORD_<set>, e.g. 1 reads TEXCOORD_1.
        int set = 0;
        double offset[2] = {0., 0.};
        double rotation = 0.;
        double scale[2] = {1., 1.};
    };
    TexcoordUse texcoordUseOf(const tinygltf::TextureInfo& info) const;
    ObjMaterial::Sampler samplerOf(const tinygltf::Texture& texture, int materialIndex) const;
    void note(const std::string& what);

    void addNode(int index, const NodeTransform& parent, int depth);
    void addPrimitive(const tinygltf::Primitive& primitive, const std::string& name, const NodeTransform& world);
    Picture decodeImage(int index) const;

    const tinygltf::Model& model;
    // path and images are references, so the builder must not outlive readGltf's locals.
    const std::string& path;
    const std::map<int, std::vector<unsigned char>>& images;
    ObjMesh& mesh;
    std::vector<bool> visited;
    // Filled by addMaterials and read by addPrimitive, so addMaterials must run before addScene.
    std::vector<TexcoordUse> texcoordUses;  // by glTF material
    std::vector<std::string> notes;
    // Cleared as soon as one primitive without NORMAL is added; readGltf then drops every normal.
    bool allNormals = true;
};

// A note raised by many primitives, such as "points and lines", is kept once.
void ModelBuilder::note(const std::string& what)
{
    if (std::find(notes.begin(), notes.end(), what) == notes.end())
        notes.push_back(what);
}

// The numbers of an array of n numbers, when the value is one.
bool readNumbers(const tinygltf::Value& value, double* out, size_t n)
{
    // All or nothing: out is written only when every entry is a number, so a malformed offset
    // keeps its default (0, 0).
    if (!value.IsArray() || value.ArrayLen() != n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (!value.Get((int)i).IsNumber())
            return false;
    for (size_t i = 0; i < n; i++)
        out[i] = value.Get((int)i).GetNumberAsDouble();
    return true;
}

ModelBuilder::TexcoordUse ModelBuilder::texcoordUseOf(const tinygltf::TextureInfo& info) const
{
    TexcoordUse use;
    // Without the extension, this set and an identity transform are used.
    use.set = info.texCoord;
    // Only the transform of the base colour texture is read. The extension's own texCoord
    // overrides the set named by the texture info.
    auto found = info.extensions.find("KHR_texture_transform");
    if (found != info.extensions.end() && found->second.IsObject()) {
        const tinygltf::Value& transform = found->second;
        if (transform.Has("offset"))
            readNumbers(transform.Get("offset"), use.offset, 2);
        if (transform.Has("scale"))
            readNumbers(transform.Get("scale"), use.scale, 2);
        if (transform.Has("rotation") && transform.Get("rotation").IsNumber())
            use.rotation = transform.Get("rotation").GetNumberAsDouble();
        if (transform.Has("texCoord") && transform.Get("texCoord").IsInt())
            use.set = transform.Get("texCoord").Get<int>();
    }
    return use;
}

ObjMaterial::Sampler ModelBuilder::samplerOf(const tinygltf::Texture& texture, int materialIndex) const
{
    ObjMaterial::Sampler sampler;
    // A texture without a sampler keeps the engine's default Sampler.
    if (texture.sampler < 0)
        return sampler;
    // A sampler index past the list is fatal, while bad values inside a sampler are only ignored.
    if ((size_t)texture.sampler >= model.samplers.size())
        fail(path,
             "material " + std::to_string(materialIndex) + ": no such sampler " + std::to_string(texture.sampler));
    const tinygltf::Sampler& source = model.samplers[texture.sampler];
    const int minFilters[] = {TINYGLTF_TEXTURE_FILTER_NEAREST,
                              TINYGLTF_TEXTURE_FILTER_LINEAR,
                              TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST,
                              TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST,
                              TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR,
                              TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR};
    const int wraps[] = {TINYGLTF_TEXTURE_WRAP_REPEAT, TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE,
                         TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT};
    auto isOneOf = [](int value, const int* list, size_t n) { return std::find(list, list + n, value) != list + n; };
    // Values the file does not give, or gives wrong, keep the engine's defaults.
    if (isOneOf(source.minFilter, minFilters, 6))
        sampler.minFilter = source.minFilter;
    // Magnification allows only NEAREST and LINEAR, the first two entries of minFilters, so a
    // mipmap filter given as the mag filter is ignored.
    if (isOneOf(source.magFilter, minFilters, 2))
        sampler.magFilter = source.magFilter;
    if (isOneOf(source.wrapS, wraps, 3))
        sampler.wrapS = source.wrapS;
    if (isOneOf(source.wrapT, wraps, 3))
        sampler.wrapT = source.wrapT;
    return sampler;
}

Picture ModelBuilder::decodeImage(int index) const
{
    if (index < 0 || (size_t)index >= model.images.size())
        fail(path, "no such image " + std::to_string(index));
    const tinygltf::Image& image = model.images[index];
    // Embedded images (data URI or buffer view) get a made-up name for reports. Side files are
    // named by the model's directory followed by the URI.
    const std::string name = image.uri.empty() || image.uri.compare(0, 5, "data:") == 0
                                 ? path + " image " + std::to_string(index)
                                 : FileManager::getDirectory(path) + image.uri;
    auto bytes = images.find(index);
    if (bytes == images.end() || bytes->second.empty())
        fail(path, "image " + std::to_string(index) + " (\"" + name + "\") cannot be read");
    const std::vector<unsigned char>& data = bytes->second;
    // fmemopen (POSIX) gives the picture loaders a read-only FILE over the kept bytes, and the
    // unique_ptr closes it when the function returns.
    std::unique_ptr<FILE, int (*)(FILE*)> file(fmemopen((void*)data.data(), data.size(), "rb"), std::fclose);
    if (!file)
        fail(path, "image " + std::to_string(index) + " cannot be opened");
    Picture picture;
    // The format is chosen by its signature, not by a name or MIME type: 0x89 "PNG" starts a PNG
    // file, and 0xFF 0xD8 starts a JPEG.
    if (data.size() >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
        picture = ImageLoader::loadPng(file.get(), name, false);
    else if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        picture = ImageLoader::loadJpeg(file.get(), name, false);
    else
        fail(path, "image " + std::to_string(index) + " (\"" + name + "\") is neither PNG nor JPEG");
    // Each side is replaced by powerOfTwoAbove of it, and the picture is resampled only when a
    // side changes.
    const int width = ImageLoader::powerOfTwoAbove(picture.width);
    const int height = ImageLoader::powerOfTwoAbove(picture.height);
    if (width != picture.width || height != picture.height)
        picture = ImageLoader::resampled(picture, width, height);
    return picture;
}

void ModelBuilder::addMaterials()
{
    // "default", for primitives without a material: glTF's default material, opaque and
    // single-sided.
    mesh.materials.assign(1, ObjMaterial());
    // Index 0 is reserved here, which is why addPrimitive adds 1 to a glTF material index.
    mesh.materials[0].name = "default";
    mesh.materials[0].alphaMode = ObjMaterial::ALPHA_OPAQUE;
    mesh.materials[0].sides = ObjMaterial::SIDES_ONE;
    // Reset for each glTF material; untextured materials keep set 0 with no transform.
    texcoordUses.assign(model.materials.size(), TexcoordUse());
    for (size_t i = 0; i < model.materials.size(); i++) {
        const tinygltf::Material& source = model.materials[i];
        const tinygltf::PbrMetallicRoughness& pbr = source.pbrMetallicRoughness;
        ObjMaterial material;
        material.name = source.name;
        // A factor that is not four numbers leaves ObjMaterial's default colours. The base colour
        // also serves as the ambient colour.
        if (pbr.baseColorFactor.size() == 4)
            for (int c = 0; c < 4; c++) {
                material.diffuse[c] = (float)pbr.baseColorFactor[c];
                material.ambient[c] = (float)pbr.baseColorFactor[c];
            }
        // Any other value, "OPAQUE" or unknown, is drawn opaque.
        if (source.alphaMode == "MASK")
            material.alphaMode = ObjMaterial::ALPHA_MASK;
        else if (source.alphaMode == "BLEND")
            material.alphaMode = ObjMaterial::ALPHA_BLEND;
        else
            material.alphaMode = ObjMaterial::ALPHA_OPAQUE;
        const double cutoff = source.alphaCutoff;
        // Out-of-range values are clamped and noted: 1.5 gives 1, and -0.2 gives 0. NaN fails both
        // comparisons, is not above 1, and so gives 0.
        if (!(cutoff >= 0. && cutoff <= 1.)) {
            material.alphaCutoff = cutoff > 1. ? 1.f : 0.f;  // NaN reads as 0
            char clamped[96];
            std::snprintf(clamped, sizeof clamped, "alpha cutoff %g of material %zu (clamped to %g)", cutoff, i,
                          (double)material.alphaCutoff);
            note(clamped);
        } else {
            material.alphaCutoff = (float)cutoff;
        }
        material.sides = source.doubleSided ? ObjMaterial::SIDES_TWO : ObjMaterial::SIDES_ONE;
        const int texture = pbr.baseColorTexture.index;
        if (texture >= 0) {
            if ((size_t)texture >= model.textures.size())
                fail(path, "material " + std::to_string(i) + ": no such texture " + std::to_string(texture));
            // decodeImage refuses a source index that names no image.
            material.texturePicture = decodeImage(model.textures[texture].source);
            material.sampler = samplerOf(model.textures[texture], (int)i);
            texcoordUses[i] = texcoordUseOf(pbr.baseColorTexture);
        }
        // Pushed after the default, so glTF material i lands at index i + 1.
        mesh.materials.push_back(material);
    }
}

void ModelBuilder::addScene()
{
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A defaultScene of -1 means the file names none, so the first scene is used.
        int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        if ((size_t)scene >= model.scenes.size())
            fail(path, "no such scene " + std::to_string(scene));
        roots = model.scenes[scene].nodes;
    } else {
        // No scene: every node that is no other node's child.
        std::vector<bool> isChild(model.nodes.size(), false);
        for (const tinygltf::Node& node : model.nodes)
            for (int child : node.children)
                if (child >= 0 && (size_t)child < isChild.size())
                    isChild[child] = true;
        for (size_t i = 0; i < model.nodes.size(); i++)
            if (!isChild[i])
                roots.push_back((int)i);
    }
    // Each root starts from the identity transform at depth 0.
    for (int root : roots)
        addNode(root, NodeTransform(), 0);
}

void ModelBuilder::addNode(int index, const NodeTransform& parent, int depth)
{
    if (index < 0 || (size_t)index >= model.nodes.size())
        fail(path, "no such node " + std::to_string(index));
    // visited stops cycles. It also refuses a node reached twice, through two parents or listed
    // twice among the roots, so a node cannot be instanced more than once.
    if (visited[index])
        fail(path, "node " + std::to_string(index) + " appears twice in the scene");
    // Bounds the recursion depth on malformed or hostile nesting.
    if (depth > maxNodeDepth)
        fail(path, "nodes nested deeper than " + std::to_string(maxNodeDepth));
    visited[index] = true;
    const tinygltf::Node& node = model.nodes[index];
    // The parent's world transform is combined with this node's own transform, and the children
    // inherit the result.
    const NodeTransform world = parent * NodeTransform::ofNode(node, index, path);
    if (node.mesh >= 0) {
        if ((size_t)node.mesh >= model.meshes.size())
            fail(path, "node " + std::to_string(index) + ": no such mesh " + std::to_string(node.mesh));
        const tinygltf::Mesh& source = model.meshes[node.mesh];
        // Primitives are named like "mesh 2 primitive 0" in reports.
        for (size_t p = 0; p < source.primitives.size(); p++)
            addPrimitive(source.primitives[p], "mesh " + std::to_string(node.mesh) + " primitive " + std::to_string(p),
                         world);
    }
    for (int child : node.children)
        addNode(child, world, depth + 1);
}

int attribute(const tinygltf::Primitive& primitive, const char* name)
{
    auto found = primitive.attributes.find(name);
    // Gives -1 when the primitive lacks the attribute.
    return found == primitive.attributes.end() ? -1 : found->second;
}

void ModelBuilder::addPrimitive(const tinygltf::Primitive& primitive, const std::string& name,
                                const NodeTransform& world)
{
    // glTF allows mode to be left out, and -1 is read as TRIANGLES.
    const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
    if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN) {
        // Points and lines are skipped with a note, not refused.
        note("points and lines");
        return;
    }
    // Checked before texcoordUses is indexed by the material.
    if (primitive.material >= 0 && (size_t)primitive.material >= model.materials.size())
        fail(path, name + ": no such material " + std::to_string(primitive.material));
    const TexcoordUse use = primitive.material >= 0 ? texcoordUses[primitive.material] : TexcoordUse();
    // Only the set chosen by the material is read; other TEXCOORD_n attributes are ignored.
    const std::string texcoordName = "TEXCOORD_" + std::to_string(use.set);
    const int positionIndex = attribute(primitive, "POSITION");
    if (positionIndex < 0)
        fail(path, name + " has no POSITION");
    GltfAccessor positions(model, positionIndex, 3, name + " POSITION", path);
    const size_t count = positions.count();
    const int normalIndex = attribute(primitive, "NORMAL"), texcoordIndex = attribute(primitive, texcoordName.c_str());
    std::unique_ptr<GltfAccessor> normals, texcoords;
    if (normalIndex >= 0)
        normals.reset(new GltfAccessor(model, normalIndex, 3, name + " NORMAL", path));
    if (texcoordIndex >= 0)
        texcoords.reset(new GltfAccessor(model, texcoordIndex, 2, name + " " + texcoordName, path));
    // Normals and texcoords are stored per vertex, so their counts must equal the positions'
    // count.
    if ((normals && normals->count() != count) || (texcoords && texcoords->count() != count))
        fail(path, name + ": its attributes have different counts");
    // The limit counts vertices over all primitives so far: 16,777,000 already stored plus 300
    // more exceeds 2^24 and is fatal.
    if (mesh.vertices.size() + count > (size_t)GltfAccessor::maxElements)
        fail(path, "more than " + std::to_string(GltfAccessor::maxElements) + " vertices");
    allNormals = allNormals && normals != nullptr;

    // Recorded before appending, so this primitive's triangle indices can be offset into the
    // shared lists.
    const int firstVertex = (int)mesh.vertices.size(), firstNormal = (int)mesh.normals.size(),
              firstTexcoord = (int)mesh.texcoords.size();
    for (size_t i = 0; i < count; i++) {
        // Positions take the full world transform through point; normals go through normal.
        mesh.vertices.push_back(world.point(positions.get(i, 0), positions.get(i, 1), positions.get(i, 2)));
        if (normals)
            mesh.normals.push_back(world.normal(normals->get(i, 0), normals->get(i, 1), normals->get(i, 2)));
        if (texcoords) {  // glTF's (0, 0) is the picture's top left corner, as the engine's
            // The order is scale, then rotation, then offset. With rotation pi/2 (c = 0, s = 1),
            // (u, v) = (1, 0) becomes (0, -1) before the offset.
            const double u = texcoords->get(i, 0) * use.scale[0], v = texcoords->get(i, 1) * use.scale[1];
            const double c = std::cos(use.rotation), s = std::sin(use.rotation);
            mesh.texcoords.push_back(
                Float2((float)(c * u + s * v + use.offset[0]), (float)(-s * u + c * v + use.offset[1])));
        }
    }

    std::vector<size_t> order;
    if (primitive.indices >= 0) {
        GltfAccessor indices(model, primitive.indices, 1, name + " indices", path);
        for (size_t i = 0; i < indices.count(); i++) {
            size_t index = indices.index(i);
            // An index past this primitive's own vertices is fatal, so no triangle reaches another
            // primitive's vertices.
            if (index >= count)
                fail(path, name + ": index " + std::to_string(index) + " out of range (" + std::to_string(count) +
                               " vertices)");
            order.push_back(index);
        }
    } else {
        // Without an index accessor, the vertices are used in stored order.
        for (size_t i = 0; i < count; i++)
            order.push_back(i);
    }

    int material = 0;
    std::string groupName = "default";
    if (primitive.material >= 0) {
        // For example, glTF material 2 becomes mesh material 3, in a group named "material 2".
        material = primitive.material + 1;
        groupName = "material " + std::to_string(primitive.material);
    }
    ObjGroup& group = mesh.addGroup(groupName);
    group.material = material;

    // A mirroring transform turns the faces inside out: their corners are swapped back.
    const bool mirrored = world.determinant3() < 0;
    auto addTriangle = [&](size_t a, size_t b, size_t c) {
        if (mirrored)
            std::swap(b, c);
        ObjTriangle triangle;
        const size_t corners[3] = {a, b, c};
        for (int k = 0; k < 3; k++) {
            // Indices are 1-based, and 0 stands for an absent normal or texcoord.
            triangle.vindices[k] = firstVertex + (int)corners[k] + 1;
            triangle.nindices[k] = normals ? firstNormal + (int)corners[k] + 1 : 0;
            triangle.tindices[k] = texcoords ? firstTexcoord + (int)corners[k] + 1 : 0;
        }
        // The group records the triangle's position in mesh.triangles, taken before the push.
        group.triangles.push_back((int)mesh.triangles.size());
        mesh.triangles.push_back(triangle);
    };
    // Leftover indices are ignored: 7 indices give 2 triangles. In strips, odd triangles swap
    // their first two corners to keep the winding: indices 0..4 give (0,1,2), (2,1,3), (2,3,4). In
    // fans, 0..4 give (1,2,0), (2,3,0), (3,4,0), which wind as (0,i,i+1).
    if (mode == TINYGLTF_MODE_TRIANGLES)
        for (size_t i = 0; i + 2 < order.size(); i += 3)
            addTriangle(order[i], order[i + 1], order[i + 2]);
    else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP)
        for (size_t i = 0; i + 2 < order.size(); i++)
            if (i % 2 == 0)
                addTriangle(order[i], order[i + 1], order[i + 2]);
            else
                addTriangle(order[i + 1], order[i], order[i + 2]);
    else
        for (size_t i = 1; i + 1 < order.size(); i++)
            addTriangle(order[i], order[i + 1], order[0]);
}

// One log line naming what the file has that the engine does not use, or uses otherwise
// than it asks (notes).
void logIgnored(const tinygltf::Model& model, const std::string& path, const std::vector<std::string>& notes)
{
    std::vector<std::string> ignored;
    // These flags scan every mesh in the file, not just those reached from the scene.
    bool targets = false, colours = false;
    for (const tinygltf::Mesh& mesh : model.meshes)
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            targets = targets || !primitive.targets.empty();
            colours = colours || primitive.attributes.count("COLOR_0") > 0;
        }
    bool otherMaps = false, emissive = false;
    for (const tinygltf::Material& material : model.materials) {
        const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
        // Any texture other than the base colour counts, on any material.
        otherMaps = otherMaps || pbr.metallicRoughnessTexture.index >= 0 || material.normalTexture.index >= 0 ||
                    material.occlusionTexture.index >= 0 || material.emissiveTexture.index >= 0;
        // Any nonzero emissive component counts.
        for (double e : material.emissiveFactor)
            emissive = emissive || e != 0.;
    }
    if (!model.skins.empty())
        ignored.push_back("skins");
    if (targets)
        ignored.push_back("morph targets");
    if (!model.animations.empty())
        ignored.push_back("animations");
    if (!model.cameras.empty())
        ignored.push_back("cameras");
    if (model.scenes.size() > 1)
        ignored.push_back("scenes other than the default");
    if (colours)
        ignored.push_back("vertex colours");
    if (otherMaps)
        ignored.push_back("material maps other than the base colour");
    if (emissive)
        ignored.push_back("emissive colours");
    // Builder notes follow the file-wide findings, then every used extension except
    // KHR_texture_transform, which texcoordUseOf reads.
    ignored.insert(ignored.end(), notes.begin(), notes.end());
    for (const std::string& extension : model.extensionsUsed)
        if (extension != "KHR_texture_transform")
            ignored.push_back(extension);
    if (ignored.empty())
        return;
    std::string list;
    for (const std::string& what : ignored)
        list += (list.empty() ? "" : ", ") + what;
    // Printed on standard output, e.g. readGltf(): ignoring in "a.gltf": animations, points and
    // lines.
    std::cout << "readGltf(): ignoring in \"" << path << "\": " << list << std::endl;
}

// tinygltf's messages, one line each, as one line.
std::string oneLine(std::string text)
{
    // Trailing whitespace goes first, so a final newline leaves no dangling "; ". For example,
    // "a\nb\n" becomes "a; b".
    while (!text.empty() && std::isspace((unsigned char)text.back()))
        text.pop_back();
    for (size_t pos = text.find('\n'); pos != std::string::npos; pos = text.find('\n', pos))
        text.replace(pos, 1, "; ");
    return text;
}

}  // namespace

bool GltfReader::isGltfName(const std::string& path)
{
    std::string lower;
    for (char c : path)
        lower += (char)std::tolower((unsigned char)c);
    auto endsWith = [&](const std::string& end) {
        return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith(".gltf") || endsWith(".glb");
}

std::unique_ptr<ObjMesh> GltfReader::readGltf(const std::string& path)
{
    // The binary form is known by its first bytes, whatever the name says.
    char magic[4] = {0, 0, 0, 0};
    {
        // Opened only to read the magic, and closed at the end of this block before tinygltf opens
        // the file itself.
        std::unique_ptr<FILE, int (*)(FILE*)> file(GameFiles::state().openRead(path), std::fclose);
        if (!file)
            fail(path, "can't open the file");
        // A short read without an error (a file under 4 bytes) leaves zeros, so the file is taken
        // for text and tinygltf reports the problem.
        if (std::fread(magic, 1, 4, file.get()) != 4 && std::ferror(file.get()))
            fail(path, "can't read the file");
    }
    // These are the four magic bytes that open every binary glTF file.
    const bool binary = magic[0] == 'g' && magic[1] == 'l' && magic[2] == 'T' && magic[3] == 'F';

    tinygltf::Model model;
    // The model's address is stored before loading, because keepImageBytes looks into it while
    // parsing is still going on.
    ImageStore images = {&model, {}};
    {
        tinygltf::TinyGLTF loader;
        // With this image loader, tinygltf hands over the bytes and decodes nothing itself.
        loader.SetImageLoader(keepImageBytes, &images);
        loader.SetFsCallbacks(gameFileCallbacks());
        std::string error, warning;
        bool loaded = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, path)
                             : loader.LoadASCIIFromFile(&model, &error, &warning, path);
        // An empty error message still gets a reason.
        if (!loaded)
            fail(path, error.empty() ? "not a glTF file" : oneLine(error));
    }

    // Compressed geometry would read as empty accessors: refused rather than drawn wrong.
    for (const std::string& extension : model.extensionsRequired)
        if (extension.find("compression") != std::string::npos)
            fail(path, "the extension " + extension + " is required, and compressed meshes are not read");

    // A glTF 1.0 file parses, but means other things by the same names.
    if (model.asset.version.compare(0, 1, "2") != 0 ||
        (model.asset.version.size() > 1 && model.asset.version[1] != '.'))
        fail(path, "glTF version \"" + model.asset.version + "\" is not read (2.x only)");

    auto mesh = std::make_unique<ObjMesh>();
    mesh->pathname = path;
    // The default group exists before any primitive is added.
    mesh->addGroup("default");
    ModelBuilder builder(model, path, images.bytes, *mesh);
    // This order is required: addPrimitive reads the texcoordUses and the material count that
    // addMaterials sets.
    builder.addMaterials();
    builder.addScene();
    // For example, a file holding only points or lines ends here.
    if (mesh->triangles.empty())
        fail(path, "nothing to draw (no triangles in the scene)");
    logIgnored(model, path, builder.getNotes());
    // A single primitive without NORMAL discards the normals of every other primitive.
    mesh->keepNormals = builder.everyPrimitiveHadNormals() && !mesh->triangles.empty();
    if (!mesh->keepNormals) {
        // Computed later for every triangle, as for OBJ.
        mesh->normals.clear();
        // Triangles are reset to refer to no normal, matching the cleared list.
        for (ObjTriangle& triangle : mesh->triangles)
            triangle.nindices[0] = triangle.nindices[1] = triangle.nindices[2] = 0;
    }
    return mesh;
}
