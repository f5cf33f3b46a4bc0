// WriteFaults: crashes and refusals injected into saving, for the tests of what a failed
// save leaves behind.
#pragma once

#include <functional>

// Runs save in child processes: the first is killed (SIGKILL) right after the first step
// of its atomic write (core/AtomicFile), the next after the second step, and so on, until
// one completes the save. After each child, check(step, killed) looks at what it left
// (step counts from 1; killed is false for the last child, which finished).
void saveKilledAtEveryStep(const std::function<void()>& save, const std::function<void(int, bool)>& check);

// Runs action in a child process that may not write into read-only folders: when the tests
// run as root, the child first becomes the unprivileged user "nobody". Returns the
// action's result (the child's exit code), or -1 when the child died otherwise.
int runUnprivileged(const std::function<int()>& action);
