// The editor's menu box as drawn: its width from the texts, the darkened box and entries
// (the selected one shifted), the close cross, an icon and a picture, which go back to the
// sprite manager with the box.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>
#include <vector>

#include "AssetWriter.h"
#include "GLTestWindow.h"
#include "TempDir.h"
#include "UniformFontPicture.h"
#include "editor/EditorMenu.h"
#include "image/Font.h"
#include "image/Sprite.h"
#include "image/SpriteManager.h"

TEST(EditorMenuDrawing, BoxEntriesCrossIconAndPicture)
{
    openGLTestWindow();
    TempDir dir;
    Font font(writeUniformFontPicture(dir));
    std::vector<unsigned char> red;
    for (int i = 0; i < 64 * 64; i++)
        red.insert(red.end(), {255, 0, 0});
    std::string redFile = dir.write("red.png", AssetWriter::encodePng(64, 64, 3, red));

    std::unique_ptr<EditorMenu> box(new EditorMenu(nullptr, "Ab"));
    box->addIconEntry(redFile, "abcdef");
    box->addEntry("x");
    box->picture = SpriteManager::getSprite(redFile, GLManager::state().whiteTexturePath, SPRITE_HOTSPOT_TOP_LEFT);
    EXPECT_EQ(SpriteManager::getNbUsers(redFile), 2);
    // The box is 50 wide before its first draw: a press in the second entry selects it.
    EXPECT_EQ(box->hitTest(MouseEvent{110, 150, MOUSE_BUTTON_LEFT, MOUSE_EVENT_PRESSED}), 1);

    GLManager::begin2DPass();
    GLManager::clearScreen(200, 200, 200, 255);
    glColor4ub(255, 0, 255, 255);
    box->draw(&font);
    ColorBytes after = GLManager::getCurrentColor();
    EXPECT_EQ(after.r, 255);
    EXPECT_EQ(after.g, 0);
    EXPECT_EQ(after.b, 255) << "the caller's colour comes back";
    // The widest entry (60) against the title (20) plus 20 for the cross, plus 20.
    EXPECT_EQ(box->width, 80);

    // At (100, 50): half-black over grey 200 gives 100, an entry quad over it 50. The first
    // entry's quad spans x 110 to 170, the selected second one 115 to 175.
    struct Probe {
        const char* what;
        int x, y;
        int grey;
    };
    const Probe probes[] = {
        {"outside the box", 95, 100, 200},
        {"title bar", 140, 75, 100},
        {"left margin", 105, 100, 100},
        {"first entry's left end", 112, 100, 50},
        {"beyond the first entry", 172, 100, 100},
        {"left of the shifted entry", 112, 150, 100},
        {"shifted entry's right end", 172, 150, 50},
        {"below the box's right end", 175, 185, 200},
    };
    for (const Probe& p : probes) {
        ColorBytes pixel = readBackBufferPixel(p.x, p.y);
        EXPECT_NEAR(pixel.r, p.grey, 3) << p.what;
        EXPECT_NEAR(pixel.g, p.grey, 3) << p.what;
    }
    EXPECT_GT(readBackBufferPixel(170, 60).r, 200) << "the cross's centre";
    EXPECT_GT(readBackBufferPixel(165, 55).r, 150) << "on the cross's line";
    EXPECT_GT(readBackBufferPixel(117, 92).g, 240) << "white text of the first entry";
    // The icon stands after the entry text at (100 + 60 + 15, 85), 30 x 30; the picture
    // under the box, at (100, 180).
    const int redPixels[][2] = {{178, 88}, {203, 113}, {105, 185}, {160, 230}};
    for (const auto& xy : redPixels) {
        ColorBytes pixel = readBackBufferPixel(xy[0], xy[1]);
        EXPECT_GT(pixel.r, 240) << xy[0] << "," << xy[1];
        EXPECT_LT(pixel.g, 16) << xy[0] << "," << xy[1];
    }
    EXPECT_NEAR(readBackBufferPixel(208, 100).g, 200, 3) << "right of the icon";

    box.reset();
    EXPECT_EQ(SpriteManager::getNbUsers(redFile), 0);
    glColor4ub(255, 255, 255, 255);  // the window is shared: the next test starts from white
}
