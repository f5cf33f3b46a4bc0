// TextureUpload: the OpenGL texture of a picture, at the picture's own size.
//
// Pictures whose sides are powers of two go up exactly as they always have (mipmaps built
// by GLU). Other pictures go up at their own size where the GL takes such textures (GL 2.0
// or GL_ARB_texture_non_power_of_two; mipmaps made by the GL); elsewhere they are stretched
// to powers of two first. Either way texture coordinates 0 to 1 span the whole picture, so
// a picture drawn at its own size shows all of it and nothing else, and repeating textures
// repeat the picture. A picture wider or taller than the GL's texture limit is refused with
// a fatal report naming the file and both sizes.
//
// Depends on: OpenGL and GLEW, gl/GLManager (the mipmapped upload), image/Picture,
// image/ImageLoader (the stretch), core/FatalError.
#pragma once

#include <string>

#include "image/Picture.h"

class TextureUpload {
public:
    // The texture of the picture (rows as given), linear and mipmapped, repeating, at the
    // picture's own size when `ownSizeAllowed` and the GL takes it.
    static unsigned int create(const Picture& picture, const std::string& fileName, bool ownSizeAllowed = true);

    // Whether this GL takes textures whose sides are not powers of two.
    static bool ownSizeSupported();
    // GL_MAX_TEXTURE_SIZE of the current context.
    static int maxTextureSize();
    // Fatal report "loadImage : picture too large for a texture (WxH, the limit is L) '<file>'"
    // when a side passes the limit.
    static void checkSize(int width, int height, int limit, const std::string& fileName);
    static bool isPowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }
};
