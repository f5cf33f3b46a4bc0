// PrefabFile: a clipboard kept on disk ("prefabs/<name>.prefab" in the game's folder), so
// that what was copied in one world pastes into another.
//
// The file is binary and little-endian like the world file (docs/prefab-format.md): a
// magic word, a version, the size in cubes, the cube type descriptions, the pieces and the
// script objects. Writing is atomic (core/AtomicFile): a failed save keeps the old file.
// Reading trusts nothing: a damaged or foreign file is refused with one line that names
// the file and what is wrong, and the clipboard given is left as it was.
//
// Depends on: editor/Clipboard, world/WorldFileReader, world/WorldFileWriter.
#pragma once

#include <string>
#include <vector>

#include "editor/Clipboard.h"

class PrefabFile {
public:
    static const std::string extension;  // ".prefab"
    static const int version = 1;
    // The largest file read (a clipboard of real cubes is far smaller).
    static const size_t maxFileSize = (size_t)512 << 20;

    // Saves the clipboard, making the file's folder when it is missing. False and a line
    // naming the file and the reason in `failure` when the clipboard is empty or the write
    // failed; the old file then stays as it was.
    static bool write(const std::string& path, const Clipboard& clipboard, std::string& failure);
    // Loads a prefab into `out`. False and a line naming the file and the fault in
    // `failure` otherwise, `out` being left unchanged.
    static bool read(const std::string& path, Clipboard& out, std::string& failure);
    // The prefab names (file names without the extension) in the folder, sorted; empty when
    // the folder is missing.
    static std::vector<std::string> list(const std::string& folder);
    // Whether a name typed by the user makes a prefab file name; `why` says what is wrong.
    static bool validName(const std::string& name, std::string& why);

    // The file's bytes for a clipboard (what write saves).
    static std::string encode(const Clipboard& clipboard);
    // Reads the bytes of a prefab; `fileName` only names it in `failure`.
    static bool decode(const std::string& bytes, const std::string& fileName, Clipboard& out, std::string& failure);
};
