/*
 * Uploads a decoded picture as a new 2D texture with the sampler's filters and wraps, building
 * mipmaps with GLU only when the minifying filter reads them. The previously bound texture and the
 * pixel unpack state are restored afterwards.
 */
#include "model/ModelTexture.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "core/FatalError.h"

bool ModelTexture::usesMipmaps(int minFilter)
{
    // GL_NEAREST and GL_LINEAR read only level 0; these four read mipmap levels.
    return minFilter == GL_NEAREST_MIPMAP_NEAREST || minFilter == GL_LINEAR_MIPMAP_NEAREST ||
           minFilter == GL_NEAREST_MIPMAP_LINEAR || minFilter == GL_LINEAR_MIPMAP_LINEAR;
}

unsigned int ModelTexture::upload(const Picture& picture, const ObjMaterial::Sampler& sampler)
{
    ASSERT(!picture.empty(), "ModelTexture::upload : no pixels");
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampler.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampler.magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, sampler.wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, sampler.wrapT);
    // Both the internal and the source format follow isAlpha: four bytes per pixel with alpha,
    // three without.
    const GLenum format = picture.isAlpha() ? GL_RGBA : GL_RGB;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // With three-byte pixels a row 5 pixels wide is 15 bytes, which the default alignment of 4
    // would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are packed
    // A mipmap filter over a single level would leave the texture incomplete, so all levels are
    // built for it.
    if (usesMipmaps(sampler.minFilter)) {
        int result = gluBuild2DMipmaps(GL_TEXTURE_2D, format, picture.width, picture.height, format, GL_UNSIGNED_BYTE,
                                       picture.pixels.data());
        ASSERT(result == 0, "ModelTexture::upload : mipmap build failed");
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, format, picture.width, picture.height, 0, format, GL_UNSIGNED_BYTE,
                     picture.pixels.data());
    }
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
    return texture;
}
