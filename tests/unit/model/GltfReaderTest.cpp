// The glTF reader: the three forms of a file give the same triangles, node transforms,
// strips and fans, the normals a file brings, base colours, ignored features in one log
// line, and the report naming the file for every damaged or unsupported file.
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
    GltfMeshData mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.texcoords = {0, 1, 1, 1, 1, 0, 0, 0};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.translation = {10, 0, 0};
    mesh.baseColour[0] = 0.5f;
    return mesh;
}

std::unique_ptr<ObjMesh> quietRead(const std::string& path)
{
    ::testing::internal::CaptureStdout();
    std::unique_ptr<ObjMesh> mesh = GltfReader::readGltf(path);
    ::testing::internal::GetCapturedStdout();
    return mesh;
}

std::vector<int> vertexIndices(const ObjMesh& mesh)
{
    std::vector<int> indices;
    for (const ObjTriangle& triangle : mesh.triangles)
        indices.insert(indices.end(), triangle.vindices, triangle.vindices + 3);
    return indices;
}

std::string inTempDir(const std::string& name)
{
    return "/tmp/[^\n\"]*/" + name;
}

}  // namespace

TEST(GltfReader, TheThreeFormsGiveTheSameTriangles)
{
    TempDir dir;
    const GltfMeshData mesh = quad();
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
        EXPECT_EQ(read->vertices, (std::vector<Float3>{{10, 0, 0}, {11, 0, 0}, {11, 1, 0}, {10, 1, 0}}));
        EXPECT_EQ(read->texcoords, (std::vector<Float2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));  // as written
        EXPECT_EQ(vertexIndices(*read), (std::vector<int>{1, 2, 3, 1, 3, 4}));
        EXPECT_EQ(read->triangles[1].tindices[2], 4);
        EXPECT_FALSE(read->keepNormals);  // none in the file: computed as for OBJ
        ASSERT_EQ(read->materials.size(), 2u);
        EXPECT_EQ((std::vector<float>(read->materials[1].diffuse, read->materials[1].diffuse + 4)),
                  (std::vector<float>{0.5f, 1, 1, 1}));
        EXPECT_TRUE(read->materials[1].plainWithoutTexture);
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
        EXPECT_EQ(read->normals.front(), Float3(0, 0, 1));  // made unit length
    }

    TempDir dir;
    std::string text = GltfWriter::embedded(quad());
    text.insert(1, "\"animations\":[{\"channels\":[],\"samplers\":[]}],\"extensionsUsed\":[\"KHR_materials_sheen\"],");
    const std::string path = dir.write("animated.gltf", text);
    ::testing::internal::CaptureStdout();
    GltfReader::readGltf(path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "readGltf(): ignoring in \"" + path + "\": animations, KHR_materials_sheen\n");
}

TEST(GltfReader, BaseColourPicturesFromADataUriASideFileOrTheGlbBuffer)
{
    // 3 x 1 pixels: red, green, blue; the texture is made 4 x 2.
    const std::string png = AssetWriter::encodePng(3, 1, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255});
    TempDir dir;
    dir.write("pictures/rgb.png", png);
    GltfMeshData withUri = quad(), inBuffer = quad();
    inBuffer.imageBytes = png;
    const std::string files[][2] = {
        {"data.gltf",
         (withUri.imageUri = "data:image/png;base64," + GltfWriter::base64(png), GltfWriter::embedded(withUri))},
        {"side.gltf", (withUri.imageUri = "pictures/rgb.png", GltfWriter::embedded(withUri))},
        {"buffer.glb", GltfWriter::glb(inBuffer)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file[0]);
        std::unique_ptr<ObjMesh> read = quietRead(dir.write(file[0], file[1]));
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
    GltfMeshData badIndex = quad();
    badIndex.indices[4] = 9;
    std::string shortBuffer = GltfWriter::embedded(quad());
    shortBuffer.replace(shortBuffer.find("\"byteOffset\":48"), 15, "\"byteOffset\":70");
    std::string cutGlb = GltfWriter::glb(quad());
    cutGlb.resize(cutGlb.size() - 10);
    // A picture in a buffer view that runs past the end of the buffer.
    GltfMeshData withPicture = quad();
    withPicture.imageUri = "picture";
    std::string pictureView = GltfWriter::embedded(withPicture);
    pictureView.replace(pictureView.find("{\"uri\":\"picture\"}"), 17, "{\"bufferView\":3,\"mimeType\":\"image/png\"}");
    pictureView.replace(pictureView.find("],\"accessors\""), 1,
                        ",{\"buffer\":0,\"byteOffset\":40,\"byteLength\":1000}]");
    std::string draco = GltfWriter::embedded(quad());
    draco.insert(1, "\"extensionsRequired\":[\"KHR_draco_mesh_compression\"],");
    const Case cases[] = {
        {"draco.gltf", draco,
         "the extension KHR_draco_mesh_compression is required, and compressed meshes are not read"},
        {"view.gltf", pictureView, "image 0: buffer view 3 runs past the end of its buffer"},
        {"cut.gltf", GltfWriter::embedded(quad()).substr(0, 100), "[^\n]*"},
        {"side.gltf", GltfWriter::json(quad(), "missing.bin"), "[^\n]*missing.bin[^\n]*"},
        {"lines.gltf", GltfWriter::embedded(lines),
         "mesh 0 primitive 0: mode 1 \\(points or lines\\) is not supported"},
        {"index.gltf", GltfWriter::embedded(badIndex), "mesh 0 primitive 0: index 9 out of range \\(4 vertices\\)"},
        {"short.gltf", shortBuffer, "[^\n]*accessor 1: [^\n]*run[^\n]* past the end[^\n]*"},
        {"cut.glb", cutGlb, "[^\n]*"},
        {"empty.glb", "", "[^\n]*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.write(c.name, c.bytes);
        EXPECT_EXIT(
            quietRead(path), ::testing::ExitedWithCode(1),
            std::string("Message: readGltf\\(\\) failed: ") + c.message + " in \"" + inTempDir(c.name) + "\"\n");
    }
    TempDir dir;
    EXPECT_EXIT(GltfReader::readGltf(dir.file("none.glb")), ::testing::ExitedWithCode(1),
                "Message: readGltf\\(\\) failed: can't open the file in \"" + inTempDir("none.glb") + "\"\n");
}
