// make_fuzz_corpus OUT DEMO: writes the fuzzing harnesses' seed files into OUT/<target>/.
//
// Small, valid files of every kind each loader reads, built as the tests build their
// fixtures (images through the asset writer, world files field by field, OBJ/MTL and
// configuration text, glTF models, Ogg Vorbis sound through libvorbisenc), plus the demo's own small files from the built demo folder DEMO.
// The seeds are committed (fuzz/corpus); run fuzz/make-corpus to make them again.
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "AssetWriter.h"
#include "GltfWriter.h"
#include "OggWriter.h"
#include "core/BasicVector.h"
#include "editor/PrefabFile.h"
#include "world/CubeTypeDescription.h"
#include "world/CubeZone.h"
#include "world/WorldFileWriter.h"

namespace {

// Set from the first argument before any seed is written; every put() writes below it.
std::string outFolder;
// Demo files larger than this many bytes are not copied into the corpus.
size_t maxDemoFileSize = 7000;

void put(const std::string& target, const std::string& name, const std::string& bytes)
{
    std::string folder = outFolder + "/" + target;
    // Both folders are created on every call, and mkdir's failure when they already exist is
    // ignored; a real failure shows up as the write failing below.
    mkdir(outFolder.c_str(), 0777);
    mkdir(folder.c_str(), 0777);
    // Any failed write stops the whole run with status 1.
    if (!AssetWriter::writeFile(folder + "/" + name, bytes)) {
        std::cerr << "cannot write " << folder << "/" << name << "\n";
        std::exit(1);
    }
}

// Reads the whole file as binary; returns false only when it cannot be opened, and then leaves
// bytes unchanged.
bool readFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

// A demo file, when it is small enough to be a seed.
void putDemoFile(const std::string& demo, const std::string& file, const std::string& target, const std::string& name)
{
    std::string bytes;
    // A missing or oversized file is skipped without a message.
    if (readFile(demo + "/" + file, bytes) && bytes.size() <= maxDemoFileSize)
        put(target, name, bytes);
}

// Channel-interleaved bytes that change along x, y and channel and wrap at 256: x 2, y 1 and
// channel 2 give 80 + 17 + 180 = 277, stored as 21.
std::vector<unsigned char> gradient(int width, int height, int channels)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < channels; c++)
                pixels.push_back((unsigned char)(x * 40 + y * 17 + c * 90));
    return pixels;
}

void images()
{
    put("png", "rgb-3x2.png", AssetWriter::encodePng(3, 2, 3, gradient(3, 2, 3)));
    put("png", "rgba-4x4.png", AssetWriter::encodePng(4, 4, 4, gradient(4, 4, 4)));
    const struct {
        const char* name;
        PngColourType type;
        int depth;
        bool interlaced;
        int channels;
    } pngs[] = {
        {"grey-1bit.png", PNG_COLOUR_GREY, 1, false, 1},   {"grey-16bit.png", PNG_COLOUR_GREY, 16, false, 1},
        {"grey-alpha.png", PNG_COLOUR_GREY_ALPHA, 8, false, 2}, {"palette.png", PNG_COLOUR_PALETTE, 8, false, 1},
        {"rgba-16bit.png", PNG_COLOUR_RGBA, 16, false, 4}, {"rgb-interlaced.png", PNG_COLOUR_RGB, 8, true, 3},
    };
    for (const auto& p : pngs) {
        PngDescription d;
        d.width = 5;
        d.height = 3;
        d.colourType = p.type;
        d.bitDepth = p.depth;
        d.interlaced = p.interlaced;
        if (p.type == PNG_COLOUR_PALETTE) {
            d.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
            // Only the first two palette entries get a tRNS alpha; under the PNG standard the
            // third stays opaque.
            d.transparency = {255, 128};
        }
        // Packed row length in bytes, rounded up: 5 one-bit greys take 1 byte, 5 sixteen-bit greys
        // take 10 and 5 sixteen-bit RGBA pixels take 40.
        size_t bytesPerRow = ((size_t)d.width * p.channels * p.depth + 7) / 8;
        std::vector<unsigned char> samples(bytesPerRow * d.height);
        for (size_t i = 0; i < samples.size(); i++)
            samples[i] = (unsigned char)(p.type == PNG_COLOUR_PALETTE ? i % 3 : i * 37);
        put("png", p.name, AssetWriter::encodePng(d, samples));
    }

    put("jpeg", "rgb-8x8.jpg", AssetWriter::encodeJpeg(8, 8, 3, gradient(8, 8, 3)));
    // 17 x 9 leaves partial 8 x 8 blocks at the right and bottom edges.
    put("jpeg", "rgb-17x9.jpg", AssetWriter::encodeJpeg(17, 9, 3, gradient(17, 9, 3), 50));
    put("jpeg", "grey-8x8.jpg", AssetWriter::encodeJpeg(8, 8, 1, gradient(8, 8, 1)));

    put("tga", "rgb-raw.tga", AssetWriter::encodeTga(3, 2, 3, gradient(3, 2, 3), false));
    // 60 equal bytes make 5 x 3 identical RGBA pixels, so run-length packets run across rows.
    put("tga", "rgba-rle.tga", AssetWriter::encodeTga(5, 3, 4, std::vector<unsigned char>(60, 7), true));
    const struct {
        const char* name;
        int type;
        int depth;
        int bytesPerPixel;
        int mapEntrySize;
    } tgas[] = {
        {"mapped.tga", 1, 8, 1, 24}, {"mapped-rle.tga", 9, 8, 1, 24}, {"rgb16.tga", 2, 16, 2, 0},
        {"rgb16-rle.tga", 10, 16, 2, 0}, {"grey.tga", 3, 8, 1, 0}, {"grey-alpha-rle.tga", 11, 16, 2, 0},
    };
    for (const auto& t : tgas) {
        TgaDescription d;
        d.width = 4;
        d.height = 3;
        d.imageType = t.type;
        d.pixelDepth = t.depth;
        d.identification = "id";
        if (t.mapEntrySize) {
            // Three 24-bit map entries stored B, G, R; the stored pixels i % 3 index them.
            d.colourMap = {0, 0, 255, 0, 255, 0, 255, 0, 0};
            d.colourMapEntrySize = t.mapEntrySize;
        }
        std::vector<unsigned char> stored((size_t)d.width * d.height * t.bytesPerPixel);
        for (size_t i = 0; i < stored.size(); i++)
            stored[i] = (unsigned char)(t.mapEntrySize ? i % 3 : (i / 3) * 50);
        put("tga", t.name, AssetWriter::encodeTga(d, stored));
    }
}

