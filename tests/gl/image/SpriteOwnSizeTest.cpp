// Pictures drawn at their own size, read back from the real window: a 100 x 50 sprite covers
// exactly 100 x 50 pixels and shows each of its pixels once (also through the stretched
// texture a GL without such textures gets), and a power-of-two sprite draws texel for texel
// as it always has.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <functional>
#include <string>
#include <vector>

#include "AssetWriter.h"
#include "GLTestWindow.h"
#include "TempDir.h"
#include "gl/Scene2D.h"
#include "image/Image.h"
#include "image/ImageLoader.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"
#include "image/TextureUpload.h"

namespace {

struct Colour {
    int r, g, b;
};

// The 100 x 50 picture: its left column red, right column blue, top row yellow, bottom row
// cyan, a white pixel at (30, 20), green elsewhere.
Colour wideAt(int x, int y)
{
    // Columns are tested before rows, so the corners belong to the side columns: (0, 0) and (0,
    // 49) are red, and (99, 0) is blue. The white pixel at (30, 20) is inside, away from every
    // edge.
    if (x == 0)
        return {255, 0, 0};
    if (x == 99)
        return {0, 0, 255};
    if (y == 0)
        return {255, 255, 0};
    if (y == 49)
        return {0, 255, 255};
    if (x == 30 && y == 20)
        return {255, 255, 255};
    return {0, 255, 0};
}

// Writes the bytes row by row from y = 0, so the PNG's first row is the picture's top row, as
// `wideAt` means it. The function returns the path that `dir.write` gives.
std::string writePicture(const TempDir& dir, const std::string& name, int width, int height,
                         const std::function<Colour(int, int)>& colourAt)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            Colour c = colourAt(x, y);
            pixels.insert(pixels.end(), {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b});
        }
    return dir.write(name, AssetWriter::encodePng(width, height, 3, pixels));
}

// The back buffer's pixels from (x, y), width x height, top row first.
std::vector<Colour> readBlock(int x, int y, int width, int height)
{
    // A pack alignment of 1 keeps the rows tight at width x 3 bytes. For widths such as 1, the
    // default alignment of 4 would pad each row, and the index used below would drift.
    std::vector<unsigned char> bytes((size_t)width * height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts window rows from the bottom. With a window 600 high, asking for y = 20 and height
    // 50 reads from row 600 - 20 - 50 = 530, which covers top-based rows 20..69.
    glReadPixels(x, GLManager::state().windowSize.y() - y - height, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                 bytes.data());
    std::vector<Colour> block;
    // GL returns the lowest row first. Walking the rows from height - 1 down puts the top row
    // first, so `block[dy * width + dx]` is offset (dx, dy) from the top-left corner.
    for (int row = height - 1; row >= 0; row--)
        for (int column = 0; column < width; column++) {
            const unsigned char* p = &bytes[((size_t)row * width + column) * 3];
            block.push_back({p[0], p[1], p[2]});
        }
    return block;
}

bool isNear(Colour seen, Colour expected)
{
    // A difference of up to 2 per channel is accepted.
    return std::abs(seen.r - expected.r) <= 2 && std::abs(seen.g - expected.g) <= 2 &&
           std::abs(seen.b - expected.b) <= 2;
}

// Every pixel of the rectangle from (x, y) is what `expectedAt` gives for its offset in it.
::testing::AssertionResult showsExactly(int x, int y, int width, int height,
                                        const std::function<Colour(int, int)>& expectedAt)
{
    std::vector<Colour> block = readBlock(x, y, width, height);
    for (int dy = 0; dy < height; dy++)
        for (int dx = 0; dx < width; dx++) {
            // The check stops at the first pixel that differs and reports it in window
            // coordinates, not in offsets.
            Colour seen = block[(size_t)dy * width + dx], expected = expectedAt(dx, dy);
            if (!isNear(seen, expected))
                return ::testing::AssertionFailure()
                       << "pixel (" << x + dx << ", " << y + dy << ") is (" << seen.r << ", " << seen.g << ", "
                       << seen.b << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
        }
    return ::testing::AssertionSuccess();
}

// The one-pixel ring just outside the rectangle from (x, y) is all background (black).
::testing::AssertionResult ringIsBackground(int x, int y, int width, int height)
{
    // There are four one-pixel strips. The top and bottom strips are two pixels wider so they take
    // in the corners. For (10, 20, 100, 50) they are row 19 and row 70, from x 9 to 110, then
    // column 9 and column 110 over rows 20..69.
    auto black = [](int, int) { return Colour{0, 0, 0}; };
    ::testing::AssertionResult top = showsExactly(x - 1, y - 1, width + 2, 1, black);
    if (!top)
        return top;
    ::testing::AssertionResult bottom = showsExactly(x - 1, y + height, width + 2, 1, black);
    if (!bottom)
        return bottom;
    ::testing::AssertionResult left = showsExactly(x - 1, y, 1, height, black);
    if (!left)
        return left;
    return showsExactly(x + width, y, 1, height, black);
}

int textureLevelSize(unsigned int texture, GLenum which)
{
    GLint size = 0;
    // The texture is left bound. Only level 0 is queried.
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, which, &size);
    return size;
}

}  // namespace

