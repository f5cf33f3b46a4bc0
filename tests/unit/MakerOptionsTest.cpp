// The command line's options for game makers: --game, --watch, --frames, --screenshot,
// --new-game, --pack, a game archive, --version and --help, and a frame count that is no
// count.
#include <gtest/gtest.h>

#include "Application.h"

namespace {

// Prepends a program name so that parseOptions sees the list the way a command line arrives, with
// the program first and the options after it, and each test passes only the options.
StartOptions scan(std::vector<std::string> words)
{
    words.insert(words.begin(), "cubewright");
    return Application::parseOptions(words);
}

}  // namespace

TEST(MakerOptions, ScanAndDefaults)
{
    // With no options every field keeps its default: empty strings, false flags and zero frames.
    StartOptions none = scan({});
    EXPECT_EQ(none.gameFolder, "");
    EXPECT_FALSE(none.watchScript);
    EXPECT_EQ(none.frames, 0);
    EXPECT_EQ(none.screenshotFile, "");
    EXPECT_FALSE(none.showVersion || none.showHelp);
    EXPECT_FALSE(none.frameStats);
    EXPECT_EQ(none.newGameFolder, "");

    // A flag that takes a value consumes the next word whatever it looks like, so "--screenshot"
    // takes "--help" as its file and showHelp stays false. Parsing then goes on, so the
    // "--version" after it is still read as an option.
    StartOptions all = scan({"--game", "my game", "--watch", "--frames", "10", "--stats", "--screenshot", "--help",
                             "--version"});
    EXPECT_EQ(all.gameFolder, "my game");
    EXPECT_TRUE(all.watchScript);
    EXPECT_EQ(all.frames, 10);
    EXPECT_EQ(all.screenshotFile, "--help");  // a value, never an option
    EXPECT_FALSE(all.showHelp);
    EXPECT_TRUE(all.showVersion);
    EXPECT_TRUE(all.frameStats);
    EXPECT_TRUE(scan({"-h", "--help"}).showHelp);
    // "--new-game" takes "--game" as its folder name, and the "--game g" that follows is still
    // parsed normally, so each flag owns exactly one following word.
    EXPECT_EQ(scan({"--new-game", "--game", "--game", "g"}).newGameFolder, "--game");
    EXPECT_EQ(scan({"--new-game", "--game", "--game", "g"}).gameFolder, "g");
}

TEST(MakerOptions, AGameArchiveAndPacking)
{
    // A bare word ending in ".cwg" is taken as a game archive and fills gameFolder. "--unattended"
    // takes no value, so it does not swallow the archive.
    EXPECT_EQ(scan({"--unattended", "my game.cwg"}).gameFolder, "my game.cwg");
    EXPECT_EQ(scan({"game.zip"}).gameFolder, "");  // any other bare word is ignored
    // Each row gives the words, the expected pack folder and pack file, and the game folder, which
    // packing must leave empty.
    const struct {
        std::vector<std::string> words;
        const char* folder;
        const char* file;
        const char* game;
    } cases[] = {
        {{"--pack", "demo"}, "demo", "", ""},
        {{"--pack", "demo", "out.cwg"}, "demo", "out.cwg", ""},
        {{"--pack", "demo", "--unattended"}, "demo", "", ""},
    };
    for (const auto& c : cases) {
        StartOptions options = scan(c.words);
        // The streamed word count tells which row failed.
        EXPECT_EQ(options.packFolder, c.folder) << c.words.size();
        EXPECT_EQ(options.packFile, c.file) << c.words.size();
        EXPECT_EQ(options.gameFolder, c.game) << c.words.size();
    }
}

TEST(MakerOptionsDeathTest, AFrameCountMustBeAPositiveNumber)
{
    // Zero, a negative count, a word, trailing letters and an empty string all fail the isCount
    // condition and exit with code 1. The dot is escaped because the expected message is a regular
    // expression.
    for (const char* count : {"0", "-3", "ten", "10x", ""})
        EXPECT_EXIT(scan({"--frames", count}), ::testing::ExitedWithCode(1),
                    "\nCondition: isCount\nMessage: --frames takes a number of frames, 1 or more\\.\n")
            << count;
    // A value-taking flag at the end of the list has nothing to consume, so it fails with the
    // general "Bad arguments!" message rather than the frame-count message.
    EXPECT_EXIT(scan({"--frames"}), ::testing::ExitedWithCode(1), "Message: Bad arguments!\n");
    EXPECT_EXIT(scan({"--new-game"}), ::testing::ExitedWithCode(1), "Message: Bad arguments!\n");
}
