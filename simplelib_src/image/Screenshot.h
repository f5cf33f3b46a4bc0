// Screenshot: the picture the window shows, written to a PNG file.
//
// Reads the frame just drawn (the back buffer, before it is presented) at the window's
// size, and writes it through a temporary file (core/AtomicFile), so a failed write never
// leaves half a picture. The F12 key names its files after the local time.
//
// Depends on: OpenGL, gl/GLManager (the window size), image/PngEncoder, core/AtomicFile,
// core/GameFiles (where the game writes).
#pragma once

#include <ctime>
#include <string>

class Screenshot {
public:
    // Writes the window's last drawn frame; false, with the reason, when it could not be
    // read or written.
    static bool writeWindow(const std::string& path, std::string* reason);
    // "screenshot-YYYYMMDD-HHMMSS.png" for that moment, in local time.
    static std::string timestampedName(std::time_t moment);
    // The name for a screenshot taken now: the timestamped name, or, when the folder the
    // game writes into (GameFiles) holds a file of that name already (two in one second),
    // the same with "-2", "-3"... before ".png".
    static std::string freeName();
};
