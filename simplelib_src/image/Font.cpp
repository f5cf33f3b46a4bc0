#include "image/Font.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/FatalError.h"
#include "gl/GLManager.h"
#include "gl/Scene2D.h"
#include "image/Image.h"

namespace {

const int firstGlyph = 33;
const int lastGlyph = 126;

bool columnHasAlpha(const unsigned char* rgba, int width, int height, int column)
{
    for (int y = 0; y < height; y++)
        if (rgba[((size_t)y * width + column) * 4 + 3] != 0)
            return true;
    return false;
}

// The first column from `from` on whose alpha is (or is not) coloured; `width` when none.
int nextColumn(const unsigned char* rgba, int width, int height, int from, bool coloured)
{
    int column = from;
    while (column < width && columnHasAlpha(rgba, width, height, column) != coloured)
        column++;
    return column;
}

}  // namespace

Font::Font(const std::string& fileName) : image(std::make_unique<Image>(fileName, false))
{
    ASSERT(image->getIsAlpha(), "Font::Font : the font picture needs an alpha channel");
    scanGlyphs(image->picture.pixels.data(), image->width, image->height, glyphStarts, glyphWidths);
    image->picture.release();
}

Font::~Font() = default;

void Font::scanGlyphs(const unsigned char* rgba, int width, int height, int starts[256], int widths[256])
{
    for (int c = 0; c < 256; c++)
        starts[c] = widths[c] = -1;
    int column = nextColumn(rgba, width, height, 0, true);
    for (int c = firstGlyph; c <= lastGlyph && column < width; c++) {
        int end = nextColumn(rgba, width, height, column + 1, false);
        // The glyph rectangle runs from one column before the ink to two after its end.
        starts[c] = column - 1;
        widths[c] = end - column + 4;
        column = nextColumn(rgba, width, height, end, true);
    }
}

bool Font::isDrawable(unsigned char character) const
{
    // A glyph whose ink starts in the picture's first column has the start -1: its
    // rectangle would begin outside the picture (sampling wraps to the last column), so
    // it is not drawn, like a character without a glyph.
    return character == ' ' || character == '\n' || glyphStarts[character] != -1;
}

int Font::getHeight() const
{
    return image->height;
}

// A pen position as an int, clamped: a text placed far outside the window (a script may
// give any coordinate) moves its pen without overflowing.
static int clampToInt(int64_t value)
{
    return (int)std::max<int64_t>(std::min<int64_t>(value, INT32_MAX), INT32_MIN);
}

Int2 Font::drawText(float scaleX, float scaleY, const char* text, int x, int y) const
{
    ASSERT(text != NULL, "Font::drawText : no text");
    // The pen moves in 64 bits: glyph widths added to a coordinate near the int limits
    // would overflow an int.
    int64_t cursorX = x;
    int64_t cursorY = y;
    float textureWidth = (float)image->width;
    // The font is one texture: every glyph of the text goes in one draw.
    std::vector<TexturedRect2D> glyphs;
    for (const char* p = text; *p != '\0'; p++) {
        unsigned char c = (unsigned char)*p;
        if (c == ' ') {
            cursorX += (int)(spaceWidth * scaleX);
        } else if (c == '\n') {
            cursorX = x;
            cursorY += (int)(image->height * scaleY);
        } else if (isDrawable(c)) {
            int width = (int)(glyphWidths[c] * scaleX);
            glyphs.push_back(TexturedRect2D{(float)cursorX, (float)cursorY, (float)width,
                                            (float)(int)(image->height * scaleY), glyphStarts[c] / textureWidth, 0.f,
                                            (glyphStarts[c] + glyphWidths[c]) / textureWidth, 1.f});
            cursorX += width;
        }
    }
    GLManager::state().scene2D->drawTexturedQuads2D(image->textureId, glyphs);
    return Int2(clampToInt(cursorX), clampToInt(cursorY));
}

int Font::getTextWidth(const char* text, int length, float scaleX) const
{
    ASSERT(text != NULL, "Font::getTextWidth : no text");
    int64_t widest = 0, line = 0;
    for (int i = 0; text[i] != '\0' && (length < 0 || i < length); i++) {
        unsigned char c = (unsigned char)text[i];
        if (c == ' ')
            line += (int)(spaceWidth * scaleX);
        else if (c == '\n')
            line = 0;
        else if (isDrawable(c))
            line += (int)(glyphWidths[c] * scaleX);
        widest = std::max(widest, line);
    }
    return clampToInt(widest);
}

Int2 Font::getTextSize(const char* text) const
{
    ASSERT(text != NULL, "Font::getTextSize : no text");
    // Counted on 64 bits: a text of a few hundred million glyphs passes 32.
    long long widest = 0, line = 0, nbLines = text[0] != '\0' ? 1 : 0;
    for (const char* p = text; *p != '\0'; p++) {
        unsigned char c = (unsigned char)*p;
        if (c == '\n') {
            line = 0;
            nbLines++;
        } else if (c == ' ') {
            line += spaceWidth;
        } else if (isDrawable(c)) {
            line += glyphWidths[c];
        }
        widest = std::max(widest, line);
    }
    long long height = nbLines * image->height;
    return Int2((int)std::min(widest, (long long)INT_MAX), (int)std::min(height, (long long)INT_MAX));
}
