/*
 * Builds the editor suites' world. The constructor writes and loads a generated font once, then
 * calls remakeWorld. remakeWorld writes a world configuration with the given region edge, loads it
 * into the device manager, and builds an empty indexed world with the fixture's cube types. It
 * then builds an editor that saves into the fixture's file.
 */
#include "EditorWorldFixture.h"

#include "AssetWriter.h"
#include "gl/DeviceManager.h"

EditorWorldFixture::EditorWorldFixture(const std::vector<std::string>& parTextures, const std::string& parSaveFile,
                                       int regionEdge)
    : folder(true, parTextures), textures(parTextures), saveFile(parSaveFile)
{
    // One width of 3 for each printable character from 33 to 126, which is 94 in all.
    FontImage picture = AssetWriter::generateFontImage(16, std::vector<int>(126 - 33 + 1, 3));
    folder.write("font.png", AssetWriter::encodePng(picture.width, picture.height, 4, picture.rgba));
    font = std::make_unique<Font>("font.png");
    remakeWorld(regionEdge);
}

void EditorWorldFixture::remakeWorld(int regionEdge)
{
    // The old editor holds a pointer to the current world, so it goes before that world is
    // replaced.
    editor.reset();
    folder.write("world.xml", "<config><double><size_one_cube>1</size_one_cube></double><int><size_one_region>" +
                                  std::to_string(regionEdge) + "</size_one_region></int></config>\n");
    // The configuration must be loaded before the world is built from it.
    deviceManager->config.load(folder.path("world.xml"));
    world = std::make_unique<IndexedWorld>(deviceManager->config, font.get(), nullptr, "empty.dat");
    for (const std::string& texture : textures)
        world->addCubeType(WorldTestFolder::type(texture));
    editor = std::make_unique<Editor3D>(font.get(), world.get(), saveFile, "world.lua");
    // Every edit of the editor's suites also checks that the region index told the history
    // about each region it changed.
    editor->getHistory().setVerify(true);
}
