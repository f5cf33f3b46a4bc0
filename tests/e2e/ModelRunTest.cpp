// Models as modelling tools write them, loaded by a game script in the real program: a
// ".glb", a ".gltf" with a side buffer and an OBJ/MTL pair with map options, a bump map,
// names with blanks, relative indices and a statement the engine skips load and unload
// cleanly; a glTF with nothing to draw, or of version 1.0, ends the game with the report
// naming it.
#include <gtest/gtest.h>

#include <string>

#include "GameFolder.h"
#include "GltfWriter.h"
#include "ProgramRun.h"

namespace {

const char* const scriptEnd =
    "function lua_loop() end\n"
    "function lua_onUninitGame() end\n"
    "function lua_getNbObjects() return 0 end\n";

}  // namespace

TEST(GameModels, ExportedModelsLoadInAScript)
{
    GameFolder folder(std::string("function lua_onInitGame()\n"
                                  "  local models = {load3DModel('models/box.glb'),\n"
                                  "    load3DModelAnimated(100, 'models/side.gltf', 'models/exported model.obj')}\n"
                                  "  for i = 1, #models do draw3DModel(models[i]) unload3DModel(models[i]) end\n"
                                  "  print('models done')\n"
                                  "  quitGame()\n"
                                  "end\n") +
                      scriptEnd);
    GltfMeshData box = GltfWriter::box();
    box.baseColour[1] = box.baseColour[2] = 0.f;
    folder.write("models/box.glb", GltfWriter::glb(box));
    folder.write("models/side.gltf", GltfWriter::json(box, "side.bin"));
    folder.write("models/side.bin", GltfWriter::buffer(box));
    folder.write("models/my materials.mtl",
                 "newmtl painted wood\nKd 1 1 1\nmap_Kd -clamp on -o 0.1 whiteTexture.png \n"
                 "map_Bump -bm 0.5 missing_normals.png\nillum 2\n");
    folder.write("models/whiteTexture.png", folder.read("whiteTexture.png"));
    folder.write("models/exported model.obj",
                 "mtllib my materials.mtl\no quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\n"
                 "vp 0.5\nusemtl painted wood\nf -4/-3 -3/-2 -2/-1\nf -4 -2 -1\n");
    ProgramResult result = playToTheEnd(folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("glmReadOBJ(): skipping the \"vp\" statements of \"models/exported model.obj\""),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("lua print: models done\n"), std::string::npos) << result.out;
}

TEST(GameModels, AGltfWithNothingToDrawOrOfVersion1EndsTheGameWithItsName)
{
    GltfMeshData lines = GltfWriter::box();
    lines.mode = 1;
    std::string version1 = GltfWriter::embedded(GltfWriter::box());
    version1.replace(version1.find("\"2.0\""), 5, "\"1.0\"");
    const std::string cases[][2] = {
        {GltfWriter::embedded(lines), "nothing to draw (no triangles in the scene)"},
        {version1, "glTF version \"1.0\" is not read (2.x only)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[1]);
        GameFolder folder(std::string("function lua_onInitGame() load3DModel('broken.gltf') end\n") + scriptEnd);
        folder.write("broken.gltf", c[0]);
        ProgramResult result = playToTheEnd(folder.path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("readGltf() failed: " + c[1] + " in \"broken.gltf\""), std::string::npos)
            << result.err;
    }
}
