// The game manager's tools for game makers: hot reload of the script (F5, or by itself
// when the file is written), screenshots (F12), runs of a fixed number of frames that may
// leave a picture of their last frame, and the "--stats" line of frame figures.
#include <GL/gl.h>

#include <cstdio>

#include "core/FatalError.h"
#include "gl/FrameStats.h"
#include "gl/GLManager.h"
#include "gl/KeyboardManager.h"
#include "gl/Scene2D.h"
#include "gl/Scene3D.h"
#include "image/Font.h"
#include "core/GameFiles.h"
#include "image/Screenshot.h"
#include "platform/Clock.h"
#include "platform/FileWatcher.h"
#include "script/FrameStatsReport.h"
#include "script/LuaManager.h"
#include "script/ScriptReload.h"

namespace {

const int keyReload = KEY_F1 + 4;  // F5
const int keyScreenshot = KEY_F12;

// The failed reload's message: a dark red band at the top of the window, white text.
const unsigned char errorBand[4] = {110, 0, 0, 220};
const int errorMargin = 8;

// The text cut into lines no wider than the width (at scale 1), at spaces where it can.
std::string wrapToWidth(const Font& font, const std::string& text, int width)
{
    std::string wrapped, line;
    for (char c : text) {
        if (c == '\n') {
            wrapped += line + "\n";
            line.clear();
            continue;
        }
        line += c;
        if (font.getTextWidth(line.c_str(), -1, 1.f) <= width)
            continue;
        size_t cut = line.rfind(' ');
        if (cut == std::string::npos || cut == 0)
            cut = line.size() - 1;
        wrapped += line.substr(0, cut) + "\n";
        line = line.substr(line[cut] == ' ' ? cut + 1 : cut);
    }
    return wrapped + line;
}

}  // namespace

bool LuaManager::makerToolKey(int code)
{
    if (code == keyReload)
        reloadRequested = true;
    else if (code == keyScreenshot)
        screenshotRequested = true;
    else
        return false;
    return true;
}

void LuaManager::reportFrameStats(bool on)
{
    statsReport.reset();
    if (on)
        statsReport = std::make_unique<FrameStatsReport>();
}

void LuaManager::takeFrameStats()
{
    FrameStats& stats = FrameStats::current();
    if (statsReport != nullptr) {
        // The script's share: its frame function without the world's 3D pass (whose object
        // drawing is in the objects' time), and the objects' functions.
        int64_t loopOwn = loopMicros - stats.sceneMicros;
        statsReport->addFrame({GLManager::state().periodDuration, stats.drawCalls, stats.regionsDrawn,
                               stats.regionsBuilt, (loopOwn > 0 ? loopOwn : 0) + stats.scriptMicros});
    }
    stats.reset();
    loopMicros = 0;
}

void LuaManager::watchScriptFile()
{
    scriptWatcher.reset();
    scriptWatcher = std::make_unique<FileWatcher>(scriptFile);
    if (scriptWatcher->isWatching())
        std::printf("Watching '%s': the script reloads when the file is written\n", scriptFile.c_str());
    else
        std::printf("Cannot watch '%s': reload the script with F5\n", scriptFile.c_str());
}

void LuaManager::setUnattendedRun(int frames, const std::string& parLastFrameFile)
{
    frameLimit = frames;
    framesRun = 0;
    lastFrameFile = parLastFrameFile;
}

bool LuaManager::reloadScript(const char* cause)
{
    std::printf("==== Hot reload of '%s' (%s)\n", scriptFile.c_str(), cause);
    std::fflush(stdout);
    std::string error;
    bool reloaded = ScriptReload::reload(luaStateCell.get(), scriptFile, &error);
    if (reloaded) {
        reloadError.clear();
        std::printf("==== Hot reload done\n");
    } else {
        reloadError = error;
        reloadErrorUntilMs = getTimeMs() + reloadErrorMs;
        std::printf("Hot reload failed, the running script stays: %s\n", error.c_str());
    }
    std::fflush(stdout);
    return reloaded;
}

void LuaManager::reloadIfAsked()
{
    // Whatever asked, the file is read once a frame at most.
    bool fileChanged = scriptWatcher != nullptr && scriptWatcher->changed();
    if (reloadRequested)
        reloadScript("F5");
    else if (fileChanged)
        reloadScript("file changed");
    reloadRequested = false;
}

void LuaManager::drawReloadError()
{
    if (reloadError.empty() || font == nullptr || getTimeMs() > reloadErrorUntilMs)
        return;
    Int2 size = GLManager::state().scene2D->size2D;
    std::string text = wrapToWidth(*font, "Script reload failed, the previous script runs on:\n" + reloadError,
                                   size.x() - 2 * errorMargin);
    int nbLines = 1;
    for (char c : text)
        nbLines += c == '\n' ? 1 : 0;
    GLManager::begin2DPass();
    GLManager::state().scene3D->setLighting(false);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glColor4ub(errorBand[0], errorBand[1], errorBand[2], errorBand[3]);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(size.x(), 0);
    glVertex2i(size.x(), nbLines * font->getHeight() + 2 * errorMargin);
    glVertex2i(0, nbLines * font->getHeight() + 2 * errorMargin);
    glEnd();
    glColor4ub(255, 255, 255, 255);
    font->drawText(1.f, 1.f, text.c_str(), errorMargin, errorMargin);
}

void LuaManager::endFrameForMakers()
{
    drawReloadError();
    if (screenshotRequested) {
        screenshotRequested = false;
        // Into the player's write folder (the data folder of an installed or archived game).
        std::string reason;
        std::string name = GameFiles::state().writePath(Screenshot::freeName(), &reason);
        if (!name.empty() && Screenshot::writeWindow(name, &reason))
            std::printf("Screenshot written to %s\n", name.c_str());
        else
            std::printf("Screenshot %s not written: %s\n", name.c_str(), reason.c_str());
        std::fflush(stdout);
    }
    framesRun++;
    if (frameLimit > 0 && framesRun >= frameLimit && isRunning) {
        std::printf("==== %d frames run: the game ends\n", framesRun);
        isRunning = false;
    }
    if (!isRunning && !lastFrameFile.empty()) {
        std::string reason;
        lastFrameFailed = !Screenshot::writeWindow(lastFrameFile, &reason);
        if (lastFrameFailed)
            reportProblem("The last frame could not be written to " + lastFrameFile + ": " + reason);
        else
            std::printf("Last frame written to %s\n", lastFrameFile.c_str());
    }
}
