// The Debian package: cpack -G DEB in the build folder makes it; its file list and its
// Depends (worked out from the program's shared libraries) are read back with dpkg-deb,
// and the program unpacked from it runs the demo unpacked with it, then writes a new game
// from the files it installs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "AudioFixture.h"
#include "ProgramRun.h"
#include "TempDir.h"

#if defined(CUBEWRIGHT_CPACK) && defined(CUBEWRIGHT_BUILD_DIR)

namespace {

// Runs the shell command; its standard output, and whether it ended with status 0.
bool runCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    return pclose(pipe) == 0;
}

}  // namespace

TEST(Package, TheDebianPackageHoldsTheProgramAndItsDataAndItsProgramRunsTheDemo)
{
    TempDir work, root, elsewhere;
    std::string output;
    ASSERT_TRUE(
        runCommand("cd " CUBEWRIGHT_BUILD_DIR " && " CUBEWRIGHT_CPACK " -G DEB -B '" + work.path() + "' 2>&1", output))
        << output;
    std::string package;
    for (const auto& entry : std::filesystem::directory_iterator(work.path()))
        if (entry.path().extension() == ".deb")
            package = entry.path().string();
    ASSERT_NE(package, "") << output;

    ASSERT_TRUE(runCommand("dpkg-deb -c '" + package + "'", output)) << output;
    for (const char* file :
         {" ./usr/bin/cubewright\n", " ./usr/share/cubewright/README.md\n",
          " ./usr/share/cubewright/docs/script-api.md\n", " ./usr/share/cubewright/cubewright.lua\n",
          " ./usr/share/cubewright/luacheckrc\n", " ./usr/share/cubewright/newgame/world.lua\n",
          " ./usr/share/cubewright/newgame/.luarc.json\n", " ./usr/share/cubewright/demo/world.lua\n",
          " ./usr/share/cubewright/demo/world.dat\n", " ./usr/share/cubewright/demo/default_font.png\n"})
        EXPECT_NE(output.find(file), std::string::npos) << file << " not in\n" << output;
    EXPECT_EQ(output.find(".savegame"), std::string::npos) << output;

    ASSERT_TRUE(runCommand("dpkg-deb -f '" + package + "' Package Depends", output)) << output;
    EXPECT_NE(output.find("Package: cubewright\n"), std::string::npos) << output;
    for (const char* library : {"libc6", "liblua5.1-0", "libglut3.12", "libopenal1", "libpng16-16", "libglew2.2"})
        EXPECT_NE(output.find(library), std::string::npos) << library << " not in\n" << output;

    ASSERT_TRUE(runCommand("dpkg-deb -x '" + package + "' '" + root.path() + "'", output)) << output;
    setenv("ALSOFT_CONF", elsewhere.write("alsoft.conf", openalConfig("null")).c_str(), 1);
    {
        VirtualDisplay display;
        ProgramRun run({"--game", root.file("usr/share/cubewright/demo"), "--frames", "30", "--unattended"},
                       elsewhere.path(), display.name(), root.file("usr/bin/cubewright"));
        ProgramResult result = run.wait(180000);
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("==== 30 frames run: the game ends\n"), std::string::npos) << result.out;
    }

    // The unpacked program finds the files of a new game where the package put them.
    ProgramRun run({"--new-game", elsewhere.file("game")}, elsewhere.path(), "", root.file("usr/bin/cubewright"));
    ProgramResult result = run.wait(60000);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char* file : {"world.lua", "world.dat", "types/cubewright.lua", ".luacheckrc", "skybox/top.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere.file("game/") + file)) << file;
}

#endif
