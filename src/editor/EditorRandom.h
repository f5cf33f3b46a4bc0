// EditorRandom: the one random number generator of the editor's tools (random objects,
// landscape heaps). It draws numbers from 0 to 32767 like the classic C generator, so the
// tools' formulas ("rand() % n") read as written; tests seed it to get a known sequence
// and count the draws to prove that a tool drew none.
//
// Depends on: nothing.
#pragma once

#include <cstdint>

class EditorRandom {
public:
    static const int maxValue = 32767;

    // The next number, 0 to maxValue.
    static int next();
    static void seed(uint32_t value);
    // Numbers drawn since the last seed.
    static long long drawCount() { return nbDraws; }

private:
    static uint32_t state;
    static long long nbDraws;
};
