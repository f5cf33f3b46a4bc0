// The bitmap font on a generated font picture: glyph scan, metrics, drawing and measuring.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>

#include "AssetWriter.h"
#include "GLTestWindow.h"
#include "TempDir.h"
#include "gl/FrameStats.h"
#include "gl/Scene2D.h"
#include "image/Font.h"

namespace {

// Checks the bitmap font against a font picture generated from known ink widths, so glyph
// positions, advances and widths can be worked out from inkWidths. The fixture opens a GL test
// window, writes the picture as a PNG in a temporary folder and loads the Font from it, keeping
// the generated picture to compare with the font's own scan. Metric tests compare returned end
// points and widths. Drawing tests set up the 2D pass in green on black and read the back buffer
// pixel by pixel.
const int glyphHeight = 16;

// Ink widths 2 to 5 by character code: 'A' has 3 (a glyph 7 wide), 'B' 4 (8 wide).
std::vector<int> inkWidths(int nbGlyphs = 94)
{
    std::vector<int> widths;
    // One width per character from '!' (33); the default 94 reaches '~' (126).
    for (int c = 33; c < 33 + nbGlyphs; c++)
        widths.push_back(2 + c % 4);
    return widths;
}

std::string writeFontPicture(const TempDir& dir, const FontImage& image, const std::string& name = "font.png")
{
    // Encodes the RGBA pixels as a 4-channel PNG and returns what dir.write returns, which Font is
    // then given to load.
    return dir.write(name, AssetWriter::encodePng(image.width, image.height, 4, image.rgba));
}

class FontDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        openGLTestWindow();
        picture = AssetWriter::generateFontImage(glyphHeight, inkWidths());
        font.reset(new Font(writeFontPicture(dir, picture)));
    }

    // The 2D pass's states on a black window, drawing in green.
    static void beginGreenOnBlack2D()
    {
        GLManager::state().scene2D->setupProjection2D();
        glDisable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glCullFace(GL_FRONT);
        // Clearing to black and drawing in green lets a pixel's green channel tell ink from
        // background.
        GLManager::clearScreen(0, 0, 0, 255);
        glColor4ub(0, 255, 0, 255);
    }

    TempDir dir;
    FontImage picture;
    std::unique_ptr<Font> font;
};

}  // namespace

TEST_F(FontDrawing, GlyphRectanglesRunFromBeforeTheInkToTwoColumnsAfterIt)
{
    for (int c = 33; c <= 126; c++) {
        // A glyph's rectangle starts one column before its ink and is ink + 4 wide, ending two
        // columns after the ink.
        EXPECT_EQ(font->getGlyphStart(c), picture.inkStart[c] - 1) << (char)c;
        EXPECT_EQ(font->getGlyphWidth(c), picture.inkWidth[c] + 4) << (char)c;
    }
    EXPECT_EQ(font->getGlyphWidth('A'), 7);
    EXPECT_EQ(font->getHeight(), glyphHeight);
}

TEST_F(FontDrawing, AdvancesAndLineEnds)
{
    // A space advances 16 pixels, so "A B" from x 100 ends at 100 + 7 + 16 + 8 = 131, and its
    // width leaves the start out.
    EXPECT_EQ(font->drawText(1.f, 1.f, "A B", 100, 50), Int2(100 + 7 + 16 + 8, 50));
    EXPECT_EQ(font->getTextWidth("A B", -1, 1.f), 7 + 16 + 8);
    // A newline goes back to the starting x and down one glyph height, so "AB\nA" ends after one
    // 'A' at x 107, y 66.
    EXPECT_EQ(font->drawText(1.f, 1.f, "AB\nA", 100, 50), Int2(107, 50 + glyphHeight));
    EXPECT_EQ(font->getTextWidth("A\nAB", -1, 1.f), 15) << "the widest line";
    EXPECT_EQ(font->getTextWidth("AB", 1, 1.f), 7) << "only the first characters";
    EXPECT_EQ(font->getTextWidth("AB", 10, 1.f), 15) << "a length past the end stops at the end";
    EXPECT_EQ(font->drawText(1.f, 1.f, "", 3, 4), Int2(3, 4));
}

