// A game's Debian package texts: names and versions by Debian's rules, the changelog's
// date, the control file's description made of paragraphs, text quoted for the manual
// page; and what the packager refuses before it builds anything (no maker's address, a
// version Debian does not take, an icon that is no square PNG of a standard size).
#include <gtest/gtest.h>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "maker/DebianPackageText.h"
#include "maker/GameDebPackager.h"

// packageName lowercases the id, turns underscores into hyphens, and drops leading underscores and
// dots. An id left with one character or none, such as x or __, gives an empty name.
TEST(DebianPackageText, NamesAndVersionsFollowDebiansRules)
{
    const struct {
        const char* id;
        const char* package;
    } names[] = {
        {"skyfarm", "skyfarm"}, {"Sky_Farm", "sky-farm"}, {"_.._Slot_Game", "slot-game"},
        {"my.game+2", "my.game+2"}, {"x", ""}, {"__", ""}, {"Ab", "ab"},
    };
    for (const auto& n : names)
        EXPECT_EQ(DebianPackageText::packageName(n.id), n.package) << n.id;
    // A version must start with a digit and may hold dots, tildes and pluses. Empty text, a
    // leading letter or dot, a hyphen (Debian's revision), a colon (its epoch) and a space are all
    // refused.
    for (const char* good : {"1.0", "2", "1.0~beta1", "0.9+git3"})
        EXPECT_TRUE(DebianPackageText::isVersion(good)) << good;
    for (const char* bad : {"", "v1", "1.0-1", "1:2.0", "1.0 beta", ".1"})
        EXPECT_FALSE(DebianPackageText::isVersion(bad)) << bad;
    // changelogDate formats seconds since the Unix epoch in UTC, with English day and month names
    // and a +0000 zone.
    EXPECT_EQ(DebianPackageText::changelogDate(1797217800), "Mon, 14 Dec 2026 03:10:00 +0000");
    EXPECT_EQ(DebianPackageText::changelogDate(1709251199), "Thu, 29 Feb 2024 23:59:59 +0000");
}

TEST(DebianPackageText, TheControlFileAndTheManualPageQuoteTheGamesText)
{
    GamePackageInfo info;
    info.id = "Sky_Farm";
    info.package = "sky-farm";
    info.name = "Sky Farm";
    info.version = "1.2";
    info.maker = "Jane Maker";
    info.makerEmail = "jane@example.org";
    // The summary's newline becomes a space, both in the control file and in the manual page.
    info.summary = "farm on\nislands";
    info.description = "Grow wheat on floating islands while the wind blows your farm from one cloud to the next "
                       "one.\n\n.hidden \\ back";
    info.engineVersion = "0.27";
    // The Description line holds the summary, and the long text follows below it. Each of its
    // lines opens with a space, lines are wrapped, and " ." marks the empty line between
    // paragraphs. The installed size is the second argument, and the Depends line uses the engine
    // version.
    EXPECT_EQ(DebianPackageText::control(info, 1900),
              "Package: sky-farm\nVersion: 1.2\nArchitecture: all\nMaintainer: Jane Maker <jane@example.org>\n"
              "Installed-Size: 1900\nDepends: cubewright (>= 0.27)\nSection: games\nPriority: optional\n"
              "Description: farm on islands\n"
              " Grow wheat on floating islands while the wind blows your farm from one\n"
              " cloud to the next one.\n"
              " .\n"
              " .hidden \\ back\n");
    std::string page = DebianPackageText::manualPage(info);
    // The NAME section uses the id, not the package name, followed by an escaped dash and the
    // summary.
    EXPECT_NE(page.find(".SH NAME\nSky_Farm \\- farm on islands\n"), std::string::npos) << page;
    // A line of the game's text never starts a roff request, and a backslash is printed.
    EXPECT_NE(page.find("\n\\&.hidden \\e back\n"), std::string::npos) << page;
    // The launcher runs the game's archive from a folder named by the id and forwards its own
    // arguments with "$@".
    EXPECT_EQ(DebianPackageText::launcher(info),
              "#!/bin/sh\n# Sky Farm: the game's archive, run by the engine.\n"
              "exec /usr/games/cubewright --game /usr/share/games/Sky_Farm/Sky_Farm.cwg \"$@\"\n");
}

TEST(GameDebPackager, RefusesAGameItCannotDescribeNamingWhatIsMissing)
{
    // The cases need no maker in the environment, which the one-argument ScopedEnv provides for
    // both variables.
    ScopedEnv noName("DEBFULLNAME");
    ScopedEnv noMail("DEBEMAIL");
    const std::string maker = "<game_maker>Jane</game_maker><game_maker_email>jane@example.org</game_maker_email>";
    // Each case is a string section for world.xml and an optional icon, and said is the start of
    // the expected refusal. An email that is no address gets the same refusal as a missing maker,
    // and the last icon starts like a PNG but is still refused as not square.
    const struct {
        std::string settings;
        std::string icon;
        const char* said;
    } cases[] = {
        {"", "", "a package names who made it: set game_maker and game_maker_email in world.xml"},
        {"<game_maker>Jane</game_maker><game_maker_email>jane at home</game_maker_email>", "",
         "a package names who made it"},
        {maker + "<game_version>v2</game_version>", "", "its game_version 'v2' is not a package version"},
        {maker + "<game_id>x</game_id>", "", "no Debian package name can be made from its id 'x'"},
        {maker, "not a picture", "its icon.png is not a square PNG of 16, 22, 24, 32, 48, 64, 128, 256 or 512"},
        {maker, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x20", 24), "its icon.png is not a square"},
    };
    for (const auto& c : cases) {
        TempDir game;
        // Each case gets a fresh folder, so an icon written for one case never reaches the next.
        game.write("world.xml", "<world><string>" + c.settings + "</string></world>\n");
        if (!c.icon.empty())
            game.write("icon.png", c.icon);
        GamePackageInfo info;
        std::string problem = GameDebPackager::describe(game.path(), "0.27", info);
        // rfind(said, 0) == 0 checks that the refusal starts with said, so details after it are
        // allowed.
        EXPECT_EQ(problem.rfind(c.said, 0), 0u) << problem;
    }
}

TEST(GameDebPackager, DescribesAGameFromItsSettingsTheEnvironmentAndItsFiles)
{
    // The environment supplies the maker's name and mail here, because world.xml names none.
    ScopedEnv name("DEBFULLNAME", "Env Maker");
    ScopedEnv mail("DEBEMAIL", "env@example.org");
    TempDir game;
    game.write("world.xml", "<world><string><game_id>Sky Farm</game_id><game_name>Sky Farm</game_name>"
                            "<game_summary>farm in the sky</game_summary></string></world>\n");
    game.write("LICENSE", "Play it, share it.\n");
    GamePackageInfo info;
    // An empty problem means the game was described.
    ASSERT_EQ(GameDebPackager::describe(game.path(), "0.27", info), "");
    // A space in the id becomes an underscore, and the package name then follows the rules tested
    // above.
    EXPECT_EQ(info.id, "Sky_Farm");
    EXPECT_EQ(info.package, "sky-farm");
    // With no game_version, the version is 1.0.
    EXPECT_EQ(info.version, "1.0");
    EXPECT_EQ(info.maker, "Env Maker");
    EXPECT_EQ(info.makerEmail, "env@example.org");
    EXPECT_EQ(info.summary, "farm in the sky");
    // The LICENSE text loses its final newline.
    EXPECT_EQ(info.licence, "Play it, share it.");
    // With no icon.png, the engine's own icon name is used.
    EXPECT_EQ(info.icon, "cubewright");
}
