// The image decoders through ImageLoader::loadImage, on files the tests write: row order,
// alpha, the layouts each format may hold, pictures kept at their own size, the stretch
// textures get on a GL without other sizes, the extension rules,
// and every damaged file ending in a report that names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "AssetWriter.h"
#include "TempDir.h"
#include "image/ImageLoader.h"

namespace {

// Holds a decoded picture as plain fields so tests can compare vectors. The pixels are packed with
// no row padding, and channels() must match that packing: 4 bytes per pixel when isAlpha is set,
// otherwise 3.
struct Loaded {
    int width = 0;
    int height = 0;
    bool isAlpha = false;
    std::vector<unsigned char> pixels;

    int channels() const { return isAlpha ? 4 : 3; }
    std::vector<int> at(int x, int y) const
    {
        // Row y starts y * width pixels in. For example, pixel (3, 7) of an 8-wide RGB picture
        // starts at byte (7 * 8 + 3) * 3 = 177.
        const unsigned char* p = &pixels[((size_t)y * width + x) * channels()];
        return std::vector<int>(p, p + channels());
    }
};

// Decodes through the same entry point the program uses. verbose is passed straight on, so the log
// test can capture what loadImage prints.
Loaded load(const std::string& path, bool verbose = false)
{
    Picture picture = ImageLoader::loadImage(path, verbose);
    Loaded r;
    r.width = picture.width;
    r.height = picture.height;
    r.isAlpha = picture.isAlpha();
    // Moves the pixels out rather than copying them, because picture is a local that is about to
    // go away.
    r.pixels = std::move(picture.pixels);
    return r;
}

// width x height pixels of `channels` bytes, every pixel different.
std::vector<unsigned char> pattern(int width, int height, int channels)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // The casts wrap each value modulo 256. For example, pixel (2, 1) gives {27, 31, 20,
            // 252}.
            const unsigned char values[4] = {(unsigned char)(x * 13 + 1), (unsigned char)(y * 29 + 2),
                                             (unsigned char)(x * 7 + y * 3 + 3), (unsigned char)(255 - x - y)};
            // Only the first `channels` values are kept, so an RGB pattern drops the fourth value
            // (255 - x - y).
            pixels.insert(pixels.end(), values, values + channels);
        }
    return pixels;
}

// Top half one colour, bottom half another.
std::vector<unsigned char> twoBands(int width, int height, std::vector<unsigned char> top,
                                    std::vector<unsigned char> bottom)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            pixels.insert(pixels.end(), (y < height / 2 ? top : bottom).begin(), (y < height / 2 ? top : bottom).end());
    return pixels;
}

// Builds files in layouts the short encodeTga overload cannot ask for: a chosen image type, a
// pixel depth in bits, and a colour map whose entry size is also in bits. `stored` is the image
// data handed to the writer.
std::string tga(int width, int height, int type, int depth, const std::vector<unsigned char>& stored,
                std::vector<unsigned char> map = {}, int mapEntrySize = 0)
{
    TgaDescription d;
    d.width = width;
    d.height = height;
    d.imageType = type;
    d.pixelDepth = depth;
    d.colourMap = map;
    d.colourMapEntrySize = mapEntrySize;
    return AssetWriter::encodeTga(d, stored);
}

// Does the same for PNG: colour type, bit depth, a palette as R, G, B triples, transparency bytes
// and interlacing are set independently of the sample bytes.
std::string png(int width, int height, PngColourType type, int depth, const std::vector<unsigned char>& samples,
                std::vector<unsigned char> palette = {}, std::vector<unsigned char> transparency = {},
                bool interlaced = false)
{
    PngDescription d;
    d.width = width;
    d.height = height;
    d.colourType = type;
    d.bitDepth = depth;
    d.palette = palette;
    d.transparency = transparency;
    d.interlaced = interlaced;
    return AssetWriter::encodePng(d, samples);
}

// Returns ints rather than bytes so results compare directly with Loaded::at.
std::vector<int> rgb(int r, int g, int b) { return {r, g, b}; }
std::vector<int> rgba(int r, int g, int b, int a) { return {r, g, b, a}; }

}  // namespace

