// GameDebPackager: "cubewright --package-deb FOLDER [FILE]" makes a Debian package of the
// game in FOLDER (FILE, by default <package>_<version>_all.deb beside the folder).
//
// The package depends on the engine's package, cubewright, and holds the game as one
// archive (packed as --pack packs it) in /usr/share/games/<id>/<id>.cwg, the command
// /usr/games/<id> that runs it, a desktop entry, a manual page for the command, the
// copyright file and a changelog. Installed, the game writes into the player's data folder
// (~/.local/share/cubewright/<id>/), never beside the archive.
//
// What the package says comes from the game's world.xml text settings: game_name,
// game_version (default 1.0), game_maker and game_maker_email (else DEBFULLNAME and
// DEBEMAIL, Debian's usual variables; a package needs a maintainer's address),
// game_summary and game_description; a LICENSE or COPYING file in the folder is the
// copyright file's licence; an icon.png (square) is the menu's icon, else the engine's.
// The changelog's date is SOURCE_DATE_EPOCH when set, so a build can be repeated byte for
// byte.
//
// The package is put together in a temporary folder and built by dpkg-deb.
//
// Depends on: maker/DebianPackageText, maker/GamePacker, core/GameFiles, core/XMLSimple,
// zlib (gzip), dpkg-deb.
#pragma once

#include <string>

struct GamePackageInfo;

class GameDebPackager {
public:
    // Makes the package; returns the exit code: 0 after a line naming the package, or 1
    // after a message on standard error naming the folder and what is missing or wrong.
    static int package(const std::string& folder, const std::string& file, const std::string& engineVersion);

    // What the package says about the game in folder, from its world.xml and the
    // environment; "" on success, else what is wrong.
    static std::string describe(const std::string& folder, const std::string& engineVersion, GamePackageInfo& info);
    // The bytes gzip-compressed at the highest level, without a name or a date (as Debian
    // wants its changelogs and manual pages).
    static std::string gzip(const std::string& bytes);
};
