/*
 * Captures the back buffer with glReadPixels, reverses its rows, encodes it as PNG and writes it
 * through a temporary file. freeName picks a timestamped name that no file in the game's write
 * folder has yet.
 */
#include "image/Screenshot.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include "core/AtomicFile.h"
#include "core/GameFiles.h"
#include "gl/GLManager.h"
#include "image/Picture.h"
#include "image/PngEncoder.h"

bool Screenshot::writeWindow(const std::string& path, std::string* reason)
{
    int width = GLManager::state().windowSize.x(), height = GLManager::state().windowSize.y();
    if (width <= 0 || height <= 0 || GLManager::state().windowClosed) {
        *reason = "no window to read";
        return false;
    }
    Picture frame(width, height, 3);
    // Rows are read without padding to match the picture's buffer: a 101-pixel-wide frame has
    // 303-byte rows, not 304.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.pixels.data());
    // GL's rows run bottom to top, a picture's top to bottom.
    frame.flipRows();
    std::string png = PngEncoder::encodeRgb(frame);
    if (png.empty()) {
        *reason = "the picture could not be encoded";
        return false;
    }
    return writeFileAtomically(path, png, reason);
}

std::string Screenshot::timestampedName(std::time_t moment)
{
    std::tm local = {};
    localtime_r(&moment, &local);
    char name[64];
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
    return name;
}

std::string Screenshot::freeName()
{
    std::string name = timestampedName(std::time(nullptr));
    // Drops the 4 characters of ".png" so a counter can go before them.
    std::string stem = name.substr(0, name.size() - 4);
    struct stat info;
    auto taken = [&info](const std::string& candidate) {
        std::string path = GameFiles::state().writePath(candidate);
        return !path.empty() && stat(path.c_str(), &info) == 0;
    };
    // The plain name is tried first, then -2, -3 and so on until stat finds no file; a name whose
    // write path is empty counts as free.
    for (int n = 2; taken(name); n++)
        name = stem + "-" + std::to_string(n) + ".png";
    return name;
}
