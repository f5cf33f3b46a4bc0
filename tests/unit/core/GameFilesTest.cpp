// The file layer: safe names and game ids, a game in a folder and in an archive (reads,
// the write folder overlaying the game, writes that would leave it), archives refused
// whole (damaged, not a zip, entries that climb out or are links), a data folder that
// cannot be made, and packing a folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/FileManager.h"
#include "core/GameFiles.h"
#include "image/Screenshot.h"
#include "maker/GamePacker.h"
#include "TempDir.h"
#include "TestArchive.h"

namespace {

// A minimal world configuration whose string table holds a game_id; the tests that mount it expect
// that id, 'my-game', both from gameId() and in the data folder path, rather than one reduced from
// the folder or archive name.
const std::string configWithId =
    "<world><string><game_id>my-game</game_id></string><double><size_one_cube>1</size_one_cube></double></world>";

// Puts the layer back as the other tests expect it, however a test ends.
struct LayerReset {
    // GameFiles::state() is shared by every test in the process, so each test that mounts declares
    // a LayerReset first; its destructor runs even when an ASSERT returns early, so a failed test
    // does not leave a game mounted for the next one.
    ~LayerReset() { GameFiles::state().reset(); }
};

}  // namespace

TEST(GameFiles, SafeNamesStayInsideTheFolder)
{
    // Redundant './' and '//' and a '..' inside a word are accepted, while a '..' component that
    // climbs above the folder, an absolute path, a backslash, the empty name and the folder itself
    // as '.' or '..' are refused.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"world.dat", true},     {"saves/slot1", true},  {"./saves//slot1", true}, {"a..b", true},
        {"../escaped", false},   {"saves/../../x", false}, {"/tmp/x", false},      {"a\\b", false},
        {"", false},             {".", false},           {"..", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameFiles::isSafeName(c.name), c.safe) << c.name;
    // The optional second argument receives the reason, which quotes the name as it was given.
    std::string why;
    EXPECT_FALSE(GameFiles::isSafeName("../../escaped", &why));
    EXPECT_EQ(why, "'../../escaped' climbs out with '..'");
}

