// GameFiles: the one file layer every read of the game goes through, and the place where
// everything the engine writes lands.
//
// A game is a folder or a zip archive with world.xml at its root. Reads ask for names
// relative to the game ("world.dat", "textures/grass.png"): they are looked up first in
// the write folder (what the player saved overlays what the game shipped), then in the
// game itself, through PhysFS, so a game runs the same from a folder or from an archive.
//
// Writes keep going through AtomicFile to real paths; this layer only decides where:
// - a game in a folder that can be written writes in place (the working folder is the
//   game's folder), exactly as before the layer existed;
// - a game in a folder that cannot be written, or in an archive, writes into
//   $XDG_DATA_HOME/cubewright/<game id>/ (~/.local/share/... by default), a folder made
//   on the first write with mode 0700.
// The game id is the "game_id" text setting of world.xml, else the folder's or archive's
// name without its extension, reduced to letters, digits, '-', '_' and '.' (never "." or
// "..") so it cannot climb out of the data folder.
//
// Whether a folder can be written is decided by trying: a probe file is created and
// removed (access() says yes to root for a read-only folder).
//
// An archive is checked whole before the game starts: a damaged, truncated or non-zip file,
// or one holding an entry that would leave the game (a ".." component, an absolute path, a
// backslash) or a symbolic link, is refused with its name and what is wrong.
//
// Until a game is mounted (unit tests, tools) reads and writes use the working folder as
// plain files. One object per process: state(); reset() puts it back for tests.
//
// Depends on: PhysFS (reading), libzip (checking and writing archives), libxml2 (game_id).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class GameFiles {
public:
    static GameFiles& state();
    // Unmounts the game: back to plain files in the working folder, writes in place.
    void reset();

    // Mounts the game at the path, a folder or an archive; its id is read from the
    // configuration file of that name in it. dataHome is where data folders live
    // ("" : from XDG_DATA_HOME or HOME). "" on success, else the reason, naming the path.
    std::string mount(const std::string& gamePath, const std::string& configName = "world.xml",
                      const std::string& dataHome = "");

    // The whole file, by its name in the game. False and a reason naming the file when it
    // is missing, unreadable or damaged.
    bool readFile(const std::string& name, std::string& bytes, std::string* reason = nullptr) const;
    // The file as a stream for reading (a temporary copy when it comes from an archive);
    // nullptr and a reason when it cannot be read. The caller closes it.
    FILE* openRead(const std::string& name, std::string* reason = nullptr) const;
    // True when the name is a file that can be read (a folder counts as missing).
    bool exists(const std::string& name) const;
    // The names of the files in a folder of the game, the write folder's included, sorted.
    std::vector<std::string> listFiles(const std::string& folder) const;

    // The real path the engine writes the game's file of that name to. The data folder is
    // made on the first write (mode 0700); inside it, a name's folders are made when the
    // game has them too (as in place, where they exist), or always with makeFolders (in
    // place too). "" and a reason naming the folder when the name leaves the write folder
    // or a folder cannot be made. An absolute path (given on the command line) is kept.
    std::string writePath(const std::string& name, std::string* reason = nullptr, bool makeFolders = false) const;
    // "" when writes go in place, else the data folder (ending in '/').
    const std::string& writeFolder() const { return dataFolder; }
    bool isArchive() const { return archive; }
    bool isMounted() const { return mounted; }
    const std::string& gameId() const { return id; }
    // One line for the log saying where writes go.
    std::string describeWrites() const;

    // True when the name stays inside the game's folder: relative, no ".." component, no
    // backslash, not empty. Otherwise false and why in *why.
    static bool isSafeName(const std::string& name, std::string* why = nullptr);
    // The text reduced to a safe folder name (see the banner); "game" when nothing is left.
    static std::string reduceId(const std::string& text);
    // $XDG_DATA_HOME when absolute, else $HOME/.local/share; "" when neither is usable.
    static std::string defaultDataHome();

    // Checks an archive's bytes as mount does (zip structure, every entry's name and
    // kind, world.xml at the root). "" when it can be played, else what is wrong.
    static std::string checkArchive(const std::string& bytes);
    // The file names of the archive in the stable order --pack writes them.
    static std::vector<std::string> archiveNames(const std::string& archivePath);

private:
    GameFiles() = default;
    std::string mountArchive(const std::string& path);
    std::string mountFolder(const std::string& path);
    bool readReal(const std::string& path, std::string& bytes, std::string* reason) const;
    bool readMounted(const std::string& name, std::string& bytes, std::string* reason) const;
    void chooseWriteFolder(const std::string& gamePath, const std::string& configName, const std::string& dataHome,
                           bool writable);

    bool mounted = false;
    bool archive = false;
    std::string gamePath;
    std::string folderRoot;  // a folder game's absolute path, ending in '/'
    std::string dataFolder;
    std::string id;
};
