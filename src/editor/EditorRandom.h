// EditorRandom: the random number generator of the editor's tools (random objects,
// landscape heaps); the editor owns one (Editor3D::random()) and hands it to the tools that
// draw. It draws numbers from 0 to 32767 like the classic C generator, so the tools'
// formulas ("rand() % n") read as written; tests seed it to get a known sequence and count
// the draws to prove that a tool drew none.
//
// Depends on: nothing.
#pragma once

#include <cstdint>

class EditorRandom {
public:
    static const int maxValue = 32767;

    // The next number, 0 to maxValue.
    int next();
    void seed(uint32_t value);
    // Numbers drawn since the last seed.
    long long drawCount() const { return nbDraws; }

private:
    uint32_t state = 1;
    long long nbDraws = 0;
};
