// The demo's asset tool: it runs into a temporary folder, and what it writes is read back
// with the engine's own readers (image loader, glyph scan, OBJ reader) and a WAV reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

#include "AudioFixture.h"
#include "CubeTextures.h"
#include "DemoWorld.h"
#include "DemoAssets.h"
#include "SkyPictures.h"
#include "TempDir.h"
#include "core/FileManager.h"
#include "image/Font.h"
#include "image/ImageLoader.h"
#include "model/ObjMesh.h"
#include "model/ObjReader.h"
#include "world/IndexedWorld.h"
#include "world/WorldFileReader.h"
#include "world/WorldRegion.h"

namespace {

// Fixture that runs the asset tool once for the whole suite into one temporary folder. Every test
// reads from that shared folder and from the list of names the tool returned, so no test may
// change or remove what is written there.
class DemoAssetsWritten : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The names returned by generate are kept in
    // written, which EveryFileWrittenIsListedOnce checks for duplicates and for existence.
    static void SetUpTestSuite()
    {
        folder = new TempDir;
        assetgen::DemoAssets::Settings settings;
        settings.outputFolder = folder->path();
        written = assetgen::DemoAssets::generate(settings);
    }
    // Runs once, after the last test of the suite. The pointer is set back to null so that nothing
    // holds the deleted folder afterwards.
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    // Every picture check decodes through the engine's own image loader, so the tests see each
    // file as the engine would read it.
    static Picture load(const std::string& name) { return ImageLoader::loadImage(folder->file(name), false); }

    // Both members are static because the suite setup and teardown hooks are static and every test
    // shares one generated folder.
    static TempDir* folder;
    static std::vector<std::string> written;
};

// Stays null until SetUpTestSuite has run.
TempDir* DemoAssetsWritten::folder = nullptr;
std::vector<std::string> DemoAssetsWritten::written;

// One expected picture: its path under the output folder, its decoded size, and whether it decodes
// with an alpha channel.
struct PictureCase {
    std::string name;
    int width, height;
    bool isAlpha;
};

TEST_F(DemoAssetsWritten, PicturesDecodeWithTheEngineLoaderAtPowerOfTwoSizes)
{
    // Fixed-name pictures. Not all are square: loading.png, for example, is expected at 512 x 256.
    std::vector<PictureCase> cases = {
        {"black_semi_transparent.png", 8, 8, true}, {"water.png", 128, 128, true},
        {"water_sub.png", 128, 128, true},          {"loading.png", 512, 256, true},
        {"menus/main_menu.png", 512, 512, true},    {"menus/options_menu.png", 512, 512, true},
        {"menus/menu_mouse.png", 32, 32, true},     {"menus/editor_box.png", 1024, 512, true},
        {"default_font.png", 2048, 32, true},       {"whiteTexture.png", 8, 8, false},
        {"world_heightmap.png", 256, 256, false},   {"obj_player/player.png", 64, 64, false},
        {"models/palette.png", 128, 128, false},    {"pictures/title.png", 1024, 512, false},
        {"pictures/gem_icon.png", 32, 32, true},
    };
    // One 512 x 512 picture per sky face name, so adding a name to SkyPictures::faceNames adds a
    // check here.
    for (const char* face : assetgen::SkyPictures::faceNames)
        cases.push_back({std::string("skybox/") + face, 512, 512, false});
    // Each cube texture is written twice, lit and shadowed, at the same 128 x 128 size.
    // ShadowedFacesAreDarkerThanLitOnes relies on the two sizes matching.
    for (const std::string& texture : assetgen::CubeTextures::names()) {
        cases.push_back({"cube_textures/" + texture, 128, 128, false});
        cases.push_back({"cube_shadowed_textures/" + texture, 128, 128, false});
    }
    // EXPECT rather than ASSERT keeps the loop going, so one run reports every wrong picture, each
    // one named by the scoped trace.
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p = load(c.name);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.isAlpha(), c.isAlpha);
    }
}

TEST_F(DemoAssetsWritten, ShadowedFacesAreDarkerThanLitOnes)
{
    for (const std::string& texture : assetgen::CubeTextures::names()) {
        SCOPED_TRACE(texture);
        Picture lit = load("cube_textures/" + texture), dark = load("cube_shadowed_textures/" + texture);
        // long holds each total. One 128 x 128 texture has 49152 colour bytes, so a total reaches
        // at most 49152 * 255 = 12,533,760.
        long litSum = 0, darkSum = 0;
        // Both pictures are indexed with the lit picture's size, three bytes per pixel. The table
        // above gives both the same size and no alpha.
        for (int i = 0; i < lit.width * lit.height * 3; i++) {
            litSum += lit.pixels[i];
            darkSum += dark.pixels[i];
        }
        // Integer arithmetic: a lit total of 1,000,000 requires a shadowed total below 700,000.
        EXPECT_LT(darkSum, litSum * 7 / 10);
    }
}

