// The indexed world with real cube types and textures: the world file's round trip and its
// special fields, saving, the cube type list and its face textures, aggregate geometry in
// real batches, and the collision questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "WorldTestFolder.h"
#include "WriteFaults.h"
#include "gl/DeviceManager.h"
#include "gl/VBOBatchSet.h"
#include "image/SpriteManager.h"
#include "world/IndexedWorld.h"
#include "world/WorldFileWriter.h"

namespace {

int countOccurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

// Quads of a texture in a batch set (its batch is made empty when missing).
int nbQuads(VBOBatchSet& set, unsigned int texture)
{
    return (int)set.batch(texture).verticesQuadVect.size() / 4;
}

WorldRegion& regionAt(IndexedWorld& world, const Float3& p)
{
    return *world.worldIndexator.getRegion(world.worldIndexator.regionIndexOfPoint(p));
}

// The first aggregate of the region of p.
CubeZone& zoneAt(IndexedWorld& world, const Float3& p)
{
    return regionAt(world, p).cubeZones.at(0);
}

// Builds a region's batches the way drawing does, without uploading.
VBOBatchSet* fill(IndexedWorld& world, const Float3& inRegion)
{
    VBOBatchSet* set = new VBOBatchSet();
    regionAt(world, inRegion).fillBatches(*set, world.cubeTypeManager, 1.f);
    return set;
}

// The same with the aggregates of the neighbouring regions that touch it, as drawing does.
VBOBatchSet* fillWithBorder(IndexedWorld& world, const Float3& inRegion)
{
    WorldIndexator& regions = world.worldIndexator;
    Int3 index = regions.regionIndexOfPoint(inRegion);
    VBOBatchSet* set = new VBOBatchSet();
    regions.getRegion(index)->fillBatches(*set, world.cubeTypeManager, 1.f, regions.borderCubeZones(index));
    return set;
}

// The summed area of a texture's quads (each a rectangle: two edges from its first corner).
float quadArea(VBOBatchSet& set, unsigned int texture)
{
    const std::vector<Float3>& v = set.batch(texture).verticesQuadVect;
    float area = 0.f;
    for (size_t i = 0; i + 3 < v.size(); i += 4)
        area += (v[i + 1] - v[i]).length() * (v[i + 3] - v[i]).length();
    return area;
}

// Saves the world as "world.dat" and returns the file; then adds a cube type and 100
// aggregates (about 6 kB more to save).
std::string saveThenGrow(IndexedWorld& world, WorldTestFolder& folder)
{
    EXPECT_TRUE(world.saveWorld("world.dat"));
    std::string saved = folder.read("world.dat");
    world.addCubeType(WorldTestFolder::type("a.png"));
    for (int i = 0; i < 100; i++)
        EXPECT_TRUE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(0.5f + (float)(i % 10), 0.5f, 0.5f + (float)(i / 10)), 0));
    return saved;
}

void expectNoTemporaryFile()
{
    DIR* dir = opendir(".");
    for (struct dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir))
        EXPECT_EQ(std::string(entry->d_name).find(".tmp-"), std::string::npos) << entry->d_name;
    closedir(dir);
}

}  // namespace