TEST(SpriteOwnSize, A100By50SpriteCovers100By50Pixels)
{
    openGLTestWindow();
    TempDir dir;
    std::string path = writePicture(dir, "wide.png", 100, 50, wideAt);
    // With the top-left hot spot, the sprite's position is its top-left corner on screen.
    Sprite* sprite = SpriteManager::getSprite(path, GLManager::state().whiteTexturePath, SPRITE_HOTSPOT_TOP_LEFT);
    EXPECT_EQ(sprite->images[0]->width, 100);
    EXPECT_EQ(sprite->images[0]->height, 50);
    EXPECT_EQ(sprite->getSize(), Int2(100, 50));
    // The size checks that follow need a texture that really is 100 x 50. Without one, the test
    // stops here.
    ASSERT_TRUE(TextureUpload::ownSizeSupported()) << "this machine's GL takes any texture size";
    EXPECT_EQ(textureLevelSize(sprite->images[0]->textureId, GL_TEXTURE_WIDTH), 100);
    EXPECT_EQ(textureLevelSize(sprite->images[0]->textureId, GL_TEXTURE_HEIGHT), 50);

    begin2DOverBlack();
    sprite->position = Int2(10, 20);  // covers x 10..109, y 20..69
    sprite->draw();
    // All 5000 pixels are compared, so a stretch, a shift or a repeated row fails.
    EXPECT_TRUE(showsExactly(10, 20, 100, 50, wideAt));
    EXPECT_TRUE(ringIsBackground(10, 20, 100, 50));

    // Mirrored: the blue column comes first.
    sprite->flipX = true;
    sprite->position = Int2(300, 200);
    // Position and flip change after the first draw. The test marks the corners outdated so that
    // this draw places the quad anew.
    sprite->cornersOutdated = true;
    sprite->draw();
    // Offset x shows picture column 99 - x. Offset 0 is column 99 (blue), and offset 99 is column
    // 0 (red).
    EXPECT_TRUE(showsExactly(300, 200, 100, 50, [](int x, int y) { return wideAt(99 - x, y); }));
    EXPECT_TRUE(ringIsBackground(300, 200, 100, 50));
    SpriteManager::removeSprite(sprite);
}

TEST(SpriteOwnSize, WithoutOwnSizeTexturesTheStretchedTextureStillCoversThePictureSize)
{
    openGLTestWindow();
    TempDir dir;
    Picture picture = ImageLoader::loadImage(writePicture(dir, "wide.png", 100, 50, wideAt), false);
    // Here the texture is 128 x 64, the powers of two just above 100 and 50.
    unsigned int texture = TextureUpload::create(picture, "wide.png", false);
    EXPECT_EQ(textureLevelSize(texture, GL_TEXTURE_WIDTH), 128);
    EXPECT_EQ(textureLevelSize(texture, GL_TEXTURE_HEIGHT), 64);

    begin2DOverBlack();
    // The corners are in the order Sprite uses: bottom-right, bottom-left, top-left, top-right.
    const Int2 corners[4] = {Int2(110, 70), Int2(10, 70), Int2(10, 20), Int2(110, 20)};
    GLManager::state().scene2D->drawSpriteQuad(corners, texture, false, false);
    EXPECT_TRUE(ringIsBackground(10, 20, 100, 50));
    // The whole picture and only it: its left column's red, its right column's blue, its
    // green middle.
    std::vector<Colour> middleRow = readBlock(10, 45, 100, 1);
    EXPECT_GT(middleRow[0].r, 150);
    EXPECT_GT(middleRow[99].b, 150);
    EXPECT_TRUE(isNear(middleRow[50], Colour{0, 255, 0}));
    // No sprite owns this texture, so the test deletes it itself. glDeleteTextures takes a GLuint
    // array.
    GLuint name = texture;
    glDeleteTextures(1, &name);
}

TEST(SpriteOwnSize, PowerOfTwoSpriteDrawsTexelForTexel)
{
    openGLTestWindow();
    TempDir dir;
    // Every texel differs from its neighbours, so any shift, blend or row swap changes a compared
    // pixel.
    const Colour texels[2][4] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
                                 {{10, 20, 30}, {200, 100, 50}, {0, 0, 0}, {128, 128, 128}}};
    std::string path = writePicture(dir, "small.png", 4, 2, [&](int x, int y) { return texels[y][x]; });
    Sprite* sprite = SpriteManager::getSprite(path, GLManager::state().whiteTexturePath, SPRITE_HOTSPOT_CENTRE);
    // The centre hot spot is half of 4 x 2.
    EXPECT_EQ(sprite->hotSpot, Int2(2, 1));

    begin2DOverBlack();
    sprite->position = Int2(202, 101);  // top-left corner at (200, 100)
    sprite->draw();
    const Colour expected[2][4] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
                                   {{10, 20, 30}, {200, 100, 50}, {0, 0, 0}, {128, 128, 128}}};
    EXPECT_TRUE(showsExactly(200, 100, 4, 2, [&](int x, int y) { return expected[y][x]; }));
    const Colour background = {0, 0, 0};
    // These are the four one-pixel strips just outside the 4 x 2 block, without the corners.
    EXPECT_TRUE(showsExactly(199, 100, 1, 2, [&](int, int) { return background; }));
    EXPECT_TRUE(showsExactly(204, 100, 1, 2, [&](int, int) { return background; }));
    EXPECT_TRUE(showsExactly(200, 99, 4, 1, [&](int, int) { return background; }));
    EXPECT_TRUE(showsExactly(200, 102, 4, 1, [&](int, int) { return background; }));

    sprite->flipY = true;
    // With hot spot (2, 1), the top-left corner is at (300, 100).
    sprite->position = Int2(302, 101);
    sprite->cornersOutdated = true;
    sprite->draw();
    // flipY swaps the two rows; each row keeps its column order.
    const Colour flipped[2][4] = {{{10, 20, 30}, {200, 100, 50}, {0, 0, 0}, {128, 128, 128}},
                                  {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
    EXPECT_TRUE(showsExactly(300, 100, 4, 2, [&](int x, int y) { return flipped[y][x]; }));
    SpriteManager::removeSprite(sprite);
}
