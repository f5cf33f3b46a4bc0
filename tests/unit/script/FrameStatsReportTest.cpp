// The "--stats" line: its figures from hand-made frames, and one line per second of frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "script/FrameStatsReport.h"

namespace {

std::string readAll(FILE* file)
{
    std::rewind(file);
    std::string text;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        text.push_back((char)c);
    return text;
}

}  // namespace

TEST(FrameStatsReport, LineGivesRateMedianWorstAndAveragesPerFrame)
{
    // Periods 10, 20, 30 and 40 ms (100 ms in all: 40 fps); median is the upper middle one.
    const std::vector<FrameStatsReport::Frame> frames = {
        {10000, 100, 10, 0, 300}, {40000, 140, 12, 2, 500}, {20000, 120, 11, 1, 400}, {30000, 132, 14, 0, 600}};
    EXPECT_EQ(FrameStatsReport::line(frames),
              "Stats: 40.0 fps, frame 30.0 ms median 40.0 ms worst, 123 draw calls, 12 regions drawn, 3 built, "
              "script 0.45 ms");
}

TEST(FrameStatsReport, PrintsOnceTheFramesMakeASecond)
{
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    FrameStatsReport report(out);
    for (int i = 0; i < 59; i++)
        report.addFrame({16667, 50, 5, 0, 100});
    EXPECT_EQ(readAll(out), "");
    std::fseek(out, 0, SEEK_END);
    report.addFrame({16667, 50, 5, 1, 100});  // 60 frames: 1 000 020 us
    std::string first = readAll(out);
    EXPECT_EQ(first, "Stats: 60.0 fps, frame 16.7 ms median 16.7 ms worst, 50 draw calls, 5 regions drawn, 1 built, "
                     "script 0.10 ms\n");
    std::fseek(out, 0, SEEK_END);
    report.addFrame({500000, 10, 1, 0, 0});  // a new second starts from nothing
    EXPECT_EQ(readAll(out), first);
    std::fclose(out);
}
