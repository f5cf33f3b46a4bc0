// GenerationSettings: the four process-wide settings of the editor's generation tools,
// changed only through the editor's configuration boxes and kept for the whole run.
//
//   nbAdditionalRandomCubes  exclusive bound of the random cube heaps per generated region
//   heightmapAccuracy        cubes per heightmap sample along x and z
//   heightmapHeightFactor    multiplies the heightmap's first channel before / 10 + 1
//   nbCustomObjects          exclusive bound of the random script objects per region
//
// Depends on: nothing.
#pragma once

class GenerationSettings {
public:
    static int nbAdditionalRandomCubes;
    static int heightmapAccuracy;
    static int heightmapHeightFactor;
    static int nbCustomObjects;

    // Back to the start values (tests).
    static void reset();
};