TEST(ImageDecoder, EveryFormatGivesTopRowFirstOnlyJpegTexturesTakeThemUpsideDown)
{
    TempDir dir;
    std::vector<unsigned char> bands = twoBands(8, 8, {250, 0, 0}, {0, 0, 250});
    Loaded fromPng = load(dir.write("bands.png", AssetWriter::encodePng(8, 8, 3, bands)));
    Loaded fromTga = load(dir.write("bands.tga", AssetWriter::encodeTga(8, 8, 3, bands, false)));
    EXPECT_EQ(fromPng.at(0, 0), rgb(250, 0, 0));
    EXPECT_EQ(fromPng.at(0, 7), rgb(0, 0, 250));
    // The TGA is compared with the PNG byte for byte. The PNG's row 0 is red, so this can only
    // pass if the TGA decoder also delivers the top row first.
    EXPECT_EQ(fromTga.pixels, fromPng.pixels);

    Loaded fromJpeg = load(dir.write("bands.jpg", AssetWriter::encodeJpeg(8, 8, 3, bands)));
    EXPECT_FALSE(fromJpeg.isAlpha);
    // The tolerance of 12 allows for lossy JPEG coding near the red-to-blue edge. Blue at y = 7
    // shows the decoded JPEG also ends with its bottom row.
    EXPECT_NEAR(fromJpeg.at(3, 7)[2], 250, 12);  // bottom (blue) row last
    EXPECT_NEAR(fromJpeg.at(3, 7)[0], 0, 12);
    EXPECT_NEAR(fromJpeg.at(3, 0)[0], 250, 12);

    // The textures made from them (read back in tests/gl) keep the JPEG upside down.
    EXPECT_TRUE(ImageLoader::textureRowsUpsideDown("bands.jpg"));
    // Only the name is looked at here, with no file involved, and the upper-case .JPEG ending
    // counts as well.
    EXPECT_TRUE(ImageLoader::textureRowsUpsideDown("BANDS.JPEG"));
    EXPECT_FALSE(ImageLoader::textureRowsUpsideDown("bands.png"));
    EXPECT_FALSE(ImageLoader::textureRowsUpsideDown("bands.tga"));
}

