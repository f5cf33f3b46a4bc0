// DebianPackageText: the texts of a game's Debian package, made from what the game says
// about itself (GamePackageInfo): the control file, the copyright file, the changelog, the
// manual page of its command, its desktop entry and its launcher.
//
// The names follow Debian's rules: the package's name is the game id made lowercase, with
// '_' turned into '-' and what Debian does not allow left out (at least two characters,
// starting with a letter or digit); a version starts with a digit and holds letters,
// digits, '.', '+' and '~' (no '-': the game is its own upstream). Texts from the game
// (its name, summary and description) are quoted for each format: roff escapes in the
// manual page, continuation lines in the control and copyright files.
//
// Depends on: nothing but the standard library.
#pragma once

#include <ctime>
#include <string>

struct GamePackageInfo {
    std::string id;             // the game id: /usr/games/<id>, /usr/share/games/<id>/<id>.cwg
    std::string package;        // the Debian package's name
    std::string name;           // the name players see (the menu, the manual page)
    std::string version;        // the game's version
    std::string maker;          // who made the game: the package's maintainer
    std::string makerEmail;
    std::string summary;        // one line
    std::string description;    // paragraphs, separated by empty lines
    std::string licence;        // the game's own licence text; "" when none came with it
    std::string engineVersion;  // the engine version the game needs at least
    std::string icon;           // the desktop entry's icon name
    std::time_t date = 0;       // the changelog's date
};

class DebianPackageText {
public:
    // The Debian package name for a game id; "" when none can be made from it.
    static std::string packageName(const std::string& id);
    // True when Debian takes the text as the version of a package of its own upstream.
    static bool isVersion(const std::string& version);
    // The date as Debian's changelog writes it: "Mon, 14 Dec 2026 04:30:00 +0000".
    static std::string changelogDate(std::time_t date);

    // DEBIAN/control; installedKiB is the size of the installed files.
    static std::string control(const GamePackageInfo& info, long installedKiB);
    static std::string copyright(const GamePackageInfo& info);
    static std::string changelog(const GamePackageInfo& info);
    // The manual page of /usr/games/<id>, section 6.
    static std::string manualPage(const GamePackageInfo& info);
    static std::string desktopEntry(const GamePackageInfo& info);
    // The shell script /usr/games/<id>: runs the engine on the installed archive.
    static std::string launcher(const GamePackageInfo& info);

    // Where the package puts the game's archive and its command.
    static std::string archivePath(const GamePackageInfo& info);
    static std::string commandPath(const GamePackageInfo& info);
};
