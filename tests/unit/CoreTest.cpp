// The fatal report, the option scan, path helpers, string helpers and the vector types.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Application.h"
#include "core/BasicVector.h"
#include "core/FatalError.h"
#include "core/MistakeReport.h"
#include "core/FileManager.h"
#include "core/StringUtils.h"
#include "TempDir.h"

namespace {

// parseOptions takes the whole argument list with the program path first, so scan puts one in
// front and each test names only the options.
StartOptions scan(std::vector<std::string> words)
{
    words.insert(words.begin(), "/usr/bin/cubewright");
    return Application::parseOptions(words);
}

}  // namespace

TEST(OptionScan, DefaultsAndOverrides)
{
    // With no options, every file name keeps its default and the program path is the first word as
    // given.
    StartOptions none = scan({});
    EXPECT_EQ(none.worldDataFile, "world.dat");
    EXPECT_EQ(none.worldLuaFile, "world.lua");
    EXPECT_EQ(none.worldConfigFile, "world.xml");
    EXPECT_FALSE(none.fullscreen);
    EXPECT_EQ(none.programPath, "/usr/bin/cubewright");

    StartOptions script = scan({"--world_lua", "game.lua", "--fullscreen"});
    EXPECT_EQ(script.worldLuaFile, "game.lua");
    EXPECT_TRUE(script.fullscreen);

    // Setting one file option leaves the other two at their defaults.
    StartOptions config = scan({"--world_config", "my.xml"});
    EXPECT_EQ(config.worldConfigFile, "my.xml");
    EXPECT_EQ(config.worldDataFile, "world.dat");
    EXPECT_EQ(config.worldLuaFile, "world.lua");

    // A value is never read as an option.
    StartOptions valueLikeOption = scan({"--world_dat", "--fullscreen"});
    EXPECT_EQ(valueLikeOption.worldDataFile, "--fullscreen");
    EXPECT_FALSE(valueLikeOption.fullscreen);

    // Unknown words such as -x and file.dat are passed over. Option names match only in their
    // exact case, so --FULLSCREEN is ignored, and a repeated --world_dat keeps its last value,
    // b.dat.
    StartOptions ignored = scan({"-x", "file.dat", "--FULLSCREEN", "--world_dat", "a.dat", "--world_dat", "b.dat"});
    EXPECT_EQ(ignored.worldDataFile, "b.dat");
    EXPECT_FALSE(ignored.fullscreen);
    EXPECT_TRUE(scan({"--unattended"}).unattended);
}

// A value option with no word after it fails the parser's ASSERT on arguments.size() >= i+1. The
// regex escapes the parentheses and the plus, and (.|\n)* spans the report's preamble.
TEST(OptionScanDeathTest, ValueOptionAsLastWordIsBadArguments)
{
    for (const char* option : {"--world_dat", "--world_lua", "--world_config"})
        EXPECT_EXIT(scan({option}), ::testing::ExitedWithCode(1),
                    "ERROR : The program aborted unexpectedly(.|\n)*"
                    "\nCondition: arguments.size\\(\\) >= i\\+1\nMessage: Bad arguments!\n");
}

TEST(FatalReport, LinesInOrder)
{
    std::string report = buildFatalReport("Dec 11 2026", "src/X.cpp", "a == b", 42, "10:00:00", "boom");
    // The preamble ends with "del programa :" and a blank line. That marker is 16 characters long,
    // so substr(preambleEnd + 16) starts right at the fields.
    size_t preambleEnd = report.find("del programa :\n\n");
    ASSERT_NE(preambleEnd, std::string::npos);
    // The fields come in a fixed order: date, file, line, time, version, condition, message. Each
    // sits on its own line after one leading newline.
    EXPECT_EQ(report.substr(preambleEnd + 16),
              "\n__DATE__ Dec 11 2026\n__FILE__ src/X.cpp\n__LINE__ 42\n__TIME__ 10:00:00"
              "\nProgram version: 0.27\nCondition: a == b\nMessage: boom\n");
    // The English line opens the report at offset 0, while the French line may appear anywhere in
    // it.
    EXPECT_EQ(report.find("The program aborted unexpectedly."), 0u);
    EXPECT_NE(report.find("Le programme a quitte inopinement."), std::string::npos);

    // A null condition and a null message drop their lines, so the report ends on the version
    // line: the 23 characters of a newline, "Program version: 0.27" and the final newline.
    std::string bare = buildFatalReport("d", "f", nullptr, 1, "t", nullptr);
    EXPECT_EQ(bare.find("Condition:"), std::string::npos);
    EXPECT_EQ(bare.find("Message:"), std::string::npos);
    EXPECT_EQ(bare.substr(bare.size() - 23), "\nProgram version: 0.27\n");
}

// A mistake in what the user gave the engine: the same lines under the caller's heading,
// without the crash preamble.
TEST(FatalReport, MistakeReportOpensWithItsHeading)
{
    // The caller's heading takes the place of the preamble and is followed by a blank line. The
    // null message leaves out the Message line, while the condition is kept.
    std::string report = buildMistakeReport("Your mistake:\n\nworld.lua:3: wrong", "Dec 11 2026", "src/X.cpp",
                                            "argc == 3", 42, "10:00:00", nullptr);
    EXPECT_EQ(report, "Your mistake:\n\nworld.lua:3: wrong\n\n"
                      "\n__DATE__ Dec 11 2026\n__FILE__ src/X.cpp\n__LINE__ 42\n__TIME__ 10:00:00"
                      "\nProgram version: 0.27\nCondition: argc == 3\n");
}