TEST(GameFiles, GameIdsAreReducedToSafeCharacters)
{
    // Each byte outside the kept set becomes one '_': 'été' is five bytes in UTF-8, two per
    // accented letter, so it gives '__t__'; '../../etc' gives '_.._etc', with no '/' left, and a
    // text that leaves no usable id, '..' or empty, gives 'game'.
    const struct {
        const char* text;
        const char* id;
    } cases[] = {
        {"demo", "demo"}, {"My Game!", "My_Game_"}, {"../../etc", "_.._etc"}, {"..", "game"}, {"", "game"},
        {"a/b", "a_b"},   {"été", "__t__"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameFiles::reduceId(c.text), c.id) << c.text;
}

TEST(GameFiles, AFolderThatCanBeWrittenReadsAndWritesInPlace)
{
    LayerReset resetAfter;
    TempDir game;
    game.write("world.xml", configWithId);
    game.write("textures/grass.txt", "green");
    // mount returns an empty string on success and the problem otherwise.
    ASSERT_EQ(GameFiles::state().mount(game.path()), "");
    EXPECT_FALSE(GameFiles::state().isArchive());
    EXPECT_EQ(GameFiles::state().gameId(), "my-game");
    // For a folder game writeFolder is empty and writePath gives the name unchanged, so writes
    // land in the game folder itself; a modeOf of 0 shows that, unlike with an archive, no 'saves'
    // folder was made by the call.
    EXPECT_EQ(GameFiles::state().writeFolder(), "");
    EXPECT_EQ(GameFiles::state().writePath("saves/slot1"), "saves/slot1");
    EXPECT_EQ(modeOf(game.file("saves")), 0u);
    std::string bytes, reason;
    ASSERT_TRUE(GameFiles::state().readFile("textures/grass.txt", bytes, &reason)) << reason;
    EXPECT_EQ(bytes, "green");
    // exists accepts a './' prefix and answers false for a folder, as it does for a missing file.
    EXPECT_TRUE(GameFiles::state().exists("./textures/grass.txt"));
    EXPECT_FALSE(GameFiles::state().exists("textures"));
    EXPECT_FALSE(GameFiles::state().readFile("missing.png", bytes, &reason));
    EXPECT_NE(reason.find("'missing.png'"), std::string::npos) << reason;
}

TEST(GameFiles, AnArchiveReadsThroughTheDataFolderFirstAndWritesOnlyThere)
{
    LayerReset resetAfter;
    TempDir place;
    std::string archive = place.file("Cool Game.cwg");
    ASSERT_TRUE(writeTestArchive(archive, {{"world.xml", "<world/>"}, {"world.dat", "shipped"},
                                           {"sounds/step.wav", "RIFF"}, {"saves/README", "slots"}}));
    // The second and third arguments name the configuration entry and the base data folder; since
    // this world.xml has no game_id, the id comes from the archive name 'Cool Game' with the space
    // reduced to '_'.
    ASSERT_EQ(GameFiles::state().mount(archive, "world.xml", place.file("data")), "");
    EXPECT_TRUE(GameFiles::state().isArchive());
    EXPECT_EQ(GameFiles::state().gameId(), "Cool_Game");
    const std::string folder = place.file("data") + "/cubewright/Cool_Game/";
    EXPECT_EQ(GameFiles::state().writeFolder(), folder);
    EXPECT_EQ(GameFiles::state().describeWrites(), "Game 'Cool_Game': writes go into '" + folder + "'");

    std::string bytes;
    ASSERT_TRUE(GameFiles::state().readFile("world.dat", bytes));
    EXPECT_EQ(bytes, "shipped");
    // FileManager::fileExists goes through the mounted layer too: it finds an archive entry and,
    // like exists, not a folder.
    EXPECT_TRUE(FileManager::fileExists("sounds/step.wav"));
    EXPECT_FALSE(FileManager::fileExists("sounds"));
    // Nothing is made before the first write.
    EXPECT_EQ(modeOf(place.file("data")), 0u);

    // The first writePath makes the per-game folder with mode 0700 and returns the path inside it;
    // the later readFile of the same name then gets the written copy, 'edited', instead of the
    // archive's 'shipped'.
    std::string written = GameFiles::state().writePath("world.dat");
    EXPECT_EQ(written, folder + "world.dat");
    EXPECT_EQ(modeOf(folder), 0700u);
    ASSERT_TRUE(writeFileAtomically(written, "edited"));
    ASSERT_TRUE(GameFiles::state().readFile("world.dat", bytes));
    EXPECT_EQ(bytes, "edited");
    // A folder the game has is made on the write, as it exists in place; another is not,
    // unless asked (prefabs).
    EXPECT_EQ(GameFiles::state().writePath("saves/slot1"), folder + "saves/slot1");
    EXPECT_EQ(modeOf(folder + "saves"), 0700u);
    EXPECT_EQ(GameFiles::state().writePath("other/x"), folder + "other/x");
    EXPECT_EQ(modeOf(folder + "other"), 0u);
    // The third argument asks for the parent folder to be made even though the archive has no such
    // folder.
    EXPECT_EQ(GameFiles::state().writePath("prefabs/x.prefab", nullptr, true), folder + "prefabs/x.prefab");
    EXPECT_EQ(modeOf(folder + "prefabs"), 0700u);

    // openRead hands out a stream the caller closes; for an archive entry it still yields the
    // entry's bytes.
    FILE* stream = GameFiles::state().openRead("sounds/step.wav");
    ASSERT_NE(stream, nullptr);
    char head[5] = {};
    EXPECT_EQ(std::fread(head, 1, 4, stream), 4u);
    std::fclose(stream);
    EXPECT_EQ(std::string(head), "RIFF");

    std::string reason;
    // Each of these names is refused for writing with an empty path and a reason naming the data
    // folder, and cannot be read either.
    for (const char* name : {"../escaped", "saves/../../x", "a\\b"}) {
        EXPECT_EQ(GameFiles::state().writePath(name, &reason), "") << name;
        EXPECT_NE(reason.find(folder), std::string::npos) << reason;
        EXPECT_FALSE(GameFiles::state().readFile(name, bytes)) << name;
    }
    // An absolute path is refused by readFile as outside the game, whether or not it exists on the
    // system.
    EXPECT_FALSE(GameFiles::state().readFile("/etc/hostname", bytes, &reason));
    EXPECT_NE(reason.find("outside the game"), std::string::npos) << reason;
}

TEST(GameFiles, AScreenshotsFreeNameIsLookedForWhereTheGameWrites)
{
    LayerReset resetAfter;
    TempDir place;
    std::string archive = place.file("shots.cwg");
    ASSERT_TRUE(writeTestArchive(archive, {{"world.xml", "<world/>"}}));
    ASSERT_EQ(GameFiles::state().mount(archive, "world.xml", place.file("data")), "");
    // Screenshots of this second and the next are in the data folder already.
    std::time_t now = std::time(nullptr);
    // Both this second's and the next second's screenshot names are taken in the data folder, so
    // even if the clock ticks during the test freeName cannot use the plain name and falls back to
    // the '-2' suffix, showing it looked where the game writes.
    for (std::time_t moment : {now, now + 1})
        ASSERT_TRUE(writeFileAtomically(GameFiles::state().writePath(Screenshot::timestampedName(moment)), "png"));
    std::string name = Screenshot::freeName();
    // rfind from position 0 checks that the name starts with the prefix.
    EXPECT_EQ(name.rfind("screenshot-", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 6), "-2.png") << name;
}

TEST(GameFiles, ArchivesThatCouldHarmOrCannotBePlayedAreRefusedWhole)
{
    LayerReset resetAfter;
    TempDir place;
    // A valid archive: its first half serves as the truncated case, and checkArchive must accept
    // it whole at the end.
    const std::string good = testArchiveBytes({{"world.xml", "<world/>"}, {"world.dat", std::string(300, 'w')}});
    const struct {
        const char* label;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"not a zip", "hello, this is text", "it is not a sound zip archive (Not a zip archive)"},
        {"empty", "", "it is not a sound zip archive"},
        {"truncated", good.substr(0, good.size() / 2), "it is not a sound zip archive"},
        {"climbs out", testArchiveBytes({{"world.xml", "<world/>"}, {"../escaped.txt", "x"}}),
         "the entry '../escaped.txt' climbs out with '..': it would leave the game"},
        {"absolute", testArchiveBytes({{"world.xml", "<world/>"}, {"/tmp/absolute.txt", "x"}}),
         "the entry '/tmp/absolute.txt' is an absolute path: it would leave the game"},
        {"backslash", testArchiveBytes({{"world.xml", "<world/>"}, {"..\\escaped.txt", "x"}}),
         "the entry '..\\escaped.txt' holds a backslash: it would leave the game"},
        {"link", testArchiveBytes({{"world.xml", "<world/>"}, {"outside", "/etc/hostname", true}}),
         "the entry 'outside' is a link"},
        // Made on a system the zip names as unknown (245): reading it hung the game's start.
        {"link of another system",
         testArchiveBytes({{"world.xml", "<world/>"}, {"outside", "/etc/.ostname", true, 245}}),
         "the entry 'outside' is a link"},
        {"no world.xml", testArchiveBytes({{"game/world.xml", "<world/>"}}), "there is no world.xml at its root"},
    };
    // Each bad archive is written to disk and mounted: the problem starts with the archive path
    // and holds the case's reason, checkArchive refuses the same bytes without any file, and the
    // failed mount leaves nothing mounted.
    for (const auto& c : cases) {
        std::string archive = place.write(std::string(c.label) + ".cwg", c.bytes);
        std::string problem = GameFiles::state().mount(archive, "world.xml", place.file("data"));
        EXPECT_EQ(problem.find("Cannot run the game '" + archive + "': "), 0u) << c.label << ": " << problem;
        EXPECT_NE(problem.find(c.said), std::string::npos) << c.label << ": " << problem;
        EXPECT_EQ(GameFiles::checkArchive(c.bytes).empty(), false) << c.label;
        EXPECT_FALSE(GameFiles::state().isMounted()) << c.label;
    }
    EXPECT_EQ(GameFiles::checkArchive(good), "");
    // With one argument the other two take their defaults; a path with no file puts the system's
    // error text into the problem.
    EXPECT_NE(GameFiles::state().mount(place.file("missing.cwg")).find("No such file or directory"), std::string::npos);
}