TEST_F(FontDrawing, EachAdvanceIsTruncatedOnItsOwn)
{
    // At scale 0.5 'A' advances 7 * 0.5 = 3.5, truncated to 3; four of them give 12 because each
    // advance is truncated before summing.
    EXPECT_EQ(font->drawText(0.5f, 0.5f, "A", 0, 0), Int2(3, 0));
    EXPECT_EQ(font->drawText(0.5f, 0.5f, "AAAA", 0, 0), Int2(12, 0)) << "not 14";
    EXPECT_EQ(font->getTextWidth("AAAA", -1, 0.5f), 12);
    // A newline moves down the scaled height, 16 * 0.5 = 8.
    EXPECT_EQ(font->drawText(0.5f, 0.5f, " \n", 0, 0), Int2(0, glyphHeight / 2));
    // The space's 16 pixels at 0.7 give 11.2, truncated to 11.
    EXPECT_EQ(font->getTextWidth(" ", -1, 0.7f), 11);
}

TEST_F(FontDrawing, CharactersWithoutGlyphsAreSkipped)
{
    // Tab, 0x01, 0x80 and 0xff have no glyph and advance nothing, so only the 7 pixels of 'A'
    // count.
    EXPECT_EQ(font->drawText(1.f, 1.f, "\tA\x01\x80\xff", 0, 0), Int2(7, 0));
    EXPECT_EQ(font->getTextWidth("\tA\x01\x80\xff", -1, 1.f), 7);
    // Space and newline count as drawable though they have no ink in the picture.
    for (int c : {' ', '\n', '!', 'A', '~'})
        EXPECT_TRUE(font->isDrawable(c)) << (int)c;
    for (unsigned char c : {9, 0, 127, 200})
        EXPECT_FALSE(font->isDrawable(c)) << (int)c;

    // A picture that ends before '~': the characters past its edge have no glyph.
    Font partial(writeFontPicture(dir, AssetWriter::generateFontImage(glyphHeight, inkWidths(10)), "partial.png"));
    EXPECT_TRUE(partial.isDrawable('!' + 9));
    EXPECT_FALSE(partial.isDrawable('!' + 10));
    EXPECT_FALSE(partial.isDrawable('~'));
}

TEST_F(FontDrawing, AGlyphWhoseInkStartsInTheFirstColumnIsNotDrawable)
{
    // 16 x 4 pixels: '!' inks columns 0 and 1, '"' columns 4 and 5, the rest is transparent.
    std::vector<unsigned char> rgba(16 * 4 * 4, 0);
    for (int y = 0; y < 4; y++)
        for (int x : {0, 1, 4, 5})
            for (int k = 0; k < 4; k++)
                rgba[(y * 16 + x) * 4 + k] = 255;
    Font edge(dir.write("edge.png", AssetWriter::encodePng(16, 4, 4, rgba)));
    // With ink from column 0 the rectangle would start at column -1, so the start is -1 and the
    // glyph is not drawable.
    EXPECT_EQ(edge.getGlyphStart('!'), -1);
    EXPECT_FALSE(edge.isDrawable('!'));
    EXPECT_TRUE(edge.isDrawable('"'));
    // Only '"' is drawn, 2 ink columns + 4 = 6 pixels; both '!' are skipped without advancing.
    EXPECT_EQ(edge.drawText(1.f, 1.f, "!\"!", 10, 0), Int2(10 + 6, 0));
    EXPECT_EQ(edge.getTextWidth("!\"!", -1, 1.f), 6);
}