TEST(ImageDecoder, EveryLayoutBecomesEightBitRgbOrRgba)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool isAlpha;
        std::vector<int> firstPixel;
    };
    // 16-bit samples are two bytes each, high byte first, so the first pixel's samples are 0x1234,
    // 0x5678 and 0x9abc. The expected rgb(0x12, 0x56, 0x9a) shows that the high bytes are kept.
    // The 24 bytes are 2 x 2 pixels x 3 samples x 2 bytes.
    std::vector<unsigned char> rgb16 = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The first pixel holds 0xfe01, 0x80ff, 0x7f00 and 0x4010. The expected (0xfe, 0x80, 0x7f,
    // 0x40) shows a plain high-byte cut: 0x80ff would round to 0x81. The resize pads the data to 2
    // x 2 pixels x 8 bytes.
    std::vector<unsigned char> rgba16 = {0xfe, 0x01, 0x80, 0xff, 0x7f, 0x00, 0x40, 0x10};
    rgba16.resize(2 * 2 * 8, 0);
    // Worked cases. For grey1, row 0 is the byte 0x80, so the first pixel's bit is 1 and it
    // becomes 255. In the palettes, index 1 selects the second triple (40, 50, 60), and the
    // transparency entry 128 for index 1 turns the result into RGBA. For word.tga, the bytes 0x2f,
    // 0x7c are read low byte first as 0x7c2f, and each 5-bit field is multiplied by 8: 31 becomes
    // 248, 1 becomes 8, and 15 becomes 120.
    const Case cases[] = {
        {"rgb.png", png(2, 2, PNG_COLOUR_RGB, 8, std::vector<unsigned char>(12, 9)), false, rgb(9, 9, 9)},
        {"rgba.png", png(2, 2, PNG_COLOUR_RGBA, 8, std::vector<unsigned char>(16, 9)), true, rgba(9, 9, 9, 9)},
        {"grey.png", png(2, 2, PNG_COLOUR_GREY, 8, {77, 1, 2, 3}), false, rgb(77, 77, 77)},
        {"grey1.png", png(2, 2, PNG_COLOUR_GREY, 1, {0x80, 0x40}), false, rgb(255, 255, 255)},
        {"greyalpha.png", png(2, 2, PNG_COLOUR_GREY_ALPHA, 8, {60, 200, 0, 0, 0, 0, 0, 0}), true,
         rgba(60, 60, 60, 200)},
        {"palette.png", png(2, 2, PNG_COLOUR_PALETTE, 8, {1, 0, 0, 0}, {10, 20, 30, 40, 50, 60}), false,
         rgb(40, 50, 60)},
        {"palettealpha.png", png(2, 2, PNG_COLOUR_PALETTE, 8, {1, 0, 0, 0}, {10, 20, 30, 40, 50, 60}, {255, 128}),
         true, rgba(40, 50, 60, 128)},
        {"rgb16.png", png(2, 2, PNG_COLOUR_RGB, 16, rgb16), false, rgb(0x12, 0x56, 0x9a)},
        {"rgba16.png", png(2, 2, PNG_COLOUR_RGBA, 16, rgba16), true, rgba(0xfe, 0x80, 0x7f, 0x40)},
        {"interlaced.png", png(2, 2, PNG_COLOUR_RGB, 8, std::vector<unsigned char>(12, 5), {}, {}, true), false,
         rgb(5, 5, 5)},
        {"grey.jpg", AssetWriter::encodeJpeg(2, 2, 1, {100, 100, 100, 100}), false, rgb(100, 100, 100)},
        {"bgr.tga", tga(2, 2, 2, 24, {30, 20, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false, rgb(10, 20, 30)},
        {"bgra.tga", tga(2, 2, 2, 32, {30, 20, 10, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true,
         rgba(10, 20, 30, 99)},
        // 1-5-5-5: red 31, green 1, blue 15.
        {"word.tga", tga(2, 2, 2, 16, {0x2f, 0x7c, 0, 0, 0, 0, 0, 0}), false, rgb(248, 8, 120)},
        {"grey.tga", tga(2, 2, 3, 8, {66, 0, 0, 0}), false, rgb(66, 66, 66)},
        {"greyalpha.tga", tga(2, 2, 11, 16, {66, 7, 0, 0, 0, 0, 0, 0}), true, rgba(66, 66, 66, 7)},
        // Colour maps are stored B, G, R (A).
        {"mapped.tga", tga(2, 2, 1, 8, {1, 0, 0, 0}, {1, 2, 3, 30, 20, 10}, 24), false, rgb(10, 20, 30)},
        {"mappedrle.tga", tga(2, 2, 9, 8, {1, 1, 0, 1}, {1, 2, 3, 30, 20, 10}, 24), false, rgb(10, 20, 30)},
        {"mapped32.tga", tga(2, 2, 1, 8, {1, 0, 0, 0}, {1, 2, 3, 4, 30, 20, 10, 40}, 32), true,
         rgba(10, 20, 30, 40)},
    };
    // Each case is written under its own name, so its extension chooses the decoder. Only the
    // first pixel and the size are checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string would mean the writer produced nothing for that description. Asserting
        // it stops the case before the decoder sees an empty file.
        ASSERT_FALSE(c.bytes.empty());
        Loaded image = load(dir.write(c.name, c.bytes));
        EXPECT_EQ(image.isAlpha, c.isAlpha);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 2);
        // JPEG is lossy even on a flat grey, so it gets a tolerance of 2 on each channel. All
        // other formats must match exactly.
        if (std::string(c.name).find(".jpg") != std::string::npos)
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(image.at(0, 0)[i], c.firstPixel[i], 2);
        else
            EXPECT_EQ(image.at(0, 0), c.firstPixel);
    }
}

TEST(ImageDecoder, PicturesKeepTheirOwnSize)
{
    TempDir dir;
    // 257 is one more than a power of two, which is the case that would be stretched to 512 if
    // loading resampled.
    std::vector<unsigned char> odd = pattern(257, 3, 3);
    Loaded wide = load(dir.write("wide.png", AssetWriter::encodePng(257, 3, 3, odd)));
    EXPECT_EQ(wide.width, 257);
    EXPECT_EQ(wide.height, 3);
    // A byte-for-byte match shows that loadImage returns the picture at its own size. Stretching
    // is left to resampled, tested below.
    EXPECT_EQ(wide.pixels, odd);

    // The smallest picture possible: a 1 x 1 RGBA TGA, written without run-length packets.
    Loaded dot = load(dir.write("dot.tga", AssetWriter::encodeTga(1, 1, 4, {9, 8, 7, 6}, false)));
    EXPECT_EQ(dot.width, 1);
    EXPECT_EQ(dot.height, 1);
    EXPECT_EQ(dot.at(0, 0), rgba(9, 8, 7, 6));

    std::vector<unsigned char> square = pattern(256, 256, 3);
    Loaded same = load(dir.write("square.png", AssetWriter::encodePng(256, 256, 3, square)));
    EXPECT_EQ(same.width, 256);
    EXPECT_EQ(same.pixels, square);
}

TEST(ImageDecoder, StretchToPowersOfTwoKeepsTheEdges)
{
    // The result is never below 2, so 1 maps to 2. A power of two maps to itself, and 257 goes up
    // to 512.
    EXPECT_EQ(ImageLoader::powerOfTwoAbove(1), 2);
    EXPECT_EQ(ImageLoader::powerOfTwoAbove(256), 256);
    EXPECT_EQ(ImageLoader::powerOfTwoAbove(257), 512);

    // A left column red and the rest green: the edges keep their colours.
    Picture wide(257, 256, 3);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 257; x++)
            wide.at(x, y)[x == 0 ? 0 : 1] = 200;
    // Only the width changes, 257 to 512, so each output column samples the 257 source columns.
    Picture stretched = ImageLoader::resampled(wide, 512, 256);
    EXPECT_EQ(stretched.width, 512);
    EXPECT_EQ(stretched.height, 256);
    // Output column 0 must stay pure red. If the left edge were blended with its green neighbour,
    // this check would fail.
    EXPECT_EQ(std::vector<int>(stretched.at(0, 100), stretched.at(0, 100) + 3), rgb(200, 0, 0));
    // The far corner (511, 255) and an inner column (300) must both be pure green.
    EXPECT_EQ(std::vector<int>(stretched.at(511, 255), stretched.at(511, 255) + 3), rgb(0, 200, 0));
    EXPECT_EQ(std::vector<int>(stretched.at(300, 0), stretched.at(300, 0) + 3), rgb(0, 200, 0));

    Picture dot(1, 1, 4);
    const unsigned char dotColour[4] = {9, 8, 7, 6};
    std::copy(dotColour, dotColour + 4, dot.at(0, 0));
    // Doubling a single pixel must copy it, alpha included, into all four outputs.
    Picture doubled = ImageLoader::resampled(dot, 2, 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 2; x++)
            EXPECT_EQ(std::vector<int>(doubled.at(x, y), doubled.at(x, y) + 4), rgba(9, 8, 7, 6));
}

TEST(ImageDecoder, VerboseLoadLogsOneLineWithTheFinalSize)
{
    TempDir dir;
    // 200 x 100 with 4 channels is a size that is not a power of two and carries alpha. The log
    // reports it unchanged, as width=200 height=100 isAlpha=1.
    std::string odd = dir.write("s.png", AssetWriter::encodePng(200, 100, 4, pattern(200, 100, 4)));
    std::string exact = dir.write("e.tga", AssetWriter::encodeTga(4, 2, 3, pattern(4, 2, 3), true));
    std::string photo = dir.write("p.jpg", AssetWriter::encodeJpeg(8, 8, 3, pattern(8, 8, 3)));

    testing::internal::CaptureStdout();
    load(odd, true);
    load(exact, true);
    load(photo, true);
    // A non-verbose load must print nothing. The expected text therefore holds exactly three
    // lines, one for each verbose call.
    load(exact, false);
    // The JPEG decoder's own output appears between "(jpeg)" and "... done", so the JPEG entry
    // spans three lines.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading image '" + odd + "' ...(png)... done (width=200 height=100 isAlpha=1)\n" +
                  "Loading image '" + exact + "' ...(tga)... done (width=4 height=2 isAlpha=0)\n" +
                  "Loading image '" + photo + "' ...(jpeg)chmu1\nchmu2\n... done (width=8 height=8 isAlpha=0)\n");
}

