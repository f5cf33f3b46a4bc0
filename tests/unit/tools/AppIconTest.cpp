// The engine's icon: a grass cube on a transparent ground, painted at each size of the
// icon theme and written where the theme looks for it.
#include <gtest/gtest.h>

#include <fstream>

#include "AppIcon.h"
#include "AssetOutput.h"
#include "Canvas.h"
#include "TempDir.h"

namespace {

// Width and height from a PNG file's header chunk, 0 x 0 when the file is none.
std::pair<int, int> pngSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
        return {0, 0};
    auto bigEndian = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {bigEndian(16), bigEndian(20)};
}

}  // namespace

TEST(AppIcon, EachSizeShowsAGrassCubeOnATransparentGround)
{
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        assetgen::Canvas icon = assetgen::AppIcon::paint(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        for (auto [x, y] : {std::pair<int, int>{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(icon.at(x, y).a, 0.f) << x << ", " << y;
        // The middle of the top face: grass.
        const assetgen::Colour& top = icon.at(size / 2, size / 4);
        EXPECT_EQ(top.a, 1.f);
        EXPECT_GT(top.g, top.r);
        EXPECT_GT(top.g, top.b);
        // Low on the front left face: earth, darker than the top.
        const assetgen::Colour& side = icon.at(size * 3 / 10, size * 7 / 10);
        EXPECT_EQ(side.a, 1.f);
        EXPECT_GT(side.r, side.b);
        EXPECT_LT(side.r + side.g + side.b, top.r + top.g + top.b);
    }
}

TEST(AppIcon, EverySizeIsWrittenIntoItsThemeFolder)
{
    TempDir folder;
    assetgen::AssetOutput output(folder.path());
    assetgen::AppIcon::generate(output);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::string name = "hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/cubewright.png";
        EXPECT_EQ(pngSize(folder.file(name)), std::make_pair(size, size)) << name;
    }
    EXPECT_EQ(output.written().size(), 6u);
}
