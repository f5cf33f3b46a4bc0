// Images and their textures: the rows a texture receives, read back from GL, for each
// picture format, and a picture released by its reader leaving the texture intact.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include "AssetWriter.h"
#include "GLTestWindow.h"
#include "TempDir.h"
#include "image/Image.h"

namespace {

// 8 x 8 pixels: the top half red, the bottom half blue.
std::vector<unsigned char> redOverBlue()
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            const unsigned char red[3] = {250, 0, 0}, blue[3] = {0, 0, 250};
            pixels.insert(pixels.end(), y < 4 ? red : blue, (y < 4 ? red : blue) + 3);
        }
    return pixels;
}

// The texture's first row (t = 0), first pixel, as R, G, B.
std::vector<int> firstTexel(const Image& image)
{
    std::vector<unsigned char> texels((size_t)image.width * image.height * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glBindTexture(GL_TEXTURE_2D, image.textureId);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPopClientAttrib();
    return {texels[0], texels[1], texels[2]};
}

}  // namespace

TEST(ImageTexture, PngAndTgaTexturesStartWithTheTopRowJpegOnesWithTheBottomRow)
{
    openGLTestWindow();
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool startsRed;
    };
    const Case cases[] = {
        {"bands.png", AssetWriter::encodePng(8, 8, 3, redOverBlue()), true},
        {"bands.tga", AssetWriter::encodeTga(8, 8, 3, redOverBlue(), false), true},
        {"bands.jpg", AssetWriter::encodeJpeg(8, 8, 3, redOverBlue()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(dir.write(c.name, c.bytes), false);
        std::vector<int> texel = firstTexel(image);
        EXPECT_NEAR(texel[0], c.startsRed ? 250 : 0, 12);
        EXPECT_NEAR(texel[2], c.startsRed ? 0 : 250, 12);
        // The picture itself is top row first whatever the format.
        EXPECT_NEAR(image.picture.at(0, 0)[0], 250, 12);
    }
}

TEST(ImageTexture, ReleasingThePictureKeepsTheTexture)
{
    openGLTestWindow();
    TempDir dir;
    Image image(dir.write("kept.png", AssetWriter::encodePng(8, 8, 3, redOverBlue())), false);
    image.picture.release();
    EXPECT_TRUE(image.picture.empty());
    EXPECT_EQ(image.width, 8);
    EXPECT_NEAR(firstTexel(image)[0], 250, 12);
}
