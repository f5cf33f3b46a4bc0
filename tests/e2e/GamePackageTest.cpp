// Games installed from Debian packages, played as a player would: a game's own package
// made with --package-deb from the new-game template and from the demo (its files where
// Debian wants a game, its control fields, lintian without an error or a warning, its
// desktop entry); then, as the unprivileged user "nobody" with HOME in a temporary
// folder, the engine's installed demo and the installed template game: K writes the save
// into ~/.local/share/cubewright/<id>/ and, on the next start, L reads it back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "EnginePackage.h"
#include "PressUntil.h"
#include "ProgramRun.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#if defined(CUBEWRIGHT_CPACK) && defined(CUBEWRIGHT_BUILD_DIR) && defined(CUBEWRIGHT_DEMO_FOLDER)

namespace {

const int nobody = 65534;

class GamePackage : public EnginePackage {
protected:
    // Runs the unpacked program with the words in the suite's folder, with the maker known.
    static ProgramResult runUnpacked(const std::vector<std::string>& words)
    {
        ScopedEnv name("DEBFULLNAME", "Jane Maker");
        ScopedEnv mail("DEBEMAIL", "jane@example.org");
        ProgramRun run(words, work().path(), "", unpacked("usr/games/cubewright"));
        return run.wait(120000);
    }

    // The game's package, made once from a new game in a folder named "Sky Farm".
    static const std::string& templatePackage()
    {
        static std::string made = [] {
            ProgramResult game = runUnpacked({"--new-game", work().file("Sky Farm")});
            ProgramResult deb = runUnpacked({"--package-deb", work().file("Sky Farm")});
            return game.exitCode == 0 && deb.exitCode == 0 ? work().file("sky-farm_1.0_all.deb") : "";
        }();
        return made;
    }

    // Plays the game (words after the program) as "nobody" with HOME in a folder of its
    // own: K until the save appears in the data folder of the game id, then a second
    // start: L until the log says the save is read.
    static void savesAndLoadsBack(const std::vector<std::string>& game, const std::string& id)
    {
        TempDir home;
        ASSERT_EQ(chown(home.path().c_str(), nobody, nobody), 0);
        ScopedEnv homeFolder("HOME", home.path());
        ScopedEnv noDataHome("XDG_DATA_HOME");
        std::vector<std::string> words = {"--reuid=" + std::to_string(nobody), "--regid=" + std::to_string(nobody),
                                          "--clear-groups", unpacked("usr/games/cubewright"), "--unattended"};
        words.insert(words.end(), game.begin(), game.end());
        const std::string save = home.path() + "/.local/share/cubewright/" + id + "/world.dat.savegame";
        VirtualDisplay display;
        {
            ProgramRun run(words, home.path(), display.name(), "/usr/bin/setpriv");
            unsigned long window = display.waitForWindow(60000);
            ASSERT_NE(window, 0u) << run.wait(1000).err;
            std::string focus = "windowfocus --sync " + std::to_string(window) + " ";
            EXPECT_TRUE(pressUntil(display, focus + keyTap("k"), fileAppears(save))) << run.outputSoFar();
            display.closeWindow(window);
            ProgramResult result = run.wait(30000);
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_NE(result.out.find("writes go into '" + home.path() + "/.local/share/cubewright/" + id + "/'"),
                      std::string::npos)
                << result.out;
        }
        EXPECT_EQ(modeOf(home.path() + "/.local/share/cubewright/" + id), 0700u);
        ProgramRun run(words, home.path(), display.name(), "/usr/bin/setpriv");
        unsigned long window = display.waitForWindow(60000);
        ASSERT_NE(window, 0u) << run.wait(1000).err;
        std::string focus = "windowfocus --sync " + std::to_string(window) + " ";
        auto loaded = [&run] {
            return run.outputSoFar().find("Loading game from file world.dat.savegame\n") != std::string::npos;
        };
        EXPECT_TRUE(pressUntil(display, focus + keyTap("l"), loaded)) << run.outputSoFar();
        display.closeWindow(window);
        ProgramResult result = run.wait(30000);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out.find("could not be read"), std::string::npos) << result.out;
    }
};