// World files, field by field.
struct World {
    // The constructor writes the header and the cube types; table() and then one region per table
    // cell must follow, in that order.
    WorldFileWriter out;
    World(int nbTypes)
    {
        out.writeBytes("WORLD");
        out.writeInt(1);
        out.writeInt(nbTypes);
        for (int i = 0; i < nbTypes; i++) {
            CubeTypeDescription d;
            for (int f = 0; f < nbCubeFaces; f++)
                d.textureNames[f] = "cube_textures/t" + std::to_string(i) + ".png";
            d.randomTexCoords = (uint8_t)(i % 2);
            d.collidable = i == 0;
            d.write(out);
        }
    }
    // The table's lowest corner and its size in regions; the caller must then write size.x *
    // size.y * size.z regions.
    void table(Int3 min, Int3 size) { out.writeInt3(min), out.writeInt3(size); }
    // Writes the same fields as region 7 of worlds(), all zero except an optional count of filler
    // bytes, which is followed by those bytes.
    void emptyRegion(int extra = 0)
    {
        out.writeInt(0), out.writeInt(extra), out.writeBytes(std::string(extra, 'x'));
        out.writeInt(0), out.writeInt(0);
    }
};

void worlds()
{
    World empty(0);
    empty.table(Int3(-1, -1, -1), Int3(2, 2, 2));
    // A 2 x 2 x 2 table needs eight regions.
    for (int i = 0; i < 8; i++)
        empty.emptyRegion();
    put("world", "empty.dat", empty.out.bytes());

    World full(2);
    full.table(Int3(-1, -1, -2), Int3(2, 2, 3));
    // A 2 x 2 x 3 table gives 12 regions; region 3 carries 5 filler bytes and region 7 carries
    // content.
    for (int i = 0; i < 12; i++) {
        if (i != 7) {
            full.emptyRegion(i == 3 ? 5 : 0);
            continue;
        }
        CubeZone zone(Float3(4.f, 2.f, 3.f), Float3(1.f, 1.f, 1.f), 1);
        zone.faceInShadow[2] = true;
        zone.shadowTriangles[3] = {Float3(0.f, 1.f, 0.f), Float3(1.f, 1.f, 0.f), Float3(0.f, 1.f, 1.f)};
        // Region 7 fills emptyRegion's fields: 2 and 0, then the two zones, then 2 and 4, then two
        // position-and-number pairs and the 4 bytes "more".
        full.out.writeInt(2), full.out.writeInt(0);
        zone.write(full.out);
        CubeZone(Float3(2.f, 2.f, 2.f), Float3(5.f, 1.f, 5.f), 0).write(full.out);
        full.out.writeInt(2), full.out.writeInt(4);
        full.out.writeFloat3(Float3(1.f, 2.f, 3.f)), full.out.writeInt(0);
        full.out.writeFloat3(Float3(5.f, 0.5f, 1.f)), full.out.writeInt(3);
        full.out.writeBytes("more");
    }
    put("world", "types-zones-objects.dat", full.out.bytes());
}