TEST(GameFiles, ADataFolderThatCannotBeMadeIsNamed)
{
    LayerReset resetAfter;
    TempDir place;
    std::string archive = place.file("demo.cwg");
    ASSERT_TRUE(writeTestArchive(archive, {{"world.xml", configWithId}}));
    std::string blocker = place.write("blocker", "a file where the data folder would go");
    // Mounting succeeds although the base of the data folder is a regular file, because nothing is
    // made before the first write; the failure comes at writePath, which returns an empty path and
    // a reason naming the per-game folder, with the id from configWithId, and the first folder it
    // could not make.
    ASSERT_EQ(GameFiles::state().mount(archive, "world.xml", blocker), "");
    std::string reason;
    EXPECT_EQ(GameFiles::state().writePath("world.dat.savegame", &reason), "");
    EXPECT_EQ(reason, "Cannot write into '" + blocker + "/cubewright/my-game/': cannot make the folder '" + blocker +
                          "/cubewright': Not a directory");
}

TEST(GamePacker, PacksTheGameInAStableOrderLeavingOutWhatTheEngineWrites)
{
    TempDir place;
    for (const char* name : {"world.xml", "world.dat", "world.lua", "textures/b.png", "textures/a.png", "music.ogg",
                             "world.dat.savegame", "slot.savegame", "world.dat.bak", "screenshot-20261214-010203.png",
                             "extensions.txt", "prefabs/house.prefab", "world.dat.tmp-Ab12Cd", ".luarc.json",
                             ".git/config"})
        place.write(std::string("game/") + name, name);
    // Only game content is kept, sorted by path: savegames, backups, screenshots, extensions.txt,
    // prefabs, temporary files of atomic writes and hidden entries such as '.luarc.json' and
    // '.git' are all left out.
    const std::vector<std::string> expected = {"music.ogg", "textures/a.png", "textures/b.png",
                                               "world.dat", "world.lua",      "world.xml"};
    EXPECT_EQ(GamePacker::filesToPack(place.file("game")), expected);
    // An empty output path writes 'game.cwg' next to the folder; pack returns 0 on success.
    ASSERT_EQ(GamePacker::pack(place.file("game"), ""), 0);
    EXPECT_EQ(GameFiles::archiveNames(place.file("game.cwg")), expected);
    std::string first = place.read("game.cwg");
    // The two archives are compared byte for byte, so packing the same folder twice must give the
    // same file.
    ASSERT_EQ(GamePacker::pack(place.file("game"), place.file("again.cwg")), 0);
    EXPECT_EQ(place.read("again.cwg"), first);
    EXPECT_EQ(GameFiles::checkArchive(first), "");
    // Packed into the folder itself, the archive leaves itself out.
    ASSERT_EQ(GamePacker::pack(place.file("game"), place.file("game/self.cwg")), 0);
    EXPECT_EQ(GameFiles::archiveNames(place.file("game/self.cwg")), expected);
    // A folder that does not exist makes pack return 1.
    EXPECT_EQ(GamePacker::pack(place.file("nothing"), ""), 1);
}