TEST(IndexedWorld, WrittenLoadedAndSavedAgainIsIdenticalByteForByte)
{
    WorldTestFolder folder;
    std::string first;
    {
        IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
        world.addCubeType(WorldTestFolder::type("a.png"));
        CubeTypeDescription glass = WorldTestFolder::type("b.png", false);
        glass.stretchTexture = 0;
        glass.randomTexCoords = 0;
        world.addCubeType(glass);
        ASSERT_TRUE(world.addCubeZone(Float3(4.f, 1.f, 2.f), Float3(2.f, 0.5f, 1.f), 0));
        ASSERT_TRUE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(-14.5f, 3.5f, 20.5f), 1));
        world.addObject(Float3(7.f, -3.f, 2.f), 4);
        CubeZone& shaded = zoneAt(world, Float3(2.f, 0.5f, 1.f));
        shaded.shadowTriangles[SHADOW_FACE_POS_Y] = {Float3(-2.f, 0.5f, -1.f), Float3(2.f, 0.5f, -1.f), Float3(2.f, 0.5f, 1.f)};
        shaded.faceInShadow[SHADOW_FACE_NEG_X] = true;
        shaded.reserved = 77;
        ASSERT_TRUE(world.saveWorld("first.dat"));
        first = folder.read("first.dat");
    }
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "first.dat");
    EXPECT_EQ(world.getNbCubeType(), 2);
    EXPECT_EQ(world.worldIndexator.tableMin, Int3(-2, -1, -1));
    ASSERT_TRUE(world.saveWorld("second.dat"));
    EXPECT_EQ(folder.read("second.dat"), first);
}

TEST(IndexedWorld, FaceInShadowIsSavedAsMinusOneAndLosesItsTriangles)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    world.addCubeType(WorldTestFolder::type("a.png"));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0));
    CubeZone& zone = zoneAt(world, Float3(1.f, 1.f, 1.f));
    zone.faceInShadow[SHADOW_FACE_NEG_Y] = true;
    zone.shadowTriangles[SHADOW_FACE_NEG_Y] = {Float3(0.f, -1.f, 0.f), Float3(1.f, -1.f, 0.f), Float3(0.f, -1.f, 1.f)};
    ASSERT_TRUE(world.saveWorld("shadow.dat"));

    // The six face entries follow position, size, id and reserved: 0, 0, -1, 0, 0, 0.
    std::string bytes = folder.read("shadow.dat");
    int32_t entries[6];
    size_t at = bytes.find(std::string("\0\0\x80\x3f\0\0\x80\x3f\0\0\x80\x3f", 12));  // position (1, 1, 1)
    ASSERT_NE(at, std::string::npos);
    at += 12 + 12 + 8;
    std::memcpy(entries, bytes.data() + at, sizeof entries);
    EXPECT_EQ(entries[SHADOW_FACE_NEG_Y], -1);
    EXPECT_EQ(entries[SHADOW_FACE_POS_X], 0);

    world.loadWorld("shadow.dat");
    const CubeZone& loaded = zoneAt(world, Float3(1.f, 1.f, 1.f));
    EXPECT_TRUE(loaded.faceInShadow[SHADOW_FACE_NEG_Y]);
    EXPECT_TRUE(loaded.shadowTriangles[SHADOW_FACE_NEG_Y].empty());
}

TEST(IndexedWorld, OptionBytesAreReadAsZeroOrOne)
{
    WorldTestFolder folder;
    WorldFileWriter out;
    out.writeBytes("WORLD");
    out.writeInt(1);
    out.writeInt(1);
    for (int face = 0; face < 6; face++) {
        out.writeInt(5);
        out.writeBytes("a.png");
    }
    for (uint8_t option : {5, 0, 7, 2})
        out.writeByte(option);
    std::string empty = folder.read("empty.dat");
    out.writeBytes(empty.substr(13));
    folder.write("options.dat", out.bytes());

    IndexedWorld world(deviceManager->config, nullptr, nullptr, "options.dat");
    CubeType* type = world.getCubeType(0);
    EXPECT_EQ(type->stretchTexture, 1);
    EXPECT_EQ(type->divideTexCoordsBy8, 0);
    EXPECT_EQ(type->randomTexCoords, 1);
    EXPECT_TRUE(type->collidable);
    ASSERT_TRUE(world.saveWorld("saved.dat"));
    std::string saved = folder.read("saved.dat");
    EXPECT_EQ(saved.substr(13 + 6 * 9, 4), std::string("\x01\x00\x01\x01", 4));
}

