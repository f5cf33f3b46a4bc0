/*
 * Builds one glTF model in three forms from a single GltfMeshData. buffer() packs the arrays that
 * are present one after another, each padded to a multiple of 4 bytes. json() describes them
 * through bufferViews whose offsets views() recomputes in the same order, so the two functions
 * must add and skip the same members in the same sequence. Accessor numbers follow that order too:
 * 0 for positions, then normals, each texture coordinate set and the indices as present; a picture
 * stored in the buffer gets a view but no accessor. embedded() and glb() only wrap json() and
 * buffer(), one as a base64 data URI and the other as binary chunks.
 */
#include "GltfWriter.h"

#include <cstring>
#include <sstream>

namespace {

// One buffer view: its byte offset in the buffer, its unpadded length, and whether json() makes it
// a float, index or no accessor.
struct View {
    size_t offset, length;
    int components;  // 1 for the indices, 0 for a picture
};

// Appends the bytes, then zero bytes until the whole buffer is a multiple of 4 long, so every
// following view starts 4-aligned; e.g. the 6 bytes of three indices become 8.
void append(std::string& bytes, const void* data, size_t size)
{
    bytes.append((const char*)data, size);
    while (bytes.size() % 4 != 0)
        bytes += '\0';
}

// The buffer views in the order buffer() writes them.
std::vector<View> views(const GltfMeshData& mesh)
{
    std::vector<View> list;
    size_t offset = 0;
    // Each view starts at the previous offset plus that view's length rounded up to 4, mirroring
    // the padding append() writes: a 6-byte view puts the next one at offset 8.
    auto add = [&](size_t length, int components) {
        list.push_back({offset, length, components});
        offset += (length + 3) / 4 * 4;
    };
    // Positions are always added, so view 0 always exists and accessor 0 is always POSITION.
    add(mesh.positions.size() * 4, 3);
    if (!mesh.normals.empty())
        add(mesh.normals.size() * 4, 3);
    if (!mesh.texcoords.empty())
        add(mesh.texcoords.size() * 4, 2);
    if (!mesh.texcoords1.empty())
        add(mesh.texcoords1.size() * 4, 2);
    if (!mesh.indices.empty())
        add(mesh.indices.size() * 2, 1);
    // The picture's view is added last, which is why json() can name it as the last view and stop
    // its accessor loop there.
    if (!mesh.imageBytes.empty())
        add(mesh.imageBytes.size(), 0);  // no accessor
    return list;
}

}  // namespace

std::string GltfWriter::buffer(const GltfMeshData& mesh)
{
    std::string bytes;
    append(bytes, mesh.positions.data(), mesh.positions.size() * 4);
    if (!mesh.normals.empty())
        append(bytes, mesh.normals.data(), mesh.normals.size() * 4);
    if (!mesh.texcoords.empty())
        append(bytes, mesh.texcoords.data(), mesh.texcoords.size() * 4);
    if (!mesh.texcoords1.empty())
        append(bytes, mesh.texcoords1.data(), mesh.texcoords1.size() * 4);
    if (!mesh.indices.empty())
        append(bytes, mesh.indices.data(), mesh.indices.size() * 2);
    // Appending an empty picture adds no bytes, so this call needs no emptiness test like the
    // others.
    append(bytes, mesh.imageBytes.data(), mesh.imageBytes.size());
    return bytes;
}

