#include <gtest/gtest.h>

#include "platform/Clock.h"

// Stepped time: both clocks stand still while real time passes and move by exactly what
// is advanced; switched off, they follow real time again.
TEST(Clock, SteppedTimeMovesOnlyWhenAdvanced)
{
    Clock::useSteppedTime(true);
    int64_t monotonic = Clock::microseconds();
    int64_t system = Clock::systemTime100ns();
    int ms = getTimeMs();
    Clock::sleepMs(20);
    EXPECT_EQ(monotonic, Clock::microseconds());
    EXPECT_EQ(system, Clock::systemTime100ns());
    EXPECT_EQ(ms, getTimeMs());

    Clock::advanceSteppedTime(250000);
    EXPECT_EQ(monotonic + 250000, Clock::microseconds());
    EXPECT_EQ(system + 2500000, Clock::systemTime100ns());
    EXPECT_EQ(ms + 250, getTimeMs());
    Clock::advanceSteppedTime(-5);  // time never runs back
    EXPECT_EQ(monotonic + 250000, Clock::microseconds());

    Clock::useSteppedTime(false);
    int64_t real = Clock::microseconds();
    Clock::sleepMs(20);
    EXPECT_GE(Clock::microseconds() - real, 20000);
}
