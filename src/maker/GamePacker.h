// GamePacker: "cubewright --pack FOLDER [FILE]" writes the game in FOLDER as one zip
// archive (FILE, by default the folder's name with ".cwg" beside it), which the engine
// runs as it runs the folder.
//
// The entries are the folder's files in byte order of their paths, each with the same
// fixed date, so packing the same folder twice gives the same archive. What the engine
// writes is left out: save games ("*.savegame"), backups ("*.bak"), screenshots
// ("screenshot-*.png"), the driver's "extensions.txt", prefabs, the temporary files of an
// interrupted write, hidden files and folders, and the archive itself. Pictures, sounds
// and other already packed formats are stored as they are; the rest is deflated.
//
// Depends on: libzip (which writes the archive under a temporary name and renames it whole),
// <filesystem>.
#pragma once

#include <string>
#include <vector>

class GamePacker {
public:
    // Packs; returns the exit code: 0 after a line naming the archive, or 1 after a
    // message on standard error.
    static int pack(const std::string& folder, const std::string& file);
    // The paths (relative to the folder) that go into the archive, in their order.
    static std::vector<std::string> filesToPack(const std::string& folder, const std::string& leaveOut = "");
    // True for a path the engine writes (see the banner).
    static bool isWrittenByEngine(const std::string& path);
};