std::string GltfWriter::json(const GltfMeshData& mesh, const std::string& bufferUri)
{
    std::vector<View> list = views(mesh);
    std::ostringstream out;
    out << "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0";
    if (mesh.translation.size() == 3)
        out << ",\"translation\":[" << mesh.translation[0] << "," << mesh.translation[1] << "," << mesh.translation[2]
            << "]";
    out << "}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0";
    // Accessors are counted in the order views() lists the views, so counting up here gives each
    // attribute the accessor built for its view below.
    int accessor = 1;
    if (!mesh.normals.empty())
        out << ",\"NORMAL\":" << accessor++;
    if (!mesh.texcoords.empty())
        out << ",\"TEXCOORD_0\":" << accessor++;
    if (!mesh.texcoords1.empty())
        out << ",\"TEXCOORD_1\":" << accessor++;
    out << "}";
    if (!mesh.indices.empty())
        out << ",\"indices\":" << accessor++;
    out << ",\"mode\":" << mesh.mode << ",\"material\":0}]}],";
    out << "\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorFactor\":[" << mesh.baseColour[0] << ","
        << mesh.baseColour[1] << "," << mesh.baseColour[2] << "," << mesh.baseColour[3] << "]";
    // Either a picture URI or picture bytes gives the material a base colour texture, always
    // texture 0 and image 0.
    const bool withPicture = !mesh.imageUri.empty() || !mesh.imageBytes.empty();
    // textureInfoJson and materialJson are spliced in raw after a comma, so they must be bare JSON
    // members without braces, such as "texCoord":1.
    if (withPicture)
        out << ",\"baseColorTexture\":{\"index\":0" << (mesh.textureInfoJson.empty() ? "" : ",") << mesh.textureInfoJson
            << "}";
    out << "}" << (mesh.materialJson.empty() ? "" : ",") << mesh.materialJson << "}],";
    // The texture refers to sampler 0 only when samplerJson gives that sampler's members.
    const std::string texture = mesh.samplerJson.empty() ? "{\"source\":0}" : "{\"source\":0,\"sampler\":0}";
    if (!mesh.samplerJson.empty())
        out << "\"samplers\":[{" << mesh.samplerJson << "}],";
    // A URI takes precedence over picture bytes; with bytes only, the image points at the last
    // buffer view, which is the picture's.
    if (!mesh.imageUri.empty())
        out << "\"textures\":[" << texture << "],\"images\":[{\"uri\":\"" << mesh.imageUri << "\"}],";
    else if (withPicture)
        out << "\"textures\":[" << texture << "],\"images\":[{\"bufferView\":" << list.size() - 1
            << ",\"mimeType\":\"image/png\"}],";
    // The declared byteLength is the padded size buffer() produces; for box(), 96 bytes of
    // positions plus 72 of indices give 168.
    size_t total = buffer(mesh).size();
    out << "\"buffers\":[{\"byteLength\":" << total;
    // An empty bufferUri leaves the buffer without a uri, which in a .glb stands for the binary
    // chunk.
    if (!bufferUri.empty())
        out << ",\"uri\":\"" << bufferUri << "\"";
    out << "}],\"bufferViews\":[";
    for (size_t i = 0; i < list.size(); i++)
        out << (i ? "," : "") << "{\"buffer\":0,\"byteOffset\":" << list[i].offset
            << ",\"byteLength\":" << list[i].length << "}";
    out << "],\"accessors\":[";
    // Stops at the picture's view (components 0), which has no accessor; since that view is always
    // last, no accessor is skipped in between.
    for (size_t i = 0; i < list.size() && list[i].components > 0; i++) {
        const int components = list[i].components;
        const bool isIndices = components == 1;
        // glTF's componentType 5123 is unsigned short and 5126 is float; count divides the view's
        // length by one element's size, e.g. 96 bytes of VEC3 floats give 8 vertices.
        out << (i ? "," : "") << "{\"bufferView\":" << i << ",\"componentType\":" << (isIndices ? 5123 : 5126)
            << ",\"count\":" << list[i].length / (isIndices ? 2 : 4 * components) << ",\"type\":\""
            << (isIndices         ? "SCALAR"
                : components == 2 ? "VEC2"
                                  : "VEC3")
            << "\"}";
    }
    out << "]}";
    return out.str();
}

std::string GltfWriter::embedded(const GltfMeshData& mesh)
{
    return json(mesh, "data:application/octet-stream;base64," + base64(buffer(mesh)));
}

std::string GltfWriter::glb(const GltfMeshData& mesh)
{
    // The .glb format needs the JSON chunk padded to 4 bytes with spaces; the binary chunk is
    // already padded by append().
    std::string text = json(mesh, "");
    while (text.size() % 4 != 0)
        text += ' ';
    const std::string bin = buffer(mesh);
    auto word = [](uint32_t value) {
        return std::string((const char*)&value, 4);  // little-endian machines only
    };
    // Header: the magic, version 2 and the total length, which counts the 12-byte header, each
    // chunk's 8-byte header and both chunk bodies; then each chunk as its length, its type and its
    // bytes.
    return "glTF" + word(2) + word((uint32_t)(12 + 8 + text.size() + 8 + bin.size())) + word((uint32_t)text.size()) +
           "JSON" + text + word((uint32_t)bin.size()) + std::string("BIN\0", 4) + bin;
}

std::string GltfWriter::base64(const std::string& bytes)
{
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three bytes becomes four six-bit digits; a final group of one or two bytes is
    // completed with "=", e.g. the single byte 0x4D gives "TQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = (uint32_t)(unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size())
            group |= (uint32_t)(unsigned char)bytes[i + 1] << 8;
        if (i + 2 < bytes.size())
            group |= (unsigned char)bytes[i + 2];
        out += digits[group >> 18 & 63];
        out += digits[group >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return out;
}

GltfMeshData GltfWriter::box()
{
    // The corner's bits choose its coordinates: bit 0 gives x, bit 1 y and bit 2 z, so corner 5 is
    // (1, -1, 1).
    GltfMeshData mesh;
    for (int corner = 0; corner < 8; corner++) {
        mesh.positions.push_back(corner & 1 ? 1.f : -1.f);
        mesh.positions.push_back(corner & 2 ? 1.f : -1.f);
        mesh.positions.push_back(corner & 4 ? 1.f : -1.f);
    }
    // Two triangles a face, counter-clockwise seen from outside.
    mesh.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}
