// OBJ/MTL files as modelling tools write them: each face keeps the material current when
// it was read, lines of any length, the file's normals kept where corners name them,
// smoothing groups followed where normals are computed, and a whole exported model.
#include <gtest/gtest.h>

#include "ObjTestModel.h"

namespace {

const char* const square =
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 1 1 0\n"
    "v 0 1 0\n";

// Geometry steps of the model cache that give the normals.
void computeNormals(ObjMesh& mesh)
{
    mesh.computeFacetNormals();
    mesh.computeVertexNormals(90.f);
}

}  // namespace

TEST(ObjExportedModel, FacesKeepTheMaterialOfTheirLine)
{
    const std::string mtl = "newmtl body\nmap_Kd body.png\nnewmtl eye\nmap_Kd eye.png\n";
    const std::vector<std::string> pictures = {"body.png", "eye.png"};
    struct Case {
        const char* faces;
        std::vector<std::string> materials;  // of each triangle
    };
    const Case cases[] = {
        // Switching without "g" lines: the old reader drew all of it with "eye".
        {"usemtl body\nf 1 2 3\nusemtl eye\nf 1 3 4\nusemtl body\nf 2 3 4\n", {"body", "eye", "body"}},
        {"f 1 2 3\nusemtl eye\nf 1 3 4\n", {"default", "eye"}},
        {"g head\nusemtl body\nf 1 2 3\nusemtl eye\nf 1 3 4\ng neck\nf 2 3 4\n", {"body", "eye", "eye"}},
        {"usemtl eye\ng head\nf 1 2 3\ng neck\nusemtl body\nf 1 3 4\ng head\nf 2 3 4\n", {"eye", "body", "body"}},
        // A material chosen after the last face changes nothing.
        {"usemtl body\nf 1 2 3 4\nusemtl eye\n", {"body", "body"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces);
        ReadModel model(std::string("mtllib lib.mtl\n") + square + c.faces, mtl, pictures);
        EXPECT_EQ(triangleMaterials(*model.mesh), c.materials);
        EXPECT_EQ(model.mesh->groups.back().name, "default");
    }
}

TEST(ObjExportedModel, LinesOfAnyLength)
{
    // A 300-gon on one line, a long comment, numbers with long tails, blanks at the end,
    // a material library and a picture with long names.
    std::string obj = "# " + std::string(5000, 'c') + "\n";
    std::string face = "f";
    for (int i = 0; i < 300; i++) {
        obj += "v " + std::to_string(i) + ".000000000000000000000000000000 0 0" + std::string(100, ' ') + "\n";
        face += "   " + std::to_string(i + 1);
    }
    const std::string library = std::string(200, 'l') + ".mtl";
    const std::string picture = std::string(120, 'a') + "/" + std::string(120, 'b') + " picture.png";
    TempDir dir;
    dir.write("models/" + library, "newmtl " + std::string(300, 'm') + "\nmap_Kd -o 0.5 " + picture + "\n");
    dir.write("models/" + picture, "");
    std::unique_ptr<ObjMesh> mesh = ObjReader::readObj(dir.write(
        "models/m.obj", "mtllib " + library + "\n" + obj + "usemtl " + std::string(300, 'm') + "\n" + face + "\n"));

    ASSERT_EQ(mesh->triangles.size(), 298u);
    EXPECT_EQ(std::vector<int>(mesh->triangles.back().vindices, mesh->triangles.back().vindices + 3),
              (std::vector<int>{1, 299, 300}));
    EXPECT_EQ(mesh->vertices.at(299), Float3(299, 0, 0));
    EXPECT_EQ(mesh->materials.at(1).textureFile, dir.file("models/") + picture);
    EXPECT_EQ(triangleMaterials(*mesh).back(), std::string(300, 'm'));
}

TEST(ObjExportedModel, FileNormalsAreKeptWhereCornersNameThem)
{
    // Two triangles of the square: one with normals leaning against each other (not
    // unit length), one without; a zero normal counts as missing.
    ReadModel model(std::string(square) +
                    "vn 2 0 2\nvn -1 0 1\nvn 0 0 0\n"
                    "f 1//1 2//2 3//3\n"
                    "f 1 3 4\n");
    ObjMesh& mesh = *model.mesh;
    computeNormals(mesh);
    const float half = std::sqrt(0.5f);
    expectNear(cornerNormal(mesh, 0, 0), Float3(half, 0, half));
    expectNear(cornerNormal(mesh, 0, 1), Float3(-half, 0, half));
    expectNear(cornerNormal(mesh, 0, 2), Float3(0, 0, 1));  // computed
    for (int corner = 0; corner < 3; corner++)
        expectNear(cornerNormal(mesh, 1, corner), Float3(0, 0, 1));
    EXPECT_EQ(mesh.triangles[0].nindices[0], 1);
    EXPECT_EQ(mesh.triangles[0].nindices[1], 2);

    // Computing again gives the same normals (the computed ones are replaced, not kept).
    const size_t count = mesh.normals.size();
    computeNormals(mesh);
    EXPECT_EQ(mesh.normals.size(), count);
    expectNear(cornerNormal(mesh, 0, 0), Float3(half, 0, half));
    expectNear(cornerNormal(mesh, 0, 2), Float3(0, 0, 1));
}

TEST(ObjExportedModel, SmoothingGroupsDecideTheComputedNormals)
{
    // Triangle A (1 2 3) lies in the XY plane; triangle B (2 1 4) shares the edge 1-2 and
    // leans 45 degrees from it (or 90 degrees with the steep fourth vertex). The normal
    // at vertex 1 of each.
    const float half = std::sqrt(0.5f);
    const Float3 up(0, 0, 1), leaning(0, half, half), between(0, 0.3826834f, 0.9238795f);
    struct Case {
        const char* beforeA;
        const char* beforeB;
        bool steep;
        Float3 normalA, normalB;
    };
    const Case cases[] = {
        {"", "", false, between, between},                         // no "s": the angle rule smooths 45 degrees
        {"", "", true, up, Float3(0, 1, 0)},                       // ... but not 90
        {"s off\n", "", false, up, leaning},                       // flat
        {"s 0\n", "", false, up, leaning},                         // flat
        {"s 1\n", "", true, leaning, leaning},                     // one group: smoothed whatever the angle
        {"s 1\n", "s 2\n", false, up, leaning},                    // different groups
        {"s 3\n", "s off\n", false, up, leaning},                  // a group and a flat face
        {"s 2\n", "g other\no other\n", false, between, between},  // the group goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.beforeA) + "|" + c.beforeB + (c.steep ? "|steep" : ""));
        ReadModel model(std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\n") + (c.steep ? "v 0 0 1\n" : "v 0 -1 1\n") +
                        c.beforeA + "f 1 2 3\n" + c.beforeB + "f 2 1 4\n");
        computeNormals(*model.mesh);
        expectNear(cornerNormal(*model.mesh, 0, 0), c.normalA);
        expectNear(cornerNormal(*model.mesh, 1, 1), c.normalB);
    }
}

TEST(ObjExportedModel, AModelAsAModellingToolExportsIt)
{
    // A box body and an eye (a pentagon), each an object of its own with relative
    // indices, materials switched without groups, flat and smoothed faces.
    const std::string obj =
        "# Modeller 4.1 OBJ File: 'robot.mdl'\n"
        "# www.example.org\n"
        "mtllib robot.mtl\n"
        "o Body\n"
        "v 1.000000 1.000000 -1.000000\n"
        "v 1.000000 -1.000000 -1.000000\n"
        "v 1.000000 1.000000 1.000000\n"
        "v 1.000000 -1.000000 1.000000\n"
        "v -1.000000 1.000000 -1.000000\n"
        "v -1.000000 -1.000000 -1.000000\n"
        "vt 0.625000 0.500000\n"
        "vt 0.875000 0.500000\n"
        "vt 0.875000 0.750000\n"
        "vt 0.625000 0.750000\n"
        "vn 0.0000 1.0000 0.0000\n"
        "vn 1.0000 0.0000 0.0000\n"
        "s off\n"
        "usemtl Body_Paint\n"
        "f 1/1/1 5/2/1 3/3/1\n"
        "f 4/1/2 3/2/2 1/3/2 2/4/2\n"
        "usemtl Trim\n"
        "f 6/1/1 2/2/1 1/3/1 5/4/1\n"
        "o Eye\n"
        "v 0.000000 0.500000 1.100000\n"
        "v 0.475528 0.154508 1.100000\n"
        "v 0.293893 -0.404508 1.100000\n"
        "v -0.293893 -0.404508 1.100000\n"
        "v -0.475528 0.154508 1.100000\n"
        "vt 0.500000 1.000000\n"
        "vt 0.975528 0.654508\n"
        "vt 0.793893 0.095492\n"
        "vt 0.206107 0.095492\n"
        "vt 0.024472 0.654508\n"
        "vn 0.0000 0.0000 1.0000\n"
        "usemtl Eye.001\n"
        "s 1\n"
        "f -5/-5/-1 -4/-4/-1 -3/-3/-1 -2/-2/-1 -1/-1/-1\n";
    const std::string mtl =
        "# Modeller 4.1 MTL File: 'robot.mdl'\n"
        "# Material Count: 3\n"
        "\n"
        "newmtl Body_Paint\n"
        "Ns 250.000000\n"
        "Ka 1.000000 1.000000 1.000000\n"
        "Kd 0.800000 0.100000 0.100000\n"
        "Ks 0.500000 0.500000 0.500000\n"
        "Ke 0.000000 0.000000 0.000000\n"
        "Ni 1.450000\n"
        "d 1.000000\n"
        "illum 2\n"
        "map_Kd textures/body paint.png\n"
        "\n"
        "newmtl Eye.001\n"
        "Ns 500.000000\n"
        "Ka 1.000000 1.000000 1.000000\n"
        "Kd 1.000000 1.000000 1.000000\n"
        "Ks 0.500000 0.500000 0.500000\n"
        "Ke 0.000000 0.000000 0.000000\n"
        "Ni 1.450000\n"
        "d 1.000000\n"
        "illum 2\n"
        "map_Kd textures/eye white.png\n"
        "\n"
        "newmtl Trim\n"
        "Ns 96.078431\n"
        "Kd 0.100000 0.100000 0.100000\n"
        "illum 1\n";
    TempDir dir;
    dir.write("models/robot.mtl", mtl);
    dir.write("models/textures/body paint.png", "");
    dir.write("models/textures/eye white.png", "");
    ::testing::internal::CaptureStdout();  // the skipped "Ke", "Ni", "d", "illum" lines
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ObjMesh> mesh = ObjReader::readObj(dir.write("models/robot.obj", obj));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // every material found

    EXPECT_EQ(triangleMaterials(*mesh), (std::vector<std::string>{"Body_Paint", "Body_Paint", "Body_Paint", "Trim",
                                                                  "Trim", "Eye.001", "Eye.001", "Eye.001"}));
    EXPECT_EQ(vertexIndices(*mesh),
              (std::vector<int>{1, 5, 3, 4, 3, 1, 4, 1, 2, 6, 2, 1, 6, 1, 5, 7, 8, 9, 7, 9, 10, 7, 10, 11}));
    const ObjTriangle& eye = mesh->triangles[7];
    EXPECT_EQ(std::vector<int>(eye.tindices, eye.tindices + 3), (std::vector<int>{5, 8, 9}));
    EXPECT_EQ(std::vector<int>(eye.nindices, eye.nindices + 3), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(mesh->triangles[0].smoothingGroup, 0);
    EXPECT_EQ(eye.smoothingGroup, 1);
    EXPECT_EQ(mesh->materials.at(1).textureFile, dir.file("models/textures/body paint.png"));
    EXPECT_EQ(mesh->materials.at(2).textureFile, dir.file("models/textures/eye white.png"));
    EXPECT_FLOAT_EQ(mesh->materials.at(2).shininess, 64.f);
    EXPECT_EQ((std::vector<float>(mesh->materials.at(1).diffuse, mesh->materials.at(1).diffuse + 4)),
              (std::vector<float>{0.8f, 0.1f, 0.1f, 1.f}));

    // The file's normals are what is drawn: the body's side stays flat, the eye faces +Z.
    computeNormals(*mesh);
    expectNear(cornerNormal(*mesh, 1, 0), Float3(1, 0, 0));
    expectNear(cornerNormal(*mesh, 7, 2), Float3(0, 0, 1));
}