TEST(FatalReportDeathTest, AssertWritesErrorLineAndExitsWithOne)
{
    // The block holding ASSERT runs in a forked death-test child. The regex needs the __FILE__
    // line to name this test file, which shows the macro records where it is used.
    EXPECT_EXIT(
        {
            int value = 3;
            ASSERT(value == 4, "value is wrong");
        },
        ::testing::ExitedWithCode(1), "ERROR : (.|\n)*__FILE__ .*CoreTest.cpp(.|\n)*Condition: value == 4\nMessage: value is wrong\n");
    // FATAL takes no condition, so its Message line comes right after the version line; the dot is
    // escaped in the regex.
    EXPECT_EXIT(FATAL("no condition"), ::testing::ExitedWithCode(1), "Program version: 0\\.27\nMessage: no condition\n");
}

// The report goes to the registered problem box with its caption, and to standard error
// whether a box is registered or not.
TEST(FatalReport, ProblemGoesToTheRegisteredBox)
{
    // Static so the captureless lambda can reach it; it is cleared in case the test runs more than
    // once in the process.
    static std::vector<std::string> shown;
    shown.clear();
    setProblemBox([](const std::string& text, const std::string& caption) { shown.push_back(caption + ": " + text); });
    testing::internal::CaptureStderr();
    reportProblem("disk full");
    // With the box unregistered, the second report goes only to standard error. So shown holds
    // just the first report, captioned Problem, while the capture holds both ERROR lines.
    setProblemBox(nullptr);
    reportProblem("not shown");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, std::vector<std::string>{"Problem: disk full"});
    EXPECT_EQ(err, "ERROR : disk full\nERROR : not shown\n");
}

TEST(FileManager, PathHelpers)
{
    EXPECT_EQ(FileManager::getFileName("a/b\\c"), "b\\c");
    EXPECT_EQ(FileManager::getFileName("a\\b\\c.png"), "c.png");
    EXPECT_EQ(FileManager::getFileName("plain.png"), "plain.png");
    // getDirectory keeps the trailing separator and gives an empty string for a bare file name.
    EXPECT_EQ(FileManager::getDirectory("a/b\\c"), "a/b\\");
    EXPECT_EQ(FileManager::getDirectory("x/y/z.mtl"), "x/y/");
    EXPECT_EQ(FileManager::getDirectory("plain.png"), "");
}

TEST(FileManager, FileExists)
{
    TempDir dir;
    std::string file = dir.write("here.txt", "x");
    EXPECT_TRUE(FileManager::fileExists(file));
    EXPECT_FALSE(FileManager::fileExists(dir.file("missing.txt")));
    // The folder itself exists but is not a file, so fileExists answers false for it.
    EXPECT_FALSE(FileManager::fileExists(dir.path()));  // a folder is not a file
}

TEST(StringUtils, IntToStringBufferSizes)
{
    // size is the buffer intToString needs: the characters plus the terminating null. 0 needs 2,
    // -5 needs 3, and the lowest int, 11 characters, needs 12.
    struct Case { int value; int size; const char* text; };
    for (Case c : {Case{0, 2, "0"}, Case{-5, 3, "-5"}, Case{1000, 5, "1000"}, Case{999, 4, "999"},
                   Case{-2147483647 - 1, 12, "-2147483648"}}) {
        EXPECT_EQ(intToStringBufferSize(c.value), c.size) << c.value;
        std::string text = intToString(c.value);
        EXPECT_STREQ(text.c_str(), c.text);
    }
    std::wstring wide = toWide("abc");
    EXPECT_EQ(std::wstring(wide), L"abc");
    // The wide character 0x0141 comes out as the byte 0x41, its low byte.
    EXPECT_EQ(toNarrow(std::wstring(L"A\x0141z")), std::string("A\x41z"));
}

TEST(BasicVector, ComparisonsHoldForEveryComponent)
{
    // Each comparison must hold on every component: (1,-1,1) is neither >= nor < the origin,
    // because its components disagree.
    EXPECT_FALSE(Int3(1, -1, 1) >= Int3(0, 0, 0));
    EXPECT_FALSE(Int3(1, -1, 1) < Int3(0, 0, 0));
    EXPECT_TRUE(Int3(0, 0, 0) <= Int3(0, 0, 0));
    EXPECT_TRUE(Int3(0, 0, 0) >= Int3(0, 0, 0));
    EXPECT_FALSE(Int3(0, 0, 0) < Int3(0, 0, 0));
    EXPECT_FALSE(Int3(0, 0, 0) > Int3(0, 0, 0));
    EXPECT_TRUE(Int3(1, 2, 3) != Int3(1, 2, 4));
    EXPECT_EQ(Int3(1, 2, 3) + Int3(1, 1, 1), Int3(2, 3, 4));
    EXPECT_EQ(Float2(1.f, 2.f) * 2.f, Float2(2.f, 4.f));
}

TEST(BasicVector, PrintingAndGeometry)
{
    std::ostringstream out;
    out << Int3(-7, 0, 12);
    // Printing shows the dimension and the component size, then each component followed by a
    // semicolon.
    EXPECT_EQ(out.str(), "BasicVector<3,?(sizeof=4)> (-7;0;12;)");

    // With the second angle 0, the point lands on the y axis at the radius, whatever the third
    // angle is.
    Float3 up = sphericalToCartesian(1.f, 0.f, 2.5f);
    EXPECT_NEAR(up.x(), 0.f, 1e-6);
    EXPECT_FLOAT_EQ(up.y(), 1.f);
    EXPECT_NEAR(up.z(), 0.f, 1e-6);

    // (3, 0, 4) has length 5, so normalizing it gives 0.6 and 0.8.
    Float3 v(3.f, 0.f, 4.f);
    EXPECT_FLOAT_EQ(v.length(), 5.f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x(), 0.6f);
    EXPECT_FLOAT_EQ(v.z(), 0.8f);
}