TEST(ImageDecoder, ExtensionRules)
{
    struct Case {
        const char* name;
        ImageFormat format;
    };
    // Rules traced by these cases. png and jpg/jpeg match only in all-lower or all-upper case, and
    // need something before the dot. tga matches in any mix of case, even as the bare ".tga". Any
    // other extension, a name with no dot, or an empty name is unknown.
    const Case cases[] = {
        {"a.png", IMAGE_FORMAT_PNG},   {"a.PNG", IMAGE_FORMAT_PNG},      {"a.Png", IMAGE_FORMAT_UNKNOWN},
        {"a.pNG", IMAGE_FORMAT_UNKNOWN}, {".png", IMAGE_FORMAT_UNKNOWN}, {"a.jpg", IMAGE_FORMAT_JPEG},
        {"a.JPG", IMAGE_FORMAT_JPEG},  {"a.jpeg", IMAGE_FORMAT_JPEG},    {"a.JPEG", IMAGE_FORMAT_JPEG},
        {"a.Jpg", IMAGE_FORMAT_UNKNOWN}, {".jpg", IMAGE_FORMAT_UNKNOWN}, {".jpeg", IMAGE_FORMAT_UNKNOWN},
        {"a.tga", IMAGE_FORMAT_TGA},   {"a.TgA", IMAGE_FORMAT_TGA},      {".tga", IMAGE_FORMAT_TGA},
        {"a.bmp", IMAGE_FORMAT_UNKNOWN}, {"png", IMAGE_FORMAT_UNKNOWN},  {"", IMAGE_FORMAT_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageLoader::formatOf(c.name), c.format) << c.name;

    TempDir dir;
    // loadImage follows the same rules. An all-upper PNG name and a mixed-case TGA name both load.
    EXPECT_EQ(load(dir.write("UPPER.PNG", AssetWriter::encodePng(2, 2, 3, pattern(2, 2, 3)))).width, 2);
    EXPECT_EQ(load(dir.write("mixed.tGa", AssetWriter::encodeTga(2, 2, 3, pattern(2, 2, 3), false))).width, 2);
}

TEST(ImageDecoder, TgaRunLengthPacketsAcrossRowsDecodeLikeRawData)
{
    TempDir dir;
    // Width 5: runs of 7 equal pixels and stretches of distinct ones cross every row end.
    for (int channels : {3, 4}) {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 5 * 6; i++) {
            // This gives runs of 7 equal pixels (i = 0 to 6 are all 0, 14 to 20 are all 2, 28 and
            // 29 are 4) with distinct pixels in between. On 5-wide rows, the first run covers all
            // of row 0 and the start of row 1. The largest byte, 29 * 8 + 3 = 235, fits in a byte.
            int value = (i / 7) % 2 == 0 ? i / 7 : i;
            for (int c = 0; c < channels; c++)
                pixels.push_back((unsigned char)(value * 8 + c));
        }
        std::string raw = AssetWriter::encodeTga(5, 6, channels, pixels, false);
        std::string packed = AssetWriter::encodeTga(5, 6, channels, pixels, true);
        // A smaller packed file shows the writer really emitted run packets. Without them, the
        // comparison below would test nothing new.
        EXPECT_LT(packed.size(), raw.size());
        Loaded fromRaw = load(dir.write("raw.tga", raw));
        Loaded fromPacked = load(dir.write("packed.tga", packed));
        EXPECT_EQ(fromPacked.pixels, fromRaw.pixels) << channels << " channels";
    }
    std::vector<unsigned char> grey = {5, 5, 5, 5, 5, 5, 7, 9, 9, 9, 9, 9, 9, 9, 1, 2};
    // The same 16 grey bytes are written as two image types that must decode alike. The runs of
    // six 5s and seven 9s cross the ends of the 4-wide rows.
    EXPECT_EQ(load(dir.write("g.tga", tga(4, 4, 11, 8, grey))).pixels, load(dir.write("h.tga", tga(4, 4, 3, 8, grey))).pixels);
}