TEST_F(FontDrawing, TextIsDrawnAtItsPlaceInTheCurrentColour)
{
    beginGreenOnBlack2D();
    // 'A' inks columns 201..203 at x 200, 'B' inks 208..211 after a 7-pixel advance.
    Int2 end = font->drawText(1.f, 1.f, "AB", 200, 100);
    glColor4ub(255, 255, 255, 255);
    // 200 + 7 + 8 = 215.
    EXPECT_EQ(end, Int2(215, 100));
    const int inked[] = {202, 209, 210};
    // 199 lies before the rectangle of 'A', 205 between the two inks and 213 after the ink of 'B'.
    const int empty[] = {199, 205, 213};
    for (int x : inked) {
        ColorBytes pixel = readBackBufferPixel(x, 108);
        EXPECT_EQ(pixel.r, 0) << x;
        EXPECT_GT(pixel.g, 240) << x;
    }
    for (int x : empty)
        EXPECT_LT(readBackBufferPixel(x, 108).g, 16) << x;
    EXPECT_LT(readBackBufferPixel(202, 100 + glyphHeight + 2).g, 16) << "below the glyphs";
}

TEST_F(FontDrawing, ATextIsOneDrawThatInksExactlyItsGlyphColumns)
{
    beginGreenOnBlack2D();
    FrameStats::current().reset();
    // "AB" then, one glyph height lower, "B": 'A' inks columns 201..203 at x 200, 'B' 208..211
    // after a 7-pixel advance, and the second line's 'B' columns 201..204.
    font->drawText(1.f, 1.f, "AB\nB", 200, 100);
    glColor4ub(255, 255, 255, 255);
    // Three glyphs in one draw of 12 vertices, 4 per glyph.
    EXPECT_EQ(FrameStats::current().drawCallsOf(FrameStats::DrawKind::flat), 1);
    EXPECT_EQ(FrameStats::current().vertices, 12);

    auto inked = [](int x, int y) {
        if (y >= 100 && y < 100 + glyphHeight)
            return (x >= 201 && x <= 203) || (x >= 208 && x <= 211);
        if (y >= 100 + glyphHeight && y < 100 + 2 * glyphHeight)
            return x >= 201 && x <= 204;
        return false;
    };
    // The scan covers a margin of 4 pixels around both lines and stops after more than 8 wrong
    // pixels to keep the failure output short.
    int nbWrong = 0;
    for (int y = 96; y < 100 + 2 * glyphHeight + 4; y++)
        for (int x = 196; x < 218; x++) {
            ColorBytes pixel = readBackBufferPixel(x, y);
            bool green = pixel.r == 0 && pixel.g > 240 && pixel.b == 0;
            bool black = pixel.r == 0 && pixel.g < 16 && pixel.b == 0;
            if (inked(x, y) ? !green : !black)
                nbWrong++;
            EXPECT_TRUE(inked(x, y) ? green : black) << "(" << x << ", " << y << ") g " << (int)pixel.g;
            if (nbWrong > 8)
                return;
        }

    FrameStats::current().reset();
    font->drawText(1.f, 1.f, " \n\t", 0, 0);
    EXPECT_EQ(FrameStats::current().drawCalls, 0) << "a text without glyphs draws nothing";
}

TEST(FontDeathTest, PictureWithoutAlphaOrNullText)
{
    TempDir dir;
    // A 3-channel picture has no alpha, which Font requires.
    std::string opaque = dir.write("opaque.png", AssetWriter::encodePng(4, 4, 3, std::vector<unsigned char>(48, 255)));
    // Each statement opens its own window since it runs in the death test's child process; the
    // regular expression escapes the parentheses of the expected condition text.
    EXPECT_EXIT(
        {
            openGLTestWindow();
            Font font(opaque);
        },
        ::testing::ExitedWithCode(1), "Condition: image->getIsAlpha\\(\\)\n");
    FontImage picture = AssetWriter::generateFontImage(glyphHeight, inkWidths());
    std::string good = writeFontPicture(dir, picture);
    // A null text given to drawText also ends the process with code 1.
    EXPECT_EXIT(
        {
            openGLTestWindow();
            Font font(good);
            font.drawText(1.f, 1.f, nullptr, 0, 0);
        },
        ::testing::ExitedWithCode(1), "Condition: text != NULL\n");
}
