/*
 * Sends xdotool input to a display in rounds until a given effect holds. waitUntil does the
 * polling in both cases, and pressUntil calls it once per sent input. The effects built here copy
 * what they need, so they outlive the objects they were made from.
 */
#include "PressUntil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const int pollMs = 50;

int msSince(Clock::time_point start)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

std::string keyTap(const std::string& key, int holdMs)
{
    char hold[32];
    // xdotool's sleep takes seconds: 60 ms becomes "0.060".
    std::snprintf(hold, sizeof hold, "%.3f", holdMs / 1000.0);
    return "keydown " + key + " sleep " + hold + " keyup " + key;
}

std::string clickAt(unsigned long window, int x, int y)
{
    return "mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y) +
           " click 1";
}

bool waitUntil(const Effect& effect, int deadlineMs)
{
    Clock::time_point start = Clock::now();
    while (!effect()) {
        // The effect is checked before the deadline, so even a deadline of 0 looks once.
        if (msSince(start) >= deadlineMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return true;
}

bool pressUntil(const VirtualDisplay& display, const std::string& input, const Effect& effect, int deadlineMs,
                int retryMs)
{
    Clock::time_point start = Clock::now();
    do {
        display.xdotool(input);
        int left = deadlineMs - msSince(start);
        // A round waits retryMs or whatever time remains, never less than 0. Example: with a
        // deadline of 60000, a retry of 1500 and 59000 already spent, the round waits 1000.
        if (waitUntil(effect, std::max(0, std::min(retryMs, left))))
            return true;
    } while (msSince(start) < deadlineMs);
    // One last look after the deadline, so an effect that shows right at the end still counts.
    return effect();
}

Effect fileAppears(const std::string& path)
{
    return [path] { return std::filesystem::exists(path); };
}

Effect pixelShows(const VirtualDisplay& display, unsigned long window, int x, int y, Rgb colour)
{
    // The name is copied, so the lambda keeps no reference to the display.
    std::string name = display.name();
    return [name, window, x, y, colour] {
        return looksLike(windowPixel(name, window, x, y), colour);
    };
}