namespace {

// `name` is both the file written and the name the report must end with. `report` is a regex
// fragment, so parentheses in it are escaped.
struct DamagedImage {
    const char* name;
    std::string bytes;
    const char* report;  // regex of what follows "Message: " up to the file name
};

// Header fields patched into a valid file.
std::string patched(std::string bytes, size_t offset, std::vector<unsigned char> values)
{
    // Overwrites bytes in place at fixed header offsets and does no length check, so the offset
    // must lie inside `bytes`.
    for (size_t i = 0; i < values.size(); i++)
        bytes[offset + i] = (char)values[i];
    return bytes;
}

std::vector<DamagedImage> damagedImages()
{
    std::string goodTga = AssetWriter::encodeTga(2, 2, 3, pattern(2, 2, 3), false);
    std::string goodPng = AssetWriter::encodePng(16, 16, 3, pattern(16, 16, 3));
    std::string goodJpeg = AssetWriter::encodeJpeg(64, 64, 3, pattern(64, 64, 3));
    // This keeps the 18-byte header of a run-length file and follows it with one packet. Header
    // byte 0x89 has its high bit set, so it is a run of (0x89 & 0x7f) + 1 = 10 pixels of the
    // colour "abc". That is more than the 4 pixels a 2 x 2 image holds.
    std::string overrun = tga(2, 2, 10, 24, std::vector<unsigned char>(12, 1)).substr(0, 18) + "\x89" + "abc";
    const char* truncated = "loadTga : cannot load tga file \\(the file is truncated\\)";
    // The header offsets are little-endian. Width at 12 set to {0x20, 0x4e} gives 0x4e20 = 20000,
    // and height at 14 set to {0xff, 0xff} reads as signed -1. For bad-index, the map holds two
    // 24-bit entries, so index 2 is past its end. Offset 29 of the PNG falls in the first chunk's
    // CRC: an 8-byte signature, an 8-byte chunk header, then 13 data bytes. The JPEG reports match
    // only their prefix.
    return {
        {"short-header.tga", goodTga.substr(0, 10), truncated},
        {"short-data.tga", goodTga.substr(0, goodTga.size() - 4), truncated},
        {"long-run.tga", overrun, "loadTga : cannot load tga file \\(a run-length packet runs past the end of the image\\)"},
        {"bad-index.tga", tga(2, 2, 1, 8, {0, 1, 2, 1}, {1, 2, 3, 4, 5, 6}, 24),
         "loadTga : cannot load tga file \\(a colour-map index is past the end of the colour map\\)"},
        {"no-map.tga", patched(tga(2, 2, 1, 8, {0, 0, 0, 0}, {1, 2, 3}, 24), 1, {0}),
         "loadTga : cannot load tga file \\(a colour-mapped image without a colour map\\)"},
        {"zero-width.tga", patched(goodTga, 12, {0, 0}), "loadTga : cannot load tga file \\(bad image size 0x2\\)"},
        {"negative.tga", patched(goodTga, 14, {0xff, 0xff}), "loadTga : cannot load tga file \\(bad image size 2x-1\\)"},
        {"huge.tga", patched(goodTga, 12, {0x20, 0x4e}), "loadTga : cannot load tga file \\(bad image size 20000x2\\)"},
        // A 12-byte body cannot hold 16384 x 16384 pixels: refused before any memory is taken.
        {"claims-huge.tga", patched(goodTga, 12, {0x00, 0x40, 0x00, 0x40}), truncated},
        {"type7.tga", patched(goodTga, 2, {7}), "loadTga : cannot load tga file \\(unknown TGA image type 7\\)"},
        {"type0.tga", patched(goodTga, 2, {0}), "loadTga : cannot load tga file \\(the file holds no image data"},
        {"depth8.tga", patched(goodTga, 16, {8}), "loadTga : cannot load tga file \\(unsupported pixel depth 8\\)"},
        {"notpng.png", "GIF89a and more bytes", "loadPng : cannot load png file \\(File is not recognized as a PNG file\\)"},
        {"short.png", goodPng.substr(0, goodPng.size() - 20), "loadPng : cannot load png file \\(Error during read_image\\)"},
        {"crc.png", patched(goodPng, 29, {0x00, 0x00}), "loadPng : cannot load png file \\(Error during init_io\\)"},
        {"huge.png", AssetWriter::encodePng(20000, 1, 3, std::vector<unsigned char>(60000, 1)),
         "loadPng : cannot load png file \\(bad image size 20000x1\\)"},
        {"short.jpg", goodJpeg.substr(0, goodJpeg.size() / 2), "loadJpeg : cannot load jpeg file "},
        {"notjpeg.jpg", "plain text, not a picture", "loadJpeg : cannot load jpeg file "},
    };
}

}  // namespace