TEST(IndexedWorld, FailedSaveIsReportedAndKeepsTheOldFile)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    std::string before = saveThenGrow(world, folder);

    // The disk fills up: no file may grow beyond the old one's size.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = before.size() + 10;
    void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    testing::internal::CaptureStderr();
    bool saved1 = world.saveWorld("world.dat");
    std::string errors = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved1);
    EXPECT_NE(errors.find("ERROR : The world could not be saved to 'world.dat'"), std::string::npos);
    EXPECT_EQ(folder.read("world.dat"), before);
    expectNoTemporaryFile();

    // A folder that does not exist: reported the same way.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(world.saveWorld("no such folder/world.dat"));
    errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("ERROR : The world could not be saved to 'no such folder/world.dat'"), std::string::npos);
}

// A save killed after any step of its write leaves the previous world file or the new one,
// whole and loadable; the temporary file of a killed save never stops the next start, and
// the next save removes it.
TEST(IndexedWorld, ASaveKilledAtAnyStepLeavesAWholeWorldFile)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    std::string before = saveThenGrow(world, folder);

    IndexedWorld reader(deviceManager->config, nullptr, nullptr, "world.dat");
    std::vector<std::string> contents;
    testing::internal::CaptureStdout();
    saveKilledAtEveryStep([&] { world.saveWorld("world.dat"); },
                          [&](int, bool) {
                              contents.push_back(folder.read("world.dat"));
                              reader.loadWorld("world.dat");  // a start after the crash
                          });
    testing::internal::GetCapturedStdout();

    // First the previous file is kept as world.dat.bak (its own steps leave world.dat as it
    // was); then the new file: create, two writes (it is about 6 kB), flush: the old file;
    // from its rename on: the new one. Never anything else.
    std::string after = contents.back();
    const size_t firstNewStep = (size_t)(std::find(contents.begin(), contents.end(), after) - contents.begin());
    EXPECT_GE(firstNewStep, 8u) << "the backup's steps and the new file's create, writes and flush";
    EXPECT_GT(after.size(), before.size() + 5000);
    for (size_t i = 0; i < contents.size(); i++)
        EXPECT_EQ(contents[i], i < firstNewStep ? before : after) << "killed after step " << i + 1;
    EXPECT_EQ(folder.read("world.dat.bak"), before);
    EXPECT_EQ(reader.worldIndexator.countCubeZonesOfType(0), 100);

    folder.write("world.dat.tmp-x1Y2z3", "cut short");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(world.saveWorld("world.dat"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(folder.read("world.dat"), after);
    expectNoTemporaryFile();
}

TEST(IndexedWorld, ASaveIntoAReadOnlyFolderSaysWhyAndKeepsTheOldFile)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    ASSERT_TRUE(world.saveWorld("world.dat"));
    std::string before = folder.read("world.dat");
    world.addCubeType(WorldTestFolder::type("a.png"));
    ASSERT_EQ(chmod(".", 0555), 0);
    int result = runUnprivileged([&] {
        std::string failure;
        if (world.saveWorld("world.dat", &failure))
            return 1;
        return failure.find("The world could not be saved to 'world.dat' (its previous content could not be kept "
                            "as 'world.dat.bak': cannot create a temporary file in '.': Permission denied); the "
                            "file keeps its previous content.") == 0 ? 0 : 2;
    });
    chmod(".", 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(folder.read("world.dat"), before);
}

TEST(IndexedWorld, CubeTypeListLinesAndRefusedRemoval)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    testing::internal::CaptureStdout();
    EXPECT_EQ(world.addCubeType(WorldTestFolder::type("a.png")), 0);
    EXPECT_EQ(world.addCubeType(WorldTestFolder::type("b.png", false)), 1);
    ASSERT_TRUE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(0.5f, 0.5f, 0.5f), 1));
    EXPECT_FALSE(world.addCubeZone(Float3(1.f, 1.f, 1.f), Float3(0.5f, 0.5f, 0.5f), 2));  // no such type
    EXPECT_FALSE(world.removeLastCubeType());
    EXPECT_EQ(world.getNbCubeType(), 2);
    ASSERT_TRUE(world.worldIndexator.deleteAt(Float3(0.5f, 0.5f, 0.5f)));
    EXPECT_TRUE(world.removeLastCubeType());
    EXPECT_TRUE(world.removeLastCubeType());
    EXPECT_FALSE(world.removeLastCubeType());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Add cube type with a.png, etc. and collidable = 1\n"), std::string::npos);
    EXPECT_NE(out.find("Add cube type with b.png, etc. and collidable = 0\n"), std::string::npos);
    EXPECT_NE(out.find("The last cube type is not removed: 1 cube aggregates still use it\n"), std::string::npos);
}