TEST_F(DemoAssetsWritten, FontHasEveryGlyphAndNoQuadReachesItsNeighbour)
{
    Picture font = load("default_font.png");
    ASSERT_TRUE(font.isAlpha());
    // Every entry starts at -1, so a glyph that scanGlyphs does not find keeps -1 and fails the
    // ASSERT_NE below.
    int starts[256], widths[256];
    for (int i = 0; i < 256; i++) starts[i] = widths[i] = -1;
    Font::scanGlyphs(font.pixels.data(), font.width, font.height, starts, widths);
    // A column counts as inked when any of its pixels has a nonzero alpha byte (byte 3 of the
    // pixel).
    auto coloured = [&](int x) {
        for (int y = 0; y < font.height; y++)
            if (font.at(x, y)[3]) return true;
        return false;
    };
    // Printable ASCII from '!' to '~'. The space has no ink and is skipped.
    for (int c = 33; c <= 126; c++) {
        SCOPED_TRACE(std::string(1, char(c)));
        ASSERT_NE(starts[c], -1);
        EXPECT_GE(widths[c], 5);
        // The quad drawn for a glyph covers columns start .. start + width - 1: the glyph
        // before and the glyph after must have no ink there.
        for (int neighbour : {c - 1, c + 1}) {
            if (neighbour < 33 || neighbour > 126) continue;
            // Only the neighbour's inner columns are tested: one column in from its start, up to
            // three short of its end. With start 100 and width 12, that is columns 101 to 108.
            int inkFirst = starts[neighbour] + 1, inkEnd = starts[neighbour] + widths[neighbour] - 3;
            for (int x = inkFirst; x < inkEnd; x++)
                if (coloured(x)) {
                    // An inked column of a neighbour must fall outside this glyph's quad, which
                    // runs from starts[c] up to but not including starts[c] + widths[c].
                    EXPECT_FALSE(x >= starts[c] && x < starts[c] + widths[c]) << "column " << x;
                }
        }
    }
}

TEST_F(DemoAssetsWritten, SkyboxFacesMeetWithoutSeams)
{
    // Neighbouring faces along one edge: left's right column meets front's left column,
    // front's right column meets right's left column, and so round the horizon.
    const char* ring[4] = {"skybox/left.png", "skybox/front.png", "skybox/right.png", "skybox/back.png"};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(ring[i]);
        // The modulo closes the ring, so back.png is compared with left.png.
        Picture a = load(ring[i]), b = load(ring[(i + 1) % 4]);
        int worst = 0;
        // For every row, the right column of a is compared with the left column of b in the three
        // colour channels. worst keeps the largest difference, which must stay below 24 out of
        // 255.
        for (int y = 0; y < a.height; y++)
            for (int k = 0; k < 3; k++)
                worst = std::max(worst, std::abs(a.at(a.width - 1, y)[k] - b.at(0, y)[k]));
        EXPECT_LT(worst, 24);
    }
    // Sky above, sea below.
    Picture top = load("skybox/top.png"), bottom = load("skybox/bottom.png");
    // Pixel (256, 256) is the centre of a 512 face. Channel 2 is blue in RGB order, so the sky
    // must be bluer than the sea.
    EXPECT_GT(top.at(256, 256)[2], bottom.at(256, 256)[2]);
}