TEST(ImageDecoderDeathTest, DamagedFilesEndInAReportNamingThem)
{
    // Each case gets its own TempDir, so the file name in the report is the only thing that varies
    // between cases.
    for (const DamagedImage& c : damagedImages()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.write(c.name, c.bytes);
        // The "(.|\n)*" lets the report run over several lines between "ERROR : " and "Message: ".
        // The path must appear quoted, under the test temp directory's prefix, and end the output.
        EXPECT_EXIT(load(path), ::testing::ExitedWithCode(1),
                    std::string("ERROR : (.|\n)*Message: ") + c.report + ".*'/tmp/cubewright-test-[^/]*/" + c.name + "'\n");
    }
}

TEST(ImageDecoderDeathTest, DecoderMessagesGoToStandardError)
{
    TempDir dir;
    std::string notPng = dir.write("n.png", "not a png");
    // The decoders print their own lines before the program exits. EXPECT_EXIT matches stderr, and
    // the "^" requires these lines to come first.
    EXPECT_EXIT(load(notPng), ::testing::ExitedWithCode(1), "^\\[read_png_file\\] File is not recognized as a PNG file\n");
    std::string goodTga = AssetWriter::encodeTga(2, 2, 3, pattern(2, 2, 3), false);
    std::string type5 = dir.write("t.tga", patched(goodTga, 2, {5}));
    EXPECT_EXIT(load(type5), ::testing::ExitedWithCode(1), "^error: unknown TGA image type 5!\n");
    std::string jpeg = dir.write("j.jpg", "not a jpeg at all");
    EXPECT_EXIT(load(jpeg), ::testing::ExitedWithCode(1), "^Not a JPEG file");
}

