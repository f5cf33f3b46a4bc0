#include "world/RegionProgressBar.h"

#include <GL/glew.h>

#include "gl/GLManager.h"
#include "gl/Scene2D.h"
#include "world/WorldIndexator.h"

namespace {

// How each kind of work shows, by RegionProgress::Kind.
struct BarStyle {
    bool shrinking;   // from full to empty
    bool setupState;  // sets up the 2D pass before drawing
};
const BarStyle barStyles[] = {
    {false, true},  // PROGRESS_READING
    {true, false},  // PROGRESS_FREEING
    {false, true},  // PROGRESS_SHADOWS
};

}  // namespace

int RegionProgressBar::barEnd(long long k, long long nbCells, bool shrinking)
{
    long long width = GLManager::state().windowSize.x();
    long long step = nbCells > 0 ? k * (width - 20) / nbCells : 0;
    return (int)(shrinking ? width - 10 - step : 10 + step);
}

void RegionProgressBar::draw(int barEnd, bool setupState)
{
    if (GLManager::state().scene2D == nullptr)
        return;  // no window to show it in
    int w = GLManager::state().windowSize.x(), h = GLManager::state().windowSize.y();
    if (setupState)
        GLManager::begin2DPass();
    GLManager::clearScreen(0, 0, 0, 255);
    glDisable(GL_TEXTURE_2D);
    GLManager::state().scene2D->drawRectangle2D(Int2(10, h - 50), Int2(w - 10, h - 30), false);
    GLManager::state().scene2D->drawRectangle2D(Int2(10, h - 50), Int2(barEnd, h - 30), true);
    GLManager::nextFrame();
}

void RegionProgressBar::show(const RegionProgress& progress)
{
    const BarStyle& style = barStyles[progress.kind];
    draw(barEnd(progress.done, progress.total, style.shrinking), style.setupState);
}
