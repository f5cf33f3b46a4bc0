// The glTF reader: the three forms of a file give the same triangles, node transforms,
// strips and fans, the normals a file brings, base colours, what materials ask (alpha,
// sides, sampler, texture coordinate set and transform), ignored features in one log line,
// and the report naming the file for every damaged, unsupported or empty file.
#include <gtest/gtest.h>

#include <cmath>

#include "AssetWriter.h"
#include "GltfWriter.h"
#include "TempDir.h"
#include "model/GltfReader.h"

namespace {

// A quad of two triangles at z = 0 with texture coordinates, moved by (10, 0, 0).
GltfMeshData quad()
{
    // Four corners of a unit square, two triangles sharing vertices 0 and 2, and a node
    // translation of (10, 0, 0). Setting only red to 0.5 makes the base colour distinguishable
    // from all ones.
    GltfMeshData mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.texcoords = {0, 1, 1, 1, 1, 0, 0, 0};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.translation = {10, 0, 0};
    mesh.baseColour[0] = 0.5f;
    return mesh;
}

// Swallows whatever the reader prints to stdout, such as the "ignoring" line, so tests that do not
// check the log stay quiet.
std::unique_ptr<ObjMesh> quietRead(const std::string& path)
{
    ::testing::internal::CaptureStdout();
    std::unique_ptr<ObjMesh> mesh = GltfReader::readGltf(path);
    ::testing::internal::GetCapturedStdout();
    return mesh;
}

std::vector<int> vertexIndices(const ObjMesh& mesh)
{
    // Flattens each triangle's three vindices in order. The reader stores them one-based, so glTF
    // index 0 reads back as 1.
    std::vector<int> indices;
    for (const ObjTriangle& triangle : mesh.triangles)
        indices.insert(indices.end(), triangle.vindices, triangle.vindices + 3);
    return indices;
}

std::string inTempDir(const std::string& name)
{
    // Matches any path under /tmp that contains no newline or quote and ends in `name`, as the
    // reports quote it.
    return "/tmp/[^\n\"]*/" + name;
}

}  // namespace

TEST(GltfReader, TheThreeFormsGiveTheSameTriangles)
{
    TempDir dir;
    const GltfMeshData mesh = quad();
    // The buffer goes next to the .gltf in side/. The JSON names it only as "quad.bin", so the
    // reader must resolve the URI against the .gltf file's own directory.
    dir.write("side/quad.bin", GltfWriter::buffer(mesh));
    const std::string paths[] = {
        dir.write("quad.glb", GltfWriter::glb(mesh)),
        dir.write("side/quad.gltf", GltfWriter::json(mesh, "quad.bin")),
        dir.write("embedded.GLTF", GltfWriter::embedded(mesh)),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(GltfReader::isGltfName(path));
        std::unique_ptr<ObjMesh> read = quietRead(path);
        // The translation is applied to every position, so (0, 0, 0) becomes (10, 0, 0) and (1, 1,
        // 0) becomes (11, 1, 0).
        EXPECT_EQ(read->vertices, (std::vector<Float3>{{10, 0, 0}, {11, 0, 0}, {11, 1, 0}, {10, 1, 0}}));
        EXPECT_EQ(read->texcoords, (std::vector<Float2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));  // as written
        EXPECT_EQ(vertexIndices(*read), (std::vector<int>{1, 2, 3, 1, 3, 4}));
        // Texture indices are one-based too: the second triangle 0, 2, 3 reads back as 1, 3, 4.
        EXPECT_EQ(read->triangles[1].tindices[2], 4);
        EXPECT_FALSE(read->keepNormals);  // none in the file: computed as for OBJ
        // The file has one material, and it lands at index 1, which the group also points to.
        ASSERT_EQ(read->materials.size(), 2u);
        EXPECT_EQ((std::vector<float>(read->materials[1].diffuse, read->materials[1].diffuse + 4)),
                  (std::vector<float>{0.5f, 1, 1, 1}));
        EXPECT_EQ(read->materials[1].alphaMode, ObjMaterial::ALPHA_OPAQUE);  // glTF's defaults
        EXPECT_EQ(read->materials[1].sides, ObjMaterial::SIDES_ONE);
        ASSERT_EQ(read->groups.front().triangles.size(), 2u);
        EXPECT_EQ(read->groups.front().material, 1);
    }
    EXPECT_FALSE(GltfReader::isGltfName(dir.file("quad.obj")));
}

