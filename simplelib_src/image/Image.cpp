/*
 * Loads a picture through ImageLoader at the file's own size and, unless it was made by
 * loadWithoutTexture, uploads it at once. The GL texture belongs to the Image and is deleted with
 * it, while the picture stays until a reader releases it.
 */
#include "image/Image.h"

#include <GL/glew.h>

#include <iostream>

#include "core/FatalError.h"
#include "image/ImageLoader.h"
#include "image/TextureUpload.h"

Image::Image(const std::string& parFileName, bool verbose) : Image(parFileName, verbose, true) {}

std::unique_ptr<Image> Image::loadWithoutTexture(const std::string& parFileName, bool verbose)
{
    // Built with new because the three-argument constructor is private, where std::make_unique
    // could not reach it.
    return std::unique_ptr<Image>(new Image(parFileName, verbose, false));
}

Image::Image(const std::string& parFileName, bool verbose, bool withTexture)
    : width(0), height(0), textureId(0), fileName(parFileName), isAlpha(false)
{
    std::cout << "Loading image '" << fileName << "'" << std::endl;
    picture = ImageLoader::loadImage(fileName, verbose);
    width = picture.width;
    height = picture.height;
    isAlpha = picture.isAlpha();
    if (withTexture)
        createTexture();
}

Image::~Image()
{
    std::cout << "Freeing image '" << fileName << "'" << std::endl;
    if (textureId != 0) {
        GLuint texture = textureId;
        glDeleteTextures(1, &texture);
    }
}

void Image::createTexture()
{
    ASSERT(textureId == 0, "Image::createTexture : the texture already exists");
    // The flip works on a copy, so the held picture stays top row first for every other reader.
    if (ImageLoader::textureRowsUpsideDown(fileName)) {
        Picture upsideDown = picture;
        upsideDown.flipRows();
        textureId = TextureUpload::create(upsideDown, fileName);
    } else {
        textureId = TextureUpload::create(picture, fileName);
    }
    if (isAlpha)
        for (size_t i = 3; i < picture.pixels.size(); i += 4)
            lowestAlpha = picture.pixels[i] < lowestAlpha ? picture.pixels[i] : lowestAlpha;
}
