// FrameStatsReport: the running game's "--stats" line. The game manager hands it the figures
// of every frame; once a second of frames it prints one line on standard output:
//
//   Stats: 58.9 fps, frame 16.4 ms median 21.0 ms worst, 134 draw calls, 13 regions drawn,
//   0 built, script 0.42 ms
//
// (one line). Frames per second and the frame times are those of the frame periods in that
// second; draw calls, regions drawn and script time are averages per frame; regions built
// is the total of the second. The script's time is its frame function without the world's
// 3D pass (its own 2D drawing included), plus its objects' functions.
//
// Depends on: nothing (the caller reads gl/FrameStats and the clock).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class FrameStatsReport {
public:
    struct Frame {
        int64_t periodMicros;  // from the previous frame end to this one
        int64_t drawCalls;
        int regionsDrawn;
        int regionsBuilt;
        int64_t scriptMicros;
    };

    explicit FrameStatsReport(FILE* parOut = stdout) : out(parOut) {}

    // Adds the frame; prints and starts over once the periods add up to a second or more.
    void addFrame(const Frame& frame);
    // The line for the frames given (at least one), without its line end.
    static std::string line(const std::vector<Frame>& frames);

private:
    FILE* out;
    std::vector<Frame> frames;
    int64_t collectedMicros = 0;
};
