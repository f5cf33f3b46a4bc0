/*
 * Starting values of the four generation settings, and reset, which puts each back to those same
 * values.
 */
#include "editor/GenerationSettings.h"

int GenerationSettings::nbAdditionalRandomCubes = 0;
int GenerationSettings::heightmapAccuracy = 2;
int GenerationSettings::heightmapHeightFactor = 2;
int GenerationSettings::nbCustomObjects = 0;

void GenerationSettings::reset()
{
    nbAdditionalRandomCubes = 0;
    heightmapAccuracy = 2;
    heightmapHeightFactor = 2;
    nbCustomObjects = 0;
}
