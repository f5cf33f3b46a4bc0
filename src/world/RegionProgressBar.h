// RegionProgressBar: the bar that long work on the world shows across the bottom of the
// window: loading a world file (growing), freeing the regions (shrinking), the static
// shadows and the landscape generator (growing). The region index reports its progress;
// this draws it, over a cleared window, and presents the frame at once. Without a window
// nothing is drawn.
//
// Depends on: world/WorldIndexator (RegionProgress), gl/GLManager (window size, 2D pass,
// frame end; its 2D scene exists only while the window does), gl/Scene2D.
#pragma once

struct RegionProgress;

class RegionProgressBar {
public:
    // The bar's right end in window pixels after k of nbCells steps.
    static int barEnd(long long k, long long nbCells, bool shrinking);
    // Draws the bar ending at barEnd; setupState prepares the 2D pass first.
    static void draw(int barEnd, bool setupState);
    // The bar of one report of the region index.
    static void show(const RegionProgress& progress);
};