TEST(IndexedWorld, FaceTexturesLoadOnceAndAreFreedOnceWhenUnused)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    world.addCubeType(WorldTestFolder::type("a.png"));
    CubeType* type = world.getCubeType(0);
    EXPECT_FALSE(type->texturesLoaded());
    testing::internal::CaptureStdout();
    type->freeTextures();  // nothing loaded: no line
    type->loadTextures();
    type->loadTextures();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Free unused texture"), std::string::npos);
    EXPECT_EQ(countOccurrences(out, "Loading image 'cube_textures/a.png'"), 1);
    EXPECT_EQ(countOccurrences(out, "Loading image 'cube_shadowed_textures/a.png'"), 1);
    EXPECT_EQ(SpriteManager::getNbUsers("cube_textures/a.png"), 6);
    EXPECT_EQ(SpriteManager::getNbUsers("cube_shadowed_textures/a.png"), 6);

    // A frame in which nothing looks the type up frees it; later frames say nothing.
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 3; frame++) {
        world.cubeTypeManager.clearCubeTypeUsage();
        world.cubeTypeManager.freeUnusedCubeTypeTextures();
    }
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countOccurrences(out, "Free unused texture for CubeType ...\n"), 1);
    EXPECT_EQ(countOccurrences(out, "\n ... free unused texture done\n"), 1);
    EXPECT_EQ(out.find("Free unused texture"), 0u);
    EXPECT_EQ(SpriteManager::getNbUsers("cube_textures/a.png"), 0);

    // Shown in the editor: kept.
    type->loadTextures();
    type->displayedInEditor = true;
    world.cubeTypeManager.clearCubeTypeUsage();
    world.cubeTypeManager.freeUnusedCubeTypeTextures();
    EXPECT_TRUE(type->texturesLoaded());
}

TEST(IndexedWorld, TouchingFacesAreHiddenWithinARegionAndAcrossRegionsGivenTheBorder)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    world.addCubeType(WorldTestFolder::type("a.png"));
    // Inside region (0, 0, 0): two 2-cube blocks side by side along x.
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(3.f, 1.f, 1.f), 0));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(5.f, 1.f, 1.f), 0));
    // Across the boundary x = 10: one block on each side.
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(9.f, 5.f, 5.f), 0));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(11.f, 5.f, 5.f), 0));
    unsigned int texture = world.getCubeType(0)->faceTexture(CUBE_FACE_TOP, false);

    VBOBatchSet* inside = fill(world, Float3(1.f, 1.f, 1.f));
    EXPECT_EQ(nbQuads(*inside, texture), 3 * 6 - 2);
    delete inside;
    VBOBatchSet* right = fill(world, Float3(11.f, 5.f, 5.f));
    EXPECT_EQ(nbQuads(*right, texture), 6);  // without its neighbours' aggregates
    delete right;

    // With them, the faces on both sides of the boundary go: 4 vertices fewer in each region.
    inside = fillWithBorder(world, Float3(1.f, 1.f, 1.f));
    EXPECT_EQ(4 * nbQuads(*inside, texture), 4 * (3 * 6 - 3));
    delete inside;
    right = fillWithBorder(world, Float3(11.f, 5.f, 5.f));
    EXPECT_EQ(4 * nbQuads(*right, texture), 4 * 5);
    delete right;
}

