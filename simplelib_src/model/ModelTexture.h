// ModelTexture: the GL texture of a picture that came inside a model file, sampled as the
// file's material says (filters, with or without mipmaps; repeat, clamp or mirror wraps).
//
// Depends on: OpenGL and GLU (mipmaps), image/Picture, model/ObjMesh (the sampler).
#pragma once

#include "image/Picture.h"
#include "model/ObjMesh.h"

class ModelTexture {
public:
    // A new texture of the picture (which must have pixels); the caller deletes it.
    static unsigned int upload(const Picture& picture, const ObjMaterial::Sampler& sampler);
    // Whether a minifying filter reads mipmaps.
    static bool usesMipmaps(int minFilter);
};
