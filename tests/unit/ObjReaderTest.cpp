// The OBJ/MTL reader and the mesh geometry: faces and their forms, texture coordinates,
// materials and their maps, groups, the reader's messages, every malformed-index case
// (a fatal report naming the file and the line), normals, welding and the segment test.
#include <gtest/gtest.h>

#include <cmath>

#include "ObjTestModel.h"

namespace {

// Five vertices shared by most cases, so 1 to 5 are the valid absolute indices. The malformed-face
// messages below count on this ("the file has 5").
const char* const cubeCorner =
    "v 0 0 0\n"
    "v 1 0 0\n"
    "v 1 1 0\n"
    "v 0 1 0\n"
    "v 0 0 1\n";

}  // namespace

TEST(ObjReader, FacesBecomeFansOfTriangles)
{
    // A face of n vertices becomes n-2 triangles fanned from its first vertex. "f 1 2 3 4" gives
    // (1,2,3) and (1,3,4), and the five-vertex face adds (1,4,5). Indices stay 1-based.
    ReadModel quad(std::string(cubeCorner) + "f 1 2 3 4\nf 1 2 3 4 5\n");
    EXPECT_EQ(vertexIndices(*quad.mesh), (std::vector<int>{1, 2, 3, 1, 3, 4, 1, 2, 3, 1, 3, 4, 1, 4, 5}));
    EXPECT_EQ(quad.mesh->vertices.size(), 5u);
    // Plain "f a b c" faces leave the texture and normal indices at 0, meaning none. The bitwise
    // OR is zero only when both are zero.
    for (const ObjTriangle& triangle : quad.mesh->triangles)
        EXPECT_EQ(triangle.tindices[0] | triangle.nindices[0], 0);
}