TEST(IndexedWorld, PartlyCoveredFacesKeepOnlyTheirVisibleRectangles)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    world.addCubeType(WorldTestFolder::type("a.png"));
    world.addCubeType(WorldTestFolder::type("b.png", false));  // glass
    // A 2 x 4 x 2 column (x 0-2) and, against its +x side, a 2 x 1 x 2 slab of glass.
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 4.f, 2.f), Float3(1.f, 2.f, 1.f), 0));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 1.f, 2.f), Float3(3.f, 0.5f, 1.f), 1));
    unsigned int solid = world.getCubeType(0)->faceTexture(CUBE_FACE_TOP, false);
    unsigned int glass = world.getCubeType(1)->faceTexture(CUBE_FACE_TOP, false);

    VBOBatchSet* set = fill(world, Float3(1.f, 1.f, 1.f));
    // Glass cuts nothing: the column's six faces whole (area 40); the column hides the
    // glass's -x face (five left, area 14).
    EXPECT_EQ(nbQuads(*set, solid) + nbQuads(*set, glass), 6 + 5);
    EXPECT_FLOAT_EQ(quadArea(*set, solid), 40.f);
    EXPECT_FLOAT_EQ(quadArea(*set, glass), 14.f);
    delete set;

    // A solid 2 x 3 x 1 block on the glass, at the back half (z 1-2), against the column.
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 3.f, 1.f), Float3(3.f, 2.5f, 1.5f), 0));
    set = fill(world, Float3(1.f, 1.f, 1.f));
    // The column's +x face (y 0-4, z 0-2) less the block's (y 1-4, z 1-2): an L of two quads,
    // y 0-4 by z 0-1 and y 0-1 by z 1-2, each reaching an eighth of a cube under the block
    // (4 x 1.125 + 1.125 x 1.125). The block's -x face lies all against the column: gone; the
    // rest, 2 + 2 + 6 + 6 + 3, stays. The glass's top keeps its uncovered half (2 x 1.125).
    EXPECT_EQ(nbQuads(*set, solid), 5 + 2 + 5);
    EXPECT_FLOAT_EQ(quadArea(*set, solid), 32.f + 4.5f + 1.265625f + 19.f);
    EXPECT_EQ(nbQuads(*set, glass), 5);
    EXPECT_FLOAT_EQ(quadArea(*set, glass), 10.f + 2.25f);
    delete set;
}

TEST(IndexedWorld, ShadowOverlayIsDrawnLastAndFollowsTheSwitch)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    world.addCubeType(WorldTestFolder::type("a.png"));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(1.f, 1.f, 1.f), 0));
    CubeZone& zone = zoneAt(world, Float3(1.f, 1.f, 1.f));
    zone.shadowTriangles[SHADOW_FACE_POS_Y] = {Float3(-1.f, 1.f, -1.f), Float3(1.f, 1.f, -1.f), Float3(-1.f, 1.f, 1.f)};
    zone.faceInShadow[SHADOW_FACE_NEG_X] = true;
    CubeType* type = world.getCubeType(0);
    unsigned int overlay = type->shadowTexture();

    VBOBatchSet* set = fill(world, Float3(1.f, 1.f, 1.f));
    TextureBatch& shadows = set->batch(overlay);
    EXPECT_TRUE(shadows.drawLast);
    ASSERT_EQ(shadows.verticesTriVect.size(), 3u);
    EXPECT_EQ(shadows.verticesTriVect[0], Float3(0.f, 2.1f, 0.f));
    EXPECT_EQ(nbQuads(*set, type->faceTexture(CUBE_FACE_LEFT, true)), 1);  // the -X face in shadow
    EXPECT_EQ(nbQuads(*set, type->faceTexture(CUBE_FACE_TOP, false)), 5);
    delete set;

    CubeZone::displayShadows = false;
    set = fill(world, Float3(1.f, 1.f, 1.f));
    EXPECT_TRUE(set->batch(overlay).verticesTriVect.empty());
    EXPECT_FALSE(set->batch(overlay).drawLast);
    delete set;
    CubeZone::displayShadows = true;
}