TEST_F(DemoAssetsWritten, ModelsReadWithTheEngineReaderAndStandOnTheirFeet)
{
    for (int frame = 1; frame <= 5; frame++) {
        std::string name = "obj_player/player_frame" + std::to_string(frame) + ".obj";
        SCOPED_TRACE(name);
        std::unique_ptr<ObjMesh> mesh(ObjReader::readObj(folder->file(name)));
        // The mesh needs at least 12 * 8 = 96 triangles.
        EXPECT_GE(mesh->triangles.size(), 12u * 8u);
        ASSERT_EQ(mesh->materials.size(), 2u);
        EXPECT_EQ(mesh->materials[1].name, "player");
        EXPECT_TRUE(FileManager::fileExists(mesh->materials[1].textureFile));
        // The extremes start far outside any model, so the first vertex sets both of them.
        float lowest = 1e9f, highest = -1e9f;
        for (const Float3& v : mesh->vertices) {
            lowest = std::min(lowest, v.y());
            highest = std::max(highest, v.y());
        }
        // Frames 4 and 5 are checked only for their triangles and materials, not for their height.
        if (frame <= 3) {
            // Walking frames: the feet on the ground, the head 33 units up (10 at the player's scale).
            EXPECT_NEAR(lowest, 0.f, 1.5f);
            EXPECT_NEAR(highest, 33.f, 1.f);
        }
    }
    for (const char* name : {"models/gem.obj", "models/coin.obj", "models/boat.obj", "models/bird_frame1.obj",
                             "models/bird_frame2.obj"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<ObjMesh> mesh(ObjReader::readObj(folder->file(name)));
        EXPECT_GT(mesh->triangles.size(), 10u);
        // Only the material named "default" may leave out a texture. Every other material must
        // name a file that exists.
        for (const ObjMaterial& m : mesh->materials)
            if (m.name != "default") {
                EXPECT_TRUE(FileManager::fileExists(m.textureFile)) << m.name;
            }
    }
}

TEST_F(DemoAssetsWritten, SoundsAreSixteenBitMonoPcmAndAudible)
{
    for (const char* name : {"sound/walk.wav", "sound/jump.wav", "sound/pickup.wav", "sound/save.wav",
                             "sound/load.wav", "sound/splash.wav", "sound/whoosh.wav", "sound/click.wav"}) {
        SCOPED_TRACE(name);
        CapturedAudio audio;
        ASSERT_TRUE(readCapturedAudio(folder->file(name), audio));
        EXPECT_EQ(audio.channels, 1);
        EXPECT_EQ(audio.sampleRate, 22050);
        // A sound lasts more than 22050 / 50 = 441 samples (a fiftieth of a second) and less than
        // one second.
        EXPECT_GT(audio.samples.size(), 22050u / 50u);
        EXPECT_LT(audio.samples.size(), 22050u);
        int loudest = 0;
        // Each sample is widened to int before abs, so -32768 has a positive value.
        for (int16_t sample : audio.samples) loudest = std::max(loudest, std::abs(int(sample)));
        EXPECT_GT(loudest, 8000);
        // Faded in and out: no click at either end.
        EXPECT_LT(std::abs(int(audio.samples.front())), 200);
        EXPECT_LT(std::abs(int(audio.samples.back())), 200);
    }
}

TEST_F(DemoAssetsWritten, WorldFileReadsBackWithTheEngineReaders)
{
    using assetgen::DemoWorld;
    // The reads below must follow the file's layout in order: the cube type header, the region
    // table's minimum and size, then one region per cell, with z varying fastest.
    WorldFileReader in = WorldFileReader::openFile(folder->file("world.dat"));
    std::vector<CubeTypeDescription> types = IndexedWorld::readHeader(in);
    ASSERT_EQ(types.size(), size_t(DemoWorld::NB_CUBE_TYPES));
    for (const CubeTypeDescription& type : types)
        for (const std::string& face : type.textureNames)
            EXPECT_TRUE(FileManager::fileExists(folder->file("cube_textures/" + face))) << face;

    Int3 minimum = in.readInt3("region table minimum"), size = in.readInt3("region table size");
    int nbZones = 0, objectsOfType[DemoWorld::NB_OBJECT_TYPES] = {};
    Float3 lowest(1e9f, 1e9f, 1e9f), highest(-1e9f, -1e9f, -1e9f);
    // The world length of a region's edge. If it were 100, cell 2 would span 200 to 300 on that
    // axis; the checks allow 0.01 beyond that span.
    const float regionEdge = DemoWorld::sizeOneRegion * DemoWorld::sizeOneCube;
    for (int x = 0; x < size.x(); x++)
        for (int y = 0; y < size.y(); y++)
            for (int z = 0; z < size.z(); z++) {
                WorldRegion region;
                region.read(in, int(types.size()));
                // The region's cell in the region grid: the table minimum plus the loop position.
                Int3 cell = minimum + Int3(x, y, z);
                for (const CubeZone& zone : region.cubeZones) {
                    nbZones++;
                    // Every aggregate lies in the region that holds it.
                    for (int a = 0; a < 3; a++) {
                        EXPECT_GE(zone.minCorner()[a], cell[a] * regionEdge - 0.01f);
                        EXPECT_LE(zone.maxCorner()[a], (cell[a] + 1) * regionEdge + 0.01f);
                        lowest[a] = std::min(lowest[a], zone.minCorner()[a]);
                        highest[a] = std::max(highest[a], zone.maxCorner()[a]);
                    }
                }
                for (const CustomObject& object : region.objects) {
                    // Both bounds are asserted before the counter array is indexed, so a bad type
                    // stops the test instead of writing outside the array.
                    ASSERT_GE(object.type, 0);
                    ASSERT_LT(object.type, int(DemoWorld::NB_OBJECT_TYPES));
                    objectsOfType[object.type]++;
                }
            }
    // Nothing may be left unread, so the number of cells and the size of each region must account
    // for every byte of the file.
    EXPECT_EQ(in.remaining(), 0u);
    // An island: hundreds of aggregates, some hundreds of units across, standing on y = 0.
    EXPECT_GT(nbZones, 200);
    EXPECT_LT(nbZones, 4000);
    EXPECT_FLOAT_EQ(lowest.y(), 0.f);
    EXPECT_GT(highest.x() - lowest.x(), 500.f);
    EXPECT_GT(objectsOfType[DemoWorld::OBJECT_GEM], 5);
    EXPECT_EQ(objectsOfType[DemoWorld::OBJECT_BOAT], 1);
    EXPECT_GT(objectsOfType[DemoWorld::OBJECT_BIRD], 0);
}

TEST_F(DemoAssetsWritten, EveryFileWrittenIsListedOnce)
{
    // The set drops repeats, so equal sizes mean that no name is listed twice.
    std::set<std::string> unique(written.begin(), written.end());
    EXPECT_EQ(unique.size(), written.size());
    for (const std::string& name : written) EXPECT_TRUE(FileManager::fileExists(folder->file(name))) << name;
}

}  // namespace
