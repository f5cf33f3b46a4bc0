#include "editor/EditorRandom.h"

int EditorRandom::next()
{
    // The portable generator of the C standard's example: 15 bits from a 32-bit congruence.
    state = state * 1103515245u + 12345u;
    nbDraws++;
    return (int)((state / 65536u) % 32768u);
}

void EditorRandom::seed(uint32_t value)
{
    state = value;
    nbDraws = 0;
}