TEST(IndexedWorld, CollisionQuestions)
{
    WorldTestFolder folder;
    IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
    world.addCubeType(WorldTestFolder::type("a.png"));
    world.addCubeType(WorldTestFolder::type("b.png", false));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(5.f, 5.f, 5.f), 0));
    ASSERT_TRUE(world.addCubeZone(Float3(2.f, 2.f, 2.f), Float3(-5.f, 5.f, 5.f), 1));
    WorldIndexator& regions = world.worldIndexator;
    CubeTypeList& types = world.cubeTypeManager;
    const CubeZone& solid = zoneAt(world, Float3(5.f, 5.f, 5.f));

    EXPECT_TRUE(solid.containsPoint(Float3(4.f, 4.f, 4.f), types));
    EXPECT_TRUE(solid.containsPoint(Float3(6.f, 6.f, 6.f), types));
    EXPECT_FALSE(solid.containsPoint(Float3(6.001f, 6.f, 6.f), types));
    EXPECT_TRUE(regions.containsPoint(Float3(5.f, 5.f, 5.f)));
    EXPECT_FALSE(regions.containsPoint(Float3(-5.f, 5.f, 5.f)));  // not collidable

    Float3 hit(0.f, 0.f, 0.f);
    EXPECT_FALSE(solid.segmentHit(Float3(20.f, 5.f, 5.f), Float3(0.f, 5.f, 5.f), hit, types));  // toward -X
    ASSERT_TRUE(solid.segmentHit(Float3(0.f, 5.f, 5.f), Float3(1.f, 5.f, 5.f), hit, types));  // beyond B
    EXPECT_EQ(hit, Float3(4.f, 5.f, 5.f));
    // Walks that pass the box, or start past it, stop and report nothing.
    EXPECT_FALSE(solid.segmentHit(Float3(0.f, 20.f, 5.f), Float3(1.f, 20.f, 5.f), hit, types));
    EXPECT_FALSE(solid.segmentHit(Float3(7.f, 5.f, 5.f), Float3(8.f, 5.f, 5.f), hit, types));
    EXPECT_FALSE(solid.segmentHit(Float3(0.f, 0.f, 5.f), Float3(1.f, -1.f, 5.f), hit, types));
}

// The region edge is "size_one_region" cubes of "size_one_cube": a setting that is missing
// or not greater than 0 is named in the report, under the region index's condition.
TEST(IndexedWorldDeathTest, AMissingOrNonPositiveRegionSettingIsNamed)
{
    const struct {
        const char* settings;
        const char* named;
    } cases[] = {
        {"<int><size_one_region>10</size_one_region></int>", "\"size_one_cube\" \\(a double\\)"},
        {"<double><size_one_cube>0</size_one_cube></double><int><size_one_region>10</size_one_region></int>",
         "\"size_one_cube\" \\(a double\\)"},
        // Two negative settings make a positive region edge: still refused.
        {"<double><size_one_cube>-1</size_one_cube></double><int><size_one_region>-10</size_one_region></int>",
         "\"size_one_cube\" \\(a double\\)"},
        {"<double><size_one_cube>1</size_one_cube></double>", "\"size_one_region\" \\(an int\\)"},
    };
    WorldTestFolder folder;
    for (const auto& c : cases) {
        folder.write("bad.xml", std::string("<c>") + c.settings + "</c>");
        EXPECT_EXIT(
            {
                deviceManager->config.load("bad.xml");
                IndexedWorld world(deviceManager->config, nullptr, nullptr, "empty.dat");
            },
            ::testing::ExitedWithCode(1),
            std::string("\nCondition: parSizeOneRegion > 0\\.f\nMessage: IndexedWorld : the configuration's ") +
                c.named + " is missing or not greater than 0\n")
            << c.settings;
    }
}