// Four bytes, low byte first: 0x01020304 becomes 04 03 02 01.
std::string le32(uint32_t v)
{
    std::string b;
    for (int i = 0; i < 4; i++)
        b.push_back((char)(v >> (8 * i)));
    return b;
}

void saveGames()
{
    std::string player;
    // Five floats as their bit patterns, 20 bytes in all.
    for (float f : {1.5f, 2.f, -3.f, 90.f, -20.f}) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        player += le32(bits);
    }
    put("savegame", "no-variables.savegame", player + le32(2) + le32(0));
    // Each string is preceded by its length (3 for "key", 5 for "score"); -7 goes in as its two's
    // complement word.
    put("savegame", "variables.savegame",
        player + le32(1) + le32(3) + le32(2) + "key" + le32(12) + le32(5) + "score" + le32((uint32_t)-7) + le32(0) + le32(1));
    // Its 10 bytes stop inside the third float.
    put("savegame", "short.savegame", player.substr(0, 10));
}

// Prefabs: clipboards through the prefab writer, and one refused for overlapping pieces.
void prefabs()
{
    Clipboard air;
    air.size = Int3(2, 1, 3);
    // A clipboard with a size but no types, pieces or objects.
    put("prefab", "air.prefab", PrefabFile::encode(air));

    Clipboard hut;
    hut.size = Int3(70, 3, 4);
    for (int i = 0; i < 2; i++) {
        CubeTypeDescription d;
        for (int f = 0; f < nbCubeFaces; f++)
            d.textureNames[f] = "cube_textures/t" + std::to_string(i) + ".png";
        d.stretchTexture = (uint8_t)i;
        d.collidable = i == 0;
        hut.types.push_back(d);
    }
    // The first piece covers the whole bottom layer of the 70 x 4 footprint.
    hut.pieces.push_back({CubeBox(Int3(0, 0, 0), Int3(70, 1, 4)), 0});
    hut.pieces.push_back({CubeBox(Int3(0, 1, 0), Int3(1, 3, 4)), 1});
    hut.pieces.push_back({CubeBox(Int3(63, 1, 3), Int3(66, 3, 4)), 0});
    hut.objects.push_back({Float3(30.f, 1.f, 2.5f), 0});
    // This object sits exactly on the clipboard's far corner.
    hut.objects.push_back({Float3(70.f, 3.f, 4.f), 2});
    put("prefab", "hut.prefab", PrefabFile::encode(hut));

    Clipboard overlap = hut;
    // This box shares cubes with the second piece around x 0, y 2, z 0, so the pieces overlap.
    overlap.pieces.push_back({CubeBox(Int3(0, 2, 0), Int3(2, 3, 1)), 1});
    put("prefab", "overlap.prefab", PrefabFile::encode(overlap));
}

