#include "UniformFontPicture.h"

#include <vector>

#include "AssetWriter.h"
#include "TempDir.h"

std::string writeUniformFontPicture(const TempDir& dir)
{
    // The font's glyph rectangle runs from one column before the ink to two after its end.
    FontImage image = AssetWriter::generateFontImage(uniformGlyphHeight, std::vector<int>(94, uniformGlyphWidth - 4));
    return dir.write("font.png", AssetWriter::encodePng(image.width, image.height, 4, image.rgba));
}