TEST(ImageDecoderDeathTest, MissingOrUnrecognisedFiles)
{
    TempDir dir;
    // A missing file is reported as unopenable even with an unknown .bmp extension, so the open
    // failure is reported ahead of the format check.
    EXPECT_EXIT(load(dir.file("absent.bmp")), ::testing::ExitedWithCode(1),
                "Message: loadImage: can't open '/tmp/cubewright-test-[^/]*/absent.bmp'\n");
    std::string mixed = dir.write("mixed.Png", AssetWriter::encodePng(2, 2, 3, pattern(2, 2, 3)));
    // In this message the path follows the text directly, with no space or quotes, and the regex
    // matches it that way.
    EXPECT_EXIT(load(mixed), ::testing::ExitedWithCode(1),
                "Message: loadImage : File format not recognised/tmp/cubewright-test-[^/]*/mixed.Png\n");
    // The extension alone is no PNG name (a path ending in "/.png" is one).
    dir.write(".png", AssetWriter::encodePng(2, 2, 3, pattern(2, 2, 3)));
    // enter() runs inside the death statement, so only the child process changes directory. The
    // bare ".png" name then reaches the format check unchanged.
    EXPECT_EXIT(
        {
            dir.enter();
            load(".png");
        },
        ::testing::ExitedWithCode(1), "Message: loadImage : File format not recognised\\.png\n");
}
