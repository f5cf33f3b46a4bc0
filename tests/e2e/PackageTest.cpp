// The Debian package: cpack -G DEB in the build folder makes it once for the suite. Its
// file list, its control fields and its Depends (worked out from the program's shared
// libraries) are read back with dpkg-deb; Debian's checker lintian finds no error and no
// warning in it; its manual page tells what --help tells; its desktop entry passes
// desktop-file-validate; and the program unpacked from it runs the demo unpacked with it,
// then writes a new game from the files it installs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "AudioFixture.h"
#include "EnginePackage.h"
#include "ProgramRun.h"
#include "TempDir.h"

#if defined(CUBEWRIGHT_CPACK) && defined(CUBEWRIGHT_BUILD_DIR)

namespace {

// The words of the text with every run of white space made one space.
std::string words(const std::string& text)
{
    std::istringstream in(text);
    std::string word, joined;
    while (in >> word)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

using Package = EnginePackage;

TEST_F(Package, HoldsTheProgramItsDataItsDocumentsAndItsDesktopEntryWhereDebianWantsAGame)
{
    std::string output;
    ASSERT_TRUE(runCommand("dpkg-deb -c '" + file() + "'", output)) << output;
    for (const char* path :
         {"./usr/games/cubewright", "./usr/share/games/cubewright/cubewright.lua",
          "./usr/share/games/cubewright/luacheckrc", "./usr/share/games/cubewright/newgame/world.lua",
          "./usr/share/games/cubewright/newgame/.luarc.json", "./usr/share/games/cubewright/demo/world.lua",
          "./usr/share/games/cubewright/demo/world.dat", "./usr/share/games/cubewright/demo/default_font.png",
          "./usr/share/doc/cubewright/copyright", "./usr/share/doc/cubewright/changelog.gz",
          "./usr/share/doc/cubewright/README.md", "./usr/share/doc/cubewright/docs/script-api.md",
          "./usr/share/man/man6/cubewright.6.gz", "./usr/share/applications/cubewright-demo.desktop",
          "./usr/share/icons/hicolor/48x48/apps/cubewright.png",
          "./usr/share/icons/hicolor/256x256/apps/cubewright.png"})
        EXPECT_NE(output.find(std::string(" ") + path + "\n"), std::string::npos) << path << " not in\n" << output;
    for (const char* absent : {".savegame", "./usr/bin/", "extensions.txt", ".assets_made", ".icons_made"})
        EXPECT_EQ(output.find(absent), std::string::npos) << absent << " in\n" << output;

    ASSERT_TRUE(runCommand("dpkg-deb -f '" + file() + "' Package Section Maintainer Depends", output)) << output;
    EXPECT_NE(output.find("Package: cubewright\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Section: games\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("localhost"), std::string::npos) << output;
    for (const char* library : {"libc6", "liblua5.1-0", "libglut3.12", "libopenal1", "libpng16-16", "libglew2.2"})
        EXPECT_NE(output.find(library), std::string::npos) << library << " not in\n" << output;
}

TEST_F(Package, LintianFindsNoErrorAndNoWarning)
{
    std::string output;
    EXPECT_TRUE(runCommand("lintian --fail-on error,warning --no-tag-display-limit '" + file() + "' 2>&1", output))
        << output;
    EXPECT_EQ(output.find("E: "), std::string::npos) << output;
    EXPECT_EQ(output.find("W: "), std::string::npos) << output;
}

TEST_F(Package, ItsManualPageTellsWhatHelpTells)
{
    std::string help, page;
    ASSERT_TRUE(runCommand("'" + unpacked("usr/games/cubewright") + "' --help", help)) << help;
    ASSERT_TRUE(runCommand("LC_ALL=C MANWIDTH=200 man --no-hyphenation --no-justification -l '" +
                               unpacked("usr/share/man/man6/cubewright.6.gz") + "' 2>&1 | col -b",
                           page))
        << page;
    // Every option of --help with all of its explanation, and the keys line.
    std::string text = words(page);
    std::istringstream lines(help);
    std::string line, option;
    auto check = [&] {
        if (!option.empty())
            EXPECT_NE(text.find(words(option)), std::string::npos) << "'" << option << "' not in\n" << page;
        option.clear();
    };
    int options = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("  --", 0) == 0) {
            check();
            option = line;
            options++;
        }
        else if (!option.empty() && line.rfind("      ", 0) == 0)
            option += " " + line;
        else
            check();
    }
    check();
    EXPECT_GE(options, 10) << help;
    EXPECT_NE(text.find("Keys for game makers: F5 reloads the script"), std::string::npos) << page;
    EXPECT_NE(text.find("cubewright --new-game FOLDER"), std::string::npos) << page;
    EXPECT_NE(text.find("/usr/share/games/cubewright/demo"), std::string::npos) << page;
}

TEST_F(Package, ItsDesktopEntryStartsTheInstalledDemo)
{
    std::string entry = unpacked("usr/share/applications/cubewright-demo.desktop");
    std::string output;
    EXPECT_TRUE(runCommand("desktop-file-validate '" + entry + "' 2>&1", output)) << output;
    EXPECT_EQ(output, "");
    std::string text = work().read("root/usr/share/applications/cubewright-demo.desktop");
    EXPECT_NE(text.find("\nExec=/usr/games/cubewright --game /usr/share/games/cubewright/demo\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nIcon=cubewright\n"), std::string::npos) << text;
}

TEST_F(Package, ItsProgramRunsItsDemoAndWritesANewGameFromItsFiles)
{
    TempDir elsewhere;
    setenv("ALSOFT_CONF", elsewhere.write("alsoft.conf", openalConfig("null")).c_str(), 1);
    {
        VirtualDisplay display;
        ProgramRun run({"--game", unpacked("usr/share/games/cubewright/demo"), "--frames", "30", "--unattended"},
                       elsewhere.path(), display.name(), unpacked("usr/games/cubewright"));
        ProgramResult result = run.wait(180000);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("==== 30 frames run: the game ends\n"), std::string::npos) << result.out;
    }

    // The unpacked program finds the files of a new game where the package put them.
    ProgramRun run({"--new-game", elsewhere.file("game")}, elsewhere.path(), "", unpacked("usr/games/cubewright"));
    ProgramResult result = run.wait(60000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"world.lua", "world.dat", "types/cubewright.lua", ".luacheckrc", "skybox/top.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere.file("game/") + name)) << name;
}

}  // namespace

#endif
