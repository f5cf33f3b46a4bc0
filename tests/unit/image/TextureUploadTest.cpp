// The texture size rules that need no GL: which sides go up as they are, and the report
// for a picture above the GL's texture limit, naming the file and both sizes.
#include <gtest/gtest.h>

#include "image/TextureUpload.h"

TEST(TextureUpload, PowerOfTwoSides)
{
    for (int side : {1, 2, 4, 64, 1024, 16384})
        EXPECT_TRUE(TextureUpload::isPowerOfTwo(side)) << side;
    for (int side : {0, -2, 3, 50, 100, 257, 16383})
        EXPECT_FALSE(TextureUpload::isPowerOfTwo(side)) << side;
}

TEST(TextureUploadDeathTest, PicturesAboveTheLimitAreRefusedWithTheirSize)
{
    TextureUpload::checkSize(256, 256, 256, "fits.png");
    TextureUpload::checkSize(1, 100, 256, "fits.png");
    EXPECT_EXIT(TextureUpload::checkSize(300, 20, 256, "menus/wide.png"), ::testing::ExitedWithCode(1),
                "ERROR : (.|\n)*Message: loadImage : picture too large for a texture \\(300x20, the limit is "
                "256\\) 'menus/wide.png'\n");
    EXPECT_EXIT(TextureUpload::checkSize(20, 257, 256, "tall.tga"), ::testing::ExitedWithCode(1),
                "Message: loadImage : picture too large for a texture \\(20x257, the limit is 256\\) 'tall.tga'\n");
}
