/*
 * Turns a picture into a GL texture. create checks the size against GL_MAX_TEXTURE_SIZE, then
 * picks one of three uploads: GLManager::createTexture for power-of-two sides, the same for a copy
 * stretched to powers of two, or uploadOwnSize when non-power-of-two textures are both allowed and
 * supported. The unpack state is set before the upload and restored after it.
 */
#include "image/TextureUpload.h"

#include <GL/glew.h>

#include <new>

#include "core/FatalError.h"
#include "gl/GLManager.h"
#include "image/ImageLoader.h"

namespace {

// The picture at its own size, mipmaps made by the GL, with the sampling every engine
// texture has.
GLuint uploadOwnSize(const Picture& picture)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // With GL_GENERATE_MIPMAP the GL rebuilds the mipmap levels when level 0 is loaded below, so
    // the mipmapped minification filter has complete levels.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    // An alpha picture goes up as RGBA, any other as RGB.
    GLenum format = picture.isAlpha() ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format, picture.width, picture.height, 0, format, GL_UNSIGNED_BYTE,
                 picture.pixels.data());
    return texture;
}

}  // namespace

bool TextureUpload::ownSizeSupported()
{
    // GL 2.0 made non-power-of-two sides core; before that the extension is needed.
    return GLEW_VERSION_2_0 || GLEW_ARB_texture_non_power_of_two;
}

int TextureUpload::maxTextureSize()
{
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    return limit;
}

void TextureUpload::checkSize(int width, int height, int limit, const std::string& fileName)
{
    if (width <= limit && height <= limit)
        return;
    std::string message = "loadImage : picture too large for a texture (" + std::to_string(width) + "x" +
                          std::to_string(height) + ", the limit is " + std::to_string(limit) + ") '" + fileName + "'";
    FATAL(message.c_str());
}

unsigned int TextureUpload::create(const Picture& picture, const std::string& fileName, bool ownSizeAllowed)
{
    ASSERT(!picture.empty(), "TextureUpload::create : no pixels");
    checkSize(picture.width, picture.height, maxTextureSize(), fileName);

    const bool powerOfTwo = isPowerOfTwo(picture.width) && isPowerOfTwo(picture.height);
    // Stretch only when a side is not a power of two and the own-size upload is not both allowed
    // and supported. For example, 300x200 with ownSizeAllowed false is stretched, while 256x128
    // never is.
    const bool stretch = !powerOfTwo && !(ownSizeAllowed && ownSizeSupported());
    Picture stretched;
    if (stretch) {
        try {
            stretched = ImageLoader::resampled(picture, ImageLoader::powerOfTwoAbove(picture.width),
                                               ImageLoader::powerOfTwoAbove(picture.height));
        } catch (const std::bad_alloc&) {
            std::string message = "loadImage : not enough memory to stretch the image '" + fileName + "'";
            FATAL(message.c_str());
        }
    }

    // Rows are packed without padding, whatever the pixel store says.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    unsigned int texture;
    if (powerOfTwo)
        texture = GLManager::createTexture(picture.pixels.data(), picture.width, picture.height, picture.isAlpha());
    else if (stretch)
        texture = GLManager::createTexture(stretched.pixels.data(), stretched.width, stretched.height,
                                           stretched.isAlpha());
    else
        texture = uploadOwnSize(picture);
    // Restores the pixel store pushed before the upload, so the caller's unpack settings survive.
    glPopClientAttrib();
    return texture;
}
