/*
 * Gathers per-frame figures until their periods reach a second, then prints one summary line and
 * starts over.
 */
#include "script/FrameStatsReport.h"

#include <algorithm>

namespace {

double milliseconds(int64_t micros)
{
    return (double)micros / 1000.0;
}

}  // namespace

void FrameStatsReport::addFrame(const Frame& frame)
{
    frames.push_back(frame);
    collectedMicros += frame.periodMicros;
    // 1000000 microseconds is one second: for example, 60 frames of 16667 µs add up to 1000020,
    // which prints a line.
    if (collectedMicros < 1000000)
        return;
    std::fprintf(out, "%s\n", line(frames).c_str());
    std::fflush(out);
    frames.clear();
    collectedMicros = 0;
}

std::string FrameStatsReport::line(const std::vector<Frame>& frames)
{
    std::vector<int64_t> periods;
    int64_t total = 0, drawCalls = 0, scriptMicros = 0;
    long regionsDrawn = 0, regionsBuilt = 0;
    for (const Frame& f : frames) {
        periods.push_back(f.periodMicros);
        total += f.periodMicros;
        drawCalls += f.drawCalls;
        regionsDrawn += f.regionsDrawn;
        regionsBuilt += f.regionsBuilt;
        scriptMicros += f.scriptMicros;
    }
    // Sorting makes the median the middle element and the worst the last; with 4 frames the median
    // is index 2, the upper middle.
    std::sort(periods.begin(), periods.end());
    double n = (double)frames.size();
    char text[256];
    // A zero total gives 0 fps rather than dividing by zero.
    std::snprintf(text, sizeof text,
                  "Stats: %.1f fps, frame %.1f ms median %.1f ms worst, %.0f draw calls, %.0f regions drawn, %ld "
                  "built, script %.2f ms",
                  total > 0 ? n * 1e6 / (double)total : 0.0, milliseconds(periods[periods.size() / 2]),
                  milliseconds(periods.back()), (double)drawCalls / n, (double)regionsDrawn / n, regionsBuilt,
                  milliseconds(scriptMicros) / n);
    return text;
}
