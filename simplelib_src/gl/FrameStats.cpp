/*
 * current() reaches the counters kept in the window's GLManagerState.
 */
#include "gl/FrameStats.h"

#include "gl/GLManager.h"

FrameStats& FrameStats::current()
{
    return GLManager::state().frameStats;
}
