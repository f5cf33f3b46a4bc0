// Image: one decoded picture and the OpenGL texture made from it.
//
// The picture (image/Picture: RGB or RGBA, top row first) keeps the file's own size, and
// `width` and `height` are that size: what sprites, the font, the menus and scripts see. The
// texture spans the whole picture from texture coordinate 0 to 1 whatever size the GL gave
// it (image/TextureUpload). The picture is kept after the upload; a reader that needs it no
// more may release it, the image then holds only its texture. Images are normally obtained
// through the sprite manager, which shares one Image between all users of a file.
//
// Depends on: image/ImageLoader (decoding), image/Picture, image/TextureUpload.
#pragma once

#include <memory>
#include <string>

#include "image/Picture.h"

class Image {
public:
    // Logs "Loading image '<name>'", decodes the file (a file that cannot be loaded ends the
    // program) and uploads the texture.
    Image(const std::string& parFileName, bool verbose);
    // The same without the texture (textureId stays 0): for readers of pixels only and for
    // work without a GL context. createTexture() can upload it later.
    static std::unique_ptr<Image> loadWithoutTexture(const std::string& parFileName, bool verbose);
    // Logs "Freeing image '<name>'" and frees the texture.
    ~Image();

    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Uploads the picture as the image's texture (once; the picture must still be held). A
    // picture larger than the GL's texture limit ends the program with a report naming the
    // file and both sizes.
    void createTexture();
    bool getIsAlpha() const { return isAlpha; }
    // The lowest alpha of the pixels (255 without an alpha channel), taken when the texture
    // is made.
    unsigned char getLowestAlpha() const { return lowestAlpha; }

    Picture picture;
    int width;
    int height;
    unsigned int textureId;
    std::string fileName;

private:
    Image(const std::string& parFileName, bool verbose, bool withTexture);

    bool isAlpha;
    unsigned char lowestAlpha = 255;
};