TEST(ObjReader, FaceFormsAndTextureCoordinates)
{
    // The "v//n" form sets normal indices and leaves the texture indices at 0.
    ReadModel normalsOnly(std::string(cubeCorner) + "vn 0 0 1\nvn 0 1 0\nf 1//1 2//2 3//1\n");
    ASSERT_EQ(normalsOnly.mesh->triangles.size(), 1u);
    const ObjTriangle& n = normalsOnly.mesh->triangles[0];
    EXPECT_EQ((std::vector<int>{n.nindices[0], n.nindices[1], n.nindices[2]}), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ((std::vector<int>{n.tindices[0], n.tindices[1], n.tindices[2]}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(normalsOnly.mesh->normals.size(), 2u);
    EXPECT_TRUE(normalsOnly.mesh->texcoords.empty());

    // A texture coordinate t is stored as 1 - t while s is kept: "vt 0.25 0.75" becomes (0.25,
    // 0.25) and "vt 1 0" becomes (1, 1).
    ReadModel full(std::string(cubeCorner) + "vt 0.25 0.75\nvt 1 0\nvn 0 0 1\nf 1/1/1 2/2/1 3/1/1\nf 1/2 3/1 4/2\n");
    ASSERT_EQ(full.mesh->texcoords.size(), 2u);
    EXPECT_EQ(full.mesh->texcoords[0], Float2(0.25f, 0.25f));  // t is flipped
    EXPECT_EQ(full.mesh->texcoords[1], Float2(1.f, 1.f));
    const ObjTriangle& withNormals = full.mesh->triangles[0];
    EXPECT_EQ(withNormals.tindices[1], 2);
    EXPECT_EQ(withNormals.nindices[2], 1);
    // The "v/t" form gives texture indices and no normal, so nindices stays 0.
    const ObjTriangle& textured = full.mesh->triangles[1];
    EXPECT_EQ((std::vector<int>{textured.tindices[0], textured.tindices[1], textured.tindices[2]}),
              (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(textured.nindices[0], 0);
}

TEST(ObjReader, GroupsAndMaterials)
{
    // The two "ambient" materials check which of map_Ka and map_Kd wins by line order, and
    // "scaled" checks the -s option.
    const std::string mtl =
        "# two materials\n"
        "newmtl red\n"
        "Kd 1 0 0\n"
        "Ka 0.1 0.2 0.3\n"
        "Ns 500\n"
        "newmtl ambientFirst\n"
        "map_Ka a.png\n"
        "map_Kd d.png\n"
        "newmtl ambientLast\n"
        "map_Kd d.png\n"
        "map_Ka a.png\n"
        "newmtl scaled\n"
        "map_Kd -s 2 2 1 tiles.png\n";
    ::testing::internal::CaptureStderr();  // the unknown material's message
    // The pictures the library names are listed so that they exist, because a missing picture
    // stops the reader (see MissingFiles).
    ReadModel model(std::string("mtllib lib.mtl\n") + cubeCorner +
                        "f 1 2 3\n"
                        "g body\n"
                        "usemtl red\n"
                        "f 1 3 4\n"
                        "g wheel\n"
                        "usemtl nosuch\n"
                        "f 1 4 5\n",
                    mtl, {"a.png", "d.png", "tiles.png"});
    ::testing::internal::GetCapturedStderr();
    const ObjMesh& mesh = *model.mesh;
    // Texture paths come back joined to the folder of the OBJ file.
    const std::string folder = model.dir.file("models/");
    // Material 0 is the built-in "default", and the four from the library follow it in file order.
    ASSERT_EQ(mesh.materials.size(), 5u);
    EXPECT_EQ(mesh.materials[0].name, "default");
    const ObjMaterial& red = mesh.materials[1];
    EXPECT_EQ(red.name, "red");
    EXPECT_EQ((std::vector<float>(red.diffuse, red.diffuse + 4)), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ((std::vector<float>(red.ambient, red.ambient + 4)), (std::vector<float>{0.1f, 0.2f, 0.3f, 1}));
    // "Ns 500" reads as shininess 64. A material without "Ns" gets 65, as the exporter cases below
    // check.
    EXPECT_FLOAT_EQ(red.shininess, 64.f);
    EXPECT_EQ(red.textureFile, "");
    EXPECT_EQ(mesh.materials[2].textureFile, folder + "a.png");  // "map_Ka" first: the later map ignored
    EXPECT_EQ(mesh.materials[3].textureFile, folder + "a.png");  // "map_Ka" last: it replaces the earlier one
    EXPECT_EQ(mesh.materials[4].textureFile, folder + "tiles.png");
    // Without "-s" the scale stays (1, 1, 1).
    EXPECT_EQ(mesh.materials[4].textureScale, Float3(2.f, 2.f, 1.f));
    EXPECT_EQ(mesh.materials[3].textureScale, Float3(1.f, 1.f, 1.f));

    // Newest group first, "default" last; an unknown material falls back to material 0.
    std::vector<std::string> names;
    for (const ObjGroup& group : mesh.groups)
        names.push_back(group.name);
    EXPECT_EQ(names, (std::vector<std::string>{"wheel", "body", "default"}));
    // "wheel" holds triangle 2, and its unknown "nosuch" falls back to material 0. "body" holds
    // triangle 1 with "red", which is index 1. The face written before any "g" stays in "default".
    auto group = mesh.groups.begin();
    EXPECT_EQ(group->material, 0);
    EXPECT_EQ(group->triangles, std::vector<int>{2});
    ++group;
    EXPECT_EQ(group->material, 1);
    EXPECT_EQ(group->triangles, std::vector<int>{1});
    ++group;
    EXPECT_EQ(group->triangles, std::vector<int>{0});
}

TEST(ObjReader, UnknownMaterialIsReported)
{
    ::testing::internal::CaptureStderr();
    ReadModel model(std::string("mtllib lib.mtl\n") + cubeCorner + "usemtl nosuch\nf 1 2 3\n", "newmtl red\n");
    // The unknown name is reported on stderr, and the group keeps material 0 rather than failing
    // the read.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "glmFindMaterial():  can't find material \"nosuch\".\n");
    EXPECT_EQ(model.mesh->groups.back().material, 0);
}

TEST(ObjReader, RelativeIndicesCountBackFromTheFace)
{
    // Each face refers to the elements written just before it, as exporters of several
    // objects in one file write them.
    ReadModel model(
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvn 0 0 1\nf -3/-2/-1 -2/-1/-1 -1/-1/-1\n"
        "v 0 1 0\nv 0 0 1\nf 1 -2 -1\n");
    ASSERT_EQ(model.mesh->triangles.size(), 2u);
    EXPECT_EQ(vertexIndices(*model.mesh), (std::vector<int>{1, 2, 3, 1, 4, 5}));
    const ObjTriangle& first = model.mesh->triangles[0];
    EXPECT_EQ((std::vector<int>{first.tindices[0], first.tindices[1], first.tindices[2]}), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ((std::vector<int>{first.nindices[0], first.nindices[1], first.nindices[2]}), (std::vector<int>{1, 1, 1}));
}

namespace {

// What an MTL file as exporters write it gives its first material.
struct MapCase {
    const char* mtl;
    const char* textureFile;  // relative to the OBJ's folder; "" for none
    // scale and offset are the "-s" and "-o" values, (1,1,1) and (0,0,0) when absent.
    Float3 scale, offset;
};

}  // namespace

TEST(ObjReader, MaterialLinesAsExportersWriteThem)
{
    const Float3 one(1, 1, 1), zero(0, 0, 0);
    // "-o" with one value sets only x. "-s 2 3" leaves z at 1. Options the reader does not use are
    // skipped together with their arguments. A file name keeps inner blanks, loses trailing
    // blanks, and may follow a tab.
    const MapCase cases[] = {
        {"map_Kd -o 0.1 diffuse.jpg", "diffuse.jpg", one, Float3(0.1f, 0, 0)},
        {"map_Kd -o 0.25 0.5 0 -s 2 3 picture.png", "picture.png", Float3(2, 3, 1), Float3(0.25f, 0.5f, 0)},
        {"map_Kd -s 2 2 1 tiles.png", "tiles.png", Float3(2, 2, 1), zero},
        {"map_Kd -clamp on -texres 512 -colorspace sRGB -bm 2 -mm 0 1 -blendu off -t 1 1 1 pic.png", "pic.png", one,
         zero},
        {"map_Kd texture 01.png", "texture 01.png", one, zero},
        {"map_Kd tmp.png   ", "tmp.png", one, zero},
        {"map_Kd\ttabbed.png", "tabbed.png", one, zero},
        // Only the colour maps give the texture; the others are not even looked at.
        {"map_Kd colour.png\nmap_Bump normal.png\nbump -bm 0.5 bump.png\nmap_Ks spec.png\nmap_d alpha.png",
         "colour.png", one, zero},
        {"map_Bump normal.png\nmap_Ks spec.png", "", one, zero},
        {"map_Ka ambient.png\nmap_Kd colour.png", "ambient.png", one, zero},
        // "Ni" (optical density) does not change the shininess that "Ns" gave.
        {"Ns 500\nNi 1.45\nd 1\nillum 2\nKe 0 0 0", "", one, zero},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.mtl);
        ::testing::internal::CaptureStdout();
        ReadModel model(std::string("mtllib lib.mtl\n") + cubeCorner, std::string("newmtl first\n") + c.mtl + "\n",
                        {c.textureFile});
        ::testing::internal::GetCapturedStdout();
        const ObjMaterial& material = model.mesh->materials.at(1);
        // An empty expected name means no texture, so no folder is prepended.
        EXPECT_EQ(material.textureFile, *c.textureFile ? model.dir.file("models/") + c.textureFile : "");
        EXPECT_EQ(material.textureScale, c.scale);
        EXPECT_EQ(material.textureOffset, c.offset);
        // Only the case that starts with "Ns 500" expects 64, so this also shows that "Ni" leaves
        // the shininess alone.
        EXPECT_FLOAT_EQ(material.shininess, std::string(c.mtl).find("Ns 500") == 0 ? 64.f : 65.f);
    }
}

TEST(ObjReader, LibrariesAndNamesWithBlanks)
{
    TempDir dir;
    dir.write("m/first lib.mtl", "newmtl red paint \nKd 1 0 0\n");
    dir.write("m/second.mtl", "newmtl blue\nKd 0 0 1\n");
    dir.write("m/third.MTL", "newmtl green\nKd 0 1 0\n");
    // One "mtllib" line may name several libraries, including a name with a blank. A second
    // "mtllib" line adds more, and the upper-case ".MTL" extension is found too. Material names
    // keep inner blanks, and trailing blanks are trimmed on both "newmtl" and "usemtl".
    std::unique_ptr<ObjMesh> mesh = ObjReader::readObj(dir.write(
        "m/m.obj", std::string("mtllib first lib.mtl second.mtl\nmtllib third.MTL\n") + cubeCorner +
                       "usemtl red paint\nf 1 2 3\ng other\nusemtl blue \nf 1 3 4\ng last\nusemtl green\nf 1 4 5\n"));
    std::vector<std::string> names;
    for (const ObjMaterial& material : mesh->materials)
        names.push_back(material.name);
    EXPECT_EQ(names, (std::vector<std::string>{"default", "red paint", "blue", "green"}));
    std::vector<int> materials;
    for (const ObjGroup& group : mesh->groups)
        materials.push_back(group.material);
    // Groups are stored newest first, so "last" uses green (3), "other" uses blue (2), and
    // "default" uses red (1).
    EXPECT_EQ(materials, (std::vector<int>{3, 2, 1}));  // last, other, default
}

TEST(ObjReader, UnusedStatementsAreSkippedWithOneLineEach)
{
    ::testing::internal::CaptureStdout();
    ReadModel model(std::string(cubeCorner) +
                        "o thing\ns 1\nvp 0.5 0.5\nvp 0.2 0.1\ncstype bspline\nvw 1 0\nl 1 2\nf 1 2 3\ns off\n",
                    "");
    std::string log = ::testing::internal::GetCapturedStdout();
    const std::string path = model.dir.file("models/m.obj");
    EXPECT_EQ(log, "glmReadOBJ(): skipping the \"vp\" statements of \"" + path + "\" (first at line 8)\n" +
                       "glmReadOBJ(): skipping the \"cstype\" statements of \"" + path + "\" (first at line 10)\n" +
                       "glmReadOBJ(): skipping the \"vw\" statements of \"" + path + "\" (first at line 11)\n" +
                       "glmReadOBJ(): skipping the \"l\" statements of \"" + path + "\" (first at line 12)\n");
    EXPECT_EQ(vertexIndices(*model.mesh), (std::vector<int>{1, 2, 3}));
}

TEST(ObjReaderDeathTest, MalformedFacesNameFileAndLine)
{
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"f 0 1 2", "vertex index 0 out of range \\(the file has 5\\)"},
        {"f 1 -6 3", "vertex index -6 out of range \\(5 read before the face\\)"},
        {"f 1 2 6", "vertex index 6 out of range \\(the file has 5\\)"},
        {"f 1 2 99999999999999999999", "vertex index [0-9]+ out of range"},
        {"f 1//1 2//2 3//1", "normal index 2 out of range \\(the file has 1\\)"},
        {"f 1/1/1 2/3/1 3/1/1", "texture coordinate index 3 out of range \\(the file has 2\\)"},
        {"f 1/0 2/1 3/1", "texture coordinate index 0 out of range"},
        {"f 1/1/1 2/1/1 3/1/-2", "normal index -2 out of range"},
        {"f 1 2", "face with fewer than three vertices"},
        {"f x y z", "bad face vertex \"x\""},
        {"v 1 2", "missing number after \"v\""},
        {"vt 0.5 half", "bad number \"half\""},
        {"s on", "bad smoothing group \"on\""},
        {"s -1", "bad smoothing group \"-1\""},
        {"s", "missing number after \"s\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        std::string path =
            dir.write("m.obj", std::string(cubeCorner) + "vt 0 0\nvt 1 1\nvn 0 0 1\n# face\n" + c.line + "\n");
        // "(.|\n)*" lets any earlier lines of the fatal report come before the Message line.
        EXPECT_EXIT(ObjReader::readObj(path), ::testing::ExitedWithCode(1),
                    std::string("ERROR : (.|\n)*Message: glmReadOBJ\\(\\) failed: (") + c.message + ")[^\n]* in \"" +
                        inTempDir("m.obj") + "\" at line 10\n");
    }
}

TEST(ObjReaderDeathTest, MissingFiles)
{
    TempDir dir;
    // The missing OBJ's message names its full path.
    EXPECT_EXIT(ObjReader::readObj(dir.file("none.obj")), ::testing::ExitedWithCode(1),
                "Condition: file\nMessage: glmReadOBJ\\(\\) failed: can't open data file:" + inTempDir("none.obj") + "\n");
    // The library is looked up in the OBJ's folder, and its absence is fatal.
    std::string noMtl = dir.write("nomtl.obj", "mtllib missing.mtl\n" + std::string(cubeCorner));
    EXPECT_EXIT(ObjReader::readObj(noMtl), ::testing::ExitedWithCode(1),
                "Condition: file\nMessage: glmReadMTL\\(\\) failed: can't open material file \"" +
                    inTempDir("missing.mtl") + "\".\n");

    // A material's missing picture: named with the library and its line, however long.
    const std::string longName = std::string(150, 'p') + "/" + std::string(150, 'q') + ".png";
    dir.write("pictures.mtl", "newmtl here\nKd 1 1 1\nmap_Kd -s 1 1 1 " + longName + "\n");
    std::string noPicture = dir.write("nopicture.obj", "mtllib pictures.mtl\n" + std::string(cubeCorner));
    EXPECT_EXIT(ObjReader::readObj(noPicture), ::testing::ExitedWithCode(1),
                "Message: glmReadMTL\\(\\) failed: can't open picture \"" + inTempDir(longName) + "\" in \"" +
                    inTempDir("pictures.mtl") + "\" at line 3\n");
}

TEST(ObjReaderDeathTest, AFolderInPlaceOfAFileIsAReadError)
{
    // A folder opens like a file but gives no bytes: never an empty model.
    TempDir dir;
    dir.write("folder.obj/inside.txt", "");
    // Opening the folder succeeds, but reading it fails with the system's "Is a directory", and
    // both the OBJ and the MTL reader report it.
    EXPECT_EXIT(ObjReader::readObj(dir.file("folder.obj")), ::testing::ExitedWithCode(1),
                "Message: glmReadOBJ\\(\\) failed: can't read \"" + inTempDir("folder.obj") + "\": Is a directory\n");
    dir.write("folder.mtl/inside.txt", "");
    std::string withFolderMtl = dir.write("withfolder.obj", "mtllib folder.mtl\n" + std::string(cubeCorner));
    EXPECT_EXIT(ObjReader::readObj(withFolderMtl), ::testing::ExitedWithCode(1),
                "Message: glmReadMTL\\(\\) failed: can't read \"" + inTempDir("folder.mtl") + "\": Is a directory\n");
}

TEST(ObjMeshGeometry, NormalsWeldingAndScale)
{
    // Two triangles folded 90 degrees along the edge 1-2, and one flat continuation.
    ReadModel model(
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nv 1 1 0\nv 5 5 5\n"
        "f 1 2 3\nf 2 1 4\nf 2 5 3\n");
    ObjMesh& mesh = *model.mesh;
    mesh.computeFacetNormals();
    expectNear(mesh.facetNormals[0], Float3(0, 0, 1));
    expectNear(mesh.facetNormals[1], Float3(0, 1, 0));
    expectNear(mesh.facetNormals[2], Float3(0, 0, 1));

    ::testing::internal::CaptureStderr();
    // Vertex 6 is in no triangle, which gives the stderr message. At exactly 90 degrees the fold
    // is not smoothed, so the limit excludes equality. nindices are 1-based, hence the "- 1".
    mesh.computeVertexNormals(90.f);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "glmVertexNormals(): vertex w/o a triangle\n");  // vertex 6
    // At vertex 1 the folded triangle (exactly 90 degrees off) keeps its own facet normal.
    expectNear(mesh.normals[mesh.triangles[0].nindices[0] - 1], Float3(0, 0, 1));
    expectNear(mesh.normals[mesh.triangles[1].nindices[1] - 1], Float3(0, 1, 0));
    // Everything at vertex 3 lies flat: one shared normal.
    EXPECT_EQ(mesh.triangles[0].nindices[2], mesh.triangles[2].nindices[2]);
    // With a wider angle the fold is smoothed: both share the average at vertex 1.
    ::testing::internal::CaptureStderr();
    mesh.computeVertexNormals(100.f);
    ::testing::internal::GetCapturedStderr();
    // At 100 degrees the two facet normals are averaged and normalised: (0,0,1)+(0,1,0) gives (0,
    // √0.5, √0.5).
    expectNear(mesh.normals[mesh.triangles[1].nindices[1] - 1], Float3(0, std::sqrt(0.5f), std::sqrt(0.5f)));
    EXPECT_EQ(mesh.triangles[0].nindices[0], mesh.triangles[1].nindices[1]);

    mesh.scale(0.5f);
    // Every coordinate is multiplied by the factor, so (5,5,5) becomes (2.5,2.5,2.5).
    expectNear(mesh.vertices[5], Float3(2.5f, 2.5f, 2.5f));
}

TEST(ObjMeshGeometry, WeldingMergesCloseVertices)
{
    // With a distance of 0.1, vertex 3 (0.05 from vertex 1) merges into 1 and vertex 4 (0.09 from
    // vertex 2) merges into 2. Vertex 5, 0.2 away, stays. The survivors are renumbered 1 to 3.
    ReadModel model("v 0 0 0\nv 1 0 0\nv 0.05 0 0\nv 1 0.09 0\nv 0 0 0.2\nf 1 2 5\nf 3 4 5\n");
    model.mesh->weld(0.1f);
    EXPECT_EQ(model.mesh->vertices.size(), 3u);
    EXPECT_EQ(vertexIndices(*model.mesh), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(ObjMeshGeometry, SegmentHitFindsTheFirstCrossingInside)
{
    // Two triangles: z = 0 (x, y in 0..2) and z = 5.
    ReadModel model("v 0 0 0\nv 2 0 0\nv 0 2 0\nv 0 0 5\nv 2 0 5\nv 0 2 5\nf 4 5 6\nf 1 2 3\n");
    // Facet normals are computed before segmentHit is used.
    model.mesh->computeFacetNormals();
    Float3 out(-1, -1, -1);
    // The segment crosses both triangles, and the one stored first (z = 5) is returned, not the
    // nearer z = 0.
    ASSERT_TRUE(model.mesh->segmentHit(Float3(0.5f, 0.5f, -1), Float3(0.5f, 0.5f, 10), out));
    expectNear(out, Float3(0.5f, 0.5f, 5));  // the first triangle in stored order
    ASSERT_TRUE(model.mesh->segmentHit(Float3(0.5f, 0.5f, -1), Float3(0.5f, 0.5f, 1), out));
    expectNear(out, Float3(0.5f, 0.5f, 0));
    ASSERT_TRUE(model.mesh->segmentHit(Float3(0.5f, 0.5f, 0), Float3(0.5f, 0.5f, -1), out));  // starts on the plane

    Float3 untouched(7, 7, 7);
    // (1.5, 1.5) lies outside the triangle, since x + y = 3 > 2. On every miss the output point is
    // left as it was.
    EXPECT_FALSE(model.mesh->segmentHit(Float3(1.5f, 1.5f, -1), Float3(1.5f, 1.5f, 1), untouched));  // beside it
    EXPECT_FALSE(model.mesh->segmentHit(Float3(0.5f, 0.5f, 1), Float3(0.5f, 0.5f, 4), untouched));   // between
    // A segment lying in the triangle's plane does not count as a hit.
    EXPECT_FALSE(model.mesh->segmentHit(Float3(0, 0, 0), Float3(1, 1, 0), untouched));                // in the plane
    EXPECT_EQ(untouched, Float3(7, 7, 7));
}