TEST_F(GamePackage, TheTemplatesAndTheDemosPackagesHoldTheGameWhereDebianWantsItAndPassLintian)
{
    std::filesystem::copy(CUBEWRIGHT_DEMO_FOLDER, work().file("demo"), std::filesystem::copy_options::recursive);
    ProgramResult demo = runUnpacked({"--package-deb", work().file("demo"), work().file("the-demo.deb")});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_NE(demo.out.find("Packaged the game 'demo' as '" + work().file("the-demo.deb") + "'"), std::string::npos)
        << demo.out;
    ASSERT_NE(templatePackage(), "");
    const struct {
        std::string file;
        std::string id;
        std::string package;
    } cases[] = {
        {templatePackage(), "Sky_Farm", "sky-farm"},
        {work().file("the-demo.deb"), "demo", "demo"},
    };
    for (const auto& c : cases) {
        std::string output;
        ASSERT_TRUE(runCommand("dpkg-deb -c '" + c.file + "'", output)) << output;
        for (const std::string& path :
             {"./usr/games/" + c.id, "./usr/share/games/" + c.id + "/" + c.id + ".cwg",
              "./usr/share/applications/" + c.package + ".desktop", "./usr/share/man/man6/" + c.id + ".6.gz",
              "./usr/share/doc/" + c.package + "/copyright", "./usr/share/doc/" + c.package + "/changelog.gz"})
            EXPECT_NE(output.find(" " + path + "\n"), std::string::npos) << path << " not in\n" << output;
        EXPECT_NE(output.find("-rwxr-xr-x root/root"), std::string::npos) << output;
        ASSERT_TRUE(runCommand("dpkg-deb -f '" + c.file + "' Package Architecture Depends Section Maintainer", output));
        EXPECT_EQ(output, "Package: " + c.package +
                              "\nArchitecture: all\nDepends: cubewright (>= " CUBEWRIGHT_VERSION_TEXT
                              ")\nSection: games\nMaintainer: Jane Maker <jane@example.org>\n");
        EXPECT_TRUE(runCommand("lintian --fail-on error,warning --tag-display-limit 0 '" + c.file + "' 2>&1", output))
            << output;
        EXPECT_EQ(output.find("E: "), std::string::npos) << output;
        EXPECT_EQ(output.find("W: "), std::string::npos) << output;
    }
    ASSERT_TRUE(std::filesystem::exists(work().file("Sky Farm/world.xml")));
}

TEST_F(GamePackage, TheInstalledTemplateGameRunsFromItsCommandAndKeepsTheSaveInThePlayersHome)
{
    ASSERT_NE(templatePackage(), "");
    std::string output;
    ASSERT_TRUE(runCommand("dpkg-deb -x '" + templatePackage() + "' '" + root() + "' 2>&1", output)) << output;
    EXPECT_EQ(work().read("root/usr/games/Sky_Farm"),
              "#!/bin/sh\n# Sky_Farm: the game's archive, run by the engine.\n"
              "exec /usr/games/cubewright --game /usr/share/games/Sky_Farm/Sky_Farm.cwg \"$@\"\n");
    std::string entry = unpacked("usr/share/applications/sky-farm.desktop");
    EXPECT_TRUE(runCommand("desktop-file-validate '" + entry + "' 2>&1", output)) << output;
    EXPECT_NE(work().read("root/usr/share/applications/sky-farm.desktop").find("\nExec=/usr/games/Sky_Farm\n"),
              std::string::npos);
    savesAndLoadsBack({"--game", unpacked("usr/share/games/Sky_Farm/Sky_Farm.cwg")}, "Sky_Farm");
}

TEST_F(GamePackage, TheEnginesInstalledDemoKeepsTheSaveInThePlayersHome)
{
    savesAndLoadsBack({"--game", unpacked("usr/share/games/cubewright/demo")}, "demo");
}

}  // namespace

#endif