void models(const std::string& demo)
{
    const std::string mtl =
        "# materials\nnewmtl skin\nKa 0.1 0.1 0.1\nKd 0.8 0.5 0.3\nKs 1 1 1\nNs 500\nmap_Kd -s 2 2 1 skin.png\n"
        "newmtl wood\nKd 0.4 0.3 0.1\nmap_Ka wood.tga\nmap_Kd other.png\n";
    const std::string cube =
        "# a cube in every face form\nmtllib model.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\n"
        "v 0 1 1\nvn 0 0 -1\nvn 0 0 1\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0.25 0.75\ng front\nusemtl skin\ns 1\n"
        "f 1/1/1 2/2/1 3/3/1 4/4/1\ng back\nusemtl wood\nf 5//2 6//2 7//2 8//2\ng top\nusemtl none\nf 4/1 3/2 7/3 8/4\n"
        "g sides\nf 1 5 8 4\nf 2 6 7 3\no name\n";
    // A single NUL byte separates the OBJ text from the MTL text within one seed.
    put("obj", "cube-with-mtl.obj", cube + std::string(1, '\0') + mtl);
    put("obj", "triangle.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // The demo's small models, their library renamed to the one the harness writes.
    std::string lib;
    // When the library cannot be read, lib stays empty and the demo seeds end with the NUL byte
    // alone.
    readFile(demo + "/models/props.mtl", lib);
    for (const char* file : {"gem.obj", "boat.obj"}) {
        std::string obj;
        if (!readFile(demo + "/models/" + file, obj) || obj.size() > maxDemoFileSize)
            continue;
        // Both library lines are 16 characters long, so the replacement keeps the file's length.
        size_t at = obj.find("mtllib props.mtl");
        if (at != std::string::npos)
            obj.replace(at, 16, "mtllib model.mtl");
        put("obj", std::string("demo-") + file, obj + std::string(1, '\0') + lib);
    }
    putDemoFile(demo, "models/palette.png", "png", "demo-palette.png");
}

// glTF models in their three forms; the harness names the side buffer "model.bin" and
// keeps a picture "model.png" beside the file.
void gltfModels()
{
    GltfMeshData box = GltfWriter::box();
    box.baseColour[1] = 0.f;
    box.translation = {1, 2, 3};
    put("gltf", "box.glb", GltfWriter::glb(box));
    // The JSON, one NUL byte, then the bytes of the side buffer that "model.bin" names.
    put("gltf", "box-side-buffer.gltf",
        GltfWriter::json(box, "model.bin") + std::string(1, '\0') + GltfWriter::buffer(box));

    GltfMeshData quad;
    quad.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    quad.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    quad.texcoords = {0, 1, 1, 1, 1, 0, 0, 0};
    // In glTF, mode 6 draws the four vertices as a triangle fan; mode 5 below draws them as a
    // strip.
    quad.mode = 6;
    quad.imageUri = "model.png";
    put("gltf", "textured-fan.gltf", GltfWriter::embedded(quad));
    std::vector<unsigned char> pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    // The same 3 x 1 PNG goes once inside the JSON as a data URI and once, below, inside the .glb
    // buffer as a view of its own.
    quad.imageUri = "data:image/png;base64," + GltfWriter::base64(AssetWriter::encodePng(3, 1, 3, pixels));
    quad.mode = 5;
    put("gltf", "embedded-picture-strip.gltf", GltfWriter::embedded(quad));
    quad.imageUri.clear();
    quad.imageBytes = AssetWriter::encodePng(3, 1, 3, pixels);
    put("gltf", "buffer-picture.glb", GltfWriter::glb(quad));
}

void configurations(const std::string& demo)
{
    put("config", "every-type.xml",
        "<?xml version=\"1.0\"?>\n<config>\n<string><skybox_directory>sky </skybox_directory></string>\n"
        "<double><size_one_cube>1,5</size_one_cube><water_deep_amplitude>0.3</water_deep_amplitude></double>\n"
        "<int><size_one_region>16</size_one_region></int>\n<!-- a comment -->\n"
        "<bool><enable_water>true</enable_water><render_under_water> 1</render_under_water>"
        "<!--0--><enable_water_waves>false</enable_water_waves></bool>\n<float><x>1</x></float>\n</config>\n");
    put("config", "entities.xml",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE c [<!ENTITY e \"16\">]>\n<c><int><size_one_region>&e;</size_one_region>"
        "<?pi data?></int><bool><enable_water>2</enable_water></bool></c>\n");
}

void scripts(const std::string& demo)
{
    put("script", "entry-functions.lua",
        "#!/usr/bin/env cubewright\nlocal n = 0\nfunction lua_onInitGame() setGlobalVar(\"score\", 0) end\n"
        "function lua_loop()\n  n = n + 1\n  if n % 2 == 0 then drawText(10, 10, \"x\" .. n) end\n"
        "  for i = 1, 3 do n = n + i end\n  local t = {a = 1, [2] = \"b\", f = function(...) return ... end}\n"
        "  while n > 100 do n = n - 100 end\n  repeat n = n + 1 until n > 5\nend\n"
        "function lua_onUninitGame() end\nfunction lua_getNbObjects() return 2 end\n"
        "function lua_manage_1() return -1.5e3, 0x1F, [[long\nstring]], 'q\\n' end\n");
    put("script", "syntax-error.lua", "function lua_loop(\n  x = \nend\n");
    put("script", "precompiled.lua", "\033LuaQ\0\1\4\10");
}

// Short sounds, so that each run of the harness decodes them quickly.
void sounds()
{
    std::vector<float> mono, stereo;
    for (int i = 0; i < 2000; i++) {
        // A square wave that changes sign every 20 samples; the second stereo channel is the first
        // inverted at half level.
        float value = (float)((i / 20) % 2 ? 0.4 : -0.4);
        mono.push_back(value);
        stereo.push_back(value);
        stereo.push_back(-value * 0.5f);
    }
    std::string monoOgg = OggWriter::encodeVorbis(1, 8000, mono);
    put("ogg", "mono-8k.ogg", monoOgg);
    put("ogg", "stereo-22k.ogg", OggWriter::encodeVorbis(2, 22050, stereo, 0.5f));
    // Truncated copies of the mono file, cut at two thirds and at half of its bytes.
    put("ogg", "cut.ogg", monoOgg.substr(0, monoOgg.size() * 2 / 3));
    put("ogg", "half.ogg", monoOgg.substr(0, monoOgg.size() / 2));
    // The streamed WAV reader shares the harness: one 16-bit stereo file.
    std::string wav = "RIFF" + le32(36 + 16) + "WAVEfmt " + le32(16) + std::string("\1\0\2\0", 4) + le32(8000) +
                      le32(32000) + std::string("\4\0\20\0", 4) + "data" + le32(16) + std::string(16, '\x20');
    // The file built above has a 44-byte header and 16 data bytes. Its RIFF size 52 is the file
    // size minus 8. fmt gives PCM, 2 channels, 8000 Hz, 32000 bytes a second (8000 x 2 x 2) and
    // 4-byte frames of 16-bit samples. The data is four frames of 0x20 bytes.
    put("ogg", "stereo-16bit.wav", wav);
}

// Game archives: a packed game, and archives the file layer must refuse (an entry that
// climbs out, an absolute entry, a link, no world.xml).
std::string archiveBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool link = false)
{
    // mkstemp creates a unique empty file; it is closed at once because libzip opens the archive
    // by its path, and ZIP_TRUNCATE starts it from nothing.
    char path[] = "/tmp/corpus-archive-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "";
    close(fd);
    int code = 0;
    // If zip_open fails, no entry is added and an empty string comes back, which put() writes as
    // an empty seed.
    zip_t* zip = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &code);
    for (size_t i = 0; zip != nullptr && i < entries.size(); i++) {
        // With 0 as its last argument, the source does not free the entry's bytes, so they must
        // stay alive until zip_close; the caller's vector keeps them alive.
        zip_source_t* source = zip_source_buffer(zip, entries[i].second.data(), entries[i].second.size(), 0);
        zip_int64_t index = zip_file_add(zip, entries[i].first.c_str(), source, ZIP_FL_ENC_RAW);
        // A fixed modification time keeps the archive bytes the same on every run.
        zip_file_set_mtime(zip, (zip_uint64_t)index, 946684800, 0);
        // The Unix mode goes in the high 16 bits of the external attributes: 0120777 makes the
        // last entry a symbolic link whose target is its content, and 0100644 makes a regular
        // file.
        zip_uint32_t mode = link && i + 1 == entries.size() ? 0120777 : 0100644;
        zip_file_set_external_attributes(zip, (zip_uint64_t)index, 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    std::string bytes;
    if (zip != nullptr && zip_close(zip) == 0)
        readFile(path, bytes);
    unlink(path);
    return bytes;
}

void archives()
{
    const std::string config = "<world><string><game_id>seed</game_id></string></world>\n";
    const std::string script = "function lua_onInitGame() end\nfunction lua_loop() end\n";
    put("archive", "game.cwg",
        archiveBytes({{"world.xml", config}, {"world.lua", script}, {"textures/", ""}, {"textures/a.txt", "abc"}}));
    put("archive", "climbs-out.cwg", archiveBytes({{"world.xml", config}, {"../escaped.txt", "x"}}));
    put("archive", "absolute.cwg", archiveBytes({{"world.xml", config}, {"/tmp/absolute.txt", "x"}}));
    put("archive", "link.cwg", archiveBytes({{"world.xml", config}, {"outside", "/etc/hostname"}}, true));
    put("archive", "no-config.cwg", archiveBytes({{"world.lua", script}}));
}

}  // namespace

int main(int argc, char** argv)
{
    // Wrong usage exits with status 2, apart from status 1 for a failed write.
    if (argc != 3) {
        std::cerr << "usage: make_fuzz_corpus OUT_FOLDER DEMO_FOLDER\n";
        return 2;
    }
    outFolder = argv[1];
    std::string demo = argv[2];
    // Each generator writes its own target folders and does not depend on the others.
    images();
    worlds();
    saveGames();
    prefabs();
    models(demo);
    gltfModels();
    configurations(demo);
    scripts(demo);
    sounds();
    archives();
    return 0;
}
