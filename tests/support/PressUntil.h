// PressUntil: a real input (a key tap or a click, sent with xdotool to a private X
// display) repeated until its effect shows, or a deadline passes.
//
// A game reads its key states once a frame; on a loaded machine a frame can outlast any
// fixed hold, and an input sent before the game looks can be lost. So a real-input test
// never holds a key for a fixed time: it taps (key down and up within about 0.1 s, well
// under X's auto-repeat delay) and waits for what a user would see (a pixel, a file, a
// screen), tapping again while it has not shown.
//
//   pressUntil(display, keyTap("k"), fileAppears(folder.file("world.dat.savegame")));
//   pressUntil(display, clickAt(window, 100, 280), pixelShows(display, window, 20, 20, green));
//
// Each round sends the input once, then polls the effect every 50 ms for retryMs; the
// whole stays within deadlineMs. The input is sent at least once.
//
// Depends on: ProgramRun.h (VirtualDisplay::xdotool), WindowPixels.h (Rgb), xdotool.
#pragma once

#include <functional>
#include <string>

#include "ProgramRun.h"
#include "WindowPixels.h"

// What a test waits for; called repeatedly, so it only looks (it sends no input).
using Effect = std::function<bool()>;

// xdotool arguments: the key (an X key name: "Return", "e", "space") down, held holdMs,
// up, all in one xdotool run.
std::string keyTap(const std::string& key, int holdMs = 60);
// xdotool arguments: the pointer moved to (x, y) in the window, then button 1 clicked.
std::string clickAt(unsigned long window, int x, int y);

// Sends the input (xdotool arguments) until the effect holds; false at the deadline.
bool pressUntil(const VirtualDisplay& display, const std::string& input, const Effect& effect,
                int deadlineMs = 60000, int retryMs = 1500);

// Polls the effect every 50 ms until it holds; false at the deadline. No input.
bool waitUntil(const Effect& effect, int deadlineMs = 60000);

// Ready-made effects.
Effect fileAppears(const std::string& path);
// The window's pixel within 8 of the colour on each component.
Effect pixelShows(const VirtualDisplay& display, unsigned long window, int x, int y, Rgb colour);