TEST(GltfReader, StripsFansNormalsAndIgnoredFeatures)
{
    struct Case {
        int mode;
        std::vector<int> triangles;
    };
    const Case cases[] = {
        {4, {1, 2, 3}},           // the fourth vertex is left over
        {5, {1, 2, 3, 3, 2, 4}},  // every second triangle of a strip turns round
        {6, {2, 3, 1, 3, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        GltfMeshData mesh;
        mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        mesh.normals = {0, 0, 2, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        mesh.mode = c.mode;
        std::unique_ptr<ObjMesh> read = quietRead(dir.write("m.gltf", GltfWriter::embedded(mesh)));
        EXPECT_EQ(vertexIndices(*read), c.triangles);
        EXPECT_TRUE(read->keepNormals);
        // The first normal is written as (0, 0, 2), so reading it back as (0, 0, 1) shows the
        // reader scales normals to length 1.
        EXPECT_EQ(read->normals.front(), Float3(0, 0, 1));  // made unit length
    }

    TempDir dir;
    std::string text = GltfWriter::embedded(quad());
    // Inserting at position 1 places the new members just after the JSON object's opening brace.
    // Unlike extensionsRequired, extensionsUsed only leads to a log entry.
    text.insert(1, "\"animations\":[{\"channels\":[],\"samplers\":[]}],\"extensionsUsed\":[\"KHR_materials_sheen\"],");
    // The 12 characters replaced are exactly "\"POSITION\":0". A COLOR_0 attribute is added beside
    // it, and the reader lists it as vertex colours.
    text.replace(text.find("\"POSITION\":0"), 12, "\"POSITION\":0,\"COLOR_0\":0");
    const std::string path = dir.write("animated.gltf", text);
    ::testing::internal::CaptureStdout();
    GltfReader::readGltf(path);
    // All ignored features share one line, in the order animations, vertex colours, then extension
    // names.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "readGltf(): ignoring in \"" + path + "\": animations, vertex colours, KHR_materials_sheen\n");
}

TEST(GltfReader, BaseColourPicturesFromADataUriASideFileOrTheGlbBuffer)
{
    // 3 x 1 pixels: red, green, blue; the texture is made 4 x 2.
    const std::string png = AssetWriter::encodePng(3, 1, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255});
    TempDir dir;
    dir.write("pictures/rgb.png", png);
    GltfMeshData withUri = quad(), inBuffer = quad();
    inBuffer.imageBytes = png;
    // Each comma expression assigns imageUri and only then builds the file. Braced initialisers
    // run in order, so data.gltf gets the data URI and side.gltf gets the relative path.
    const std::string files[][2] = {
        {"data.gltf",
         (withUri.imageUri = "data:image/png;base64," + GltfWriter::base64(png), GltfWriter::embedded(withUri))},
        {"side.gltf", (withUri.imageUri = "pictures/rgb.png", GltfWriter::embedded(withUri))},
        {"buffer.glb", GltfWriter::glb(inBuffer)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file[0]);
        std::unique_ptr<ObjMesh> read = quietRead(dir.write(file[0], file[1]));
        // Checks opposite corners of the 4 x 2 texture. (0, 0) keeps the first pixel's red and (3,
        // 1) keeps the last pixel's blue.
        const Picture& picture = read->materials.at(1).texturePicture;
        ASSERT_EQ(picture.width, 4);
        ASSERT_EQ(picture.height, 2);
        ASSERT_EQ(picture.channels, 3);
        EXPECT_EQ(std::vector<unsigned char>(picture.at(0, 0), picture.at(0, 0) + 3),
                  (std::vector<unsigned char>{255, 0, 0}));
        EXPECT_EQ(std::vector<unsigned char>(picture.at(3, 1), picture.at(3, 1) + 3),
                  (std::vector<unsigned char>{0, 0, 255}));
    }
    GltfMeshData mesh = quad();
    mesh.imageUri = "pictures/missing.png";
    const std::string path = dir.write("missing.gltf", GltfWriter::embedded(mesh));
    // The report names the image index, the image path resolved against the .gltf file's
    // directory, and the .gltf itself.
    EXPECT_EXIT(quietRead(path), ::testing::ExitedWithCode(1),
                "Message: readGltf\\(\\) failed: image 0 \\(\"" + inTempDir("pictures/missing.png") +
                    "\"\\) cannot be read in \"" + inTempDir("missing.gltf") + "\"\n");
}

TEST(GltfReaderDeathTest, DamagedFilesAreReportedWithTheirName)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    GltfMeshData lines = quad();
    lines.mode = 1;
    std::string version1 = GltfWriter::embedded(quad());
    version1.replace(version1.find("\"2.0\""), 5, "\"1.0\"");
    GltfMeshData badIndex = quad();
    badIndex.indices[4] = 9;
    std::string shortBuffer = GltfWriter::embedded(quad());
    // Moves accessor 1's start from byte 48 to byte 70, so its data no longer fits in the buffer.
    // The 15 characters replaced are exactly "\"byteOffset\":48".
    shortBuffer.replace(shortBuffer.find("\"byteOffset\":48"), 15, "\"byteOffset\":70");
    std::string cutGlb = GltfWriter::glb(quad());
    cutGlb.resize(cutGlb.size() - 10);
    // A picture in a buffer view that runs past the end of the buffer.
    GltfMeshData withPicture = quad();
    withPicture.imageUri = "picture";
    std::string pictureView = GltfWriter::embedded(withPicture);
    // Replaces the 17-character URI object with a reference to buffer view 3, which is added next.
    pictureView.replace(pictureView.find("{\"uri\":\"picture\"}"), 17, "{\"bufferView\":3,\"mimeType\":\"image/png\"}");
    // This replaces the first "]" that comes before "accessors". That bracket closes the
    // bufferViews array, so a fourth view, index 3, is appended: 1000 bytes starting at offset 40.
    pictureView.replace(pictureView.find("],\"accessors\""), 1,
                        ",{\"buffer\":0,\"byteOffset\":40,\"byteLength\":1000}]");
    GltfMeshData sampled = quad();
    sampled.imageBytes = AssetWriter::encodePng(1, 1, 3, {0, 0, 0});
    sampled.samplerJson = "\"magFilter\":9728";
    std::string noSampler = GltfWriter::embedded(sampled);
    // Only sampler 0 exists, so the material's texture now points at a sampler that is not there.
    noSampler.replace(noSampler.find("\"sampler\":0"), 11, "\"sampler\":5");
    std::string draco = GltfWriter::embedded(quad());
    draco.insert(1, "\"extensionsRequired\":[\"KHR_draco_mesh_compression\"],");
    const Case cases[] = {
        {"draco.gltf", draco,
         "the extension KHR_draco_mesh_compression is required, and compressed meshes are not read"},
        {"sampler.gltf", noSampler, "material 0: no such sampler 5"},
        {"view.gltf", pictureView, "image 0: buffer view 3 runs past the end of its buffer"},
        {"cut.gltf", GltfWriter::embedded(quad()).substr(0, 100), "[^\n]*"},
        {"side.gltf", GltfWriter::json(quad(), "missing.bin"), "[^\n]*missing.bin[^\n]*"},
        {"lines.gltf", GltfWriter::embedded(lines), "nothing to draw \\(no triangles in the scene\\)"},
        {"version1.gltf", version1, "glTF version \"1.0\" is not read \\(2.x only\\)"},
        {"index.gltf", GltfWriter::embedded(badIndex), "mesh 0 primitive 0: index 9 out of range \\(4 vertices\\)"},
        {"short.gltf", shortBuffer, "[^\n]*accessor 1: [^\n]*run[^\n]* past the end[^\n]*"},
        {"cut.glb", cutGlb, "[^\n]*"},
        {"empty.glb", "", "[^\n]*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.write(c.name, c.bytes);
        // Every report has the form "Message: readGltf() failed: <reason> in \"<path>\"" followed
        // by a newline.
        EXPECT_EXIT(
            quietRead(path), ::testing::ExitedWithCode(1),
            std::string("Message: readGltf\\(\\) failed: ") + c.message + " in \"" + inTempDir(c.name) + "\"\n");
    }
    TempDir dir;
    // A file that does not exist still ends in the same report form.
    EXPECT_EXIT(GltfReader::readGltf(dir.file("none.glb")), ::testing::ExitedWithCode(1),
                "Message: readGltf\\(\\) failed: can't open the file in \"" + inTempDir("none.glb") + "\"\n");
}

TEST(GltfReader, MaterialsAlphaSidesSamplersAndTexcoordSets)
{
    const std::string png = AssetWriter::encodePng(2, 1, 3, {255, 0, 0, 0, 0, 255});
    struct Case {
        const char* material;
        const char* textureInfo;
        const char* sampler;
        ObjMaterial::AlphaMode alpha;
        float cutoff;
        ObjMaterial::Sides sides;
        int minFilter, magFilter, wrapS, wrapT;
        std::vector<Float2> texcoords;
        const char* ignoring;  // the log line's list; none when empty
    };
    // Sampler values are compared as plain numbers. The defaults are lmn for minification, linear
    // for magnification and repeat for both wraps.
    const int lmn = 0x2701, linear = 0x2601, nearest = 0x2600, repeat = 0x2901;
    // `second` is the texcoords1 data as written. `shifted` is `first` scaled by (2, 3) and then
    // offset by (0.5, -1); for example, (1, 0) becomes (2, 0) and then (2.5, -1).
    const std::vector<Float2> first = {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, second = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const std::vector<Float2> shifted = {{0.5f, 2}, {2.5f, 2}, {2.5f, -1}, {0.5f, -1}};
    const auto opaque = ObjMaterial::ALPHA_OPAQUE;
    const auto one = ObjMaterial::SIDES_ONE;
    const char* const scaledAndOffset =
        "\"extensions\":{\"KHR_texture_transform\":{\"offset\":[0.5,-1],\"scale\":[2,3]}}";
    const char* const missingSet =
        "\"texCoord\":2147483647,\"extensions\":{\"KHR_texture_transform\":{\"rotation\":1e300}}";
    // Known filter and wrap values are kept: 9728 is 0x2600, 9987 is 0x2703, 33071 is 0x812F and
    // 33648 is 0x8370. An alpha cutoff outside 0 to 1 is clamped to the nearer end and logged with
    // its material index. A texCoord the primitive lacks leaves no coordinates and logs nothing.
    const Case cases[] = {
        {"", "", "", opaque, 0.5f, one, lmn, linear, repeat, repeat, first, ""},
        {"\"alphaMode\":\"MASK\",\"alphaCutoff\":0.25,\"doubleSided\":true", "", "", ObjMaterial::ALPHA_MASK, 0.25f,
         ObjMaterial::SIDES_TWO, lmn, linear, repeat, repeat, first, ""},
        {"\"alphaMode\":\"MASK\",\"alphaCutoff\":1.5", "", "", ObjMaterial::ALPHA_MASK, 1.f, one, lmn, linear, repeat,
         repeat, first, "alpha cutoff 1.5 of material 0 (clamped to 1)"},
        {"\"alphaMode\":\"BLEND\",\"alphaCutoff\":-2", "", "", ObjMaterial::ALPHA_BLEND, 0.f, one, lmn, linear, repeat,
         repeat, first, "alpha cutoff -2 of material 0 (clamped to 0)"},
        {"", "", "\"magFilter\":9728,\"minFilter\":9728,\"wrapS\":33071,\"wrapT\":33648", opaque, 0.5f, one, 0x2600,
         nearest, 0x812F, 0x8370, first, ""},
        {"", "", "\"magFilter\":5,\"minFilter\":9987,\"wrapS\":7", opaque, 0.5f, one, 0x2703, linear, repeat, repeat,
         first, ""},  // unknown values: the defaults
        {"", "\"texCoord\":1", "", opaque, 0.5f, one, lmn, linear, repeat, repeat, second, ""},
        // Scaled, then offset; the transform's own set wins over the material's.
        {"", scaledAndOffset, "", opaque, 0.5f, one, lmn, linear, repeat, repeat, shifted, ""},
        // A set the primitive lacks: no texture coordinates.
        {"", missingSet, "", opaque, 0.5f, one, lmn, linear, repeat, repeat, {}, ""},
        {"", "\"texCoord\":1,\"extensions\":{\"KHR_texture_transform\":{\"texCoord\":0}}", "", opaque, 0.5f, one, lmn,
         linear, repeat, repeat, first, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " / " + c.textureInfo + " / " + c.sampler);
        TempDir dir;
        GltfMeshData mesh = quad();
        mesh.imageBytes = png;
        // Every case gets a second coordinate set, so the texCoord choices can be told apart from
        // set 0.
        mesh.texcoords1 = {0, 0, 2, 0, 2, 2, 0, 2};
        mesh.materialJson = c.material;
        mesh.textureInfoJson = c.textureInfo;
        mesh.samplerJson = c.sampler;
        const std::string path = dir.write("m.glb", GltfWriter::glb(mesh));
        ::testing::internal::CaptureStdout();
        std::unique_ptr<ObjMesh> read = GltfReader::readGltf(path);
        const std::string log = ::testing::internal::GetCapturedStdout();
        // Most cases expect no output at all. An empty `ignoring` stands for that empty log.
        EXPECT_EQ(log, *c.ignoring ? "readGltf(): ignoring in \"" + path + "\": " + c.ignoring + "\n" : "");
        // The file's material is read at index 1, as in the quad test.
        const ObjMaterial& material = read->materials.at(1);
        EXPECT_EQ(material.alphaMode, c.alpha);
        EXPECT_FLOAT_EQ(material.alphaCutoff, c.cutoff);
        EXPECT_EQ(material.sides, c.sides);
        EXPECT_EQ(material.sampler.minFilter, c.minFilter);
        EXPECT_EQ(material.sampler.magFilter, c.magFilter);
        EXPECT_EQ(material.sampler.wrapS, c.wrapS);
        EXPECT_EQ(material.sampler.wrapT, c.wrapT);
        EXPECT_EQ(read->texcoords, c.texcoords);
    }
}

TEST(GltfReader, TextureTransformRotationTurnsCoordinatesAsWrittenInUvSpace)
{
    // A quarter turn takes (u, v) to (v, -u): counter-clockwise with v pointing down.
    TempDir dir;
    GltfMeshData mesh = quad();
    mesh.imageBytes = AssetWriter::encodePng(2, 1, 3, {255, 0, 0, 0, 0, 255});
    mesh.textureInfoJson = "\"extensions\":{\"KHR_texture_transform\":{\"rotation\":1.5707963267948966}}";
    std::unique_ptr<ObjMesh> read = quietRead(dir.write("turned.glb", GltfWriter::glb(mesh)));
    // Tracing (u, v) to (v, -u): (0, 1) becomes (1, 0), (1, 1) becomes (1, -1), and (1, 0) becomes
    // (0, -1).
    const std::vector<Float2> expected = {{1, 0}, {1, -1}, {0, -1}, {0, 0}};
    ASSERT_EQ(read->texcoords.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        // The tolerance covers the cosine of a rounded quarter turn, which is not exactly zero.
        EXPECT_NEAR(read->texcoords[i].x(), expected[i].x(), 1e-6) << i;
        EXPECT_NEAR(read->texcoords[i].y(), expected[i].y(), 1e-6) << i;
    }
}

TEST(GltfReader, PointsAndLinesBesideTrianglesAreIgnored)
{
    TempDir dir;
    std::string text = GltfWriter::embedded(quad());
    const std::string end = "\"material\":0}";
    // Appends a lines primitive (mode 1) and a points primitive (mode 0) that reuse accessor 0,
    // after the quad's triangle primitive.
    text.replace(text.find(end), end.size(),
                 end + ",{\"attributes\":{\"POSITION\":0},\"mode\":1},{\"attributes\":{\"POSITION\":0},\"mode\":0}");
    const std::string path = dir.write("lines.gltf", text);
    ::testing::internal::CaptureStdout();
    std::unique_ptr<ObjMesh> read = GltfReader::readGltf(path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "readGltf(): ignoring in \"" + path + "\": points and lines\n");
    EXPECT_EQ(vertexIndices(*read), (std::vector<int>{1, 2, 3, 1, 3, 4}));
}
