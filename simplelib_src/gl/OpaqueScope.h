// OpaqueScope: turns blending and the alpha test off, for as long as it lives, around
// drawing that cannot be see-through: textures without an alpha channel under an opaque
// current colour. The picture stays the same (a fragment of alpha 1 replaces what is behind
// it and always passes the alpha test), without the cost of blending (a quarter of a textured
// fragment's on the software rasterizer) and with the depth test allowed before shading
// (with 4 samples a pixel that driver still textures a hidden fragment, so what a hidden
// fragment saves there is small; live_bench --floor). Drawing that blends but whose alpha
// never falls to the alpha test's reference may drop the alpha test alone, for the same
// gain. The previous states come back after (through a RenderStateScope).
//
// Depends on: OpenGL, gl/RenderStateScope.
#pragma once

#include "gl/RenderStateScope.h"

class OpaqueScope {
public:
    // Nothing changes unless opaque is true.
    explicit OpaqueScope(bool opaque) : OpaqueScope(opaque, opaque) {}
    OpaqueScope(bool withoutBlending, bool withoutAlphaTest);
    ~OpaqueScope();
    OpaqueScope(const OpaqueScope&) = delete;
    OpaqueScope& operator=(const OpaqueScope&) = delete;

    // The texture's first level has an alpha channel.
    static bool textureHasAlpha(unsigned int texture);
    // The current colour's alpha is 1.
    static bool currentColourIsOpaque();
    // Whether a texture whose lowest alpha is that (0 to 255), under the current colour,
    // always passes the alpha test as it is set (GL_GREATER than its reference).
    static bool alphaTestPassesAll(unsigned char lowestTextureAlpha);

private:
    RenderStateScope state;
};
