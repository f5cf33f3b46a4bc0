// GenerationSettings: the four settings of the editor's generation tools. The editor owns
// one (Editor3D::generationSettings()), starting from the values below; only its
// configuration boxes change it, and the generation tools read it.
//
//   nbAdditionalRandomCubes  exclusive bound of the random cube heaps per generated region
//   heightmapAccuracy        cubes per heightmap sample along x and z
//   heightmapHeightFactor    multiplies the heightmap's first channel before / 10 + 1
//   nbCustomObjects          exclusive bound of the random script objects per region
//
// Depends on: nothing.
#pragma once

struct GenerationSettings {
    int nbAdditionalRandomCubes = 0;
    int heightmapAccuracy = 2;
    int heightmapHeightFactor = 2;
    int nbCustomObjects = 0;
};
